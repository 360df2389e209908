#pragma once

#include <cstddef>
#include <optional>

namespace relabel {

constexpr std::size_t sectorSize = 256;

// Where the sectors of a 1541 image lie. Images come with 35, 40 or 42 tracks, each
// with or without the error bytes appended; the sectors themselves always start at 0.
class D64Layout {
public:
    static std::optional<D64Layout> forImageSize(std::size_t bytes);
    static std::size_t largestImageSize();

    int tracks() const { return tracks_; }
    bool holds(int track, int sector) const;
    // Byte offset of a sector; only for sectors the image holds.
    std::size_t offset(int track, int sector) const;

    // Speed zones of the 1541: the outer tracks hold more sectors.
    static constexpr int sectorsPerTrack(int track)
    {
        return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
    }

private:
    explicit D64Layout(int tracks) : tracks_(tracks) {}
    int tracks_;
};

} // namespace relabel
