#pragma once
// The PC floppy utility's command lines and what its printed output means.
// It prints progress lines that start with CR (one per track step), a
// failure as a message line below them, and one success line at the end.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace df::floptrack {

// The tool's program name, for the process list.
inline const QString kProgram = QStringLiteral("floptrack");

enum class Drive { A, B };

// What one run does to the disk.
struct WriteOptions {
    bool format = true;    // format each track before writing it
    bool verify = false;   // verify each track after writing it
};

// "floptrack  a: <image>": reads the disk into a new image (two blanks, as
// the tool's front end has always written it).
QString readDisk(Drive drive, const QString& image);
// "floptrack <image> [/n] [/v] a:": writes the image to the disk.
QString writeDisk(const QString& image, const WriteOptions& options, Drive drive);

// The bytes of the redirected output as lines: a line ends at CR, at LF or
// at CR LF, so every progress line is a line of its own. A final line end
// starts no further line.
QStringList outputLines(const QByteArray& output);

// Progress of a running read or write, from the output so far.
struct Progress {
    int done = 0;    // track steps begun
    int total = 0;   // track steps of the whole run
};
Progress readProgress(const QStringList& lines);
Progress writeProgress(const QStringList& lines, const WriteOptions& options);

enum class Verdict {
    Succeeded,   // the tool's own success line
    NoAnswer,    // nothing printed at all
    NotDoubleDensity,   // a data (CRC) error while writing or verifying: an HD disk
    Failed,      // anything else; `message` says what the tool said
};

struct Result {
    Verdict verdict = Verdict::NoAnswer;
    QString message;   // the tool's failure line (empty for success and no answer)
};

// What a failure line says happened, for a message that tells the user what to do.
enum class Cause {
    Other,            // none of these: the tool's words say it
    NoDrive,          // the drive could not be opened
    NoDisk,           // no disk in the drive
    WriteProtected,   // a format or write met a write-protected disk
    NotReadable,      // a read or verify failed on a track
    NotWritable,      // a format or write failed on a track
    NotFormatted,     // a write without formatting found no sectors to write
    NoSeek,           // the head could not reach a track
};
Cause causeOf(const QString& failureLine);

// Where the run was when it failed: the last progress line.
struct Place {
    int track = 0;   // cylinder, 0 to 79
    int side = 0;    // as the tool prints it
};
std::optional<Place> lastPlace(const QStringList& lines);

// "Image created successfully." must be the last line of a read.
Result readResult(const QStringList& lines);
// "Image written successfully." must be the last line of a write.
Result writeResult(const QStringList& lines);

} // namespace df::floptrack
