#pragma once
// The plain parts of copying single files between the two panes: the script
// lines, the expected duration, the free-space check, and how the tools'
// leftovers are judged. No widgets, no files touched.

#include <QString>
#include <QStringList>
#include <optional>

namespace df::filecopy {

// Single files cannot go in "original" mode; it becomes "--transfer=serial2".
QString singleFileMode(const QString& transferMode);

// Seconds the busy overlay expects for a file of `blocks` blocks.
int expectedSeconds(int blocks, int serialD64Seconds, const QString& transferMode);
// An image-to-image copy is one quick tool call.
inline constexpr int kImageToImageSeconds = 2;

// The block count of a list line as the copies read it: its first four
// columns with every blank removed; nothing when that is no number.
std::optional<int> columnBlocks(const QString& line);
// PRG in any letter case.
bool isPrg(const QString& line);

// The free count of a blocks-free line: the number before its first blank
// (0 when there is none).
int freeCount(const QString& blockFreeText);
QString blockFreeText(int freeBlocks);   // "664 blocks free."
// The blocks all lines still to copy need together.
int blocksNeeded(const QStringList& lines);
bool fits(const QString& blockFreeText, const QStringList& lines);

// True when the name of any of `incoming` equals (exactly) the name of any line of `present`.
bool nameClash(const QStringList& incoming, const QStringList& present);

// --- Script lines (run in the tools folder)

// A file on its way to the floppy bears its own name, the one the drive tool
// gives it on the disk; it waits in this folder below the tools folder, where
// that name cannot meet (and overwrite) a tool, the settings or a working copy.
inline const QString kTransitFolder = QStringLiteral("transit");
QString transitPath(const QString& pcName);

// Image -> floppy: take the file out of "temp.d64", then write it to the drive.
QStringList toFloppyLines(const QString& cbmName, const QString& pcName, const QString& transferMode,
                          const QString& driveNumber);
// The name the drive tool gives a file it writes to the floppy: the name of
// the PC file it is given, cut to the 16 characters of a CBM name. The Linux
// cbmcopy is told that name with "-o"; it has no way to say "_" ($5F) there,
// and the file gets a blank in its place (as it would without "-o"). The
// characters the DOS reads in an open command (": ? * , =") become blanks
// too, as the tool makes them in the names it makes itself.
QString floppyNameOfWrittenFile(const QString& pcName);
// PC file -> floppy: "cbmcopy -w <mode> <drive> <file>"; the caller adds where its errors go.
// For the Linux cbmcopy "cbmcopy -w <mode> <drive> -o "<name>" -- "<file>"":
// without "-o" it would strip ".prg", ".seq", ".usr" and turn "_" into a
// blank, and a file starting with "-" would be an option.
QString writeToFloppyLine(const QString& pcFile, const QString& transferMode, const QString& driveNumber);
// Floppy -> PC file; "--" before the name for the Linux cbmcopy.
QString readFromFloppyLine(const QString& cbmName, const QString& transferMode, const QString& driveNumber);
// A listed name as the Linux cbmcopy takes it: it turns "{|}~" into the
// bytes $5B-$5E, so those are what "[\]^" are given as.
QString linuxCbmcopyName(const QString& listedName);
// PC file -> "temp.d64", under the CBM name as listed.
QString writeToImageLine(const QString& pcName, const QString& cbmName);
// Right image -> left image, every line's name in one call.
QString imageToImageLine(const QStringList& lines);
// The names of the lines, each in double quotes, separated by blanks.
QString quotedNames(const QStringList& lines);

// --- What a copy between the images left behind

// The work-list lines judged against the left image's list lines as the image
// tool lists them after the copy: names it now holds, names it lacks.
struct ImageCopyCheck {
    QStringList arrived;
    QStringList missing;
    bool complete() const { return missing.isEmpty(); }
};
ImageCopyCheck checkImageCopy(const QStringList& workLines, const QStringList& listedLines);
// How many of the list lines carry exactly the name `cbmName`.
int countNamed(const QStringList& lines, const QString& cbmName);

// --- The file a read from the floppy leaves behind

// The names the drive tool may give the file read for `cbmName`, most likely
// first. Only these count: another ".prg" lying in the tools folder is not it.
// The Linux cbmcopy names it after the name it was given, with only
// "\ / \" < > |" made "_" (a blank, "*", "?" or ":" stays): that name
// follows while the Linux tools are in use.
QStringList receivedFileNames(const QString& cbmName);

// --- The error output of the write to the floppy ("aus.txt")

enum class WriteOutcome { Written, NameExists, Failed, Aborted };
struct WriteReport {
    WriteOutcome outcome = WriteOutcome::Failed;
    QString reason;   // the drive's words, for the status line; may be empty
};
inline const QString kFileExistsStatus = QStringLiteral("63, FILE EXISTS,00,00");
// Nothing loaded, fewer than three lines, or any "[Fatal]" line: not written.
WriteReport judgeFloppyWrite(const std::optional<QStringList>& ausLines);

// The reason of a failed read in "error.tmp": the first "[Fatal]" line's text,
// else line 3 from the second character after its first "]"; empty when
// there is none.
QString readFailureReason(const QStringList& errorLines);

} // namespace df::filecopy
