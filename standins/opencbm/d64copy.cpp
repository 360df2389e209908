// d64copy: copy a whole disk between the drive and a D64 (or, two-sided, D71) image.
//   d64copy [OPTION]... DEVICE IMAGE   read the disk into the image
//   d64copy [OPTION]... IMAGE DEVICE   write the image onto the disk
// Standard output is the per-track log; standard error starts with an empty line
// when all went well, otherwise with the errors.
#include "floppy.h"
#include "shapes.h"
#include "textutil.h"
#include "tool.h"
#include "transfer.h"

#include <cbmdisk/image.h>

#include <cstdio>

namespace opencbm {

namespace {

// The Linux d64copy prints the drive's job result, the number an image's error
// byte holds (3 for "21, READ ERROR"), not the DOS status number.
int jobResultOf(vdrive::DosCode code)
{
    // Read and write errors 20 to 29 lie 18 above the job result: 21 gives 3, 29 gives 11.
    const int dos = int(code);
    if (dos >= 20 && dos <= 29)
        return dos - 18;
    // Drive-not-ready reports 15; any other code passes through as its DOS number.
    return dos == int(vdrive::DosCode::DriveNotReady) ? 15 : dos;
}

using vdrive::DosCode;
using vdrive::DosStatus;

// The parsed command line. A non-empty problem stops the run, and a later bad option overwrites an
// earlier problem. Operands keep the non-option arguments in their given order.
struct WholeDiskRequest {
    vdrive::TransferMode mode = vdrive::TransferMode::Auto;
    bool warp = true;
    bool twoSided = false;
    int startTrack = 1;
    // Left empty, the end track depends on the direction: 35 or 70 when reading, the image's own
    // track count when writing.
    std::optional<int> endTrack;
    std::vector<std::string> operands;
    bool version = false;
    std::string problem;
};

// Only 1 to 70 passes, 70 being the last track of a two-sided disk; "0", "71" or "x" give nothing.
std::optional<int> trackNumber(const std::string &text)
{
    const auto n = vdrive::parseInt(text);
    return n && *n >= 1 && *n <= 70 ? n : std::nullopt;
}

WholeDiskRequest parseRequest(const std::vector<std::string> &args)
{
    WholeDiskRequest r;
    // Options that take a value, in their long "--name=value" and short "-x value" forms.
    auto value = [&](std::size_t &i, const std::string &longName, const std::string &shortName) -> std::optional<std::string> {
        const std::string &a = args[i];
        // The "--start-track=5" form: the value is the text after the '=', here "5".
        if (a.rfind(longName + "=", 0) == 0)
            return a.substr(longName.size() + 1);
        // The separate form takes the next argument and advances i, so the loop skips it. A
        // trailing "-s" with nothing after it falls through to "unknown option".
        if ((a == longName || a == shortName) && i + 1 < args.size())
            return args[++i];
        return std::nullopt;
    };
    // Flags are tested before the value options, and value() moves i only when it matches, so a
    // flag never eats the following argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "-V" || a == "--version")
            r.version = true;
        else if (a == "-w" || a == "--warp")
            r.warp = true;
        else if (a == "--no-warp")
            r.warp = false;
        else if (a == "-2" || a == "--two-sided")
            r.twoSided = true;
        else if (a == "-q" || a == "--quiet" || a == "--no-progress")
            continue;
        else if (const auto mode = value(i, "--transfer", "-t")) {
            const auto parsed = vdrive::parseTransferMode(*mode);
            if (parsed)
                r.mode = *parsed;
            else
                r.problem = "unknown transfer mode " + *mode;
        } else if (const auto start = value(i, "--start-track", "-s")) {
            const auto n = trackNumber(*start);
            if (n)
                r.startTrack = *n;
            else
                r.problem = "bad start track " + *start;
        } else if (const auto end = value(i, "--end-track", "-e")) {
            r.endTrack = trackNumber(*end);
            if (!r.endTrack)
                r.problem = "bad end track " + *end;
        } else if (value(i, "--interleave", "-i") || value(i, "--retry-count", "-r")) {
            // Both options still consume their value, so "-i 5" does not leave "5" behind as an
            // operand.
            continue;  // the virtual drive needs neither
        } else if (a.size() > 1 && a[0] == '-') {
            r.problem = "unknown option " + a;
        } else {
            r.operands.push_back(a);
        }
    }
    // The operand count is checked only when nothing else went wrong and no version was asked for,
    // so "-V" alone succeeds.
    if (r.problem.empty() && !r.version && r.operands.size() != 2)
        r.problem = "a source and a destination must be given";
    return r;
}

// Track 7 with marks "**?" gives "  7: **?".
std::string trackProgress(int track, const std::string &marks)
{
    char number[16];
    std::snprintf(number, sizeof number, "%3d: ", track);
    return number + marks;
}

// One run of a copy in one direction. It counts copied blocks and bad sectors and leaves the last
// error as the drive status. request_ is held by reference, so the request must outlive the copy.
class WholeDiskCopy {
public:
    WholeDiskCopy(ToolContext &tool, const WholeDiskRequest &r, vdrive::TransferMode mode)
        : tool_(tool), request_(r), mode_(mode), linux_(tool.drive.settings().linuxShapes()) {}

