#include "direntry.h"

#include "relfile.h"

namespace starlynx {

namespace {

constexpr int kEntryBytes = 32;
constexpr int kEntriesPerSector = 8;
// Where the fields of an entry lie; track/sector, side sectors and blocks stay 0.
constexpr int kTypeOffset = 2, kNameOffset = 5, kRecordOffset = 23;

struct Slot {
  cbm::TrackSector sector;
  int offset = 0;
};

// The first unused slot of the directory chain; the DOS's new directory block
// on the directory track when the chain is full.
Slot freeSlot(cbm::DiskImage& image) {
  const auto& geo = image.geometry();
  const cbm::Filesystem fs(image);
  const auto chain = fs.chainOf(geo.firstDirSector());
  for (auto ts : chain) {
    auto s = image.sector(ts);
    for (int i = 0; i < kEntriesPerSector; ++i)
      if (s[i * kEntryBytes + kTypeOffset] == 0) return {ts, i * kEntryBytes};
  }
  const int track = geo.dirTrack();
  const int sectors = geo.sectorsIn(track);
  for (int k = 0; k < sectors; ++k) {
    const cbm::TrackSector ts{track, (chain.back().sector + geo.dirInterleave() + k) % sectors};
    if (!fs.isFree(ts)) continue;
    allocateBlock(image, ts);
    auto last = image.sector(chain.back());
    last[0] = static_cast<std::uint8_t>(ts.track);
    last[1] = static_cast<std::uint8_t>(ts.sector);
    auto fresh = image.sector(ts);
    std::fill(fresh.begin(), fresh.end(), 0);
    fresh[1] = 0xFF;
    return {ts, 0};
  }
  throw cbm::DiskError("72, DISK FULL,00,00 (directory full)");
}

// Directory art: an entry that lists with its name, type and 0 blocks, and
// has no chain (track 0) for anybody to follow.
cbm::DirEntry addEntryWithoutBlocks(cbm::DiskImage& image, const ArchivedFile& file) {
  const Slot slot = freeSlot(image);
  auto e = image.sector(slot.sector).subspan(static_cast<std::size_t>(slot.offset), kEntryBytes);
  std::fill(e.begin() + kTypeOffset, e.end(), 0);
  e[kTypeOffset] = static_cast<std::uint8_t>(cbm::kClosedFlag | static_cast<std::uint8_t>(file.type));
  const auto field = cbm::nameToField(file.name);
  std::copy(field.begin(), field.end(), e.begin() + kNameOffset);
  if (file.type == cbm::FileType::Rel) e[kRecordOffset] = file.recordLength;
  cbm::DirEntry entry;
  entry.dirSector = slot.sector;
  entry.offset = slot.offset;
  entry.typeByte = e[kTypeOffset];
  entry.name = cbm::nameInField(field);
  entry.recordLength = file.recordLength;
  return entry;
}

bool nameTaken(const cbm::Filesystem& fs, const cbm::Bytes& name) {
  const auto stored = cbm::nameInField(cbm::nameToField(name));
  for (const auto& e : fs.directory())
    if (cbm::sameListedName(e.name, stored)) return true;
  return false;
}

// A name no entry lists like, for writing a file whose own name is taken.
cbm::Bytes unusedName(const cbm::Filesystem& fs) {
  for (int n = 0;; ++n) {
    auto name = cbm::asciiToPetscii("starlynx " + std::to_string(n));
    if (!nameTaken(fs, name)) return name;
  }
}

} // namespace

void allocateBlock(cbm::DiskImage& image, cbm::TrackSector ts) {
  const auto slot = image.geometry().bamSlot(ts.track);
  auto map = image.sector(slot.mapSector);
  map[slot.mapOffset + ts.sector / 8] &= static_cast<std::uint8_t>(~(1 << (ts.sector % 8)));
  if (slot.countOffset >= 0) --image.sector(slot.countSector)[slot.countOffset];
}

cbm::DirEntry addFile(cbm::DiskImage& image, const ArchivedFile& file) {
  if (file.withoutBlocks) return addEntryWithoutBlocks(image, file);
  cbm::Filesystem fs(image);
  const bool taken = nameTaken(fs, file.name);
  const cbm::Bytes name = taken ? unusedName(fs) : file.name;
  cbm::DirEntry entry = file.type == cbm::FileType::Rel ? writeRelFile(image, name, file.data, file.recordLength)
                                                        : fs.writeFile(name, file.type, file.data);
  if (taken) { // the slot gets the name the archive gives
    const auto field = cbm::nameToField(file.name);
    std::copy(field.begin(), field.end(), image.sector(entry.dirSector).begin() + entry.offset + kNameOffset);
    entry.name = cbm::nameInField(field);
  }
  return entry;
}

} // namespace starlynx
