// nibread and nibwrite: whole disks between the drive and NIB, G64 or D64 files.
//   nibread [-D8] [-S n] [-E n] [...] FILE.nib
//   nibwrite [-D8] [-u] [...] FILE.g64|FILE.d64     ("nibwrite -u" alone unformats the disk)
#include "floppy.h"
#include "nibfile.h"
#include "niblog.h"
#include "nibtools.h"
#include "textutil.h"
#include "transfer.h"

#include <cbmdisk/gcr.h>

#include <cstdio>
#include <filesystem>

namespace nibtools {

namespace {

using vdrive::DosStatus;

std::string trackLabel(int track)
{
    char label[16];
    std::snprintf(label, sizeof label, "%5d.0: ", track);
    return label;
}

// The common start of both tools: options, preamble, cable test, drive.
// Returns the exit code when the run must stop there.
std::optional<int> prepare(vdrive::ToolContext &tool, const char *name, const std::string &what,
                           const NibOptions &o, const std::string &file)
{
    if (!o.problem.empty()) {
        printRefusal(tool.out, name, o.problem);
        return 1;
    }
    const auto &drive = tool.drive;
    printPreamble(tool.out, name, what, o, drive.model().name, file);
    if (!printCableTest(tool.out, drive.settings().parallel && drive.answers(o.device)))
        return 1;
    if (drive.model().is1581) {
        tool.out << "The 1581 is not supported.\n";
        return 1;
    }
    return std::nullopt;
}

// The same start as the nibtools builds for Linux print it: the banner, the
// usage for a letter they do not know, the driver's error without a drive,
// the port test.
std::optional<int> prepareLinux(vdrive::ToolContext &tool, NibTool which, const NibOptions &o,
                                const std::string &file)
{
    printLinuxBanner(tool.out, which, o);
    if (!o.problem.empty() || (which == NibTool::Read && file.empty() && !o.portTestOnly)) {
        printLinuxUsage(tool.out, which);
        return 1;
    }
    const auto &drive = tool.drive;
    if (which == NibTool::Write && !file.empty())
        tool.out << "Reading " << vdrive::upperCase(std::filesystem::path(file).extension().string().substr(1))
                 << " file...\nUsing device #" << o.device << "\n";
    if (!drive.answers(o.device)) {
        printLinuxNoDrive(tool.out, which);
        return 1;
    }
    if (!printLinuxDriveStart(tool.out, drive.model().name, drive.model().dosVersion, drive.settings().parallel))
        return 1;
    if (o.portTestOnly)
        return 0;
    if (drive.model().is1581) {
        tool.out << "The 1581 is not supported.\n";
        return 1;
    }
    return std::nullopt;
}

// The Linux tools ask before they overwrite a file; run from a script there
// is no one to answer, and nothing is done.
bool refusesToOverwrite(vdrive::ToolContext &tool, const std::string &file)
{
    if (!tool.drive.settings().linuxShapes() || !std::filesystem::exists(vdrive::inWorkFolder(tool, file)))
        return false;
    tool.out << file << " exists. Overwrite? (y/N) \n";
    return true;
}

// Time a real drive needs for a track with nibtools (a few revolutions).
constexpr double kSecondsPerTrack = 1.2;

// The image nibwrite is to write, when it is a 1541 disk (D64 or G64, 35 or 40
// tracks) whatever its name says; otherwise nullopt and the reason.
std::optional<cbm::DiskImage> loadWritableImage(const std::string &path, std::string &reason)
{
    struct Foreign {
        cbm::DiskFormat format;
        const char *what;
    };
    static const Foreign foreign[] = {
        {cbm::DiskFormat::D71, "a D71 image (1571, both sides)"},
        {cbm::DiskFormat::D81, "a D81 image (1581)"},
        {cbm::DiskFormat::D80, "a D80 image (8050)"},
        {cbm::DiskFormat::D82, "a D82 image (8250)"},
    };
    if (!std::filesystem::is_regular_file(path)) {
        reason = "no such file.";
        return std::nullopt;
    }
    try {
        auto image = cbm::DiskImage::load(path);
        for (const auto &f : foreign)
            if (image.format() == f.format) {
                reason = std::string(f.what) + "; nibwrite writes 1541 disks only (D64, G64).";
                return std::nullopt;
            }
        return image;
    } catch (const std::exception &e) {
        reason = std::string("no disk image: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace

int nibreadMain(vdrive::ToolContext &tool)
{
    const bool linuxShapes = tool.drive.settings().linuxShapes();
    const NibOptions o = linuxShapes ? parseLinuxNibOptions(tool.args, NibTool::Read) : parseNibOptions(tool.args);
    if (o.version) {
        tool.out << "nibread 0.4.2 (Diskferry virtual drive)\n";
        return 0;
    }
    const std::string file = o.files.empty() ? std::string() : o.files.back();
    if (linuxShapes) {
        if (const auto stop = prepareLinux(tool, NibTool::Read, o, file))
            return *stop;
        if (refusesToOverwrite(tool, file))
            return 0;
        // nibread keeps a log of its own beside the NIB file, named after it.
        std::string own = file;
        const auto dot = own.rfind('.');
        own = (dot == std::string::npos ? own : own.substr(0, dot)) + ".log";
        std::string args;
        for (const auto &arg : tool.args)
            args += arg + " ";
        vdrive::writeFileAtomically(vdrive::inWorkFolder(tool, own), "nibread (Diskferry virtual drive)\n'" + args + "'\n");
    } else if (const auto stop = prepare(tool, "nibread", "read a disk into a NIB file", o, file)) {
        return *stop;
    }
    if (file.empty()) {
        tool.out << "No output file given.\n";
        return 1;
    }
    DosStatus failure;
    auto floppy = vdrive::Floppy::insert(tool.drive, failure);
    if (!floppy) {
        tool.out << vdrive::statusLine(failure) << "\n";
        return 1;
    }
    NibDisk nib;
    int good = 0;
    for (int track = o.startTrack; track <= o.lastTrack(); ++track) {
        tool.drive.pace(kSecondsPerTrack);
        // A track with a sector the drive cannot read gives no usable GCR; the
        // head sees one side only, so a D71 has 35 tracks here.
        const bool onThisSide = floppy->image().format() != cbm::DiskFormat::D71 || track <= 35;
        bool readable = onThisSide && floppy->sectorsIn(track) > 0;
        for (int sector = 0; readable && sector < floppy->sectorsIn(track); ++sector) {
            vdrive::Bytes data;
            readable = !vdrive::isError(floppy->readSector(track, sector, data));
        }
        NibTrack nt{2 * track, cbm::gcr::speedZone(track), readable ? encodeTrack(floppy->image(), track) : cbm::Bytes()};
        tool.out << trackLabel(track)
                 << (readable ? std::to_string(floppy->sectorsIn(track)) + " sectors, density " + std::to_string(nt.density) +
                                    ", " + std::to_string(nt.gcr.size()) + " bytes"
                              : std::string("no sync"))
                 << "\n";
        good += readable ? 1 : 0;
        nib.tracks.push_back(std::move(nt));
    }
    // Written beside and then put in place: a read broken off never leaves half a file.
    const cbm::Bytes bytes = nibBytes(nib);
    if (!vdrive::writeFileAtomically(vdrive::inWorkFolder(tool, file), std::string(bytes.begin(), bytes.end()))) {
        tool.out << "Could not write " << file << ".\n";
        return 1;
    }
    tool.out << nib.tracks.size() << " tracks read, " << good << " with data.\n";
    return 0;
}

int nibwriteMain(vdrive::ToolContext &tool)
{
    const bool linuxShapes = tool.drive.settings().linuxShapes();
    const NibOptions o = linuxShapes ? parseLinuxNibOptions(tool.args, NibTool::Write) : parseNibOptions(tool.args);
    if (o.version) {
        tool.out << "nibwrite 0.4.2 (Diskferry virtual drive)\n";
        return 0;
    }
    const std::string file = o.files.empty() ? std::string() : o.files.back();
    // The image is judged before anything else: a D71 arrives under the same
    // name as a D64, and must not reach a 1541 disk as 35 tracks of nonsense.
    std::optional<cbm::DiskImage> source;
    if (!file.empty() && o.problem.empty()) {
        std::string reason;
        source = loadWritableImage(vdrive::inWorkFolder(tool, file), reason);
        if (!source) {
            printRefusedImage(tool.out, "nibwrite", file, reason);
            return 1;
        }
    }
    if (linuxShapes) {
        if (const auto stop = prepareLinux(tool, NibTool::Write, o, file))
            return *stop;
    } else if (const auto stop = prepare(tool, "nibwrite",
                                         o.unformat && file.empty() ? "unformat a disk" : "write a disk image", o,
                                         file)) {
        return *stop;
    }
    if (file.empty()) {
        if (!o.unformat) {
            tool.out << "No input file given.\n";
            return 1;
        }
        tool.drive.pace(40 * kSecondsPerTrack);
        const DosStatus s = vdrive::unformatDisk(tool.drive);
        tool.out << (vdrive::isError(s) ? vdrive::statusLine(s) : std::string("The disk was unformatted.")) << "\n";
        return vdrive::isError(s) ? 1 : 0;
    }
    DosStatus status;
    auto floppy = vdrive::Floppy::insert(tool.drive, status);
    if (!floppy) {
        tool.out << vdrive::statusLine(status) << "\n";
        return 1;
    }
    floppy->reshape(source->format());
    const auto &g = source->geometry();
    for (int track = 1; track <= g.tracks(); ++track) {
        tool.drive.pace(kSecondsPerTrack);
        for (int sector = 0; sector < g.sectorsIn(track); ++sector) {
            const auto data = source->sector(track, sector);
            floppy->writeSector(track, sector, vdrive::Bytes(data.begin(), data.end()));
        }
        tool.out << trackLabel(track) << g.sectorsIn(track) << " sectors written\n";
    }
    status = floppy->save();
    tool.out << (vdrive::isError(status) ? vdrive::statusLine(status) : std::to_string(g.tracks()) + " tracks written.")
             << "\n";
    return vdrive::isError(status) ? 1 : 0;
}

}  // namespace nibtools