    // Both directions end the same way: the summary on standard output, the
    // errors (or an empty line) on standard error. The Linux d64copy reports
    // its errors as they come and ends with 0 after any transfer that ran.
    int finish(int blocks)
    {
        if (linux_) {
            tool_.out << "\n" << blocks << " blocks copied.\n";
            // The last bad sector's status stays in the drive, so a later status query reports it.
            tool_.drive.setStatus(errors_.empty() ? DosStatus::ok() : lastError_);
            return 0;
        }
        tool_.out << blocks << " blocks copied, " << errorBlocks_ << " errors.\n";
        if (errors_.empty())
            tool_.err << "\n";
        for (const auto &e : errors_)
            tool_.err << e << "\n";
        tool_.drive.setStatus(errors_.empty() ? DosStatus::ok() : lastError_);
        return errors_.empty() ? 0 : 1;
    }

    int read(int device, const std::string &imageFile)
    {
        DosStatus failure;
        auto floppy = vdrive::Floppy::insert(tool_.drive, failure);
        if (!floppy)
            return fatal(statusLine(failure), failure);
        // With no end track, a two-sided copy ends at 70 and others at 35. An end past 35 (say
        // --end-track=40) picks the 40-track image.
        const int end = request_.endTrack.value_or(request_.twoSided ? 70 : 35);
        const cbm::DiskFormat format = request_.twoSided ? cbm::DiskFormat::D71
                                       : end > 35        ? cbm::DiskFormat::D64_40
                                                         : cbm::DiskFormat::D64;
        cbm::DiskImage image(format);
        const auto &geometry = image.geometry();
        header("reading drive " + std::to_string(device) + " -> " + imageFile, end);
        // A new image file is made as large as the disk first.
        if (linux_)
            tool_.err << "[Warning] growing image file to " << image.geometry().totalSectors() << " blocks\n";
        int blocks = 0;
        // The end is clipped to the image's track count. A start track beyond it copies nothing.
        const int last = std::min(end, geometry.tracks());
        startProgress(geometry, last);
        for (int track = request_.startTrack; track <= last; ++track) {
            std::string marks;
            for (int sector = 0; sector < geometry.sectorsIn(track); ++sector) {
                vdrive::Bytes data;
                const DosStatus s = floppy->readSector(track, sector, data);
                // A bad sector is not copied; its image sector keeps what the new image held.
                if (isError(s)) {
                    noteError(s);
                    marks += '?';
                } else {
                    std::copy(data.begin(), data.end(), image.sector(track, sector).begin());
                    marks += '*';
                    ++blocks;
                }
                sectorDone(track, marks);
            }
            // Pacing is per track: its sector count times the time one block takes in this mode.
            tool_.drive.pace(geometry.sectorsIn(track) * vdrive::secondsPerBlock(mode_, request_.warp));
            trackDone(track, marks);
        }
        try {
            // The image is written only after every track is read. A failure here is fatal but
            // passes ok, so the drive's status is left alone.
            image.save(inWorkFolder(tool_, imageFile));
        } catch (const std::exception &e) {
            return fatal(std::string("could not write ") + imageFile + ": " + e.what(), DosStatus::ok());
        }
        return finish(blocks);
    }

