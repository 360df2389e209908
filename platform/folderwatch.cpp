#include "platform/folderwatch.h"

#include "platform/files.h"
#include "platform/winnames.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <mutex>
#include <algorithm>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace df::platform {

namespace {

constexpr uint32_t kEntryEvents = IN_CREATE | IN_MOVED_TO | IN_OPEN;

// The one inotify instance of the program, made on first use.
int watchDescriptor()
{
    static std::once_flag once;
    static int fd = -1;
    std::call_once(once, [] { fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); });
    return fd;
}

bool alive(int pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Reads every queued event; true when one names `name` in the watch `wd`
// (or events were lost, which may have hidden one).
bool drainMatching(int fd, int wd, const std::string& name)
{
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool matched = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW)
                matched = true;
            else if (event->wd == wd && event->len > 0 && equalsIgnoringCase(event->name, name))
                matched = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return matched;
}

} // namespace

bool awaitFolderEntry(const std::string& folder, const std::string& name, int pid, int ms)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, ms));

    int wd = -1;
    const int inotifyFd = name.empty() ? -1 : watchDescriptor();
    if (inotifyFd >= 0)
        wd = ::inotify_add_watch(inotifyFd, folder.empty() ? "." : folder.c_str(), kEntryEvents);
    // The process asked for may have ended since the caller looked: that is the event.
    const int pidFd = pid > 0 ? int(::syscall(SYS_pidfd_open, pid_t(pid), 0)) : -1;
    if (pid > 0 && (pidFd < 0 ? errno == ESRCH : !alive(pid))) {
        if (pidFd >= 0)
            ::close(pidFd);
        return true;
    }

    pollfd watches[2];
    nfds_t count = 0;
    if (wd >= 0)
        watches[count++] = {inotifyFd, POLLIN, 0};
    if (pidFd >= 0)
        watches[count++] = {pidFd, POLLIN, 0};
    if (count == 0) {
        sleepMs(ms);
        return false;
    }

    bool woken = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        const int ready = ::poll(watches, count, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        bool ended = false;
        for (nfds_t i = 0; i < count; ++i) {
            if (!watches[i].revents)
                continue;
            if (watches[i].fd == pidFd)
                ended = true;
            else if (drainMatching(inotifyFd, wd, name))
                ended = true;
        }
        if (ended) {
            woken = true;
            break;
        }
    }
    if (pidFd >= 0)
        ::close(pidFd);
    return woken;
}

} // namespace df::platform
