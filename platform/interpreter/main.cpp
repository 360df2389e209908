// dfcmd — runs a generated script ("dfcmd doit.bat") or one command
// ("dfcmd /c <command> > <file>"). While it runs a script it holds an
// exclusive lock on the script file, so the program cannot delete the script
// before it has ended.

#include "commandform.h"
#include "interpreter.h"
#include "messages.h"

#include "platform/cmdline.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/winnames.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace pf = df::platform;

namespace {

// The lock on the script, held until we end (or the user aborts).
int g_lockFd = -1;

// The starter may hand us the lock it took on the script; our children must
// not inherit it, or a marker program left running would keep the script held.
void keepHandedLock()
{
    if (const char* fdText = std::getenv("DISKFERRY_LOCK_FD")) {
        const int fd = std::atoi(fdText);
        if (fd > 2 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0)
            g_lockFd = fd;
        ::unsetenv("DISKFERRY_LOCK_FD");
    }
}

void lockScript(const std::string& script)
{
    const int fd = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        g_lockFd = fd;
}

void releaseLock()
{
    if (g_lockFd >= 0)
        ::close(g_lockFd);
    g_lockFd = -1;
}

// "/c text" as one argument (with or without leading blanks), or "/c" and the
// words after it (a word with blanks keeps its quotes). False when the
// arguments name a script.
bool commandForm(int argc, char** argv, std::string& command)
{
    std::string first = argv[1];
    const auto start = first.find_first_not_of(" \t");
    first = start == std::string::npos ? std::string() : first.substr(start);
    if (first.size() < 2 || !pf::equalsIgnoringCase(first.substr(0, 2), "/c")
        || (first.size() > 2 && first[2] != ' ' && first[2] != '\t'))
        return false;
    command = first.substr(2);
    for (int i = 2; i < argc; ++i)
        command += " " + pf::quoteArgument(argv[i]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <script.bat> | /c <command>\n", argv[0]);
        return 1;
    }
    keepHandedLock();
    std::string command;
    if (commandForm(argc, argv, command)) {
        return df::interp::runCommandForm(command);
    }
    const std::string script = pf::resolveCase(argv[1]);
    if (g_lockFd < 0)
        lockScript(script);
    const auto bytes = pf::readFile(script);
    if (!bytes) {
        std::fprintf(stderr, "The system cannot find the file %s.\n", argv[1]);
        return 1;
    }
    df::interp::Interpreter interpreter(true);
    interpreter.watchAbort(releaseLock);
    interpreter.runScript(*bytes);
    return 0;
}
