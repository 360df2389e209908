#pragma once
// The BASIC editor's conversions, run in the tools folder (the caller's frame
// makes it current): a PRG of the left working copy to program text, program
// text into the working copy, and program text to the emulator's PRG. Every
// result file is deleted before its script runs and checked after it, so a
// failed conversion never shows, saves or runs an older program.
//
// Bytes a PRG holds after its program's end (the machine code behind
// "10 SYS2061", or data) are not part of the listing: the load hands them
// over, and Save and RUN put them back behind the converted program.

#include "runner/scriptrunner.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace df::editors {

struct LoadRequest {
    QString cbmName;           // as listed
    QString toTextSwitch;      // "-2", "-3", "-70", "-71" (empty: the converter's default)
    ConsoleOptions console;
    int tickMs = 250;
    int boundMs = kMarkerBoundMs;
};

struct LoadOutcome {
    std::optional<QStringList> lines;   // nothing: no program text came out
    QString converterMessage;           // what the converter said, if anything
    QByteArray trailingBytes;           // what the PRG holds after the program's end
    int trailingAddress = 0;            // where those bytes load
};

// Reads the file out of "temp.d64" and converts it to text; leading blanks of
// every line are dropped.
LoadOutcome loadFromImage(const LoadRequest& request);

struct SaveRequest {
    QStringList lines;         // one program line each
    QString cbmName;           // the name to write under
    QString toPrgSwitch;       // "-w2", "-w3", "-w70", "-w71"
    bool replacing = false;    // a file of exactly this name is in the image
    QByteArray trailingBytes;  // put back behind the converted program
    ConsoleOptions console;
    int tickMs = 100;
    int boundMs = kMarkerBoundMs;
};

enum class SaveResult {
    Saved,
    TextNotWritten,
    NotConverted,
    NotWritten,   // the image refused the new file; the old one is still there
};

struct SaveOutcome {
    SaveResult result = SaveResult::NotConverted;
    QString converterMessage;  // the converter's or the image tool's words when it failed
    int trailingAddress = 0;   // where the put-back bytes load now (none put back: 0)
};

// Converts the lines to a PRG, writes it into a copy of the working image
// (the old file deleted there, the new one written under the same name),
// reads it back, and only then lets the copy replace the working image: a
// new version that does not fit leaves the old program where it was.
SaveOutcome saveIntoImage(const SaveRequest& request);

struct ConvertRequest {
    QStringList lines;
    QString toPrgSwitch;
    QString prgFile;           // e.g. "vice.prg"
    QByteArray trailingBytes;  // put back behind the converted program
    ConsoleOptions console;
    int tickMs = 100;
    int boundMs = kMarkerBoundMs;
};

// Converts the lines to `prgFile`; false (with the converter's words) when
// no file came out.
SaveOutcome convertToPrg(const ConvertRequest& request);

// The editor's lines as written to the text file: one whole program line each.
bool writeProgramText(const QString& file, const QStringList& lines);

// The converter's message of a failed run, from its error file.
QString converterComplaint(const QString& errorFile);

// Where a PRG's program ends: the offset just past the zero link that ends
// it, found line by line as the converter reads them. Nothing when the file
// ends before such a link.
std::optional<int> programEnd(const QByteArray& prg);
// The PRG's bytes after that end (none when it has no end).
QByteArray bytesAfterProgram(const QByteArray& prg);
// The address the byte at `offset` of the PRG loads to.
int loadAddressAt(const QByteArray& prg, int offset);

} // namespace df::editors
