#include "relfile.h"

#include "archive.h"
#include "direntry.h"

#include <algorithm>

namespace starlynx {

namespace {

constexpr int kSideSectorsPerGroup = 6;
constexpr int kMaxGroups = 126;       // what a 1581's super side sector can list
constexpr std::uint8_t kSuperMark = 0xFE;
constexpr int kPointerStart = 16;     // first data block pointer in a side sector

bool hasSuperSideSector(const cbm::DiskImage& image) { return image.format() == cbm::DiskFormat::D81; }

// Free blocks for the side sectors, near the data: onward from its last block.
std::vector<cbm::TrackSector> takeBlocks(cbm::DiskImage& image, cbm::TrackSector near, int count) {
  const auto& geo = image.geometry();
  const auto& order = geo.allocationOrder();
  auto from = std::find(order.begin(), order.end(), near.track);
  std::size_t start = from == order.end() ? 0 : static_cast<std::size_t>(from - order.begin());
  std::vector<cbm::TrackSector> taken;
  for (std::size_t i = 0; i < order.size() && static_cast<int>(taken.size()) < count; ++i) {
    const int track = order[(start + i) % order.size()];
    const int sectors = geo.sectorsIn(track);
    const int first = track == near.track ? near.sector + geo.fileInterleave() : 0;
    for (int k = 0; k < sectors && static_cast<int>(taken.size()) < count; ++k) {
      cbm::TrackSector ts{track, (first + k) % sectors};
      cbm::Filesystem fs(image);
      if (fs.isFree(ts)) {
        allocateBlock(image, ts);
        taken.push_back(ts);
      }
    }
  }
  if (static_cast<int>(taken.size()) < count) throw cbm::DiskError("72, DISK FULL,00,00");
  return taken;
}

void putLink(std::span<std::uint8_t> block, cbm::TrackSector ts) {
  block[0] = static_cast<std::uint8_t>(ts.track);
  block[1] = static_cast<std::uint8_t>(ts.sector);
}

} // namespace

cbm::DirEntry writeRelFile(cbm::DiskImage& image, std::span<const std::uint8_t> name, std::span<const std::uint8_t> records,
                           std::uint8_t recordLength) {
  const int dataBlocks = blocksFor(records.size());
  const int sideSectors = sideSectorsFor(dataBlocks);
  const int groups = (sideSectors + kSideSectorsPerGroup - 1) / kSideSectorsPerGroup;
  const bool super = hasSuperSideSector(image);
  const std::string shownName = "\"" + cbm::petsciiToAscii(name) + "\"";
  if (groups > (super ? kMaxGroups : 1))
    throw cbm::DiskError("relative file " + shownName + " is too large for a " + std::string(cbm::formatName(image.format())) + " disk");
  const int extra = sideSectors + (super ? 1 : 0);
  {
    cbm::Filesystem fs(image);
    if (dataBlocks + extra > fs.blocksFree()) throw cbm::DiskError("72, DISK FULL,00,00");
  }

  cbm::Filesystem fs(image);
  cbm::DirEntry entry = fs.writeFile(name, cbm::FileType::Rel, records);
  const auto chain = fs.chainOf(entry.first);
  const auto blocks = takeBlocks(image, chain.back(), extra);
  const std::vector<cbm::TrackSector> sides(blocks.begin() + (super ? 1 : 0), blocks.end());

  for (int k = 0; k < sideSectors; ++k) {
    auto block = image.sector(sides[k]);
    std::fill(block.begin(), block.end(), 0);
    const int group = k / kSideSectorsPerGroup;
    const int pointers = std::min(kPointersPerSideSector, dataBlocks - k * kPointersPerSideSector);
    if (k + 1 < sideSectors) putLink(block, sides[k + 1]);
    else block[1] = static_cast<std::uint8_t>(kPointerStart + 2 * pointers - 1);
    block[2] = static_cast<std::uint8_t>(k % kSideSectorsPerGroup);
    block[3] = recordLength;
    for (int g = group * kSideSectorsPerGroup, i = 0; g < std::min(sideSectors, (group + 1) * kSideSectorsPerGroup); ++g, ++i)
      putLink(block.subspan(4 + 2 * i), sides[g]);
    for (int p = 0; p < pointers; ++p) putLink(block.subspan(kPointerStart + 2 * p), chain[k * kPointersPerSideSector + p]);
  }
  if (super) {
    auto block = image.sector(blocks.front());
    std::fill(block.begin(), block.end(), 0);
    putLink(block, sides.front());
    block[2] = kSuperMark;
    for (int g = 0; g < groups; ++g) putLink(block.subspan(3 + 2 * g), sides[g * kSideSectorsPerGroup]);
  }

  auto slot = image.sector(entry.dirSector).subspan(entry.offset, 32);
  putLink(slot.subspan(21), blocks.front());
  slot[23] = recordLength;
  const int total = dataBlocks + extra;
  slot[30] = static_cast<std::uint8_t>(total & 0xFF);
  slot[31] = static_cast<std::uint8_t>(total >> 8);
  entry.sideSectors = blocks.front();
  entry.recordLength = recordLength;
  entry.blocks = static_cast<std::uint16_t>(total);
  return entry;
}

std::vector<Bytes> sideSectorBlocks(cbm::DiskImage& image, const cbm::DirEntry& entry) {
  std::vector<Bytes> out;
  if (entry.sideSectors.track == 0) return out;
  const cbm::Filesystem fs(image);
  for (auto ts : fs.chainOf(entry.sideSectors)) {
    auto block = image.sector(ts);
    if (block[2] == kSuperMark && out.empty() && hasSuperSideSector(image)) continue;
    out.emplace_back(block.begin() + 2, block.end());
  }
  return out;
}

} // namespace starlynx
