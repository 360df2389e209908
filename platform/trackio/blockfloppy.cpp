#include "blockfloppy.h"

namespace platform::trackio::block {

namespace {

// The head number the headers carry says whether the driver must swap sides.
std::optional<bool> swapFor(std::uint8_t head, std::uint8_t headId)
{
    if (head > 1)
        return std::nullopt;
    if (headId == head)
        return false;
    if (headId == (head ^ 1))
        return true;
    return std::nullopt;
}

// The driver counts tracks as cylinder * 2 + the head it is asked for, and
// puts that head into the headers; with swapped sides it selects the other
// physical head. So the track's place is given by the head number.
std::optional<Transfer> place(const TrackCommand &cmd, std::uint8_t rate, unsigned sectors, unsigned count)
{
    const auto swap = swapFor(cmd.head, cmd.headId);
    if (!swap || cmd.firstSector != 1 || cmd.sizeCode != 2 || cmd.cylinder >= kCylinders || count == 0
        || count > sectors)
        return std::nullopt;
    const std::size_t sectorSize = sectorBytes(cmd.sizeCode);
    Transfer t;
    t.geometry = Geometry{sectors, cmd.sizeCode, *swap, rate};
    const long long track = 2LL * cmd.cylinder + cmd.headId;
    t.span = Span{track * sectors * (long long)sectorSize, count * sectorSize};
    return t;
}

}  // namespace

std::optional<Transfer> transfer(const TrackCommand &cmd, std::uint8_t rate, std::size_t bufferBytes)
{
    const std::size_t sectorSize = sectorBytes(cmd.sizeCode);
    if (bufferBytes == 0 || bufferBytes % sectorSize != 0)
        return std::nullopt;
    const unsigned count = unsigned(bufferBytes / sectorSize);
    // The end of track names the sector after the last one moved.
    const unsigned sectors = cmd.endOfTrack > cmd.firstSector ? unsigned(cmd.endOfTrack - cmd.firstSector) : 0;
    return place(cmd, rate, sectors, count);
}

std::optional<Transfer> verify(const TrackCommand &cmd, std::uint8_t rate)
{
    // A verify's end of track is its last sector.
    const unsigned sectors = cmd.endOfTrack >= cmd.firstSector ? unsigned(cmd.endOfTrack - cmd.firstSector + 1) : 0;
    return place(cmd, rate, sectors, sectors);
}

std::optional<Format> format(const FormatCommand &cmd, unsigned drive, std::uint8_t rate)
{
    if (cmd.sectorsPerTrack == 0 || cmd.sectorsPerTrack > FormatCommand::kMaxSectors || cmd.sizeCode != 2)
        return std::nullopt;
    const SectorHeader &first = cmd.headers[0];
    const auto swap = swapFor(cmd.head, first.headId);
    if (!swap || first.cylinder >= kCylinders)
        return std::nullopt;
    // The driver numbers the sectors 1 to n itself; other headers it cannot write.
    bool seen[FormatCommand::kMaxSectors + 1] = {};
    for (unsigned i = 0; i < cmd.sectorsPerTrack; ++i) {
        const SectorHeader &h = cmd.headers[i];
        if (h.cylinder != first.cylinder || h.headId != first.headId || h.sizeCode != cmd.sizeCode
            || h.sector < 1 || h.sector > cmd.sectorsPerTrack || seen[h.sector])
            return std::nullopt;
        seen[h.sector] = true;
    }
    Format f;
    f.geometry = Geometry{cmd.sectorsPerTrack, cmd.sizeCode, *swap, rate, cmd.gapLength};
    f.request = format_descr{drive, first.headId, first.cylinder};
    return f;
}

floppy_struct parameters(const Geometry &g)
{
    floppy_struct p{};
    p.sect = g.sectors;
    p.head = 2;
    p.track = kCylinders;
    p.size = p.sect * p.head * p.track;
    p.stretch = g.swapSides ? FD_SWAPSIDES : 0;  // sectors from 1
    p.gap = 0x25;
    p.rate = g.rate;  // size code 2 is the driver's default
    p.spec1 = 0xDF;
    p.fmt_gap = g.formatGap;
    return p;
}

}  // namespace platform::trackio::block
