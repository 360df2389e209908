#include "operations/image/diskmapjob.h"

#include "runner/scriptrunner.h"
#include "runner/workfiles.h"
#include "tools/imagetool/blockmap.h"

#include <QFileInfo>

namespace df::diskmapjob {

namespace {
constexpr int kDeleteRetryMs = 5;
} // namespace

QString workingCopy(Pane pane) { return pane == Pane::Left ? workfiles::kLeftImage : workfiles::kRightImage; }

Stamp stampOf(Pane pane, const QStringList& listLines)
{
    const QFileInfo copy(workingCopy(pane));
    if (!copy.exists())
        return {listLines, -1, {}};
    return {listLines, copy.size(), copy.lastModified()};
}

Outcome run(const Request& request)
{
    const QString output = workfiles::kBlockMapListing;
    deleteRetrying(output, kDeleteRetryMs);
    Outcome outcome;
    if (runAndWait(hiddenParameters(imagetool::blockMap(workingCopy(request.pane)), output), request.tickMs)
        == RunResult::Done) {
        std::optional<QStringList> lines;
        for (int attempt = 0; attempt < request.readAttempts && !lines; ++attempt) {
            lines = readAnsiLines(output);
            if (!lines) {
                runnerProcessMessages();
                runnerSleep(request.tickMs);
            }
        }
        // A refused image leaves only the tool's messages: no map.
        if (lines)
            outcome.map = imagetool::parseBlockMap(*lines);
    }
    deleteRetrying(output, kDeleteRetryMs);
    return outcome;
}

std::optional<DiskMap> MapCache::get(const Request& request, const Stamp& stamp)
{
    auto& kept = kept_[request.pane == Pane::Left ? 0 : 1];
    if (kept && kept->stamp == stamp)
        return kept->map;
    kept.reset();
    ++runs_;
    Outcome outcome = run(request);
    if (!outcome.map)
        return std::nullopt;
    kept = Kept{stamp, *outcome.map};
    return outcome.map;
}

} // namespace df::diskmapjob
