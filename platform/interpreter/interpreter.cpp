#include "interpreter.h"
#include "builtins.h"
#include "messages.h"

#include "platform/cmdline.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/winnames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pf = df::platform;

namespace df::interp {

namespace {

constexpr std::string_view kAbortFile = "abort.tmp";
constexpr std::string_view kMarkerProgram = "DiskferryFlag.com";
// How often a wait for a tool looks for the abort marker.
constexpr int kAbortLookMs = 20;

unsigned long long inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(pf::resolveCase(path).c_str(), &st) == 0 ? (unsigned long long)st.st_ino : 0;
}

std::string_view trimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The redirection files of one line, closed when the line has run.
class RedirectionFiles {
public:
    ~RedirectionFiles()
    {
        for (int fd : fds_)
            ::close(fd);
    }
    // Opens (and so creates) every target before the command runs, so a
    // failing or missing command still leaves its files.
    bool open(const std::vector<pf::Redirection>& redirections, Streams& streams)
    {
        for (const auto& r : redirections) {
            const std::string path = pf::resolveCase(pf::fromAnsi(r.target));
            const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (r.append ? O_APPEND : O_TRUNC);
            const int fd = r.target.empty() ? -1 : ::open(path.c_str(), flags, 0644);
            if (fd < 0)
                return false;
            fds_.push_back(fd);
            (r.stream == 2 ? streams.err : streams.out) = fd;
        }
        return true;
    }

private:
    std::vector<int> fds_;
};

} // namespace

AbortWatch::AbortWatch()
    : path_(pf::joinPath(pf::currentDirectory(), kAbortFile)), initialInode_(inodeOf(path_))
{
}

bool AbortWatch::noticed()
{
    if (!noticed_) {
        const auto inode = inodeOf(path_);
        noticed_ = inode != 0 && inode != initialInode_;
    }
    return noticed_;
}

bool Interpreter::aborted()
{
    if (!abortWatch_.noticed())
        return false;
    if (!abortHandled_ && onAbort_)
        onAbort_();
    abortHandled_ = true;
    return true;
}

void Interpreter::runScript(std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        runLine(line);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
}

int Interpreter::runLine(std::string_view line)
{
    line = trimLeft(line);
    bool quiet = false;
    while (!line.empty() && line.front() == '@') {
        quiet = true;
        line = trimLeft(line.substr(1));
    }
    if (trimRight(line).empty())
        return 0;
    if (echo_ && !quiet)
        writeText(1, "\r\n" + pf::toAnsi(pf::currentDirectory()) + ">" + std::string(line) + "\r\n");

    const pf::CommandLine parsed = pf::parseRedirections(line);
    Streams streams;
    RedirectionFiles files;
    if (!files.open(parsed.redirections, streams)) {
        writeText(2, msg::kPathNotFound);
        return 1;
    }
    return dispatch(parsed.text, streams);
}

int Interpreter::dispatch(std::string_view command, Streams streams)
{
    command = trimLeft(command);
    if (command.size() >= 4 && pf::equalsIgnoringCase(command.substr(0, 4), "echo")) {
        const std::string_view rest = command.substr(4);
        if (rest.empty() || rest.front() == '.' || rest.front() == ' ' || rest.front() == '\t')
            return echo(rest, streams);
    }
    const auto args = pf::splitArguments(pf::fromAnsi(command));
    if (args.empty())
        return 0;
    if (auto builtin = findBuiltin(args.front()))
        return builtin(args, streams);
    if (aborted() && pf::equalsIgnoringCase(args.front(), kMarkerProgram))
        return 0;
    return runProgram(command, streams);
}

