#include "niboptions.h"

#include "textutil.h"

#include <map>

namespace nibtools {

namespace {

struct ValueOption {
    int NibOptions::*field;
    int low, high;
};

// Letters that take a number right after them, with the range they allow.
const std::map<char, ValueOption> &valueOptions()
{
    static const std::map<char, ValueOption> table = {
        {'D', {&NibOptions::device, 8, 11}},   {'S', {&NibOptions::startTrack, 1, 41}},
        {'E', {&NibOptions::endTrack, 1, 41}}, {'s', {&NibOptions::skewMs, 0, 25}},
        {'G', {&NibOptions::gapMatch, 1, 25}}, {'e', {&NibOptions::retries, 0, 25}},
    };
    return table;
}

// Letters that switch something on; the ones the virtual drive acts upon have a field.
const std::map<char, bool NibOptions::*> &switchOptions()
{
    static const std::map<char, bool NibOptions::*> table = {
        {'t', &NibOptions::trackAlignment}, {'h', &NibOptions::halfTracks}, {'l', &NibOptions::limitTo40},
        {'u', &NibOptions::unformat},       {'f', nullptr}, {'c', nullptr}, {'r', nullptr}, {'g', nullptr},
        {'0', nullptr}, {'i', nullptr}, {'d', nullptr}, {'k', nullptr}, {'m', nullptr},
    };
    return table;
}

}  // namespace

NibOptions parseNibOptions(const std::vector<std::string> &args)
{
    NibOptions o;
    auto refuse = [&o](const std::string &arg) {
        if (o.problem.empty())
            o.problem = arg;
    };
    for (const auto &arg : args) {
        if (arg.size() < 2 || arg[0] != '-') {
            o.files.push_back(arg);
            continue;
        }
        const char letter = arg[1];
        const std::string rest = arg.substr(2);
        if (arg == "-V" || arg == "--version") {
            o.version = true;
        } else if (const auto v = valueOptions().find(letter); v != valueOptions().end()) {
            const auto n = vdrive::parseInt(rest);
            if (n && *n >= v->second.low && *n <= v->second.high)
                o.*(v->second.field) = *n;
            else
                refuse(arg);
        } else if (const auto s = switchOptions().find(letter); s != switchOptions().end() && rest.empty()) {
            if (s->second)
                o.*(s->second) = true;
            o.flags.push_back(arg);
        } else if (letter == 'a' && rest.size() == 1 && std::string("wg0sa").find(rest) != std::string::npos) {
            o.alignment = rest;
        } else if (letter == 'p' && rest.size() == 1 && std::string("xgrv").find(rest) != std::string::npos) {
            o.protection = rest;
        } else {
            refuse(arg);
        }
    }
    if (o.problem.empty() && o.startTrack > o.endTrack)
        o.problem = "-S" + std::to_string(o.startTrack) + " -E" + std::to_string(o.endTrack);
    return o;
}

}  // namespace nibtools
