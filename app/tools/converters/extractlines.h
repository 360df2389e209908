#pragma once
// The command lines of the extractions: reading one file out of the left
// working copy, and turning the read PRG into a raw binary, a TurboTape 64
// recording or a T64 archive. Each function gives one line as the tools
// folder runs it.
//
// The read PRG lies in a folder of its own below the tools folder, under the
// file's PC name: the T64 entry and the tape header take their names from it,
// and no CBM name can decide a file of the tools folder itself.

#include <QString>
#include <QStringList>

namespace df::extractlines {

// What an extraction delivers.
enum class Kind { Prg, Bin, Wav, T64 };

// The folder of the read PRG, and where that PRG lies in it.
inline const QString kExtractFolder = QStringLiteral("extract");
QString readPrgPath(const QString& pcName);

// The results of the conversions, fixed names in the tools folder.
inline const QString kBinResult = QStringLiteral("temp.bin");
inline const QString kWavResult = QStringLiteral("temp.wav");
inline const QString kT64Result = QStringLiteral("temp.t64");
// The empty archive every T64 extraction starts from.
inline const QString kT64Template = QStringLiteral("imgt64");

// "c1541 temp.d64 -read "<name>" "<pc file>"".
QString readFromImageLine(const QString& cbmName, const QString& pcFile);
// "cbmcopy -r <mode> <drive> "<name>" 2> error.tmp": the drive tool names the
// file it reads itself; the caller takes it to its place. "original" mode
// becomes "serial2", as for every single file.
QString readFromFloppyLine(const QString& cbmName, const QString& transferMode, const QString& driveNumber);
// The lines that turn the PRG at `prg` into the result of `kind` (none for a
// PRG). A T64 entry is named `cbmName`, as listed, so it holds the name's
// own bytes and not those of the PC name.
QStringList convertLines(Kind kind, const QString& prg, const QString& cbmName);
// The file those lines leave: `prg` itself for a PRG.
QString resultFile(Kind kind, const QString& prg);

} // namespace df::extractlines
