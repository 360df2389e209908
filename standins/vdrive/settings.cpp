#include "settings.h"

#include "models.h"
#include "textutil.h"

#include <functional>
#include <map>
#include <sstream>

namespace vdrive {

namespace {

std::optional<bool> parseYesNo(const std::string &value)
{
    const std::string v = lowerCase(value);
    if (v == "yes" || v == "true" || v == "on" || v == "1")
        return true;
    if (v == "no" || v == "false" || v == "off" || v == "0")
        return false;
    return std::nullopt;
}

// Each key with the code that stores its value; false means "not understood".
using Setter = std::function<bool(DriveSettings &, const std::string &)>;

Setter yesNo(bool DriveSettings::*field)
{
    return [field](DriveSettings &s, const std::string &v) {
        const auto b = parseYesNo(v);
        if (b)
            s.*field = *b;
        return b.has_value();
    };
}

const std::map<std::string, Setter> &setters()
{
    static const std::map<std::string, Setter> table = {
        {"model", [](DriveSettings &s, const std::string &v) {
             if (!findModel(v))
                 return false;
             s.model = v;
             return true;
         }},
        {"device", [](DriveSettings &s, const std::string &v) {
             const auto n = parseInt(v);
             if (!n || *n < 8 || *n > 11)
                 return false;
             s.device = *n;
             return true;
         }},
        {"parallel", yesNo(&DriveSettings::parallel)},
        {"connected", yesNo(&DriveSettings::connected)},
        {"disk", [](DriveSettings &s, const std::string &v) {
             s.disk = lowerCase(v) == "none" ? std::string() : v;
             return true;
         }},
        {"write_protect", yesNo(&DriveSettings::writeProtect)},
        {"driver_installed", yesNo(&DriveSettings::driverInstalled)},
        {"port", [](DriveSettings &s, const std::string &v) {
             s.port = v;
             return true;
         }},
        {"time_factor", [](DriveSettings &s, const std::string &v) {
             try {
                 std::size_t used = 0;
                 const double f = std::stod(v, &used);
                 if (used != v.size() || f < 0 || f > 100)
                     return false;
                 s.timeFactor = f;
                 return true;
             } catch (...) {
                 return false;
             }
         }},
        {"read_errors", [](DriveSettings &s, const std::string &v) {
             const auto tracks = parseTrackList(v);
             if (tracks)
                 s.readErrorTracks = *tracks;
             return tracks.has_value();
         }},
        {"shapes", [](DriveSettings &s, const std::string &v) {
             const std::string shapes = lowerCase(v);
             if (shapes != "classic" && shapes != "linux")
                 return false;
             s.shapes = shapes == "linux" ? Shapes::Linux : Shapes::Classic;
             return true;
         }},
        {"hang", [](DriveSettings &s, const std::string &v) {
             s.hangingTools.clear();
             for (const auto &name : splitList(v))
                 s.hangingTools.insert(lowerCase(name));
             return true;
         }},
    };
    return table;
}

}  // namespace

std::optional<std::set<int>> parseTrackList(const std::string &text)
{
    std::set<int> tracks;
    for (const auto &item : splitList(text)) {
        const auto dash = item.find('-');
        const auto first = parseInt(trim(item.substr(0, dash)));
        const auto last = dash == std::string::npos ? first : parseInt(trim(item.substr(dash + 1)));
        if (!first || !last || *first < 1 || *last > 80 || *first > *last)
            return std::nullopt;
        for (int t = *first; t <= *last; ++t)
            tracks.insert(t);
    }
    return tracks;
}

SettingsResult parseSettings(const std::string &text)
{
    SettingsResult result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string content = trim(line.substr(0, line.find('#')));
        if (content.empty())
            continue;
        const auto eq = content.find('=');
        const std::string key = lowerCase(trim(content.substr(0, eq)));
        const std::string value = eq == std::string::npos ? std::string() : trim(content.substr(eq + 1));
        const auto setter = setters().find(key);
        if (eq == std::string::npos || setter == setters().end())
            result.problems.push_back("line " + std::to_string(number) + ": unknown setting \"" + content + "\"");
        else if (!setter->second(result.settings, value))
            result.problems.push_back("line " + std::to_string(number) + ": bad value for " + key + ": \"" + value + "\"");
    }
    return result;
}

std::string withSetting(const std::string &text, const std::string &key, const std::string &value)
{
    std::istringstream in(text);
    std::string out, line;
    bool replaced = false;
    while (std::getline(in, line)) {
        const std::string content = trim(line.substr(0, line.find('#')));
        const auto eq = content.find('=');
        if (!replaced && eq != std::string::npos && lowerCase(trim(content.substr(0, eq))) == key) {
            line = key + " = " + value;
            replaced = true;
        }
        out += line + "\n";
    }
    if (!replaced)
        out += key + " = " + value + "\n";
    return out;
}

}  // namespace vdrive
