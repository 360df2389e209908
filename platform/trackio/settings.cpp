#include "settings.h"

#include "blocks.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace platform::trackio {

namespace {

std::string trim(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::optional<int> number(const std::string &text)
{
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

std::vector<std::string> items(const std::string &text, char separator)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, separator);)
        if (!trim(item).empty())
            out.push_back(trim(item));
    return out;
}

std::optional<bool> yesNo(const std::string &value)
{
    static const std::map<std::string, bool> words = {
        {"yes", true}, {"true", true}, {"on", true}, {"1", true},
        {"no", false}, {"false", false}, {"off", false}, {"0", false}};
    const auto found = words.find(lower(value));
    return found == words.end() ? std::nullopt : std::optional<bool>(found->second);
}

template <typename T>
std::optional<T> choice(const std::map<std::string, T> &words, const std::string &value)
{
    const auto found = words.find(lower(value));
    return found == words.end() ? std::nullopt : std::optional<T>(found->second);
}

// "39/1/4, 0/0/1": cylinder, physical head, sector number.
std::optional<std::set<SectorAddress>> sectorList(const std::string &text)
{
    std::set<SectorAddress> sectors;
    for (const auto &item : items(text, ',')) {
        const auto parts = items(item, '/');
        if (parts.size() != 3)
            return std::nullopt;
        const auto c = number(parts[0]), h = number(parts[1]), s = number(parts[2]);
        if (!c || !h || !s || *c < 0 || *c > 79 || *h < 0 || *h > 1 || *s < 0 || *s > 255)
            return std::nullopt;
        sectors.insert({*c, *h, *s});
    }
    return sectors;
}

std::optional<std::set<int>> cylinderList(const std::string &text)
{
    std::set<int> cylinders;
    for (const auto &item : items(text, ',')) {
        const auto c = number(item);
        if (!c || *c < 0 || *c > 79)
            return std::nullopt;
        cylinders.insert(*c);
    }
    return cylinders;
}

using Setter = std::function<bool(PcfddSettings &, const std::string &)>;

template <typename Field, typename Parse>
Setter store(Field PcfddSettings::*field, Parse parse)
{
    return [field, parse](PcfddSettings &s, const std::string &v) {
        const auto parsed = parse(v);
        if (parsed)
            s.*field = *parsed;
        return parsed.has_value();
    };
}

const std::map<std::string, Setter> &setters()
{
    static const std::map<std::string, Setter> table = {
        {"backend", store(&PcfddSettings::backend, [](const std::string &v) {
             return choice<BackendKind>({{"simulated", BackendKind::Simulated}, {"linux", BackendKind::Linux}}, v);
         })},
        {"driver", store(&PcfddSettings::driver, [](const std::string &v) {
             return choice<DriverPresence>({{"auto", DriverPresence::Auto},
                                            {"installed", DriverPresence::Installed},
                                            {"missing", DriverPresence::Missing}}, v);
         })},
        {"driver_version", store(&PcfddSettings::driverVersion, [](const std::string &v) { return parseVersion(v); })},
        {"restart_needed", store(&PcfddSettings::restartNeeded, yesNo)},
        {"drive", store(&PcfddSettings::drive, [](const std::string &v) -> std::optional<unsigned> {
             if (v.size() != 1 || !std::isalpha(static_cast<unsigned char>(v[0])))
                 return std::nullopt;
             return unsigned(std::tolower(static_cast<unsigned char>(v[0])) - 'a');
         })},
        {"disk", store(&PcfddSettings::disk, [](const std::string &v) {
             return std::optional<std::string>(lower(v) == "none" ? std::string() : v);
         })},
        {"write_protect", store(&PcfddSettings::writeProtect, yesNo)},
        {"bad_sector", store(&PcfddSettings::badSectors, sectorList)},
        {"seek_error", store(&PcfddSettings::seekErrors, cylinderList)},
        {"time_factor", store(&PcfddSettings::timeFactor, [](const std::string &v) -> std::optional<double> {
             char *end = nullptr;
             const double f = std::strtod(v.c_str(), &end);
             if (v.empty() || *end != '\0' || !(f >= 0 && f <= 100))
                 return std::nullopt;
             return f;
         })},
        {"short_image", [](PcfddSettings &s, const std::string &v) {
             std::uint64_t n = 0;
             const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
             if (!v.empty() && (ec != std::errc() || end != v.data() + v.size()))
                 return false;
             s.shortImage = v.empty() ? std::nullopt : std::optional<std::uint64_t>(n);
             return true;
         }},
    };
    return table;
}

// The file this code was loaded from: the program, or a shared library it is linked into.
fs::path loadedFrom()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&pcfddFolder), &info) && info.dli_fname && info.dli_fname[0] == '/')
        return info.dli_fname;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() / "program" : self;
}

}  // namespace

SettingsResult parseSettings(const std::string &text)
{
    SettingsResult result;
    std::istringstream in(text);
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        const std::string content = trim(line.substr(0, line.find('#')));
        if (content.empty())
            continue;
        const auto eq = content.find('=');
        const std::string key = lower(trim(content.substr(0, eq)));
        const std::string value = eq == std::string::npos ? std::string() : trim(content.substr(eq + 1));
        const auto setter = setters().find(key);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (eq == std::string::npos || setter == setters().end())
            result.problems.push_back(where + "unknown setting \"" + content + "\"");
        else if (!setter->second(result.settings, value))
            result.problems.push_back(where + "bad value for " + key + ": \"" + value + "\"");
    }
    return result;
}

fs::path pcfddFolder()
{
    if (const char *folder = std::getenv("DISKFERRY_PCFDD"); folder && *folder)
        return folder;
    return loadedFrom().parent_path() / "pcfdd";
}

SettingsResult loadSettings(const fs::path &folder)
{
    std::ifstream in(folder / kSettingsFile, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str());
}

}  // namespace platform::trackio
