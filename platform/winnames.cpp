#include "winnames.h"

#include <algorithm>

namespace df::platform {

namespace {
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool isInterpreterName(std::string_view name)
{
    static constexpr std::string_view names[] = {"cmd", "cmd.exe"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](std::string_view n) { return equalsIgnoringCase(n, name); })
        || name == kInterpreterProgram;
}

bool isInterpreterBuiltin(std::string_view name)
{
    static constexpr std::string_view names[] = {"mem", "mem.exe", "echo", "del", "copy", "rename", "pause"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](std::string_view n) { return equalsIgnoringCase(n, name); });
}

std::string withoutExecutableSuffix(std::string_view name)
{
    for (auto suffix : kExecutableSuffixes)
        if (name.size() > suffix.size() && endsWithIgnoringCase(name, suffix))
            return std::string(name.substr(0, name.size() - suffix.size()));
    return std::string(name);
}

std::vector<std::string> executableCandidates(std::string_view name)
{
    std::vector<std::string> out{std::string(name)};
    const std::string bare = withoutExecutableSuffix(name);
    if (bare != name) {
        out.push_back(bare);
    } else {
        for (auto suffix : kExecutableSuffixes)
            out.push_back(std::string(name) + std::string(suffix));
    }
    return out;
}

bool isScriptName(std::string_view name)
{
    return std::any_of(std::begin(kScriptSuffixes), std::end(kScriptSuffixes),
                       [&](std::string_view s) { return endsWithIgnoringCase(name, s); });
}

std::vector<std::string> processNameNeedles(std::string_view name)
{
    std::vector<std::string> out{std::string(name)};
    const std::string bare = withoutExecutableSuffix(name);
    if (bare != name)
        out.push_back(bare);
    return out;
}

std::string nativePath(std::string_view windowsPath)
{
    std::string out(windowsPath);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string out = nativePath(folder);
    if (out.back() != '/')
        out += '/';
    out += nativePath(name);
    return out;
}

} // namespace df::platform
