// The disk in the virtual drive as the drive's DOS sees it: its directory, its
// files and its sectors, with the read errors the drive settings inject. The disk
// format work itself is the disk image library's.
#pragma once

#include "dosstatus.h"
#include "virtualdrive.h"

#include <cbmdisk/filesystem.h>

#include <memory>
#include <optional>
#include <string>

namespace vdrive {

struct Directory {
    cbm::DiskHeader header;
    std::vector<cbm::DirEntry> entries;
    int blocksFree = 0;
};

struct FileData {
    std::string name;          // as listed
    std::string type = "prg";  // lower case
    Bytes content;             // as stored: a PRG starts with its load address
    int blocks = 0;
};

class Floppy {
public:
    // The disk in the drive; nullopt with the status "74, DRIVE NOT READY" when
    // there is none or its file is no disk image.
    static std::optional<Floppy> insert(const VirtualDrive &drive, DosStatus &failure);
    Floppy(const VirtualDrive &drive, cbm::DiskImage image);

    cbm::DiskImage &image() { return *image_; }
    const cbm::DiskImage &image() const { return *image_; }
    int tracks() const;
    int sectorsIn(int track) const;

    // Directory and files; names are ASCII as listed.
    DosStatus readDirectory(Directory &out);
    DosStatus readFile(const std::string &name, FileData &out);
    DosStatus writeFile(const std::string &name, const FileData &file);
    // Sets or clears the closed mark of the file of exactly this name: a file
    // still being written is listed as "*prg" until the drive closes it.
    DosStatus setClosed(const std::string &name, bool closed);
    DosStatus scratch(const std::string &pattern);
    DosStatus rename(const std::string &newName, const std::string &oldName);

    // One sector; a track the settings mark unreadable, or a sector whose error
    // byte says so, gives its read error.
    DosStatus readSector(int track, int sector, Bytes &out) const;
    DosStatus writeSector(int track, int sector, const Bytes &data);
    // The disk takes another layout (a whole-disk write of a D71 or a 40-track
    // image); the sectors of the tracks both layouts share are kept.
    void reshape(cbm::DiskFormat format);

    // Writes the disk back into the drive's disk file ("26, WRITE PROTECT ON"
    // when the disk is protected; then nothing is written).
    DosStatus save() const;

private:
    DosStatus checkReadable(int track, int sector) const;
    DosStatus checkReadable(const std::vector<cbm::TrackSector> &sectors) const;
    DosStatus checkDirectoryReadable() const;
    DosStatus checkWritable() const;

    const VirtualDrive *drive_;
    std::unique_ptr<cbm::DiskImage> image_;
    Bytes errors_;  // one error byte per sector, empty when every sector is fine
};

// Whether the disk in the drive is a medium the drive takes: a 3.5" disk (a D81
// image) only in a 1581, a 5.25" one (D64, 40 tracks, D71, G64, X64) only in
// the others. "74, DRIVE NOT READY" when not, or when there is no disk.
DosStatus checkMedium(const VirtualDrive &drive);

// A new, empty disk of the given format in the drive (what a format command
// leaves). A real drive takes `realSeconds` for it: the disk is formatted
// track by track as that time passes (scaled by the time factor), so a
// format broken off leaves the tracks done so far formatted and the others
// as they were.
DosStatus formatDisk(const VirtualDrive &drive, cbm::DiskFormat format, const std::string &name,
                     const std::string &id, double realSeconds = 0);

// The disk in the drive loses its format: every sector unreadable.
DosStatus unformatDisk(const VirtualDrive &drive);

// The DOS status of a sector error byte of an image (0x02 -> 20, 0x03 -> 21, ...).
DosStatus readErrorStatus(std::uint8_t sectorError, int track, int sector);

}  // namespace vdrive
