// cbmcopy: copy single files between the PC and the disk in the drive.
//   cbmcopy -r [--transfer=MODE] DEVICE NAME...   read files into the work folder
//   cbmcopy -w [--transfer=MODE] DEVICE FILE...   write PC files onto the disk
// The standard error carries the report the program reads: line 1 the transfer
// mode, line 2 the drive, line 3 the outcome of opening the first file.
#include "cbmcopylinux.h"
#include "floppy.h"
#include "shapes.h"
#include "textutil.h"
#include "tool.h"
#include "transfer.h"

#include <filesystem>

namespace opencbm {

namespace {

using vdrive::DosCode;
using vdrive::DosStatus;
namespace fs = std::filesystem;

struct CopyRequest {
    enum class Direction { None, Read, Write } direction = Direction::None;
    vdrive::TransferMode mode = vdrive::TransferMode::Auto;
    std::optional<int> device;
    std::vector<std::string> files;
    bool version = false;
    std::string problem;
};

CopyRequest parseRequest(const std::vector<std::string> &args)
{
    CopyRequest r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string modeText;
        // Options come before the device number; every word after it is a file,
        // so a CBM name such as "-delete" or "-q" is never read as an option.
        if (r.device) {
            r.files.push_back(a);
            continue;
        }
        if (a == "-r" || a == "--read")
            r.direction = CopyRequest::Direction::Read;
        else if (a == "-w" || a == "--write")
            r.direction = CopyRequest::Direction::Write;
        else if (a == "-V" || a == "--version")
            r.version = true;
        else if (a == "-q" || a == "--quiet" || a == "--no-progress")
            continue;
        else if (a.rfind("--transfer=", 0) == 0)
            modeText = a.substr(11);
        else if (a == "-t" || a == "--transfer")
            modeText = i + 1 < args.size() ? args[++i] : std::string("?");
        else if (a.size() > 1 && a[0] == '-')
            r.problem = "unknown option " + a;
        else if (!r.device) {
            r.device = parseDevice(a);
            if (!r.device)
                r.problem = "not a device number: " + a;
        } else {
            r.files.push_back(a);
        }
        if (!modeText.empty()) {
            const auto mode = vdrive::parseTransferMode(modeText);
            if (mode)
                r.mode = *mode;
            else
                r.problem = "unknown transfer mode " + modeText;
        }
    }
    if (r.problem.empty() && !r.version) {
        if (r.direction == CopyRequest::Direction::None)
            r.problem = "either -r or -w must be given";
        else if (!r.device)
            r.problem = "no device number given";
        else if (r.files.empty())
            r.problem = "no file given";
    }
    return r;
}

// The file name a read file gets on the PC: the listed name with the characters a
// PC file name cannot hold (and the dot) made "_", then the type as extension.
std::string pcNameFor(const std::string &cbmName, const std::string &type)
{
    std::string name = cbmName;
    for (char &c : name)
        if (std::string_view("/ \\*?:.<>").find(c) != std::string_view::npos)
            c = '_';
    return name + "." + type;
}

// The CBM name a PC file is written under: its file name, cut to 16 characters.
// The program names its files exactly as they are to appear on the disk.
std::string cbmNameFor(const std::string &pcFile)
{
    std::string name = fs::path(pcFile).filename().string();
    if (name.size() > 16)
        name.resize(16);
    return name;
}

// Reads one file into the work folder and reports it; false when the run must stop.
bool readOne(ToolContext &tool, vdrive::Floppy &floppy, const std::string &name, vdrive::TransferMode mode,
             DosStatus &result)
{
    vdrive::FileData data;
    // The name may be a pattern ("gam*"); the PC file is named after the file found.
    result = floppy.readFile(vdrive::trim(name), data);
    if (isError(result)) {
        tool.err << copyFatal(statusLine(result)) << "\n";
        return false;
    }
    const std::string pcName = pcNameFor(data.name, data.type);
    tool.err << copyReading(data.name, pcName) << "\n";
    tool.drive.pace(data.blocks * vdrive::secondsPerBlock(mode, false));
    if (!vdrive::writeBinaryFile(inWorkFolder(tool, pcName), data.content)) {
        tool.err << copyFatal("could not write " + pcName) << "\n";
        return false;
    }
    tool.err << copyDone(data.blocks, statusLine(result)) << "\n";
    return true;
}

// Writes one PC file onto the disk and reports it; false when the run must stop.
bool writeOne(ToolContext &tool, vdrive::Floppy &floppy, const std::string &file, vdrive::TransferMode mode,
              DosStatus &result)
{
    const auto content = vdrive::readBinaryFile(inWorkFolder(tool, file));
    if (!content) {
        tool.err << copyFatal("could not open input file " + file) << "\n";
        return false;
    }
    const std::string cbmName = cbmNameFor(file);
    vdrive::FileData data;
    data.content = *content;
    data.blocks = cbm::Filesystem::blocksFor(content->size());
    // As on a drive, the directory entry is written when the file is opened
    // and marked closed after its last block: a transfer cut short leaves the
    // disk with an unclosed file ("*prg"), never with a whole one.
    result = floppy.writeFile(cbmName, data);
    if (!isError(result))
        result = floppy.setClosed(cbmName, false);
    if (!isError(result))
        result = floppy.save();
    if (isError(result)) {
        tool.err << copyWriteOpenFailed(statusLine(result)) << "\n";
        return false;
    }
    tool.err << copyWriting(file, cbmName) << "\n";
    tool.drive.pace(data.blocks * vdrive::secondsPerBlock(mode, false));
    result = floppy.setClosed(cbmName, true);
    if (!isError(result))
        result = floppy.save();
    if (isError(result)) {
        tool.err << copyFatal(statusLine(result)) << "\n";
        return false;
    }
    tool.err << copyDone(data.blocks, statusLine(result)) << "\n";
    return true;
}

struct CopyOutcome {
    bool ok;
    DosStatus drive;  // the status the drive is left with
};

// Copies the files in the asked direction, one after the other.
CopyOutcome copyFiles(ToolContext &tool, const CopyRequest &r, vdrive::TransferMode mode)
{
    const bool reading = r.direction == CopyRequest::Direction::Read;
    DosStatus result;
    auto floppy = vdrive::Floppy::insert(tool.drive, result);
    if (!floppy) {
        tool.err << (reading ? copyFatal(statusLine(result)) : copyWriteOpenFailed(statusLine(result))) << "\n";
        return {false, result};
    }
    for (const auto &file : r.files) {
        const bool ok = reading ? readOne(tool, *floppy, file, mode, result) : writeOne(tool, *floppy, file, mode, result);
        if (!ok)
            return {false, result};
    }
    return {true, result};
}

}  // namespace