// "ECHO", "ECHO ON|OFF", "ECHO text", "ECHO.", "ECHO.text", "ECHO. text".
// The text is written as it stands in the script, byte for byte.
int Interpreter::echo(std::string_view rest, Streams streams)
{
    if (!rest.empty() && rest.front() == '.') {
        writeText(streams.out, std::string(rest.substr(1)) + "\r\n");
        return 0;
    }
    const std::string_view text = rest.empty() ? rest : rest.substr(1);
    const std::string_view word = trimRight(trimLeft(text));
    if (word.empty()) {
        writeText(streams.out, echo_ ? msg::kEchoOn : msg::kEchoOff);
    } else if (pf::equalsIgnoringCase(word, "on") || pf::equalsIgnoringCase(word, "off")) {
        echo_ = pf::equalsIgnoringCase(word, "on");
    } else {
        writeText(streams.out, std::string(text) + "\r\n");
    }
    return 0;
}

namespace {

bool sameFolder(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

bool isProgramFile(const std::string& candidate)
{
    struct stat st {};
    return ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0;
}

// A drive tool installed on this system: the first on the PATH, past the
// folder of the program's own stand-ins (an installed program puts it on
// the PATH; DISKFERRY_STANDINS names it).
std::string installedOnPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    const char* own = std::getenv("DISKFERRY_STANDINS");
    if (!path)
        return {};
    const std::string all(path);
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = std::min(all.find(':', start), all.size());
        const std::string folder = all.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || (own && *own && sameFolder(folder, own)))
            continue;
        if (const std::string candidate = folder + '/' + tool; isProgramFile(candidate))
            return candidate;
    }
    return {};
}

// The drive tools come from where the program's choice says when
// DISKFERRY_DRIVE_TOOLS names a folder or "PATH": the ones in the tools
// folder stand in for a drive only while nothing else is chosen.
std::string programPath(const std::string& name)
{
    static const char* const kDriveTools[] = {"cbmctrl", "cbmcopy", "d64copy", "cbmforng",
                                              "cbmformat", "nibread", "nibwrite", "nibconv"};
    const char* chosen = std::getenv("DISKFERRY_DRIVE_TOOLS");
    if (!chosen || !*chosen)
        return pf::findProgram(name, ".");
    std::string base = name;
    for (char& c : base)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".exe") == 0)
        base.resize(base.size() - 4);
    for (const char* tool : kDriveTools)
        if (base == tool) {
            // A folder the user named, else the PATH (never our stand-ins there).
            if (const std::string inFolder = std::string(chosen) + '/' + base;
                std::string(chosen) != "PATH" && isProgramFile(inFolder))
                return inFolder;
            return installedOnPath(base);
        }
    return pf::findProgram(name, ".");
}

}   // namespace

int Interpreter::runProgram(std::string_view command, Streams streams)
{
    auto args = pf::splitArguments(pf::fromAnsi(command));
    const std::string path = programPath(args.front());
    if (path.empty()) {
        writeText(streams.err, "'" + pf::toAnsi(args.front()) + std::string(msg::kNotRecognised));
        return 9009;
    }
    args.front() = path;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // posix_spawn starts the tool without copying our memory first.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.out != 1)
        posix_spawn_file_actions_adddup2(&actions, streams.out, 1);
    if (streams.err != 2)
        posix_spawn_file_actions_adddup2(&actions, streams.err, 2);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        writeText(streams.err, msg::kCannotExecute);
        return 9009;
    }
    return waitForChild(pid);
}

// Sleeps until the child ends: its process descriptor wakes the poll the
// moment the tool is gone, so a tool line costs no more than the tool. The
// abort marker is looked at on each tick of the same poll; a folder watch
// would serve too, but closing one costs more than a short script runs.
int Interpreter::waitForChild(int pid)
{
    const int pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
    int status = 0;
    for (;;) {
        aborted();   // gives up the script's lock while the tool still runs
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            break;
        // Without a process descriptor (an old kernel) the tick alone remains.
        pollfd child{pidFd, POLLIN, 0};
        ::poll(&child, pidFd >= 0 ? 1 : 0, kAbortLookMs);
    }
    if (pidFd >= 0)
        ::close(pidFd);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace df::interp
