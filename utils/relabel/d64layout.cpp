/*
 * Maps 1541 track and sector numbers to byte offsets and recognises an image by its exact size.
 * Both work from one compile-time table of cumulative sector counts.
 */
#include "d64layout.h"

#include <array>

namespace relabel {
namespace {

constexpr int mostTracks = 42;

// Sectors before each track (index 1..42), computed once from the zone table.
constexpr std::array<int, mostTracks + 2> trackStarts = [] {
    // Index 0 is unused, and trackStarts[tracks + 1] is the sector count of a whole image; 35
    // tracks give 683.
    std::array<int, mostTracks + 2> starts{};
    for (int track = 1; track <= mostTracks; ++track)
        starts[track + 1] = starts[track] + D64Layout::sectorsPerTrack(track);
    return starts;
}();

// For 35 tracks: 683 * 256 = 174848 bytes, or 175531 with one error byte per sector.
constexpr std::size_t imageBytes(int tracks, bool errorBytes)
{
    const auto sectors = static_cast<std::size_t>(trackStarts[tracks + 1]);
    return sectors * sectorSize + (errorBytes ? sectors : 0);
}

} // namespace

std::optional<D64Layout> D64Layout::forImageSize(std::size_t bytes)
{
    for (int tracks : {35, 40, 42})
        for (bool errorBytes : {false, true})
            if (bytes == imageBytes(tracks, errorBytes))
                return D64Layout(tracks);
    return std::nullopt;
}

std::size_t D64Layout::largestImageSize()
{
    return imageBytes(mostTracks, true);
}

bool D64Layout::holds(int track, int sector) const
{
    return track >= 1 && track <= tracks_ && sector >= 0 && sector < sectorsPerTrack(track);
}

std::size_t D64Layout::offset(int track, int sector) const
{
    // There is no bounds check here; findPrgEntry calls holds first.
    return static_cast<std::size_t>(trackStarts[track] + sector) * sectorSize;
}

} // namespace relabel
