// cbmcopy as the OpenCBM build for Linux behaves ("shapes = linux"):
//   cbmcopy -r [-t MODE] [-o FILE] DEVICE NAME...   the PC file is NAME.prg
//   cbmcopy -w [-t MODE] [-o NAME] DEVICE FILE...   the CBM name comes from FILE
// Options may stand anywhere until "--". Every message goes to standard error
// as "[Info] ...", "[Warning] ..." or "[Fatal] ...".
#include "cbmcopylinux.h"

#include "floppy.h"
#include "shapes.h"
#include "textutil.h"
#include "transfer.h"

#include <cbmdisk/petscii.h>

#include <filesystem>

namespace opencbm {

namespace {

using vdrive::DosStatus;
namespace fs = std::filesystem;

struct LinuxRequest {
    char direction = 0;   // 'r' or 'w'
    vdrive::TransferMode mode = vdrive::TransferMode::Auto;
    std::optional<std::string> output;
    std::vector<std::string> operands;
    bool version = false;
    std::string problem;
};

LinuxRequest parseLinux(const std::vector<std::string> &args)
{
    LinuxRequest r;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            r.operands.push_back(a);
            continue;
        }
        auto value = [&](const std::string &shortName, const std::string &longName) -> std::optional<std::string> {
            if (a == shortName || a == longName)
                return i + 1 < args.size() ? std::optional<std::string>(args[++i]) : std::nullopt;
            if (a.rfind(longName + "=", 0) == 0)
                return a.substr(longName.size() + 1);
            if (a.rfind(shortName, 0) == 0 && a.size() > 2 && a[1] != '-')
                return a.substr(2);
            return std::nullopt;
        };
        if (a == "--")
            optionsEnded = true;
        else if (a == "-r" || a == "--read")
            r.direction = 'r';
        else if (a == "-w" || a == "--write")
            r.direction = 'w';
        else if (a == "-V" || a == "--version")
            r.version = true;
        else if (a == "-q" || a == "--quiet" || a == "-n" || a == "--no-progress")
            continue;
        else if (const auto mode = value("-t", "--transfer")) {
            const auto parsed = vdrive::parseTransferMode(*mode);
            if (parsed)
                r.mode = *parsed;
            else
                r.problem = "unknown transfer mode: " + *mode;
        } else if (const auto name = value("-o", "--output"))
            r.output = *name;
        else
            r.problem = "invalid option -- '" + a.substr(1) + "'";
    }
    return r;
}

// The library's ASCII to PETSCII: $5B-$7E turned over by $20, capitals shifted.
cbm::Bytes asciiToPetscii(const std::string &text)
{
    cbm::Bytes bytes;
    for (char ch : text) {
        auto c = static_cast<std::uint8_t>(ch);
        if (c >= 0x5b && c <= 0x7e)
            c ^= 0x20;
        else if (c >= 'A' && c <= 'Z')
            c |= 0x80;
        bytes.push_back(c);
    }
    return bytes;
}

std::string listed(const cbm::Bytes &bytes)
{
    return cbm::listedText(bytes);
}

// The PC file a read leaves: the name as given, only \ / " < > | made "_".
std::string readFileName(const std::string &name)
{
    std::string file = name;
    for (char &c : file)
        if (std::string_view("\\/\"<>|").find(c) != std::string_view::npos)
            c = '_';
    return file + ".prg";
}

// The CBM name of a written PC file without "-o": the file name without a
// ".prg", ".seq" or ".usr" (which sets the type), "_" made a blank, cut to 16,
// and ": ? * , =" made blanks.
std::pair<std::string, std::string> writtenName(const std::string &pcFile)
{
    std::string name = fs::path(pcFile).filename().string();
    std::string type = "prg";
    for (const char *ext : {"prg", "seq", "usr"}) {
        if (name.size() > 4 && vdrive::lowerCase(name.substr(name.size() - 4)) == std::string(".") + ext) {
            name.resize(name.size() - 4);
            type = ext;
            break;
        }
    }
    for (char &c : name)
        if (c == '_' || std::string_view(":?*,=").find(c) != std::string_view::npos)
            c = ' ';
    if (name.size() > 16)
        name.resize(16);
    return {name, type};
}

// The library's PETSCII to ASCII, for what the tool shows of a name.
std::string shownAscii(const cbm::Bytes &petscii)
{
    std::string text;
    for (auto c : petscii) {
        if (c == 0xa0 || c == 0xe0)
            text += ' ';
        else if ((c & 0xe0) == 0x40 || (c & 0xe0) == 0x60)
            text += static_cast<char>(c ^ 0x20);
        else if ((c & 0xe0) == 0xc0)
            text += static_cast<char>(c ^ 0x80);
        else
            text += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '.';
    }
    return text;
}

std::string upperAscii(const cbm::Bytes &petscii)
{
    std::string text;
    for (auto c : petscii)
        text += static_cast<char>(c);
    return text;
}

// "[Info] identified a 1540 or 1541 drive"
std::string identifiedLine(const ToolContext &tool)
{
    // The detect line's model: " 8: 1540 or 1541 " from its fifth character, without the blank.
    std::string model = linuxDetectLine(8, tool.drive.model().name, false).substr(4);
    model.pop_back();
    return linuxCopyInfo("identified a " + model + " drive");
}

