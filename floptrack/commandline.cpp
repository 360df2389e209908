#include "commandline.h"

#include <algorithm>
#include <cctype>

namespace floptrack {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A token from `pos`: quoted to the next quote, else to the next blank or tab.
std::string token(std::string_view line, std::size_t &pos)
{
    if (line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        std::string text(line.substr(pos + 1, end - pos - 1));
        pos = close == std::string_view::npos ? line.size() : close + 1;
        return text;
    }
    const std::size_t start = pos;
    while (pos < line.size() && !blank(line[pos]))
        ++pos;
    return std::string(line.substr(start, pos - start));
}

std::optional<unsigned> driveLetter(const std::string &arg)
{
    if (arg.size() != 2 || arg[1] != ':' || !std::isalpha(static_cast<unsigned char>(arg[0])))
        return std::nullopt;
    return unsigned(std::tolower(static_cast<unsigned char>(arg[0])) - 'a');
}

// An option is one word after its slash; an absolute Linux path such as
// /home/me/disk.d81 holds a second slash and names the image.
bool isOption(const std::string &arg)
{
    return !arg.empty() && arg[0] == '/' && arg.find('/', 1) == std::string::npos;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::vector<std::string> parts;
    if (line.empty())
        return parts;
    std::size_t pos = 0;
    if (line[0] == '"') {
        parts.push_back(token(line, pos));
    } else {
        while (pos < line.size() && !blank(line[pos]))
            ++pos;
        parts.emplace_back(line.substr(0, pos));
    }
    while (parts.size() <= kMaxArguments) {
        while (pos < line.size() && blank(line[pos]))
            ++pos;
        if (pos >= line.size())
            break;
        parts.push_back(token(line, pos));
    }
    return parts;
}

std::string commandLineOf(const std::vector<std::string> &argv)
{
    std::string line;
    for (const std::string &arg : argv) {
        if (!line.empty())
            line += ' ';
        const bool quote = arg.empty() || std::any_of(arg.begin(), arg.end(), blank);
        line += quote ? '"' + arg + '"' : arg;
    }
    return line;
}

Parsed readArguments(const std::vector<std::string> &args)
{
    Request r;
    std::string firstDrive;
    const auto refuse = [](std::string problem) { return Parsed{std::nullopt, std::move(problem)}; };
    for (const std::string &arg : args) {
        if (sameText(arg, "/verify") && r.mode == Mode::None) {
            r.mode = Mode::Verify;
        } else if (sameText(arg, "/n")) {
            r.noFormat = true;
        } else if (sameText(arg, "/v")) {
            r.verify = true;
        } else if (sameText(arg, "/verify")) {
            return refuse("\"/verify\" must come first: floptrack /verify <drive>");
        } else if (isOption(arg)) {
            return refuse("Unknown option \"" + arg + "\" (known: /n, /v, /verify)");
        } else if (const auto drive = driveLetter(arg)) {
            // A second drive letter would otherwise become the image's name.
            if (r.drive)
                return refuse("Two drives are named (" + firstDrive + " and " + arg + "): name one floppy drive");
            r.drive = drive;
            firstDrive = arg;
            if (r.mode == Mode::None)
                r.mode = r.image ? Mode::Write : Mode::Read;
        } else if (!r.image) {
            r.image = arg;
            if (r.mode == Mode::None)
                r.mode = r.drive ? Mode::Read : Mode::Write;
        }
        // anything else (a second image, "-n", ...) is ignored
    }
    if (args.empty())
        return {};
    if (!r.drive)
        return refuse("No floppy drive is named (A: or B:)");
    if (r.mode != Mode::Verify && !r.image)
        return refuse("No image is named");
    return {r, {}};
}

std::optional<Request> parseArguments(const std::vector<std::string> &args)
{
    return readArguments(args).request;
}

}  // namespace floptrack
