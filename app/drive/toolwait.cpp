#include "drive/toolwait.h"

#include "platform/process.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>

namespace df {

namespace {

bool running(int pid)
{
    const auto processes = platform::processSnapshot();
    return std::any_of(processes.begin(), processes.end(),
                       [pid](const platform::ProcessInfo& p) { return p.pid == pid; });
}

} // namespace

WaitResult runInterpreterAndWait(const QString& parameterText, int tickMs, const TickHook& onTick, int boundMs)
{
    const platform::StartResult started =
        platform::startInterpreter(parameterText.toStdString(), platform::WindowMode::Hidden);
    if (!started)
        return WaitResult::TimedOut;
    const int budget = std::max(1, boundMs / std::max(1, tickMs));
    for (int tick = 1; tick <= budget; ++tick) {
        runnerSleep(tickMs);
        runnerProcessMessages();
        if (onTick)
            onTick(tick);
        if (!running(started.pid))
            return WaitResult::Done;
    }
    return WaitResult::TimedOut;
}

WaitResult pollWithWatchdog(int tickMs, int killFromPoll, int boundPolls, const QString& tool,
                            const std::function<bool()>& done)
{
    for (int poll = 1; poll <= boundPolls; ++poll) {
        runnerSleep(tickMs);
        runnerProcessMessages();
        if (poll >= killFromPoll) {
            if (const int pid = findProcess(tool))
                killProcess(pid);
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
