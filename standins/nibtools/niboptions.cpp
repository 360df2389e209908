#include "niboptions.h"

#include "textutil.h"

#include <algorithm>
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

NibOptions parseLinuxNibOptions(const std::vector<std::string> &args, NibTool tool)
{
    NibOptions o;
    const bool reading = tool == NibTool::Read;
    // Letters that take a number, and those that switch something (both tools).
    const std::string numbers = reading ? "DSEGe" : "DSEGTzI";
    const std::string switches = reading ? "hIdkVmnijxyzAPv$" : "tfcrg0uwhVMmoBPRAvi$";
    for (const auto &arg : args) {
        if (arg.size() < 2 || arg[0] != '-') {
            o.files.push_back(arg);
            continue;
        }
        const char letter = arg[1];
        const std::string rest = arg.substr(2);
        const auto n = vdrive::parseInt(rest);
        if (reading && letter == 's')
            continue;  // read and dropped by nibread
        if (letter == 'a' || letter == 'p') {
            (letter == 'a' ? o.alignment : o.protection) = rest;
        } else if (numbers.find(letter) != std::string::npos && !(letter == 'I' && !reading)) {
            if (!n) {
                if (o.problem.empty())
                    o.problem = arg;
                continue;
            }
            switch (letter) {
            case 'D': o.device = *n; break;
            case 'S': o.startTrack = *n; break;
            case 'E': o.endTrack = std::min(*n, 41); break;
            case 'G': o.gapMatch = *n; break;
            case 'e': o.retries = *n; break;
            case 'T': o.skewMs = *n; break;
            default: break;
            }
        } else if (switches.find(letter) != std::string::npos || (!reading && letter == 'I')) {
            if (reading && letter == 'h')
                o.halfTracks = true;
            if (reading && letter == 'I')
                o.interactive = true;
            if (!reading && (letter == 'u' || letter == 'w'))
                o.unformat = true;
            if (!reading && letter == 't')
                o.trackAlignment = true;
            o.flags.push_back(arg);
        } else if (reading && letter == 't') {
            o.portTestOnly = true;
        } else if (o.problem.empty()) {
            o.problem = arg;
        }
    }
    return o;
}

}  // namespace nibtools
