// cbmctrl: detect the drive, read its status, reset it, list its directory and
// send it DOS commands.
#include "floppy.h"
#include "shapes.h"
#include "textutil.h"
#include "tool.h"

#include <cbmdisk/petscii.h>

#include <cctype>
#include <functional>
#include <map>

namespace opencbm {

namespace {

using vdrive::DosCode;
using vdrive::DosStatus;

int noDrive(ToolContext &tool, int device)
{
    tool.err << "cbmctrl: no drive answers at device " << device << "\n";
    return 1;
}

// The device argument of a command; prints the reason when it is missing or no drive answers.
std::optional<int> answeringDevice(ToolContext &tool, std::size_t argIndex)
{
    const auto device = argIndex < tool.args.size() ? parseDevice(tool.args[argIndex]) : std::nullopt;
    if (!device) {
        tool.err << "cbmctrl: " << tool.args[0] << " needs a device number (8-11)\n";
        return std::nullopt;
    }
    if (!tool.drive.answers(*device)) {
        noDrive(tool, *device);
        return std::nullopt;
    }
    return device;
}

bool linuxShapes(const ToolContext &tool) { return tool.drive.settings().linuxShapes(); }

// Without a drive on the cable the Linux tools cannot open the bus at all.
int noBus(ToolContext &tool)
{
    tool.err << "cbm_driver_open: No such device or address\n";
    return 1;
}

int detect(ToolContext &tool)
{
    tool.drive.pace(0.5);
    const auto &s = tool.drive.settings();
    if (linuxShapes(tool)) {
        // "detect [first [last]]": devices 8 to 30 unless given.
        const int first = tool.args.size() > 1 ? parseDevice(tool.args[1]).value_or(8) : 8;
        const int last = tool.args.size() > 2 ? vdrive::parseInt(tool.args[2]).value_or(30) : 30;
        if (!s.connected || s.device < first || s.device > last)
            return 1;
        tool.out << linuxDetectLine(s.device, s.model, s.parallel) << "\n";
        return 0;
    }
    if (!s.connected) {
        tool.err << "cbmctrl: no drive found\n";
        return 1;
    }
    tool.out << detectLine(s.device, s.model, s.parallel) << "\n";
    return 0;
}

int status(ToolContext &tool)
{
    if (linuxShapes(tool) && !tool.drive.settings().connected)
        return noBus(tool);
    if (!answeringDevice(tool, 1))
        return 1;
    const std::string line = tool.drive.takeStatusLine();
    tool.out << (linuxShapes(tool) ? linuxStatusText(line) : line) << "\n";
    return 0;
}

int reset(ToolContext &tool)
{
    tool.drive.pace(1.0);
    if (tool.drive.settings().connected)
        tool.drive.setStatus(tool.drive.powerOnStatus());
    return 0;
}

int dir(ToolContext &tool)
{
    if (!answeringDevice(tool, 1))
        return 1;
    DosStatus result;
    vdrive::Directory directory;
    auto floppy = vdrive::Floppy::insert(tool.drive, result);
    if (floppy)
        result = floppy->readDirectory(directory);
    tool.drive.pace(0.8 * (2 + double(directory.entries.size()) / 8));
    if (isError(result)) {
        // Without a readable directory the drive answers with its status only.
        tool.out << (linuxShapes(tool) ? linuxStatusText(statusLine(result)) : statusLine(result)) << "\n";
        tool.drive.setStatus(result);
        return linuxShapes(tool) ? 0 : 1;
    }
    const auto lines = linuxShapes(tool) ? linuxDirectoryLines(directory, statusLine(DosStatus::ok()))
                                         : directoryLines(directory, statusLine(DosStatus::ok()));
    for (const auto &line : lines)
        tool.out << line << "\n";
    tool.drive.setStatus(DosStatus::ok());
    return 0;
}

// A name of a DOS command normally arrives without its quotes (the command line
// took them); given as "NAME", the enclosing pair goes. A quote inside a name
// stays part of it, so "A"B" never turns into another file's name AB.
std::string withoutEnclosingQuotes(const std::string &name)
{
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

// A command's bytes go to the drive unconverted: "S0:HELLO" scratches the file
// that lists as "hello". The floppy takes names in their listed form.
std::string listedName(const std::string &raw)
{
    const cbm::Bytes bytes(raw.begin(), raw.end());
    return cbm::listedText(bytes);
}

// What the drive's command channel takes: the letter of the command, then a colon
// and its names. Only scratch and rename are carried out; the checks are the
// 1541 DOS's own, made before the disk is touched.
DosStatus dosCommand(vdrive::Floppy &floppy, const std::string &command)
{
    constexpr std::size_t kLongestCommand = 58;
    if (command.size() > kLongestCommand)
        return DosStatus::at(DosCode::CommandTooLong);
    const std::string verb = vdrive::upperCase(command.substr(0, 1));
    if (verb != "S" && verb != "R")
        return DosStatus::at(DosCode::UnknownCommand);
    const auto colon = command.find(':');
    if (colon == std::string::npos)
        return DosStatus::at(DosCode::NoFileName);
    const std::string operand = command.substr(colon + 1);
    if (verb == "S") {
        if (operand.empty())
            return DosStatus::at(DosCode::NoFileName);
        return floppy.scratch(listedName(withoutEnclosingQuotes(operand)));
    }
    const auto eq = operand.find('=');
    if (eq == std::string::npos)
        return DosStatus::at(DosCode::SyntaxError);
    const std::string newName = withoutEnclosingQuotes(operand.substr(0, eq));
    const std::string oldName = withoutEnclosingQuotes(operand.substr(eq + 1));
    if (newName.empty() || oldName.empty())
        return DosStatus::at(DosCode::NoFileName);
    if (newName.find_first_of("*?") != std::string::npos)
        return DosStatus::at(DosCode::PatternNotAllowed);
    return floppy.rename(listedName(newName), listedName(oldName));
}

// The command interpreter hands a program its arguments in UTF-8, having
// read the script in the Windows code page; the drive must get the bytes the
// script held, so U+0080-U+00FF go back to single bytes ($C1 for a shifted
// "A"). Any other text stays as it came.
std::string scriptBytes(const std::string &utf8)
{
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if ((lead == 0xc2 || lead == 0xc3) && i + 1 < utf8.size() &&
            (static_cast<unsigned char>(utf8[i + 1]) & 0xc0) == 0x80) {
            bytes += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3f));
            ++i;
        } else {
            bytes += utf8[i];
        }
    }
    return bytes;
}

