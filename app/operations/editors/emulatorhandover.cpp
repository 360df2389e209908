#include "operations/editors/emulatorhandover.h"

#include "model/filehelpers.h"
#include "operations/editors/emulatorstart.h"
#include "runner/workfiles.h"
#include "tools/handover/handover.h"
#include "runner/eventwait.h"

#include <QFileInfo>
#include <array>

namespace df::handover {
namespace {

constexpr int kTick = 5;
constexpr int kMarkerTick = 100;
const std::array<EmulatorMachine, 5> kMachines{{
    {"64", "x64"},
    {"128", "x128"},
    {"plus4", "xplus4"},
    {"vic", "xvic"},
    {"pet", "xpet"},
}};

EmulatorResult runInToolsFolder(const EmulatorRequest& request)
{
    deleteRetrying(workfiles::kHandOverProgram, kTick);
    Script({readLine(workfiles::kLeftImage, request.cbmName, workfiles::kHandOverProgram)})
        .holdTail(HoldLine::MainWindow, request.console)
        .complete(Completion::Marker)
        .write();
    startScript(kScriptName, request.console.mode());
    const WaitResult waited = waitForMarker(kMarkerTick);
    killAll(kMarkerProgram);
    settleAfterScript(500);
    waitForRelease(kTick, kScriptName, waited == WaitResult::Done ? kReleaseBoundMs : kTick);
    if (waited != WaitResult::Done)
        return EmulatorResult::TimedOut;
    if (QFileInfo(workfiles::kHandOverProgram).size() <= 0)
        return EmulatorResult::ReadFailed;
    if (!editors::startEmulator(request.program, workfiles::kHandOverProgram, request.toolsFolder))
        return EmulatorResult::NotStarted;
    return EmulatorResult::Started;
}

}   // namespace

const EmulatorMachine& emulatorMachine(const QString& machine)
{
    for (const EmulatorMachine& row : kMachines)
        if (machine == QLatin1String(row.machine))
            return row;
    return kMachines.front();
}

EmulatorResult handToEmulator(const EmulatorRequest& request)
{
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return EmulatorResult::ReadFailed;
    const EmulatorResult result = runInToolsFolder(request);
    deleteRetrying(kScriptName, kTick);
    setCurrentFolder(saved);
    return result;
}

}   // namespace df::handover
