#pragma once
// The import side of the converter tools: how a PC file (PRG, ROM dump, raw
// binary or T64 archive) becomes the one PRG file "temp.prg" in the tools
// folder, how that file is written into the image or onto the floppy, the
// block estimate the panes show, and the checks on the name it gets there.
// No widgets, no files touched.

#include <QString>
#include <QStringList>
#include <optional>

namespace df::converters {

enum class ImportKind { Prg, Rom, Bin, T64 };

// The fixed name the source is copied to in the tools folder; the PC name
// never names a file there, so it cannot meet a tool or a working copy.
QString sourceCopyName(ImportKind kind);
// What every conversion leaves, and what the write takes.
inline const QString kImportedPrg = QStringLiteral("temp.prg");
// The files an import may leave behind; all are deleted before its script
// runs, so an old result never passes for the new one.
QStringList importWorkFiles();

// The script lines that turn the source copy into "temp.prg" (none for a PRG).
QStringList conversionLines(ImportKind kind, int cutHeaderBytes);
// "temp.prg" into the left working copy under `cbmName`.
QString writeToImageLine(const QString& cbmName);
// "temp.prg" onto the floppy: it is first given its CBM name in the transit
// folder (the drive tool names the file on the disk after the PC file).
QStringList writeToFloppyLines(const QString& cbmName, const QString& transferMode, const QString& driveNumber);
// The transit copy of the file, to delete afterwards.
QString floppyTransitFile(const QString& cbmName);

// The number of blocks the imported file is expected to take, for the
// duration estimate.
int blockEstimate(ImportKind kind, qint64 sourceBytes);
// The blocks a file of this many bytes takes on a CBM disk: 254 bytes of
// data in a block, and at least one block.
int dosBlocks(qint64 fileBytes);
// The quick list line of an imported file.
QString quickListLine(int blocks, const QString& cbmName);

// --- The name

// The CBM name of an import: the PC file name without its extension, in
// lower case (as it is written).
QString cbmNameFor(const QString& pcFileName);

enum class NameProblem { None, Empty, TooLong, BadCharacter };
// A name the drive and the image tool take as written: 1 to 16 printable
// ASCII characters, none of the DOS's special characters (" * ? , : =) and
// no backslash.
NameProblem checkCbmName(const QString& cbmName);
// The message for a problem, in the interface language; empty for None.
QString nameProblemText(NameProblem problem, const QString& cbmName, const QString& language);

// --- The cut-header count

// What is left after the cut is written as a PRG: it must keep at least
// its load address.
inline constexpr int kLoadAddressBytes = 2;
// The largest cut a file of this size allows (below 1: none).
qint64 maxCutHeaderCount(qint64 fileBytes);
// A whole number from 1 to maxCutHeaderCount; nothing for anything else.
std::optional<int> cutHeaderCount(const QString& text, qint64 fileBytes);

// --- The write to the floppy

// The drive tool's error output names the blocks it copied and the drive's
// OK (the Linux cbmcopy: the drive's OK as its last "[Info]" line): the only
// sign that the file is on the disk.
bool floppyWriteConfirmed(const QStringList& ausLines);

} // namespace df::converters
