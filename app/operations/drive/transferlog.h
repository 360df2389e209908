#pragma once
// What a whole-disk transfer's tools left behind, judged: the log in
// "temp.log" (the tool's standard output), and for OpenCBM the error output in
// "error.tmp". Reading and writing a disk judge them alike; each says what it
// does with the verdict (show the log, stop, reload).
//
//   const transferlog::Check check = transferlog::checkFiles(transferlog::Tool::Nibtools);
//   const transferlog::Verdict verdict = transferlog::report(check, language);
//   if (verdict.failed) ...                  // DialogCancelled 1
//   ... check.log is what the log viewer shows

#include <QString>
#include <QStringList>

#include <optional>

namespace df::transferlog {

enum class Tool { OpenCbm, Nibtools };

// The log files in the tools folder.
inline const QString kLogFile = QStringLiteral("temp.log");
inline const QString kErrorFile = QStringLiteral("error.tmp");

// The line nibread puts into its log when the parallel cable does not answer.
inline const QString kNoCableLine = QStringLiteral("Failed parallel port transfer test. Check cabling.");

struct Check {
    bool logRead = false;      // temp.log could be read
    QStringList log;           // temp.log without its first line
    QStringList errors;        // OpenCBM: the lines of error.tmp that tell of a failure
    bool toolErrors = false;   // OpenCBM: error.tmp tells of a failure (a warning alone does not)
    bool refused = false;      // nibtools: a short log or its usage, it did not accept its options
    bool noCable = false;      // nibtools: the parallel port test failed
    QStringList driveFailures;   // nibtools: its words when it could not start on the drive
    // A failure that stops the transfer (DialogCancelled 1).
    bool stops() const { return refused || noCable || !driveFailures.isEmpty(); }
};

// The verdict on the two files' lines; nothing for a file that could not be read.
Check check(Tool tool, const std::optional<QStringList>& logFile, const std::optional<QStringList>& errorFile);
// The same on the files in the current folder (the tools folder).
Check checkFiles(Tool tool);

// "Error while creating image !", the error lines (eight blanks after each,
// a line break after every fourth) and "Would you like to see log file?".
// `detail` (what failed, the drive's words) stands below the first line;
// without `ask` the last line says the log will be displayed.
QString errorQuestion(const QString& language, const QStringList& errors, const QString& detail = {},
                      bool ask = true);

// Which way the disk went: the message says what failed.
enum class Direction { Read, Write };

// What failed and the drive's own words ("26, WRITE PROTECT ON"), in the
// language; the warnings of many tracks become one line naming them.
QString failureDetail(const QString& language, const QStringList& errors, Direction direction);
// "The drive reports: 26, WRITE PROTECT ON" in the language (the format says it too).
QString driveReports(const QString& language, const QString& words);
// The error lines as the message lists them: the tracks that could not be
// read or written in one line, the other lines as they are.
QStringList errorLines(const QString& language, const QStringList& errors, Direction direction);

struct Verdict {
    bool failed = false;    // refused options or no cable: the caller sets DialogCancelled
    bool showLog = false;   // the user asked to see the log
};
// The messages of the check, in their order, through the Prompter: a missing
// log, the d64copy errors with the offer to show the log, the refusal of the
// nibtools options, the missing parallel cable, the drive nibtools could not
// start on. With `logChosen` (the dialog's "Show log file" ticked) the log
// comes anyway: nothing asks for it.
Verdict report(const Check& check, const QString& language, Direction direction = Direction::Read,
               bool logChosen = false);

}   // namespace df::transferlog