    int write(const std::string &imageFile, int device)
    {
        std::optional<cbm::DiskImage> source;
        try {
            source = cbm::DiskImage::load(inWorkFolder(tool_, imageFile));
        } catch (const std::exception &e) {
            return fatal(imageFile + ": " + e.what(), DosStatus::ok());
        }
        // Refused images never reach the drive, so nothing on the disk changes.
        if (const std::string refusal = unsuitable(*source, imageFile); !refusal.empty())
            return fatal(refusal, DosStatus::ok());
        DosStatus failure;
        auto floppy = vdrive::Floppy::insert(tool_.drive, failure);
        if (!floppy)
            return fatal(statusLine(failure), failure);
        if (tool_.drive.settings().writeProtect)
            return fatal(statusLine(DosStatus::at(DosCode::WriteProtect)), DosStatus::at(DosCode::WriteProtect));
        const auto &geometry = source->geometry();
        // An end track beyond the image is clipped to the image's last track.
        const int end = std::min(request_.endTrack.value_or(geometry.tracks()), geometry.tracks());
        header("writing " + imageFile + " -> drive " + std::to_string(device), end);
        // The disk takes the image's format before any sector is written.
        floppy->reshape(source->format());
        int blocks = 0;
        startProgress(geometry, end);
        for (int track = request_.startTrack; track <= end; ++track) {
            std::string marks;
            for (int sector = 0; sector < geometry.sectorsIn(track); ++sector) {
                // A sector is written behind its header; on a track the drive cannot
                // read it finds none, and the sector stays as it was.
                if (tool_.drive.trackUnreadable(track)) {
                    // An unreadable track yields an error for each of its sectors, and none of
                    // them counts as copied.
                    noteError(DosStatus::at(DosCode::NoSync, track, sector), "write");
                    marks += '?';
                } else {
                    const auto data = source->sector(track, sector);
                    floppy->writeSector(track, sector, vdrive::Bytes(data.begin(), data.end()));
                    marks += '*';
                    ++blocks;
                }
                sectorDone(track, marks);
            }
            tool_.drive.pace(geometry.sectorsIn(track) * vdrive::secondsPerBlock(mode_, request_.warp));
            trackDone(track, marks);
        }
        // The disk is saved once, at the end. If that fails, no summary is printed.
        const DosStatus saved = floppy->save();
        if (isError(saved))
            return fatal(statusLine(saved), saved);
        return finish(blocks);
    }

    // Passing ok leaves the drive's status untouched; only an error replaces it. The result is
    // always 1.
    int fatal(const std::string &reason, const DosStatus &status)
    {
        tool_.err << "[Fatal] " << reason << "\n";
        if (isError(status))
            tool_.drive.setStatus(status);
        return 1;
    }

private:
    // d64copy writes 1541 disks, and both sides of a 1571 disk when told so; any
    // other image would leave the drive a disk it cannot read.
    std::string unsuitable(const cbm::DiskImage &source, const std::string &imageFile) const
    {
        const auto format = source.format();
        // The D71 test comes first, so a D71 without --two-sided gets the specific message rather
        // than the general one.
        if (format == cbm::DiskFormat::D71 && !request_.twoSided)
            return imageFile + " is a D71 image: it needs --two-sided";
        if (format != cbm::DiskFormat::D64 && format != cbm::DiskFormat::D64_40 && format != cbm::DiskFormat::D71)
            return imageFile + " is no D64 or D71 image";
        return {};
    }

    // The Linux d64copy's progress: one frame per sector after a carriage
    // return, the track's map when the next track begins.
    void startProgress(const cbm::Geometry &geometry, int last)
    {
        // The sector total of the chosen track range; the percentage is taken against it.
        total_ = 0;
        for (int track = request_.startTrack; track <= last; ++track)
            total_ += geometry.sectorsIn(track);
        done_ = 0;
    }

    void sectorDone(int track, const std::string &marks)
    {
        if (!linux_)
            return;
        ++done_;
        char frame[96];
        // Integer percent: 10 of 683 sectors shows 1%. With no sectors at all it shows 100.
        std::snprintf(frame, sizeof frame, "\r%2d: %-24s%3d%%  %4d/%d", track, marks.c_str(),
                      total_ ? 100 * done_ / total_ : 100, done_, total_);
        tool_.out << frame;
    }

    void trackDone(int track, const std::string &marks)
    {
        if (!linux_) {
            tool_.out << trackProgress(track, marks) << "\n";
            return;
        }
        char frame[96];
        // The trailing blanks cover the percentage and count of the last frame before the line
        // ends.
        std::snprintf(frame, sizeof frame, "\r%2d: %-24s               \n", track, marks.c_str());
        tool_.out << frame;
    }

