#include "operations/drive/drivestatus.h"

#include "runner/scriptrunner.h"
#include "runner/workfiles.h"
#include "tools/opencbm/opencbm.h"

namespace df::drivestatus {

namespace {
constexpr int kDeleteRetryMs = 5;
}   // namespace

Outcome run(const Request& request)
{
    deleteRetrying(workfiles::kDriveStatus, kDeleteRetryMs);
    const RunResult ran =
        runAndWait(hiddenParameters(opencbm::status(request.driveNumber), workfiles::kDriveStatus), request.tickMs);
    // The file is complete once the interpreter that redirected into it has
    // ended; the settle is left only for a run that did not end.
    if (ran != RunResult::Done && request.settleMs > 0)
        runnerSleep(request.settleMs);
    Outcome outcome{readAnsiLines(workfiles::kDriveStatus).value_or(QStringList())};
    if (request.deleteAfterReading)
        deleteRetrying(workfiles::kDriveStatus, kDeleteRetryMs);
    return outcome;
}

}   // namespace df::drivestatus
