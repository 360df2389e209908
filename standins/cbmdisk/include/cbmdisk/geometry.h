// Disk layouts of the Commodore drives: tracks, sectors per track and where the
// DOS keeps its header, BAM and directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cbm {

enum class DiskFormat {
  D64,    // 1541, 35 tracks
  D64_40, // 1541 with the extended tracks 36-40
  D71,    // 1571, both sides
  D81,    // 1581
  D80,    // 8050
  D82,    // 8250 / SFD-1001
};

struct TrackSector {
  int track = 0;
  int sector = 0;
  friend bool operator==(const TrackSector&, const TrackSector&) = default;
};

// Where the free count and the allocation bitmap of one track live.
struct BamSlot {
  TrackSector countSector;
  int countOffset = -1; // -1: the format keeps no count for this track
  TrackSector mapSector;
  int mapOffset = 0;
  int mapBytes = 0;
};

class Geometry {
 public:
  static const Geometry& of(DiskFormat format);

  DiskFormat format() const { return format_; }
  int tracks() const { return static_cast<int>(sectorsPerTrack_.size()); }
  int sectorsIn(int track) const;            // 0 for a track outside the disk
  int totalSectors() const { return total_; }
  bool contains(TrackSector ts) const;
  bool contains(int track, int sector) const { return contains({track, sector}); }
  // Linear index of a sector in the image; -1 when outside the disk.
  int indexOf(TrackSector ts) const;
  TrackSector at(int index) const;
  std::size_t imageBytes() const { return static_cast<std::size_t>(total_) * 256; }

  TrackSector headerSector() const { return header_; }
  TrackSector firstDirSector() const { return firstDir_; }
  int dirTrack() const { return header_.track; }
  int nameOffset() const { return nameOffset_; }   // 16 bytes, padded with 0xA0
  int idOffset() const { return idOffset_; }       // 2 bytes
  int dosTypeOffset() const { return dosOffset_; } // 2 bytes
  std::string_view dosType() const { return dosType_; }
  int dirInterleave() const { return dirInterleave_; }
  int fileInterleave() const { return fileInterleave_; }

  BamSlot bamSlot(int track) const;
  // Sectors the DOS keeps for itself on a fresh disk (header, BAM, first directory block).
  std::vector<TrackSector> reservedSectors() const;
  // Tracks that never hold file data and do not count as free blocks.
  bool isSystemTrack(int track) const;
  // Track order in which new file blocks are placed: outward from the directory.
  const std::vector<int>& allocationOrder() const { return order_; }

 private:
  Geometry(DiskFormat format, std::vector<int> sectorsPerTrack);

  DiskFormat format_;
  std::vector<int> sectorsPerTrack_;
  std::vector<int> trackStart_;
  int total_ = 0;
  TrackSector header_, firstDir_;
  int nameOffset_ = 0, idOffset_ = 0, dosOffset_ = 0;
  std::string_view dosType_;
  int dirInterleave_ = 3, fileInterleave_ = 10;
  std::vector<int> order_;
};

// The format whose plain image (no container header) has this size, and whether
// the image carries one error byte per sector.
struct SizeMatch {
  DiskFormat format;
  bool errorBytes;
};
std::optional<SizeMatch> formatForImageSize(std::size_t bytes);

// "d64", "d71", ... as used on command lines and in file names.
std::optional<DiskFormat> formatFromName(std::string_view name);
std::string_view formatName(DiskFormat format);

} // namespace cbm
