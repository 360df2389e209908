#include "tools/nibtools/niblog.h"

#include <algorithm>

namespace df::nibtools {
namespace {

// A log of fewer lines (the first dropped) means the options were not taken.
constexpr int kAcceptedLines = 6;
// Where the virtual drive's tools report the cable test (counting from 1).
constexpr int kCableLine = 13;

// Lines of the Linux builds that end a run before the drive did anything.
const QStringList kDriveFailures{QStringLiteral("Floppy drive initialization failed"),
                                 QStringLiteral("Is your X-cable properly configured?"),
                                 QStringLiteral("Driver error.  Non-existent device or other problem...")};

bool startsUsage(const QString& line) { return line.startsWith(QLatin1String("usage:")); }

}   // namespace

LogVerdict judgeLog(const QStringList& log)
{
    LogVerdict verdict;
    verdict.refused = log.size() < kAcceptedLines || std::any_of(log.begin(), log.end(), startsUsage);
    verdict.noCable = (log.size() >= kCableLine && log[kCableLine - 1] == kNoCableLine)
                      || std::any_of(log.begin(), log.end(), [](const QString& line) {
                             return line.trimmed() == kPortTestFailed;
                         });
    for (const QString& line : log)
        if (kDriveFailures.contains(line.trimmed()))
            verdict.driveFailures << line.trimmed();
    return verdict;
}

}   // namespace df::nibtools
