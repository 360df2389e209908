#pragma once
// Importing one PC file (PRG, ROM dump, raw binary, T64 archive) into the
// left image's working copy or onto the disk in the drive. The source is
// copied into the tools folder under a fixed name, the script converts it to
// "temp.prg" and writes that; the outcome says whether the file really
// arrived. Runs with the tools folder current; no widgets.

#include "runner/scriptrunner.h"
#include "tools/converters/converters.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace df::importing {

enum class Destination { Image, Floppy };

struct JobRequest {
    converters::ImportKind kind = converters::ImportKind::Prg;
    Destination destination = Destination::Image;
    QString sourcePath;            // the PC file, absolute
    QString cbmName;               // the name it gets, as written
    int cutHeaderBytes = 2;        // ROM only
    QString transferMode;          // floppy only
    QString driveNumber;           // floppy only
    ConsoleOptions console;
    // Waits for the script's marker; true when the user aborted. Default: a
    // plain wait for the marker program.
    std::function<bool()> waitForScript;
};

enum class Result {
    Written,            // the destination holds the file now
    SourceUnreadable,   // the PC file could not be read or copied
    NameExists,         // the drive refused: a file of that name exists
    NotWritten,         // a conversion or the write failed
    Aborted,            // the user broke the floppy write off
};

struct JobOutcome {
    Result result = Result::NotWritten;
    QString driveStatus;   // the drive's words for the status line, when it said something
    QStringList toolOutput;   // what the drive tool reported (floppy)
    // The blocks the written file takes, for the quick list line and the
    // free count: the image tool's line for it (image), else the written
    // bytes as the DOS counts them (floppy).
    int blocks = 0;
};

// The tools folder must be current.
JobOutcome runImport(const JobRequest& request);

} // namespace df::importing
