#include "floppy.h"

#include <cbmdisk/petscii.h>

#include <algorithm>

namespace vdrive {

namespace {

// A 5.25" drive takes the 1541 and 1571 layouts, the 1581 only its own.
bool fitsDrive(const DriveModel &model, cbm::DiskFormat format)
{
    if (model.is1581)
        return format == cbm::DiskFormat::D81;
    return format == cbm::DiskFormat::D64 || format == cbm::DiskFormat::D64_40 || format == cbm::DiskFormat::D71;
}

// The library reports DOS failures as "63, FILE EXISTS ..."; anything else is a read error.
DosStatus statusOf(const cbm::DiskError &error)
{
    const std::string text = error.what();
    static const std::pair<const char *, DosCode> known[] = {
        {"63", DosCode::FileExists}, {"72", DosCode::DiskFull}, {"62", DosCode::FileNotFound}, {"26", DosCode::WriteProtect}};
    for (const auto &[prefix, code] : known)
        if (text.rfind(prefix, 0) == 0)
            return DosStatus::at(code);
    return DosStatus::at(DosCode::NoSync, 18, 0);
}

Bytes petscii(const std::string &name)
{
    return cbm::textToPetscii(name);
}

// The file a name addresses: the one of exactly that name first, see cbm::Filesystem::lookup.
std::optional<cbm::DirEntry> fileNamed(const cbm::Filesystem &fs, const std::string &name)
{
    auto found = fs.lookup(name, false);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

}  // namespace

DosStatus readErrorStatus(std::uint8_t sectorError, int track, int sector)
{
    switch (sectorError) {
    case cbm::kSectorOk:
    case 0x00:
        return DosStatus::ok();
    case cbm::kHeaderNotFound:
        return DosStatus::at(DosCode::HeaderNotFound, track, sector);
    default:
        // No sync and the data block errors (22, 23, ...) all read as "21": the
        // drive cannot deliver the sector.
        return DosStatus::at(DosCode::NoSync, track, sector);
    }
}

std::optional<Floppy> Floppy::insert(const VirtualDrive &drive, DosStatus &failure)
{
    failure = DosStatus::at(DosCode::DriveNotReady);
    if (!drive.hasDisk())
        return std::nullopt;
    try {
        // Loaded from the file, a plain image takes the read buffer as it is.
        auto image = cbm::DiskImage::load(drive.diskPath());
        if (!fitsDrive(drive.model(), image.format()))
            return std::nullopt;
        failure = DosStatus::ok();
        return Floppy(drive, std::move(image));
    } catch (const cbm::DiskError &) {
        return std::nullopt;
    }
}

Floppy::Floppy(const VirtualDrive &drive, cbm::DiskImage image)
    : drive_(&drive), image_(std::make_unique<cbm::DiskImage>(std::move(image)))
{
    if (image_->hasErrorBytes()) {
        const auto &g = image_->geometry();
        for (int i = 0; i < g.totalSectors(); ++i)
            errors_.push_back(image_->sectorError(g.at(i)));
    }
}

int Floppy::tracks() const
{
    return image_->geometry().tracks();
}

int Floppy::sectorsIn(int track) const
{
    return image_->geometry().sectorsIn(track);
}

DosStatus Floppy::checkReadable(int track, int sector) const
{
    const auto &g = image_->geometry();
    if (drive_->trackUnreadable(track) || !g.contains(track, sector))
        return DosStatus::at(DosCode::NoSync, track, sector);
    if (errors_.empty())
        return DosStatus::ok();
    return readErrorStatus(errors_[std::size_t(g.indexOf({track, sector}))], track, sector);
}

DosStatus Floppy::checkReadable(const std::vector<cbm::TrackSector> &sectors) const
{
    for (const auto &ts : sectors) {
        const DosStatus s = checkReadable(ts.track, ts.sector);
        if (isError(s))
            return s;
    }
    return DosStatus::ok();
}

DosStatus Floppy::checkDirectoryReadable() const
{
    const auto &g = image_->geometry();
    const int track = g.dirTrack();
    for (int sector = 0; sector < g.sectorsIn(track); ++sector) {
        const DosStatus s = checkReadable(track, sector);
        if (isError(s))
            return s;
    }
    return DosStatus::ok();
}

DosStatus Floppy::checkWritable() const
{
    return drive_->settings().writeProtect ? DosStatus::at(DosCode::WriteProtect) : DosStatus::ok();
}

DosStatus Floppy::readDirectory(Directory &out)
{
    if (const DosStatus s = checkDirectoryReadable(); isError(s))
        return s;
    try {
        cbm::Filesystem fs(*image_);
        out.header = fs.header();
        out.entries = fs.directory();
        out.blocksFree = fs.blocksFree();
        return DosStatus::ok();
    } catch (const cbm::DiskError &e) {
        return statusOf(e);
    }
}

DosStatus Floppy::readFile(const std::string &name, FileData &out)
{
    if (const DosStatus s = checkDirectoryReadable(); isError(s))
        return s;
    try {
        cbm::Filesystem fs(*image_);
        const auto entry = fileNamed(fs, name);
        if (!entry || entry->typeBits() == int(cbm::FileType::Del))
            return DosStatus::at(DosCode::FileNotFound);
        if (const DosStatus s = checkReadable(fs.chainOf(entry->first)); isError(s))
            return s;
        out.name = entry->listedName();
        out.type = std::string(entry->typeName());
        out.content = fs.readFile(*entry);
        out.blocks = entry->blocks;
        return DosStatus::ok();
    } catch (const cbm::DiskError &e) {
        return statusOf(e);
    }
}

DosStatus Floppy::writeFile(const std::string &name, const FileData &file)
{
    if (const DosStatus s = checkWritable(); isError(s))
        return s;
    if (const DosStatus s = checkDirectoryReadable(); isError(s))
        return s;
    static const std::pair<const char *, cbm::FileType> types[] = {
        {"prg", cbm::FileType::Prg}, {"seq", cbm::FileType::Seq}, {"usr", cbm::FileType::Usr}};
    cbm::FileType type = cbm::FileType::Prg;
    for (const auto &[typeName, value] : types)
        if (file.type == typeName)
            type = value;
    try {
        cbm::Filesystem(*image_).writeFile(petscii(name), type, file.content);
        return DosStatus::ok();
    } catch (const cbm::DiskError &e) {
        return statusOf(e);
    }
}

DosStatus Floppy::setClosed(const std::string &name, bool closed)
{
    try {
        const auto entry = cbm::Filesystem(*image_).find(petscii(name));
        if (!entry)
            return DosStatus::at(DosCode::FileNotFound);
        std::uint8_t &type = image_->sector(entry->dirSector)[entry->offset + 2];
        type = closed ? static_cast<std::uint8_t>(type | cbm::kClosedFlag)
                      : static_cast<std::uint8_t>(type & ~cbm::kClosedFlag);
        return DosStatus::ok();
    } catch (const cbm::DiskError &e) {
        return statusOf(e);
    }
}

DosStatus Floppy::scratch(const std::string &pattern)
{
    if (const DosStatus s = checkWritable(); isError(s))
        return s;
    if (const DosStatus s = checkDirectoryReadable(); isError(s))
        return s;
    try {
        cbm::Filesystem fs(*image_);
        int scratched = 0;
        // A file of exactly this name is the one meant, even when the name holds "*" or "?".
        for (const auto &entry : fs.lookup(pattern, true)) {
            if (!entry.locked()) {
                fs.remove(entry);
                ++scratched;
            }
        }
        return DosStatus::at(DosCode::FilesScratched, scratched, 0);
    } catch (const cbm::DiskError &e) {
        return statusOf(e);
    }
}

DosStatus Floppy::rename(const std::string &newName, const std::string &oldName)
{
    if (const DosStatus s = checkWritable(); isError(s))
        return s;
    if (const DosStatus s = checkDirectoryReadable(); isError(s))
        return s;
    try {
        cbm::Filesystem fs(*image_);
        if (!fs.lookup(petscii(newName), false, false).empty())
            return DosStatus::at(DosCode::FileExists);
        const auto entry = fileNamed(fs, oldName);
        if (!entry)
            return DosStatus::at(DosCode::FileNotFound);
        fs.rename(*entry, petscii(newName));
        return DosStatus::ok();
    } catch (const cbm::DiskError &e) {
        return statusOf(e);
    }
}

DosStatus Floppy::readSector(int track, int sector, Bytes &out) const
{
    if (const DosStatus s = checkReadable(track, sector); isError(s))
        return s;
    const auto data = image_->sector(track, sector);
    out.assign(data.begin(), data.end());
    return DosStatus::ok();
}

DosStatus Floppy::writeSector(int track, int sector, const Bytes &data)
{
    if (const DosStatus s = checkWritable(); isError(s))
        return s;
    const auto &g = image_->geometry();
    if (!g.contains(track, sector) || data.size() != 256)
        return DosStatus::at(DosCode::NoSync, track, sector);
    std::copy(data.begin(), data.end(), image_->sector(track, sector).begin());
    if (!errors_.empty())
        errors_[std::size_t(g.indexOf({track, sector}))] = cbm::kSectorOk;
    return DosStatus::ok();
}

void Floppy::reshape(cbm::DiskFormat format)
{
    // A 35-track image written onto a 40-track disk leaves tracks 36-40 as they were.
    const bool keepsExtraTracks = format == cbm::DiskFormat::D64 && image_->format() == cbm::DiskFormat::D64_40;
    if (format == image_->format() || keepsExtraTracks)
        return;
    auto reshaped = std::make_unique<cbm::DiskImage>(format);
    const auto &from = image_->geometry();
    const auto &to = reshaped->geometry();
    Bytes errors;
    for (int i = 0; i < to.totalSectors(); ++i) {
        const auto ts = to.at(i);
        const bool shared = from.sectorsIn(ts.track) == to.sectorsIn(ts.track);
        if (shared) {
            const auto data = image_->sector(ts);
            std::copy(data.begin(), data.end(), reshaped->sector(ts).begin());
        }
        // Sectors the old layout did not have are unformatted.
        std::uint8_t error = cbm::kNoSync;
        if (shared)
            error = errors_.empty() ? std::uint8_t(cbm::kSectorOk) : errors_[std::size_t(from.indexOf(ts))];
        errors.push_back(error);
    }
    image_ = std::move(reshaped);
    errors_ = std::move(errors);
}

DosStatus Floppy::save() const
{
    if (const DosStatus s = checkWritable(); isError(s))
        return s;
    const auto data = image_->sectorData();
    Bytes file(data.begin(), data.end());
    const bool anyBad = std::any_of(errors_.begin(), errors_.end(), [](std::uint8_t e) { return e != cbm::kSectorOk; });
    if (anyBad)
        file.insert(file.end(), errors_.begin(), errors_.end());
    return drive_->saveDisk(file) ? DosStatus::ok() : DosStatus::at(DosCode::WriteError);
}

DosStatus checkMedium(const VirtualDrive &drive)
{
    const auto bytes = drive.loadDisk();
    if (!bytes)
        return DosStatus::at(DosCode::DriveNotReady);
    std::optional<cbm::DiskFormat> format;
    if (const auto size = cbm::formatForImageSize(bytes->size()))
        format = size->format;   // also an unformatted disk, whose sectors all fail
    else
        try {
            format = cbm::DiskImage::fromBytes(*bytes).format();
        } catch (const cbm::DiskError &) {
        }
    if (!format || !fitsDrive(drive.model(), *format))
        return DosStatus::at(DosCode::DriveNotReady);
    return DosStatus::ok();
}

DosStatus formatDisk(const VirtualDrive &drive, cbm::DiskFormat format, const std::string &name, const std::string &id,
                     double realSeconds)
{
    if (!drive.hasDisk())
        return DosStatus::at(DosCode::DriveNotReady);
    if (drive.settings().writeProtect)
        return DosStatus::at(DosCode::WriteProtect);
    cbm::DiskImage image(format);
    cbm::Filesystem::format(image, petscii(name), petscii(id));
    const auto &g = image.geometry();
    // While time passes, each track reaches the disk as it is done. Without a
    // time factor nothing can come between, and the disk is written once.
    DosStatus failure;
    auto old = drive.settings().timeFactor > 0 ? Floppy::insert(drive, failure) : std::nullopt;
    if (old)
        old->reshape(format);
    for (int track = 1; track <= g.tracks(); ++track) {
        drive.pace(realSeconds / g.tracks());
        if (!old || track == g.tracks())
            continue;
        for (int sector = 0; sector < g.sectorsIn(track); ++sector) {
            const auto data = image.sector(track, sector);
            old->writeSector(track, sector, Bytes(data.begin(), data.end()));
        }
        if (const DosStatus s = old->save(); isError(s))
            return s;
    }
    Floppy floppy(drive, std::move(image));
    return floppy.save();
}

DosStatus unformatDisk(const VirtualDrive &drive)
{
    if (!drive.hasDisk())
        return DosStatus::at(DosCode::DriveNotReady);
    if (drive.settings().writeProtect)
        return DosStatus::at(DosCode::WriteProtect);
    const auto &g = cbm::Geometry::of(cbm::DiskFormat::D64);
    Bytes file(g.imageBytes(), 0);
    file.insert(file.end(), std::size_t(g.totalSectors()), cbm::kNoSync);
    return drive.saveDisk(file) ? DosStatus::ok() : DosStatus::at(DosCode::WriteError);
}

}  // namespace vdrive
