#include "niblog.h"

namespace nibtools {

void printPreamble(std::ostream &out, const char *tool, const std::string &what, const NibOptions &o,
                   const std::string &model, const std::string &file)
{
    std::string given;
    for (const auto &flag : o.flags)
        given += " " + flag;
    out << tool << " - " << what << " (Diskferry virtual drive)\n"
        << "switches:    " << (given.empty() ? std::string(" none") : given) << "\n"
        << "\n"
        << "device:       " << o.device << "\n"
        << "drive:        " << model << "\n"
        << "tracks:       " << o.startTrack << " - " << o.lastTrack() << "\n"
        << "halftracks:   " << (o.halfTracks ? "yes" : "no") << "\n"
        << "retries:      " << o.retries << "\n"
        << "track skew:   " << o.skewMs << " ms\n"
        << "gap match:    " << o.gapMatch << " bytes\n"
        << "file:         " << file << "\n"
        << "\n"
        << "Testing parallel port transfer...\n";
}

bool printCableTest(std::ostream &out, bool parallelCable)
{
    out << (parallelCable ? "Parallel port transfer OK." : kCableTestFailed) << "\n";
    return parallelCable;
}

void printRefusal(std::ostream &out, const char *tool, const std::string &option)
{
    out << tool << ": option " << option << " is not understood.\n"
        << "Nothing was done.\n";
}

void printRefusedImage(std::ostream &out, const char *tool, const std::string &file, const std::string &reason)
{
    out << tool << ": " << file << ": " << reason << "\n"
        << "Nothing was done.\n";
}

void printLinuxBanner(std::ostream &out, NibTool tool, const NibOptions &o)
{
    out << (tool == NibTool::Read ? "nibread - Commodore 1541/1571 disk image nibbler"
                                  : "nibwrite - Commodore 1541/1571 disk image 'remastering' tool")
        << "\n(C) (author line)\n(project address line)\nBuilt for the Diskferry virtual drive\n";
    out << "* Use Device " << o.device << "\n";
    if (o.startTrack != 1)
        out << "* Start track set to " << o.startTrack << ".0 (" << 2 * o.startTrack << ")\n";
    if (o.endTrack != 41)
        out << "* End track set to " << o.endTrack << ".0 (" << 2 * o.endTrack << ")\n";
    if (o.skewMs)
        out << "* Skew set to " << o.skewMs << "ms\n";
    for (const auto &flag : o.flags)
        out << "* Option " << flag << "\n";
    out << "\n";
}

void printLinuxUsage(std::ostream &out, NibTool tool)
{
    out << "usage: " << (tool == NibTool::Read ? "nibread" : "nibwrite") << " [options] <filename>\n\n"
        << " -@x: Use OpenCBM device 'x' (xa1541, xum1541:0, xum1541:1, etc.)\n"
        << " -D[n]: Use drive #[n]\n";
}

bool printLinuxDriveStart(std::ostream &out, const std::string &model, const std::string &dosVersion,
                          bool parallelCable)
{
    out << "Drive Version: 73, " << dosVersion << ",00,00\n"
        << "Drive type: " << model << "\n"
        << "Bumping...\nInitializing\nStarting custom drive code...Started!\n"
        << (parallelCable ? "Passed basic communication test." : kLinuxPortTestFailed) << "\n";
    return parallelCable;
}

void printLinuxNoDrive(std::ostream &out, NibTool tool)
{
    out << "Drive Version: 99 DRIVER ERROR,01,00\r\n"
        << "Driver error.  Non-existent device or other problem...\n";
    if (tool == NibTool::Write)
        out << "Floppy drive initialization failed\n";
}

}  // namespace nibtools
