#include "operations/drive/resetjob.h"

#include "model/bilingual.h"
#include "model/filehelpers.h"
#include "runner/folderscope.h"
#include "runner/toolwait.h"
#include "runner/workfiles.h"
#include "tools/opencbm/opencbm.h"
#include "runner/eventwait.h"

namespace df::resetjob {

namespace {

const Bilingual kToolStopped{
    QStringLiteral("The floppy disk drive did not answer the reset.\n\rThe drive tool was stopped."),
    QStringLiteral("Das Laufwerk hat auf den Reset nicht geantwortet.\n\rDas Laufwerksprogramm wurde beendet.")};

// The text the reset leaves as the drive's status until the status is read.
const QString kResetDone = QStringLiteral("ECHO Laufwerk wurde Zurückgesetzt");

}   // namespace

QStringList scriptLines(const ConsoleOptions& console)
{
    Script script({redirected(kResetDone, workfiles::kDriveStatus), opencbm::reset()});
    script.holdTail(HoldLine::MainWindow, console);
    return script.lines();
}

Outcome run(const Request& request)
{
    Outcome outcome;
    outcome.script = scriptLines(request.console);
    {
        const FolderScope folder(request.toolsFolder);
        deleteFile(kFlagFile);
        const Script script(outcome.script);
        int killed = 0;
        WaitResult wait = WaitResult::TimedOut;
        if (folder.entered() && script.write() && startScript(kScriptName, request.console.mode()))
            wait = pollWithWatchdogUntilEvent(
                request.tickMs, request.killFromPoll, request.boundPolls, opencbm::kCbmctrl,
                [] { return deleteFile(kScriptName); }, &killed, QString(), true);
        outcome.result = wait == WaitResult::TimedOut ? Result::NoEnd
                         : killed > 0                 ? Result::ToolStopped
                                                      : Result::Reset;
    }
    // The drive needs a few seconds to start up; the window stays responsive.
    for (int i = 0; i < request.startUpPauses; ++i) {
        runnerSleep(request.startUpPauseMs);
        runnerProcessMessages();
    }
    return outcome;
}

QString problemCaption(Result result)
{
    return result == Result::NoEnd ? QStringLiteral("Error!") : QStringLiteral("Diskferry!");
}

QString problemText(Result result, const QString& language)
{
    switch (result) {
    case Result::Reset:
        return {};
    case Result::ToolStopped:
        return inLanguage(language, kToolStopped);
    case Result::NoEnd:
        return waitTimedOutText(language);
    }
    return {};
}

}   // namespace df::resetjob
