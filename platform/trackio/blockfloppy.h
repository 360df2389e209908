// The track calls through the kernel floppy driver's block interface, for
// kernels built without its raw commands (Debian's among them): the disk's
// geometry is set with FDSETPRM, a track moves as one direct read or write of
// its bytes, and FDFMTTRK formats it. The driver lays the sector headers down
// itself, so only the layouts it can make are taken: sectors numbered from 1,
// the head number in the headers equal to the physical head or its inverse
// (the driver's "swap sides").
#pragma once

#include "blocks.h"

#include <linux/fd.h>

#include <cstdint>
#include <optional>

namespace platform::trackio::block {

inline constexpr unsigned kCylinders = 80;

// What the driver must be told about the disk for one call.
struct Geometry {
    unsigned sectors = 0;   // per track
    std::uint8_t sizeCode = 2;
    bool swapSides = false;  // header head number = physical head ^ 1
    std::uint8_t rate = kRate250k;
    std::uint8_t formatGap = 0x23;
    bool operator==(const Geometry &) const = default;
};

// Where a transfer lies on the block device.
struct Span {
    long long offset = 0;
    std::size_t bytes = 0;
};

// The geometry and span of a read or write of `bufferBytes` (whole sectors
// from the first), or of a verify (firstSector to endOfTrack). Nullopt when
// the block interface cannot express the call.
struct Transfer {
    Geometry geometry;
    Span span;
};
std::optional<Transfer> transfer(const TrackCommand &cmd, std::uint8_t rate, std::size_t bufferBytes);
std::optional<Transfer> verify(const TrackCommand &cmd, std::uint8_t rate);

// The geometry and the driver's format request of a format call.
struct Format {
    Geometry geometry;
    format_descr request{};
};
std::optional<Format> format(const FormatCommand &cmd, unsigned drive, std::uint8_t rate);

// The FDSETPRM block of a geometry.
floppy_struct parameters(const Geometry &g);

}  // namespace platform::trackio::block
