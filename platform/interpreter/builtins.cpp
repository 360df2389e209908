#include "builtins.h"
#include "messages.h"

#include "platform/files.h"
#include "platform/winnames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace pf = df::platform;

namespace df::interp {

namespace {

struct SplitPath {
    std::string folder;   // "." when none
    std::string name;
};

SplitPath splitPath(const std::string& argument)
{
    const std::string native = pf::nativePath(argument);
    const auto slash = native.rfind('/');
    if (slash == std::string::npos)
        return {".", native};
    return {slash == 0 ? "/" : native.substr(0, slash), native.substr(slash + 1)};
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

Arguments operands(const Arguments& args)
{
    Arguments out;
    std::copy_if(args.begin() + 1, args.end(), std::back_inserter(out),
                 [](const std::string& a) { return a.empty() || a.front() != '/'; });
    return out;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// rename <source, wildcards allowed> <new name>; fails when the new name exists.
int renameCommand(const Arguments& args, Streams streams)
{
    const Arguments ops = operands(args);
    if (ops.size() != 2 || pf::nativePath(ops[1]).find('/') != std::string::npos) {
        writeText(streams.err, msg::kSyntax);
        return 1;
    }
    const SplitPath source = splitPath(ops[0]);
    const auto names = matchingNames(source.folder, source.name, false);
    if (names.empty()) {
        writeText(streams.err, msg::kFileNotFound);
        return 1;
    }
    int result = 0;
    for (const auto& name : names) {
        const std::string from = pf::joinPath(source.folder, name);
        const std::string to = pf::joinPath(source.folder, ops[1]);
        const std::string existing = pf::resolveCase(to);
        if (pf::fileExists(existing) && !sameFile(existing, from)) {
            writeText(streams.err, msg::kDuplicate);
            result = 1;
            continue;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            writeText(streams.err, msg::kDuplicate);
            result = 1;
        }
    }
    return result;
}

int delCommand(const Arguments& args, Streams streams)
{
    const Arguments ops = operands(args);
    if (ops.empty()) {
        writeText(streams.err, msg::kSyntax);
        return 1;
    }
    int result = 0;
    for (const auto& op : ops) {
        const SplitPath target = splitPath(op);
        const auto names = matchingNames(target.folder, target.name, true);
        if (names.empty()) {
            const std::string shown = target.folder == "." ? pf::joinPath(pf::currentDirectory(), target.name)
                                                           : pf::nativePath(op);
            writeText(streams.err, std::string(msg::kCouldNotFind) + shown + "\r\n");
            result = 1;
        }
        for (const auto& name : names) {
            const std::string path = pf::joinPath(target.folder, name);
            if (auto removed = pf::deleteFile(path); !removed) {
                writeText(streams.err, msg::kInUse);
                result = 1;
            }
        }
    }
    return result;
}

int copyCommand(const Arguments& args, Streams streams)
{
    const Arguments ops = operands(args);
    if (ops.empty() || ops.size() > 2) {
        writeText(streams.err, msg::kSyntax);
        return 1;
    }
    const std::string source = pf::resolveCase(ops[0]);
    if (!pf::fileExists(source) || pf::isDirectory(source)) {
        writeText(streams.err, msg::kFileNotFound);
        writeText(streams.out, msg::kNoneCopied);
        return 1;
    }
    const std::string target = ops.size() == 2 ? ops[1] : ".";
    if (auto copied = pf::copyFile(source, target); !copied) {
        writeText(streams.err, msg::kAccessDenied);
        writeText(streams.out, msg::kNoneCopied);
        return 1;
    }
    writeText(streams.out, msg::kOneCopied);
    return 0;
}

// Its only use is to leave its output in a redirected file.
int memCommand(const Arguments&, Streams streams)
{
    writeText(streams.out, msg::kMemReport);
    return 0;
}

// Waits for one key when a console is attached; returns at once otherwise.
int pauseCommand(const Arguments&, Streams streams)
{
    writeText(streams.out, msg::kPause);
    char key = 0;
    if (::isatty(0)) {
        termios saved {};
        ::tcgetattr(0, &saved);
        termios raw = saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(0, TCSANOW, &raw);
        (void)!::read(0, &key, 1);
        ::tcsetattr(0, TCSANOW, &saved);
    } else {
        (void)!::read(0, &key, 1);
    }
    writeText(streams.out, "\r\n");
    return 0;
}

struct BuiltinEntry {
    std::string_view name;
    BuiltinFunction run;
};

constexpr BuiltinEntry kBuiltins[] = {
    {"rename", renameCommand}, {"ren", renameCommand},
    {"del", delCommand},       {"erase", delCommand},
    {"copy", copyCommand},
    {"mem", memCommand},       {"mem.exe", memCommand},
    {"pause", pauseCommand},
};

} // namespace

BuiltinFunction findBuiltin(std::string_view name)
{
    for (const auto& entry : kBuiltins)
        if (pf::equalsIgnoringCase(entry.name, name))
            return entry.run;
    return nullptr;
}

void writeText(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(std::size_t(n));
    }
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (wildcardMatch(pattern.substr(1), name.substr(skip)))
                return true;
        return false;
    }
    if (name.empty())
        return false;
    const bool same = pattern.front() == '?'
        || std::tolower(static_cast<unsigned char>(pattern.front())) == std::tolower(static_cast<unsigned char>(name.front()));
    return same && wildcardMatch(pattern.substr(1), name.substr(1));
}

std::vector<std::string> matchingNames(const std::string& folder, const std::string& pattern, bool filesOnly)
{
    std::vector<std::string> out;
    if (!hasWildcard(pattern)) {
        const std::string actual = pf::resolveCase(pf::joinPath(folder, pattern));
        if (pf::fileExists(actual) && !(filesOnly && pf::isDirectory(actual)))
            out.push_back(fs::path(actual).filename().string());
        return out;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (filesOnly && it->is_directory())
            continue;
        if (wildcardMatch(pattern, name))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace df::interp
