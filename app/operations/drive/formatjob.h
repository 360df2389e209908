#pragma once
// Formatting the floppy: the format dialog starts the script, the window
// waits for it with the busy overlay, then this checks the tool's log. Each
// step works in the tools folder, which the caller's operation frame makes
// current.

#include "runner/scriptrunner.h"
#include "tools/opencbm/formatting.h"

#include <QString>
#include <QStringList>

namespace df::formatjob {

// The log of the tool, and where its error output goes (never read).
inline const QString kLog = QStringLiteral("temp.log");
inline const QString kErrorOutput = QStringLiteral("guckstdu.txt");

struct StartRequest {
    opencbm::FormatChoices choices;
    QString driveNumber;
    ConsoleOptions console;
    QString scriptPath;   // ScriptPath: the script started by its full name
};

// Deletes what an earlier format left, writes "doit.bat" (the format line,
// the status line, the hold tail of a secondary window, the marker program)
// and starts it. The script's lines, for the tests.
QStringList startFormat(const StartRequest& request);
QStringList formatScriptLines(const StartRequest& request);

struct LogCheck {
    bool failed = false;
    bool logMissing = false;   // temp.log could not be read: the check fails
    QStringList log;           // all its lines, for the log viewer
    QString driveWords;        // a failed format: the drive's error status ("26, WRITE PROTECT ON"), if any
};

// Reads temp.log and checks `tracks` track results (35 or 40).
LogCheck checkLog(int tracks);

// temp.log, doit.bat and the unread error output, each retried every 5 ms.
void deleteFormatFiles();

// The clean-up of an aborted format, before the drive reset: the marker,
// abort.tmp, the script and the tool's output go; cbmforng and cbmctrl are ended (with the
// pauses the drive needs) until the script is over.
void stopAbortedFormat();

}   // namespace df::formatjob