    void header(const std::string &what, int end)
    {
        // The Linux shape prints no header.
        if (linux_)
            return;
        tool_.out << "d64copy: " << what << "\n"
                  << "transfer " << vdrive::transferModeName(mode_) << ", warp " << (request_.warp ? "on" : "off")
                  << ", tracks " << request_.startTrack << "-" << end << (request_.twoSided ? ", two sides" : "") << "\n";
    }

    void noteError(const DosStatus &s, const char *what = "read")
    {
        // errorBlocks_ counts every bad sector, whichever shape is printed.
        ++errorBlocks_;
        lastError_ = s;
        if (linux_) {
            char line[64];
            // Track and sector are printed in hex: track 18, sector 1 with code 21 gives "12/01:
            // 3".
            std::snprintf(line, sizeof line, "[Warning] %s error: %02x/%02x: %d", what, s.track, s.sector,
                          jobResultOf(s.code));
            tool_.err << line << "\n";
            errors_.push_back(line);
            return;
        }
        // One line per track: the status of its first bad sector.
        if (s.track != lastErrorTrack_)
            errors_.push_back("[Warning] track " + std::to_string(s.track) + ": " + statusLine(s));
        lastErrorTrack_ = s.track;
    }

    ToolContext &tool_;
    const WholeDiskRequest &request_;
    vdrive::TransferMode mode_;
    std::vector<std::string> errors_;
    int errorBlocks_ = 0;
    int lastErrorTrack_ = 0;
    DosStatus lastError_;
    bool linux_ = false;
    int total_ = 0;
    int done_ = 0;
};

}  // namespace

int d64copyMain(ToolContext &tool)
{
    const WholeDiskRequest r = parseRequest(tool.args);
    if (r.version) {
        tool.out << versionText("d64copy") << "\n";
        return 0;
    }
    if (!r.problem.empty()) {
        tool.err << "d64copy: " << r.problem << "\n"
                 << "usage: d64copy [--transfer=MODE] [--warp|--no-warp] [--start-track=N] [--end-track=N]"
                    " [--two-sided] DEVICE IMAGE | IMAGE DEVICE\n";
        return 1;
    }
    // Auto becomes a concrete mode here, depending on whether the parallel cable is set.
    const auto mode = vdrive::resolveTransferMode(r.mode, tool.drive.settings().parallel);
    WholeDiskCopy copy(tool, r, mode);
    const auto sourceDevice = parseDevice(r.operands[0]);
    // A device as first operand means reading; otherwise the second operand must be the device.
    // When neither is one, -1 goes on to the answer check.
    const int device = sourceDevice ? *sourceDevice : parseDevice(r.operands[1]).value_or(-1);
    // The Linux checks come first so their wording wins; the general checks below still run
    // afterwards.
    if (tool.drive.settings().linuxShapes()) {
        // The Linux d64copy's own words; it takes both sides only from a 1571.
        if (!tool.drive.answers(device))
            return copy.fatal("could not identify device", DosStatus::ok());
        if (tool.drive.model().is1581)
            return copy.fatal("1581 drives are not supported", DosStatus::ok());
        if (r.twoSided && std::string(tool.drive.model().name) != "1571")
            return copy.fatal(".d71 transfer requires a 1571 drive", DosStatus::ok());
    }
    if (!tool.drive.answers(device))
        return copy.fatal("no drive answers at device " + std::to_string(device), DosStatus::ok());
    if (tool.drive.model().is1581)
        return copy.fatal("the 1581 is not supported, use cbmcopy", DosStatus::ok());
    if (r.twoSided && !tool.drive.model().doubleSided)
        return copy.fatal("--two-sided needs a 1570 or 1571 drive", DosStatus::ok());
    // Parallel can be asked for explicitly, so it is checked against the cable after resolving.
    if (mode == vdrive::TransferMode::Parallel && !tool.drive.settings().parallel)
        return copy.fatal("parallel transfer needs the XP1541 cable", DosStatus::ok());
    // The direction follows which operand was the device.
    return sourceDevice ? copy.read(device, r.operands[1]) : copy.write(r.operands[0], device);
}

}  // namespace opencbm
