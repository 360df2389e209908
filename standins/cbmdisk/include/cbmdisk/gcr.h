// Group code recording of 1541 tracks: 4 bytes become 5 GCR bytes on disk.
#pragma once

#include "cbmdisk/petscii.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace cbm::gcr {

Bytes encode(std::span<const std::uint8_t> plain);                  // size must be a multiple of 4
std::optional<Bytes> decode(std::span<const std::uint8_t> gcrBytes); // size a multiple of 5; nullopt on an invalid code

// Speed zone (3 = outermost, fastest) and track length in bytes of a standard 1541 track.
int speedZone(int track);
int trackBytes(int track);
constexpr int kMaxTrackBytes = 7928;

struct TrackFormat {
  int track;
  int sectors;
  std::uint8_t id1, id2; // disk ID as the BAM holds it (first, second character)
};
// A whole track in standard format: sync, header, gap, sync, data block for each sector.
Bytes encodeTrack(const TrackFormat& fmt, std::span<const std::uint8_t> sectorData);

struct DecodedSector {
  Bytes data; // 256 bytes
  std::uint8_t error = 0x01;
  std::uint8_t id1 = 0, id2 = 0; // disk ID from the sector header
};
// Finds the sectors of a track; sectors whose header never appears keep kHeaderNotFound.
std::vector<DecodedSector> decodeTrack(std::span<const std::uint8_t> track, int trackNumber, int sectors);

} // namespace cbm::gcr
