#include "operations/drive/detectjob.h"

#include "model/bilingual.h"
#include "model/filehelpers.h"
#include "runner/folderscope.h"
#include "runner/scriptrunner.h"
#include "runner/toolwait.h"
#include "runner/workfiles.h"
#include "tools/opencbm/opencbm.h"
#include "runner/eventwait.h"

namespace df::detectjob {

namespace {

const Bilingual kNoDriveFound{
    QStringLiteral("Floppy disk drive detection false. Please check cableling. Cable type must be XM or XA-1541!  "),
    QStringLiteral("Es konnte kein Commodore-Laufwerk gefunden werden, bitte Kabelverbindung prüfen. "
                   "Kabeltyp muss XM oder XA-1541 sein.")};

const QString& kOutput = workfiles::kDriveListing;
constexpr int kDeleteRetryMs = 5;

void deleteDetectionFiles()
{
    for (const QString& name : {kScriptName, kOutput, kFlagFile, workfiles::kDriveStatus})
        deleteRetrying(name, kDeleteRetryMs);
}

Outcome chooseByHand(const Request& request)
{
    Outcome outcome;
    outcome.drive = DetectedDrive{request.manual.type.value_or(request.previous.type),
                                  request.manual.number.value_or(request.previous.number)};
    // The choice names the plain model: "1581" without a blank.
    outcome.is1581 = outcome.drive->type == QLatin1String("1581");
    return outcome;
}

Outcome detectOnTheBus(const Request& request)
{
    Outcome outcome;
    const FolderScope folder(request.toolsFolder);
    if (!folder.entered())
        return outcome;
    // Whatever an earlier run left must not answer for this one.
    if (!deleteRetrying(kOutput, kDeleteRetryMs) || !deleteRetrying(kFlagFile, kDeleteRetryMs))
        return outcome;

    Script script({redirected(opencbm::detect(), kOutput)});
    script.complete(Completion::Flag);
    WaitResult waited = WaitResult::TimedOut;
    if (script.write() && startScript(request.scriptPath, Window::Hidden))
        waited = pollWithWatchdogUntilEvent(request.tickMs, request.killFromPoll, request.boundPolls,
                                            opencbm::kCbmctrl, [] { return fileExists(kFlagFile); }, nullptr,
                                            kFlagFile, true);
    // The flag is written after the detection tool has ended, so its output
    // is complete then; only a script that never got there leaves a settle.
    if (waited != WaitResult::Done && request.settleMs > 0)
        runnerSleep(request.settleMs);

    outcome.output = readAnsiLines(kOutput).value_or(QStringList());
    outcome.drive = parseDetectOutput(outcome.output);
    deleteDetectionFiles();
    if (outcome.drive) {
        outcome.is1581 = isDrive1581(outcome.drive->type);
        outcome.cable = cableCheck(outcome.drive->type, request.parallelChosen);
    }
    return outcome;
}

}   // namespace

Outcome run(const Request& request)
{
    return request.mode == Mode::Manual ? chooseByHand(request) : detectOnTheBus(request);
}

QString noDriveText(const QString& language)
{
    return inLanguage(language, kNoDriveFound);
}

}   // namespace df::detectjob