bool readOne(ToolContext &tool, vdrive::Floppy &floppy, const LinuxRequest &r, const std::string &name,
             vdrive::TransferMode mode)
{
    const cbm::Bytes petscii = asciiToPetscii(name);
    const std::string pcName = r.output ? *r.output : readFileName(name);
    tool.err << linuxCopyInfo("reading " + name + " -> " + pcName) << "\n";
    tool.err << identifiedLine(tool) << "\n";
    vdrive::FileData data;
    const DosStatus result = floppy.readFile(listed(petscii), data);
    tool.drive.setStatus(result);
    if (isError(result)) {
        tool.err << copyReadOpenFailed(statusLine(result)) << "\n"
                 << linuxCopyWarning("error reading " + upperAscii(petscii)) << "\n";
        return false;
    }
    tool.drive.pace(data.blocks * vdrive::secondsPerBlock(mode, false));
    tool.err << linuxCopyInfo(statusLine(result)) << "\n";
    if (!vdrive::writeBinaryFile(inWorkFolder(tool, pcName), data.content)) {
        tool.err << linuxCopyWarning("could not open " + pcName + ": Permission denied") << "\n";
        return false;
    }
    return true;
}

bool writeOne(ToolContext &tool, vdrive::Floppy &floppy, const LinuxRequest &r, const std::string &file,
              vdrive::TransferMode mode)
{
    const auto content = vdrive::readBinaryFile(inWorkFolder(tool, file));
    if (!content) {
        tool.err << linuxCopyWarning("warning could not read " + file + ": No such file or directory") << "\n";
        return false;
    }
    auto [name, type] = writtenName(file);
    std::string shown = name;
    if (r.output) {
        cbm::Bytes petscii = asciiToPetscii(*r.output);
        shown = shownAscii(petscii);
        if (petscii.size() > 16)
            petscii.resize(16);
        name = listed(petscii);
    }
    tool.err << linuxCopyInfo("writing " + file + " -> " + shown + "," + type.substr(0, 1) + ",w") << "\n";
    tool.err << identifiedLine(tool) << "\n";
    vdrive::FileData data;
    data.type = type;
    data.content = *content;
    data.blocks = cbm::Filesystem::blocksFor(content->size());
    DosStatus result = floppy.writeFile(name, data);
    if (!isError(result))
        result = floppy.setClosed(name, false);
    if (!isError(result))
        result = floppy.save();
    if (isError(result)) {
        tool.drive.setStatus(result);
        tool.err << copyWriteOpenFailed(statusLine(result)) << "\n";
        return false;
    }
    tool.drive.pace(data.blocks * vdrive::secondsPerBlock(mode, false));
    result = floppy.setClosed(name, true);
    if (!isError(result))
        result = floppy.save();
    tool.drive.setStatus(result);
    tool.err << (isError(result) ? linuxCopyWarning(statusLine(result)) : linuxCopyInfo(statusLine(result))) << "\n";
    return !isError(result);
}

}  // namespace

int cbmcopyLinux(ToolContext &tool)
{
    const LinuxRequest r = parseLinux(tool.args);
    if (r.version) {
        tool.out << "cbmcopy version 0.4.99, built for the virtual drive of Diskferry\n";
        return 0;
    }
    if (!r.problem.empty() || !r.direction || r.operands.size() < 2) {
        tool.err << "cbmcopy: " << (r.problem.empty() ? "missing arguments" : r.problem) << "\n"
                 << "Usage: cbmcopy [OPTION]... [DRIVE] [FILE]...\n";
        return 1;
    }
    if (!tool.drive.settings().connected) {
        tool.err << "[Fatal] cbm_driver_open: No such device or address\n";
        return 1;
    }
    const auto device = parseDevice(r.operands[0]);
    if (!device) {
        tool.err << "[Fatal] invalid drive number (" << r.operands[0] << ")\n";
        return 1;
    }
    const auto mode = vdrive::resolveTransferMode(r.mode, tool.drive.settings().parallel);
    if (!tool.drive.answers(*device)) {
        tool.err << "[Fatal] could not identify device\n";
        return 1;
    }
    DosStatus failure;
    auto floppy = vdrive::Floppy::insert(tool.drive, failure);
    if (!floppy) {
        tool.drive.setStatus(failure);
        tool.err << (r.direction == 'r' ? copyReadOpenFailed(statusLine(failure))
                                        : copyWriteOpenFailed(statusLine(failure)))
                 << "\n";
        return 0;
    }
    bool allDone = true;
    for (std::size_t i = 1; i < r.operands.size(); ++i)
        allDone = (r.direction == 'r' ? readOne(tool, *floppy, r, r.operands[i], mode)
                                      : writeOne(tool, *floppy, r, r.operands[i], mode)) &&
                  allDone;
    if (!allDone && r.operands.size() > 2)
        tool.err << linuxCopyWarning("there was at least one error") << "\n";
    // The tool's exit tells only whether the bus could be opened.
    return 0;
}

}  // namespace opencbm
