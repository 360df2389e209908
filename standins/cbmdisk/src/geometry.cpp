#include "cbmdisk/geometry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace cbm {
namespace {

// One row per run of tracks with the same sector count.
struct TrackZone {
  int firstTrack, lastTrack, sectors;
};

std::vector<int> expand(std::initializer_list<TrackZone> zones) {
  std::vector<int> perTrack;
  for (const auto& z : zones)
    for (int t = z.firstTrack; t <= z.lastTrack; ++t) perTrack.push_back(z.sectors);
  return perTrack;
}

const std::initializer_list<TrackZone> k1541Zones = {{1, 17, 21}, {18, 24, 19}, {25, 30, 18}, {31, 35, 17}};
const std::initializer_list<TrackZone> k1541Zones40 = {{1, 17, 21}, {18, 24, 19}, {25, 30, 18}, {31, 40, 17}};
const std::initializer_list<TrackZone> k1571Zones = {{1, 17, 21},  {18, 24, 19}, {25, 30, 18}, {31, 35, 17},
                                                     {36, 52, 21}, {53, 59, 19}, {60, 65, 18}, {66, 70, 17}};
const std::initializer_list<TrackZone> k1581Zones = {{1, 80, 40}};
const std::initializer_list<TrackZone> k8050Zones = {{1, 39, 29}, {40, 53, 27}, {54, 64, 25}, {65, 77, 23}};
const std::initializer_list<TrackZone> k8250Zones = {{1, 39, 29},  {40, 53, 27},  {54, 64, 25},  {65, 77, 23},
                                                     {78, 116, 29}, {117, 130, 27}, {131, 141, 25}, {142, 154, 23}};

std::vector<int> zonesOf(DiskFormat f) {
  switch (f) {
    case DiskFormat::D64: return expand(k1541Zones);
    case DiskFormat::D64_40: return expand(k1541Zones40);
    case DiskFormat::D71: return expand(k1571Zones);
    case DiskFormat::D81: return expand(k1581Zones);
    case DiskFormat::D80: return expand(k8050Zones);
    case DiskFormat::D82: return expand(k8250Zones);
  }
  return {};
}

bool is1541Family(DiskFormat f) { return f == DiskFormat::D64 || f == DiskFormat::D64_40 || f == DiskFormat::D71; }

} // namespace

Geometry::Geometry(DiskFormat format, std::vector<int> sectorsPerTrack)
    : format_(format), sectorsPerTrack_(std::move(sectorsPerTrack)) {
  for (int n : sectorsPerTrack_) {
    trackStart_.push_back(total_);
    total_ += n;
  }
  if (is1541Family(format)) {
    header_ = {18, 0};
    firstDir_ = {18, 1};
    nameOffset_ = 0x90;
    idOffset_ = 0xA2;
    dosOffset_ = 0xA5;
    dosType_ = "2A";
    fileInterleave_ = format == DiskFormat::D71 ? 6 : 10;
  } else if (format == DiskFormat::D81) {
    header_ = {40, 0};
    firstDir_ = {40, 3};
    nameOffset_ = 0x04;
    idOffset_ = 0x16;
    dosOffset_ = 0x19;
    dosType_ = "3D";
    dirInterleave_ = 1;
    fileInterleave_ = 1;
  } else {
    header_ = {39, 0};
    firstDir_ = {39, 1};
    nameOffset_ = 0x06;
    idOffset_ = 0x18;
    dosOffset_ = 0x1B;
    dosType_ = "2C";
  }
  for (int t = 1; t <= tracks(); ++t)
    if (!isSystemTrack(t)) order_.push_back(t);
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    return std::abs(a - dirTrack()) < std::abs(b - dirTrack());
  });
}

const Geometry& Geometry::of(DiskFormat format) {
  static const Geometry all[] = {
      Geometry(DiskFormat::D64, zonesOf(DiskFormat::D64)), Geometry(DiskFormat::D64_40, zonesOf(DiskFormat::D64_40)),
      Geometry(DiskFormat::D71, zonesOf(DiskFormat::D71)), Geometry(DiskFormat::D81, zonesOf(DiskFormat::D81)),
      Geometry(DiskFormat::D80, zonesOf(DiskFormat::D80)), Geometry(DiskFormat::D82, zonesOf(DiskFormat::D82)),
  };
  return all[static_cast<int>(format)];
}

int Geometry::sectorsIn(int track) const {
  if (track < 1 || track > tracks()) return 0;
  return sectorsPerTrack_[track - 1];
}

