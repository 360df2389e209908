#include "runner/toolwait.h"

#include "runner/eventwait.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>

namespace df {

WaitResult pollWithWatchdog(int tickMs, int killFromPoll, int boundPolls, const QString& tool,
                            const std::function<bool()>& done, int* killed)
{
    return pollWithWatchdogUntilEvent(tickMs, killFromPoll, boundPolls, tool, done, killed, QString(), false);
}

WaitResult pollWithWatchdogUntilEvent(int tickMs, int killFromPoll, int boundPolls, const QString& tool,
                                      const std::function<bool()>& done, int* killed, const QString& wakeEntry,
                                      bool wakeOnScriptEnd)
{
    for (int poll = 1; poll <= boundPolls; ++poll) {
        runnerAwaitEvent(wakeEntry, wakeOnScriptEnd, tickMs);
        runnerProcessMessages();
        if (poll >= killFromPoll) {
            if (const int pid = findProcess(tool)) {
                killProcess(pid);
                if (killed)
                    ++*killed;
            }
        }
        if (done())
            return WaitResult::Done;
    }
    return WaitResult::TimedOut;
}

void showHourglass()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void showNormalCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace df
