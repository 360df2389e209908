// cbmforng and cbmformat: format the disk in the drive.
//   cbmforng [--extended] [--original] [--clear] [--verify] [--no-bump] [--retries N] DEVICE "NAME,ID"
// Standard output is the log: three header lines, then one line per track with its
// result in column 55 ("OK" verified, "./." written, "ERROR"), then the drive status.
#include "floppy.h"
#include "shapes.h"
#include "textutil.h"
#include "tool.h"

#include <algorithm>
#include <cstdio>

namespace opencbm {

namespace {

using vdrive::DosCode;
using vdrive::DosStatus;

struct FormatRequest {
    bool extended = false, original = false, clear = false, verify = false, noBump = false;
    int retries = 0;
    bool status = false;   // -s: the drive's status goes into the output (the Linux cbmforng)
    std::optional<int> device;
    std::string nameAndId;
    bool version = false;
    std::string problem;
};

FormatRequest parseRequest(const std::vector<std::string> &args)
{
    FormatRequest r;
    struct Flag {
        const char *longName;
        const char *shortName;
        bool FormatRequest::*field;
    };
    static const Flag flags[] = {
        {"--extended", "-x", &FormatRequest::extended}, {"--original", "-o", &FormatRequest::original},
        {"--clear", "-c", &FormatRequest::clear},       {"--verify", "-v", &FormatRequest::verify},
        {"--no-bump", "-n", &FormatRequest::noBump},    {"--version", "-V", &FormatRequest::version},
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Everything after the device number is the disk name and ID, even when it
        // starts with "-": a disk may well be called "-games-".
        if (optionsEnded || r.device) {
            if (!r.device) {
                r.device = parseDevice(a);
                if (!r.device)
                    r.problem = "not a device number: " + a;
            } else {
                r.nameAndId += (r.nameAndId.empty() ? "" : " ") + a;
            }
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        bool matched = false;
        for (const auto &f : flags)
            if (a == f.longName || a == f.shortName) {
                r.*(f.field) = true;
                matched = true;
            }
        if (a == "-s" || a == "--status") {
            r.status = true;
            continue;
        }
        if (matched || a == "-p" || a == "--progress")
            continue;
        std::optional<std::string> retries;
        if (a.rfind("--retries=", 0) == 0)
            retries = a.substr(10);
        else if ((a == "--retries" || a == "-r") && i + 1 < args.size())
            retries = args[++i];
        if (retries) {
            const auto n = vdrive::parseInt(*retries);
            if (n && *n <= 63)
                r.retries = *n;
            else
                r.problem = "bad retry count " + *retries;
        } else if (a.size() > 1 && a[0] == '-') {
            r.problem = "unknown option " + a;
        } else {
            r.device = parseDevice(a);
            if (!r.device)
                r.problem = "not a device number: " + a;
        }
    }
    if (r.problem.empty() && !r.version && (!r.device || r.nameAndId.empty()))
        r.problem = "a device number and \"NAME,ID\" must be given";
    return r;
}

// The argument arrives as the command line split it: NAME,ID with the quotes gone.
// The ID follows the last comma, so a name may hold commas, blanks and quotes of
// its own. Given unsplit ("NAME",ID), the enclosing quotes are dropped.
std::pair<std::string, std::string> splitNameAndId(const std::string &text)
{
    std::string name, id;
    const auto closing = text.rfind("\",");
    if (text.size() > 1 && text.front() == '"' && closing != std::string::npos && closing > 0) {
        name = text.substr(1, closing - 1);
        id = text.substr(closing + 2);
    } else {
        const auto comma = text.rfind(',');
        name = text.substr(0, comma);
        id = comma == std::string::npos ? std::string("00") : text.substr(comma + 1);
    }
    if (name.size() > 16)
        name.resize(16);
    if (id.size() > 2)
        id.resize(2);
    // Every sector header carries the ID, so a disk never goes without one.
    if (id.empty())
        id = "00";
    return {name, id};
}

std::string trackLine(int track, const std::string &what, const std::string &result)
{
    char number[16];
    std::snprintf(number, sizeof number, "%4d", track);
    return vdrive::padRight(std::string(number) + std::string(7, ' ') + what, 54) + result;
}

std::string optionText(const FormatRequest &r)
{
    std::string text;
    const std::pair<bool, const char *> options[] = {
        {r.original, " original pattern"}, {r.clear, " clear"}, {r.verify, " verify"}, {r.noBump, " no bump"}};
    for (const auto &[on, name] : options)
        if (on)
            text += name;
    if (r.retries > 0)
        text += " retries " + std::to_string(r.retries);
    return text.empty() ? " none" : text;
}

// The Linux cbmforng: "NAME,ID" with exactly one comma and a two-character
// ID, else nothing is done and the reason goes to standard error; the log is
// its table of attempts (one row per try, the verify result at column 55).
int formatLinux(ToolContext &tool, const FormatRequest &r)
{
    const std::string &text = r.nameAndId;
    const auto comma = text.find(',');
    if (comma != std::string::npos && text.find(',', comma + 1) != std::string::npos) {
        tool.err << "More than one `,' in disk name\n";
        return 1;
    }
    if (comma == std::string::npos || text.size() - comma != 3) {
        tool.err << "Missing `,' in disk name or ID field not equal to two characters\n";
        return 1;
    }
    // With --status the drive's answer to the format command is printed
    // when it reports an error, and its status at the end.
    if (const DosStatus medium = vdrive::checkMedium(tool.drive); isError(medium)) {
        tool.drive.setStatus(medium);
        if (r.status)
            tool.out << statusLine(medium) << "\n";
        return 1;
    }
    const std::string name = text.substr(0, std::min<std::size_t>(comma, 16));
    const std::string id = text.substr(comma + 1);
    const cbm::DiskFormat format = r.extended ? cbm::DiskFormat::D64_40 : cbm::DiskFormat::D64;
    DosStatus result = formatDisk(tool.drive, format, vdrive::lowerCase(name), vdrive::lowerCase(id));
    tool.drive.setStatus(result);
    if (isError(result)) {
        if (r.status)
            tool.out << statusLine(result) << "\n";
        return 1;
    }
    tool.drive.pace(r.clear ? 28 : 17);
    tool.out << "Track|Retry|sctrs|slctd|| GAP |modulo |modulo|tail| Verify  | RPM  |\n"
                "     |     |     | GAP ||adjst|complmt| dvsr |GAP |         |      |\n"
                "-----+-----+-----+-----++-----+-------+------+----+---------+------+\n";
    const auto geometry = cbm::Geometry::of(format);
    for (int track = 1; track <= geometry.tracks(); ++track) {
        // A track the drive cannot read fails every verify, retries included.
        const bool fails = r.verify && tool.drive.trackUnreadable(track);
        const int attempts = fails ? 1 + r.retries : 1;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const char *verify = !r.verify ? "   ./.   " : fails ? "vrfy fail" : "   OK    ";
            char row[96];
            std::snprintf(row, sizeof row, " %3d | ", track);
            tool.out << row;
            if (attempt > 0)
                std::snprintf(row, sizeof row, "%3d", attempt);
            else
                std::snprintf(row, sizeof row, "   ");
            tool.out << row;
            std::snprintf(row, sizeof row, " |  %2d |$08.0||$00.0| $00.0 | $00.0|$010|%9s|300.00|\n",
                          geometry.sectorsIn(track), verify);
            tool.out << row;
        }
        if (fails)
            tool.drive.setStatus(DosStatus::at(DosCode::WriteError, track, 0));
    }
    tool.out << "\n  *) Note: The fractional parts of all the GAP based numbers shown here\n"
                "           (sedecimal values) are given due to nybble based calculations.\n";
    if (r.status)
        tool.out << statusLine(tool.drive.status()) << "\n";
    return 0;
}

int formatMain(ToolContext &tool, const char *toolName)
{
    const FormatRequest r = parseRequest(tool.args);
    if (r.version) {
        tool.out << versionText(toolName) << "\n";
        return 0;
    }
    if (!r.problem.empty()) {
        tool.err << toolName << ": " << r.problem << "\n"
                 << "usage: " << toolName
                 << " [--extended] [--original] [--clear] [--verify] [--no-bump] [--retries N] DEVICE \"NAME,ID\"\n";
        return 1;
    }
    if (!tool.drive.answers(*r.device)) {
        tool.err << toolName << ": no drive answers at device " << *r.device << "\n";
        return 1;
    }
    if (tool.drive.settings().linuxShapes())
        return formatLinux(tool, r);
    // Like every other tool, a format needs a medium the drive takes.
    if (const DosStatus medium = vdrive::checkMedium(tool.drive); isError(medium)) {
        tool.err << toolName << ": " << statusLine(medium) << "\n";
        tool.out << statusLine(medium) << "\n";
        tool.drive.setStatus(medium);
        return 1;
    }
    const auto [name, id] = splitNameAndId(r.nameAndId);
    const bool is1581 = tool.drive.model().is1581;
    const cbm::DiskFormat format = is1581 ? cbm::DiskFormat::D81
                                   : r.extended ? cbm::DiskFormat::D64_40
                                                : cbm::DiskFormat::D64;
    const int tracks = cbm::Geometry::of(format).tracks();
    tool.out << toolName << ": formatting drive " << *r.device << " (" << tool.drive.model().name << ")\n"
             << "disk \"" << name << "\", id \"" << id << "\", " << tracks << " tracks, options:" << optionText(r)
             << "\n"
             << vdrive::padRight("track", 54) << "result\n";

    DosStatus result = formatDisk(tool.drive, format, name, id, r.clear ? 28 : 17);
    if (isError(result)) {
        tool.out << statusLine(result) << "\n";
        tool.drive.setStatus(result);
        return 1;
    }
    const auto geometry = cbm::Geometry::of(format);
    for (int track = 1; track <= tracks; ++track) {
        const std::string what = std::to_string(geometry.sectorsIn(track)) + " sectors written";
        if (!r.verify) {
            tool.out << trackLine(track, what, "./.") << "\n";
        } else if (tool.drive.trackUnreadable(track)) {
            tool.out << trackLine(track, what + ", verify failed", "ERROR") << "\n";
            result = DosStatus::at(DosCode::WriteError, track, 0);
        } else {
            tool.out << trackLine(track, what + ", verified", "OK") << "\n";
        }
    }
    tool.out << statusLine(result) << "\n";
    tool.drive.setStatus(result);
    return isError(result) ? 1 : 0;
}

}  // namespace

int cbmforngMain(ToolContext &tool)
{
    return formatMain(tool, "cbmforng");
}

int cbmformatMain(ToolContext &tool)
{
    return formatMain(tool, "cbmformat");
}

}  // namespace opencbm
