#include "operations/drive/formatjob.h"

#include "model/filehelpers.h"
#include "runner/workfiles.h"
#include "tools/opencbm/d64copylog.h"
#include "tools/opencbm/opencbm.h"

namespace df::formatjob {

namespace {

constexpr int kDeleteTickMs = 5;
constexpr int kAbortDeleteTickMs = 25;
constexpr int kFormatterPauseMs = 2000;
constexpr int kControlPauseMs = 2500;
constexpr int kStopRoundMs = 500;

const QString& kFormatter = opencbm::kFormatter;
const QString& kControl = opencbm::kCbmctrl;

// Kills the tools and the marker the script may still start until the
// interpreter lets go of the script, which it holds while it runs.
void stopScript(const QStringList& tools)
{
    for (int waited = 0; waited < kReleaseBoundMs; waited += kStopRoundMs) {
        for (const QString& tool : tools)
            killAll(tool);
        killAll(kMarkerProgram);
        if (waitForRelease(kAbortDeleteTickMs, kScriptName, kStopRoundMs) == WaitResult::Done)
            break;
    }
    killAll(kMarkerProgram);
}

}   // namespace

QStringList formatScriptLines(const StartRequest& request)
{
    const bool hidden = request.console.mode() == Window::Hidden;
    Script script;
    script.add(opencbm::formatLine(request.choices, request.driveNumber, hidden))
        .add(opencbm::formatStatusLine(request.driveNumber))
        .holdTail(HoldLine::SecondaryWindow, request.console)
        .complete(Completion::Marker);
    return script.lines();
}

QStringList startFormat(const StartRequest& request)
{
    for (const QString& name : {kLog, kErrorOutput, workfiles::kDriveStatus, kAbortFile})
        deleteRetrying(name, kDeleteTickMs);
    const Script script(formatScriptLines(request));
    script.write();
    startScript(request.scriptPath, request.console.mode());
    return script.lines();
}

LogCheck checkLog(int tracks)
{
    LogCheck check;
    const std::optional<QStringList> log = readAnsiLines(kLog);
    check.logMissing = !log;
    check.log = log.value_or(QStringList());
    check.failed = opencbm::formatLogFailed(check.log, tracks);
    // A refused command line (an ID not of two characters, for one) leaves
    // its reason only in the error output: the log shown then carries it.
    if (check.failed) {
        check.log += readAnsiLines(kErrorOutput).value_or(QStringList());
        check.driveWords = opencbm::driveErrorWords(check.log);
    }
    return check;
}

void deleteFormatFiles()
{
    for (const QString& name : {kLog, kScriptName, kErrorOutput})
        deleteRetrying(name, kDeleteTickMs);
}

void stopAbortedFormat()
{
    killAll(kMarkerProgram);
    killAll(kFormatter);
    runnerSleep(kFormatterPauseMs);
    killAll(kControl);
    stopScript({kFormatter, kControl});
    for (const QString& name : {kAbortFile, kScriptName, kLog, kErrorOutput})
        deleteRetrying(name, kAbortDeleteTickMs);
    runnerSleep(kControlPauseMs);
}

}   // namespace df::formatjob
