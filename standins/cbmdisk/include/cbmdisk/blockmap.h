// What every block of an image is: free, the DOS's own, part of a file, or
// damaged (used but in no chain, in a chain but free, in two chains, unreadable).
// Read only: the map never changes the image and never throws.
#pragma once

#include "cbmdisk/image.h"

#include <string>
#include <vector>

namespace cbm {

enum class BlockState : std::uint8_t {
  Free,        // free in the BAM, in no chain
  Dos,         // header, BAM, directory, the DOS's system tracks
  File,        // in one file's chain, used in the BAM
  Lost,        // used in the BAM but in no chain
  Unallocated, // in a chain but free in the BAM
  Shared,      // in two chains (two files, or a file and the directory)
  ReadError,   // the image's error byte marks it unreadable
  NoData,      // a G64 track on which no sector was found
};
constexpr int kBlockStates = 8;

constexpr int kNoFile = -1;
constexpr int kDirectoryOwner = -2; // the directory chain as the second owner of a shared block

struct BlockOwner {
  int file = kNoFile; // index into BlockMap::files, or kNoFile / kDirectoryOwner
  int position = 0;   // 1 for the first block of the chain
  friend bool operator==(const BlockOwner&, const BlockOwner&) = default;
};

struct MapBlock {
  BlockState state = BlockState::Free;
  BlockOwner owner; // the first chain that reached the block (also for read errors)
  BlockOwner other; // a shared block: the second chain
};

struct MapFile {
  std::string listedName; // the listed spelling
  std::string type;       // "prg", "seq", ...
  int listedBlocks = 0;   // the count the directory gives
  int chainBlocks = 0;    // blocks its chain reaches before any damage
};

struct BlockMap {
  DiskFormat format = DiskFormat::D64;
  std::vector<MapBlock> blocks; // in image order (Geometry::indexOf)
  std::vector<MapFile> files;   // directory order, as a listing shows them
  std::string damage;           // the first finding of the walk, empty when none

  const Geometry& geometry() const { return Geometry::of(format); }
  const MapBlock& at(TrackSector ts) const { return blocks[static_cast<std::size_t>(geometry().indexOf(ts))]; }
  int count(BlockState state) const;
};

BlockMap blockMap(const DiskImage& image);

} // namespace cbm
