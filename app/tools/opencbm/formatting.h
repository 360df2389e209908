#pragma once
// Formatting a floppy with cbmforng: the command line the format dialog
// builds, the option line of the busy overlay, the expected duration, and the
// check of the tool's log. Plain functions, no files.

#include <QString>
#include <QStringList>

namespace df::opencbm {

// The formatter as the process list names it.
inline const QString kFormatter = QStringLiteral("cbmforng.exe");

// How a format the program asked for ended.
enum class FormatResult {
    Formatted,   // the log check passed (or could not run: the console was shown)
    Cancelled,   // cancelled in the format dialog
    Failed,      // no drive, or the log check found a failure
    Aborted,     // the user stopped it
};

// What the format dialog asks for.
struct FormatChoices {
    bool extended = false;   // 40 tracks
    bool original = false;   // original sync pattern
    bool clear = false;      // demagnetise first
    bool verify = false;
    bool noBump = false;
    int retries = 0;   // 0..9
    QString name;      // disk name, already filtered as a name field
    QString id;        // disk ID, already filtered by filterDiskId
};

// "cbmforng --extended  --verify  --retries 3  8 "NAME",ID > temp.log 2> guckstdu.txt":
// the options in their fixed order, then the drive, the quoted name and the ID;
// the redirection only while the console is hidden. For the Linux cbmforng
// "--" ends the options before the drive.
QString formatLine(const FormatChoices& choices, const QString& driveNumber, bool consoleHidden);
// "cbmctrl status <n> 2> status.tmp": the status line after the format.
QString formatStatusLine(const QString& driveNumber);

// "OpenCBM  --no-bump --retries3 --extended --clear --verify --original": the
// overlay's option line (the retry count follows its option without a blank).
QString formatOptionsText(const FormatChoices& choices);

// Seconds a format takes: 17, 28 with clear; verify makes it 24 or 31;
// 40 tracks x 1.125 (halves to even); no bump saves 2.
int formatSeconds(const FormatChoices& choices);

// The retry count box's text as the count the command line takes: a number
// from 0 to 9; an empty or unreadable text counts as 0, more than 9 as 9.
int retryCount(const QString& text);

// The disk ID as it may go into the argument "NAME",ID: at most two
// characters, without a double quote (it would end or open a quoted part),
// a comma (the tool would read what stands before it as part of the name),
// ">" (a redirection), a backslash or control characters.
QString filterDiskId(const QString& typed);

// The log check of the format: 35 or 40 track lines after the three header
// lines, each counted as a result when it carries "./." or "OK" at column 55.
// True when the format failed: the results do not add up, or the tool's
// status line reports an error. A log that reports an error never passes.
// The Linux cbmforng's table (header "Track|Retry|...") is read by track:
// the last row of every track must carry "OK" or "./." at column 55.
bool formatLogFailed(const QStringList& log, int tracks);

}   // namespace df::opencbm