// "command -e": "%XX" is the byte XX, "%%" a "%"; nothing when an escape is broken.
std::optional<std::string> unescaped(const std::string &text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            bytes += '%';
            ++i;
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return bytes;
}

// The Linux cbmctrl: "command [-e] DEVICE CMDSTR": one argument, its bytes sent
// as they are (no conversion from UTF-8), "%XX" escapes with -e.
std::optional<std::string> linuxCommandText(ToolContext &tool, std::size_t &deviceArg)
{
    const bool extended = tool.args.size() > 1 && (tool.args[1] == "-e" || tool.args[1] == "--extended");
    deviceArg = extended ? 2 : 1;
    const std::size_t at = deviceArg + 1;
    const std::string text = at < tool.args.size() ? tool.args[at] : std::string();
    if (!extended)
        return text;
    const auto bytes = unescaped(text);
    if (!bytes)
        tool.err << "Not enough digits for hex value given\n";
    return bytes;
}

int command(ToolContext &tool)
{
    std::size_t deviceArg = 1;
    std::string text;
    if (linuxShapes(tool)) {
        if (!tool.drive.settings().connected)
            return noBus(tool);
        const auto bytes = linuxCommandText(tool, deviceArg);
        if (!bytes)
            return 1;
        text = *bytes;
    }
    if (!answeringDevice(tool, deviceArg))
        return 1;
    if (!linuxShapes(tool)) {
        for (std::size_t i = 2; i < tool.args.size(); ++i)
            text += (i > 2 ? " " : "") + scriptBytes(tool.args[i]);
        text = vdrive::trim(text);
    }
    tool.drive.pace(0.5);
    DosStatus result;
    auto floppy = vdrive::Floppy::insert(tool.drive, result);
    if (floppy) {
        result = dosCommand(*floppy, text);
        if (!isError(result)) {
            const DosStatus saved = floppy->save();
            if (isError(saved))
                result = saved;
        }
    }
    tool.drive.setStatus(result);
    // The Linux cbmctrl does not read the answer: the command was sent.
    return isError(result) && !linuxShapes(tool) ? 1 : 0;
}

int version(ToolContext &tool)
{
    tool.out << versionText("cbmctrl") << "\n";
    return 0;
}

}  // namespace

int cbmctrlMain(ToolContext &tool)
{
    static const std::map<std::string, std::function<int(ToolContext &)>> commands = {
        {"detect", detect}, {"status", status},   {"reset", reset},     {"dir", dir},
        {"command", command}, {"-V", version}, {"--version", version},
    };
    const auto found = tool.args.empty() ? commands.end() : commands.find(tool.args[0]);
    if (found == commands.end()) {
        tool.err << "usage: cbmctrl detect | status <device> | reset | dir <device> | command <device> <DOS command>\n";
        return 1;
    }
    // The Linux build opens the cable through its plugin before any command;
    // without a driver set up (no XUM1541 it may use) that fails as here.
    if (linuxShapes(tool) && !tool.drive.settings().driverInstalled && found->first != "-V"
        && found->first != "--version") {
        tool.err << "error: no xum1541 device found\n"
                 << "An error occurred opening OpenCBM, aborting...\n";
        return 1;
    }
    return found->second(tool);
}

}  // namespace opencbm
