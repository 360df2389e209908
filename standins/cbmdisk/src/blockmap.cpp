#include "cbmdisk/blockmap.h"
#include "cbmdisk/filesystem.h"

#include <algorithm>

namespace cbm {

namespace {

constexpr int kEntryBytes = 32;
constexpr int kEntriesPerSector = 8;

std::string where(TrackSector ts) { return std::to_string(ts.track) + "/" + std::to_string(ts.sector); }

// Follows the links from `first` until the chain ends, leaves the disk or comes
// back to a block it has seen; `visit` gets each block once.
template <class Visit>
std::string walkChain(const DiskImage& image, TrackSector first, Visit visit) {
  const auto& geo = image.geometry();
  std::vector<bool> seen(static_cast<std::size_t>(geo.totalSectors()), false);
  for (TrackSector ts = first;;) {
    if (!geo.contains(ts)) return "points outside the disk (" + where(ts) + ")";
    auto i = static_cast<std::size_t>(geo.indexOf(ts));
    if (seen[i]) return "loops back to " + where(ts);
    seen[i] = true;
    visit(ts);
    auto s = image.sector(ts);
    if (s[0] == 0) return {};
    ts = {s[0], s[1]};
  }
}

struct Entry {
  MapFile file;
  std::vector<TrackSector> starts; // the data chain, then a relative file's side sectors
};

// A G64 track whose sectors all lack their sync or header holds nothing a drive could read.
bool trackWithoutData(const DiskImage& image, int track) {
  if (image.container() != Container::G64) return false;
  for (int s = 0; s < image.geometry().sectorsIn(track); ++s) {
    auto e = image.sectorError({track, s});
    if (e != kNoSync && e != kHeaderNotFound) return false;
  }
  return true;
}

} // namespace

int BlockMap::count(BlockState state) const {
  return static_cast<int>(std::count_if(blocks.begin(), blocks.end(), [&](const MapBlock& b) { return b.state == state; }));
}

BlockMap blockMap(const DiskImage& image) {
  const auto& geo = image.geometry();
  // Read-only: none of the calls below writes.
  const Filesystem fs(const_cast<DiskImage&>(image));
  BlockMap map;
  map.format = image.format();
  map.blocks.resize(static_cast<std::size_t>(geo.totalSectors()));
  auto note = [&](std::string finding) {
    if (map.damage.empty() && !finding.empty()) map.damage = std::move(finding);
  };

  std::vector<bool> dos(map.blocks.size(), false);
  for (auto ts : geo.reservedSectors()) dos[static_cast<std::size_t>(geo.indexOf(ts))] = true;

  // The directory as far as its chain can be followed.
  std::vector<Entry> entries;
  std::string dirDamage = walkChain(image, geo.firstDirSector(), [&](TrackSector ts) {
    dos[static_cast<std::size_t>(geo.indexOf(ts))] = true;
    auto s = image.sector(ts);
    for (int i = 0; i < kEntriesPerSector; ++i) {
      auto e = s.subspan(static_cast<std::size_t>(i * kEntryBytes), kEntryBytes);
      if (e[2] == 0) continue; // scratched or never used
      Entry entry;
      entry.file.listedName = listedText(nameInField(e.subspan(5, 16)));
      entry.file.type = std::string(fileTypeName(e[2] & 0x07));
      entry.file.listedBlocks = e[30] | e[31] << 8;
      if (e[3] != 0) entry.starts.push_back({e[3], e[4]});
      if ((e[2] & 0x07) == static_cast<int>(FileType::Rel) && e[21] != 0) entry.starts.push_back({e[21], e[22]});
      entries.push_back(std::move(entry));
    }
  });
  if (!dirDamage.empty()) note("directory chain " + dirDamage);

  // Each file's chains, in directory order: the first chain to reach a block owns it.
  std::vector<bool> inDirectory = dos;
  for (std::size_t f = 0; f < entries.size(); ++f) {
    auto& entry = entries[f];
    int position = 0;
    for (std::size_t c = 0; c < entry.starts.size(); ++c) {
      std::string finding = walkChain(image, entry.starts[c], [&](TrackSector ts) {
        const BlockOwner me{static_cast<int>(f), ++position};
        if (c == 0) ++entry.file.chainBlocks;
        const auto i = static_cast<std::size_t>(geo.indexOf(ts));
        auto& block = map.blocks[i];
        if (block.owner.file == kNoFile && !inDirectory[i]) {
          block.owner = me;
        } else if (block.other.file == kNoFile) {
          if (block.owner.file == kNoFile) block.owner = me, block.other.file = kDirectoryOwner;
          else block.other = me;
        }
      });
      if (!finding.empty()) note("\"" + entry.file.listedName + "\": file chain " + finding);
    }
  }

  for (int t = 1; t <= geo.tracks(); ++t) {
    const bool noData = trackWithoutData(image, t);
    for (int s = 0; s < geo.sectorsIn(t); ++s) {
      const TrackSector ts{t, s};
      const auto i = static_cast<std::size_t>(geo.indexOf(ts));
      auto& b = map.blocks[i];
      const bool used = !fs.isFree(ts);
      if (noData) b.state = BlockState::NoData;
      else if (image.sectorError(ts) != kSectorOk) b.state = BlockState::ReadError;
      else if (b.other.file != kNoFile) b.state = BlockState::Shared;
      else if (b.owner.file != kNoFile) b.state = used ? BlockState::File : BlockState::Unallocated;
      else if (dos[i] || (used && geo.isSystemTrack(t))) b.state = BlockState::Dos;
      else b.state = used ? BlockState::Lost : BlockState::Free;
    }
  }

  for (auto& entry : entries) map.files.push_back(std::move(entry.file));
  return map;
}

} // namespace cbm
