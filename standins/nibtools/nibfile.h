// Our NIB file: the raw GCR tracks of a 1541 disk as nibread took them.
//   "DISKFERRY-NIB" 0x1A, version (1), track count, then per track:
//   half-track number (2 = track 1), density (0-3), length (16 bits, little endian), GCR bytes.
// A track of length 0 had no sync: unformatted, or unreadable.
#pragma once

#include <cbmdisk/image.h>

#include <optional>
#include <vector>

namespace nibtools {

struct NibTrack {
    int halfTrack = 2;
    int density = 3;
    cbm::Bytes gcr;
};

struct NibDisk {
    std::vector<NibTrack> tracks;
    const NibTrack *track(int number) const;  // full track number
};

cbm::Bytes nibBytes(const NibDisk &disk);
// nullopt when the bytes are no NIB file of ours (or are cut short).
std::optional<NibDisk> parseNib(const cbm::Bytes &bytes);

// The GCR track of one track of a disk, as the drive head sees it. No sectors:
// an empty track.
cbm::Bytes encodeTrack(const cbm::DiskImage &disk, int track);
// The sectors of the NIB's tracks as a 1541 disk (40 tracks when 36-40 hold data);
// sectors that could not be decoded carry their error byte.
cbm::DiskImage decodeNib(const NibDisk &disk);

}  // namespace nibtools
