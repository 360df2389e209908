// nibconv and g2d: file conversions, no drive involved.
//   nibconv FILE.nib FILE.g64|FILE.d64
//   g2d FILE.g64 FILE.d64
#include "nibfile.h"
#include "nibtools.h"
#include "textutil.h"

#include <filesystem>

namespace nibtools {

namespace {

int usage(vdrive::ToolContext &tool, const char *text)
{
    tool.err << "usage: " << text << "\n";
    return 1;
}

// Saves the sectors as a G64 (GCR tracks) or as a plain D64, by the target's extension.
int saveAs(vdrive::ToolContext &tool, const cbm::DiskImage &disk, const std::string &target)
{
    const std::string ext = vdrive::lowerCase(std::filesystem::path(target).extension().string());
    try {
        if (ext == ".g64") {
            cbm::DiskImage g64(disk.format(), cbm::Container::G64);
            const auto &g = disk.geometry();
            for (int i = 0; i < g.totalSectors(); ++i) {
                const auto from = disk.sector(g.at(i));
                std::copy(from.begin(), from.end(), g64.sector(g.at(i)).begin());
            }
            g64.save(vdrive::inWorkFolder(tool, target));
        } else {
            disk.save(vdrive::inWorkFolder(tool, target));
        }
    } catch (const std::exception &e) {
        tool.err << target << ": " << e.what() << "\n";
        return 1;
    }
    tool.out << "Converted to " << target << ".\n";
    return 0;
}

}  // namespace

int nibconvMain(vdrive::ToolContext &tool)
{
    if (tool.args.size() != 2)
        return usage(tool, "nibconv FILE.nib FILE.g64|FILE.d64");
    const auto bytes = vdrive::readBinaryFile(vdrive::inWorkFolder(tool, tool.args[0]));
    const auto nib = bytes ? parseNib(*bytes) : std::nullopt;
    // The Linux nibconv also takes a G64 (that build has no g2d).
    if (!nib && tool.drive.settings().linuxShapes() &&
        vdrive::lowerCase(std::filesystem::path(tool.args[0]).extension().string()) == ".g64")
        return g2dMain(tool);
    if (!nib) {
        tool.err << tool.args[0] << ": no NIB file\n";
        return 1;
    }
    // The Linux nibconv asks before it overwrites; from a script no one answers.
    if (tool.drive.settings().linuxShapes() && std::filesystem::exists(vdrive::inWorkFolder(tool, tool.args[1]))) {
        tool.out << tool.args[1] << " exists. Overwrite? (y/N) \n";
        return 0;
    }
    return saveAs(tool, decodeNib(*nib), tool.args[1]);
}

int g2dMain(vdrive::ToolContext &tool)
{
    if (tool.args.size() != 2)
        return usage(tool, "g2d FILE.g64 FILE.d64");
    try {
        const auto g64 = cbm::DiskImage::load(vdrive::inWorkFolder(tool, tool.args[0]));
        if (g64.container() != cbm::Container::G64) {
            tool.err << tool.args[0] << ": no G64 image\n";
            return 1;
        }
        // The same sectors (and error bytes) in a plain image.
        const auto data = g64.sectorData();
        cbm::Bytes plain(data.begin(), data.end());
        if (g64.hasErrorBytes())
            for (int i = 0; i < g64.geometry().totalSectors(); ++i)
                plain.push_back(g64.sectorError(g64.geometry().at(i)));
        return saveAs(tool, cbm::DiskImage::fromBytes(plain), tool.args[1]);
    } catch (const std::exception &e) {
        tool.err << tool.args[0] << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace nibtools