int cbmcopyMain(ToolContext &tool)
{
    if (tool.drive.settings().linuxShapes())
        return cbmcopyLinux(tool);
    const CopyRequest r = parseRequest(tool.args);
    if (r.version) {
        tool.out << versionText("cbmcopy") << "\n";
        return 0;
    }
    if (!r.problem.empty()) {
        tool.err << "cbmcopy: " << r.problem << "\n"
                 << "usage: cbmcopy -r|-w [--transfer=original|serial1|serial2|parallel] DEVICE FILE...\n";
        return 1;
    }
    const auto mode = vdrive::resolveTransferMode(r.mode, tool.drive.settings().parallel);
    tool.err << copyModeLine(vdrive::transferModeName(mode)) << "\n";
    if (!tool.drive.answers(*r.device)) {
        tool.err << "[Warning] no drive answers at device " << *r.device << "\n"
                 << copyFatal("no drive at device " + std::to_string(*r.device)) << "\n";
        return 1;
    }
    tool.err << copyDriveLine(tool.drive.model().name) << "\n";
    if (mode == vdrive::TransferMode::Parallel && !tool.drive.settings().parallel) {
        tool.err << copyFatal("parallel transfer needs the XP1541 cable") << "\n";
        return 1;
    }
    const CopyOutcome outcome = copyFiles(tool, r, mode);
    tool.drive.setStatus(outcome.drive);
    return outcome.ok ? 0 : 1;
}

}  // namespace opencbm
