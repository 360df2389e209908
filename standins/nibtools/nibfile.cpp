#include "nibfile.h"

#include <cbmdisk/gcr.h>

#include <algorithm>
#include <cstring>

namespace nibtools {

namespace {
constexpr char kMagic[] = "DISKFERRY-NIB\x1a";
constexpr std::size_t kMagicBytes = sizeof kMagic - 1;
constexpr std::uint8_t kVersion = 1;
}  // namespace

const NibTrack *NibDisk::track(int number) const
{
    for (const auto &t : tracks)
        if (t.halfTrack == 2 * number)
            return &t;
    return nullptr;
}

cbm::Bytes nibBytes(const NibDisk &disk)
{
    cbm::Bytes out(kMagic, kMagic + kMagicBytes);
    out.push_back(kVersion);
    out.push_back(std::uint8_t(disk.tracks.size()));
    for (const auto &t : disk.tracks) {
        out.push_back(std::uint8_t(t.halfTrack));
        out.push_back(std::uint8_t(t.density));
        out.push_back(std::uint8_t(t.gcr.size()));
        out.push_back(std::uint8_t(t.gcr.size() >> 8));
        out.insert(out.end(), t.gcr.begin(), t.gcr.end());
    }
    return out;
}

std::optional<NibDisk> parseNib(const cbm::Bytes &bytes)
{
    if (bytes.size() < kMagicBytes + 2 || std::memcmp(bytes.data(), kMagic, kMagicBytes) != 0 ||
        bytes[kMagicBytes] != kVersion)
        return std::nullopt;
    NibDisk disk;
    std::size_t at = kMagicBytes + 2;
    for (int i = 0; i < bytes[kMagicBytes + 1]; ++i) {
        if (at + 4 > bytes.size())
            return std::nullopt;
        NibTrack t;
        t.halfTrack = bytes[at];
        t.density = bytes[at + 1];
        const std::size_t length = bytes[at + 2] | std::size_t(bytes[at + 3]) << 8;
        at += 4;
        if (at + length > bytes.size())
            return std::nullopt;
        t.gcr.assign(bytes.begin() + long(at), bytes.begin() + long(at + length));
        at += length;
        disk.tracks.push_back(std::move(t));
    }
    return disk;
}

cbm::Bytes encodeTrack(const cbm::DiskImage &disk, int track)
{
    const auto &g = disk.geometry();
    if (g.sectorsIn(track) == 0)
        return {};
    const auto bam = disk.sector(g.headerSector());
    const cbm::gcr::TrackFormat format{track, g.sectorsIn(track), bam[std::size_t(g.idOffset())],
                                        bam[std::size_t(g.idOffset()) + 1]};
    const auto data = disk.sectorData().subspan(std::size_t(g.indexOf({track, 0})) * 256,
                                                std::size_t(g.sectorsIn(track)) * 256);
    return cbm::gcr::encodeTrack(format, data);
}

cbm::DiskImage decodeNib(const NibDisk &nib)
{
    const NibTrack *track36 = nib.track(36);
    const bool extended = track36 && !track36->gcr.empty() &&
                          cbm::gcr::decodeTrack(track36->gcr, 36, 17)[0].error == cbm::kSectorOk;
    const auto &g = cbm::Geometry::of(extended ? cbm::DiskFormat::D64_40 : cbm::DiskFormat::D64);
    cbm::Bytes data, errors;
    for (int t = 1; t <= g.tracks(); ++t) {
        const NibTrack *nt = nib.track(t);
        const auto sectors = cbm::gcr::decodeTrack(nt ? std::span<const std::uint8_t>(nt->gcr)
                                                      : std::span<const std::uint8_t>(),
                                                   t, g.sectorsIn(t));
        for (const auto &s : sectors) {
            data.insert(data.end(), s.data.begin(), s.data.end());
            errors.push_back(s.error);
        }
    }
    // A plain image with one error byte per sector, when any sector failed.
    if (std::any_of(errors.begin(), errors.end(), [](std::uint8_t e) { return e != cbm::kSectorOk; }))
        data.insert(data.end(), errors.begin(), errors.end());
    return cbm::DiskImage::fromBytes(data);
}

}  // namespace nibtools