bool Geometry::contains(TrackSector ts) const { return ts.sector >= 0 && ts.sector < sectorsIn(ts.track); }

int Geometry::indexOf(TrackSector ts) const {
  if (!contains(ts)) return -1;
  return trackStart_[ts.track - 1] + ts.sector;
}

TrackSector Geometry::at(int index) const {
  auto it = std::upper_bound(trackStart_.begin(), trackStart_.end(), index);
  int track = static_cast<int>(it - trackStart_.begin());
  return {track, index - trackStart_[track - 1]};
}

BamSlot Geometry::bamSlot(int track) const {
  BamSlot slot;
  if (track < 1 || track > tracks()) return slot;
  switch (format_) {
    case DiskFormat::D64:
    case DiskFormat::D64_40:
    case DiskFormat::D71:
      if (track <= 35) {
        slot.countSector = slot.mapSector = {18, 0};
        slot.countOffset = 4 + 4 * (track - 1);
        slot.mapOffset = slot.countOffset + 1;
        slot.mapBytes = 3;
      } else if (format_ == DiskFormat::D64_40) { // extension block behind the disk name area
        slot.countSector = slot.mapSector = {18, 0};
        slot.countOffset = 0xC0 + 4 * (track - 36);
        slot.mapOffset = slot.countOffset + 1;
        slot.mapBytes = 3;
      } else { // second side of a 1571: counts in 18/0, bitmaps in 53/0
        slot.countSector = {18, 0};
        slot.countOffset = 0xDD + (track - 36);
        slot.mapSector = {53, 0};
        slot.mapOffset = 3 * (track - 36);
        slot.mapBytes = 3;
      }
      break;
    case DiskFormat::D81: {
      int side = track <= 40 ? 0 : 1;
      slot.countSector = slot.mapSector = {40, 1 + side};
      slot.countOffset = 0x10 + 6 * (track - 1 - 40 * side);
      slot.mapOffset = slot.countOffset + 1;
      slot.mapBytes = 5;
      break;
    }
    case DiskFormat::D80:
    case DiskFormat::D82: {
      int block = (track - 1) / 50;
      slot.countSector = slot.mapSector = {38, 3 * block};
      slot.countOffset = 6 + 5 * ((track - 1) % 50);
      slot.mapOffset = slot.countOffset + 1;
      slot.mapBytes = 4;
      break;
    }
  }
  return slot;
}

std::vector<TrackSector> Geometry::reservedSectors() const {
  std::vector<TrackSector> r = {header_, firstDir_};
  switch (format_) {
    case DiskFormat::D71:
      for (int s = 0; s < sectorsIn(53); ++s) r.push_back({53, s});
      break;
    case DiskFormat::D81:
      r.push_back({40, 1});
      r.push_back({40, 2});
      break;
    case DiskFormat::D80:
    case DiskFormat::D82:
      for (int b = 0; b * 50 < tracks(); ++b) r.push_back({38, 3 * b});
      break;
    default: break;
  }
  return r;
}

bool Geometry::isSystemTrack(int track) const {
  return track == dirTrack() || (format_ == DiskFormat::D71 && track == 53);
}

std::optional<SizeMatch> formatForImageSize(std::size_t bytes) {
  for (auto f : {DiskFormat::D64, DiskFormat::D64_40, DiskFormat::D71, DiskFormat::D81, DiskFormat::D80,
                 DiskFormat::D82}) {
    const auto& g = Geometry::of(f);
    if (bytes == g.imageBytes()) return SizeMatch{f, false};
    if (bytes == g.imageBytes() + static_cast<std::size_t>(g.totalSectors())) return SizeMatch{f, true};
  }
  return std::nullopt;
}

namespace {
struct FormatNameRow {
  std::string_view name;
  DiskFormat format;
};
constexpr FormatNameRow kFormatNames[] = {
    {"d64", DiskFormat::D64}, {"d71", DiskFormat::D71}, {"d81", DiskFormat::D81},
    {"d80", DiskFormat::D80}, {"d82", DiskFormat::D82},
};
} // namespace

std::optional<DiskFormat> formatFromName(std::string_view name) {
  std::string lower(name);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "x64" || lower == "g64") return DiskFormat::D64;
  for (const auto& row : kFormatNames)
    if (row.name == lower) return row.format;
  return std::nullopt;
}

std::string_view formatName(DiskFormat format) {
  if (format == DiskFormat::D64_40) return "d64";
  for (const auto& row : kFormatNames)
    if (row.format == format) return row.name;
  return "?";
}

} // namespace cbm
