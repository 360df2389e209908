#pragma once
// The shared state record of the main window. Every operation reads and writes
// these fields; the secondary windows get the record when they are made.
//
// Flags are text, as the program has always kept them: run-time flags are
// "ja"/"nein", stored options "true"/"false". Compare them only through the
// helpers in model/flagstrings.h, which keep the exact, case-sensitive rules.
//
// The stored options (ViceFolder, Language, TransferMode, ...) are the fields
// of StoredSettings, declared once there: the record is those options plus the
// run-time state below.

#include "model/storedsettings.h"

#include <QString>

namespace df {

struct MainState : StoredSettings {
    // Folders and paths
    QString ProgramFolder;          // working directory at start
    QString ToolsFolder;            // ProgramFolder + "\bin"
    QString SavedFolder;            // current directory saved by an operation
    QString ScriptPath;             // ProgramFolder + "\bin\doit.bat"
    QString ImagePath;              // the image shown in the left pane
    QString ImagePathBackup;        // never assigned: always empty
    QString ImageFileName;          // file name of the left image
    QString ImageType;              // last three characters of ImageFileName, as typed
    QString WorkFilePath;           // working copy being listed
    QString SelectedName;           // CBM name of the selected entry
    QString PcFileName;             // PC-side name derived from SelectedName
    QString ImportSourcePath;       // PC file chosen for import

    // Run-time flags ("ja"/"nein")
    QString LoadGivenImage = QStringLiteral("nein");
    QString ImageModified = QStringLiteral("nein");
    QString LoadIntoRight = QStringLiteral("nein");
    QString RightHoldsImage = QStringLiteral("nein");
    QString HexFromFloppy;          // starts empty: neither "ja" nor "nein"
    QString NewBasicProgram;        // starts empty: neither "ja" nor "nein"

    // Run-time counters and switches (int 0/1 unless noted)
    int Busy = 0;
    int ConsoleShowMode = 0;        // 0 hidden, 1 shown normally
    int DialogCancelled = 0;
    int RestartRequired = 0;
    int BatchTransfer = 0;
    int BatchAborted = 0;
    int OpenCbmConfigError = 0;
    int FormatInsideWrite = 0;
    int CutHeaderBytes = 0;

    // Drive and operation choices
    QString DriveType;
    QString DriveNumber;
    QString DriveDetection = QStringLiteral("auto");  // "auto" or "manu"
    QString ExtractKind;            // "prg", "bin", "wav" or "rom"
    QString HandOverTarget;         // "text" or "Hex"
    QString EmulatorMachine = QStringLiteral("64");
    QString NibtoolsMode;           // "read" or "write"
    QString BrowserRoot;

    // Emulator paths, derived from the stored ViceFolder once at start
    QString XpetPath;
    QString XvicPath;
    QString X64Path;
    QString X128Path;
    QString Xplus4Path;
};

} // namespace df
