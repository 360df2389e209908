#pragma once
// The plain parts of handing files to the user's programs: where the handed
// file lies, the tool lines that fetch it and take it back, how a program is
// started so that it waits until it is closed, and which programs a fresh
// tools folder proposes. No widgets, no files touched.

#include <QString>
#include <QStringList>
#include <functional>

namespace df::handover {

// The folder below the tools folder where a handed file lies, so no CBM name
// can meet a tool, the settings or a working copy.
inline const QString kFolder = QStringLiteral("handover");
// The copy of the working image a change is written into before it replaces it.
inline const QString kImageCopy = kFolder + QStringLiteral("/temp.d64");

// The PC name of a handed file: the CBM name with every character a file name
// or a command line must not carry, and the dot, made "_", then the type's
// extension: ".seq" for a SEQ file (type letter "s"), so a text editor takes
// it for text, else ".prg".
QString pcName(const QString& cbmName, const QString& typeLetter = QStringLiteral("p"));
// Where the handed file lies, relative to the tools folder.
QString handedPath(const QString& cbmName, const QString& typeLetter = QStringLiteral("p"));

// "c1541 <image> -read "<name>" <file>", the name one literal argument.
QString readLine(const QString& image, const QString& cbmName, const QString& file);
// "c1541 temp.d64 -read "<name>" handover/<pc name>".
QString fetchFromImageLine(const QString& cbmName, const QString& typeLetter = QStringLiteral("p"));
// The two lines that write the changed file into the image copy: the old
// entry deleted, the new one written under the listed name with its
// type letter ("p", "s").
QStringList writeBackToImageLines(const QString& cbmName, const QString& typeLetter);
// "c1541 handover/temp.d64 -list": the image copy's listing, to check it.
QString listImageCopyLine();

// The name the changed file is first written under on the floppy, beside the
// old one: one no line of the pane carries.
QString floppyStandInName(const QStringList& paneLines);
// "cbmcopy -w <mode> <drive> handover/<stand-in name> 2> aus.txt"; "original"
// becomes "serial2" as for every single file.
QString writeBackToFloppyLine(const QString& standInName, const QString& transferMode, const QString& driveNumber);

// --- Starting a program that must wait until it is closed

struct Command {
    QString program;
    QStringList arguments;
};

// The switch that keeps a program from handing the file to a window that is
// already open and returning at once; by the program's file name.
struct BlockingForm {
    const char* program;
    const char* switchText;
};
const QList<BlockingForm>& blockingForms();

// The program with the switch of its blocking form, then the file: the path
// is one argument, blanks and all.
Command blockingCommand(const QString& programPath, const QString& file);

// The settings window's note on which forms wait.
QString blockingNote();

// --- What a fresh tools folder proposes

// The launchers in the tools folder that run a console editor in a terminal
// window and wait for it.
inline const QString kLauncherFolder = QStringLiteral("launchers");

// A hex editor and a text editor for a tools folder whose settings name
// none; empty when nothing fits. `findExecutable` looks a name up on the PATH.
QString proposedHexEditor(const QString& toolsFolder, const std::function<QString(const QString&)>& findExecutable);
QString proposedTextEditor(const QString& toolsFolder, const std::function<QString(const QString&)>& findExecutable);

}   // namespace df::handover
