// The Lynx archive as a file: a BASIC loader stub, a text directory (names,
// types, block counts, bytes in the last block) and the files on 254-byte
// block boundaries, as the C64 disk blocks held them.
#pragma once

#include "cbmdisk/filesystem.h"

#include <span>
#include <stdexcept>
#include <vector>

namespace starlynx {

using cbm::Bytes;

// An archive that cannot be read: the message says where it breaks.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::size_t kBlockBytes = 254;     // a disk block without its link
constexpr int kPointersPerSideSector = 120;  // data blocks one side sector lists

struct ArchivedFile {
  Bytes name; // PETSCII, without the 0xA0 padding at its end (one inside stays)
  cbm::FileType type = cbm::FileType::Prg;
  Bytes data; // the bytes of the file's chain; for REL files the records only
  std::uint8_t recordLength = 0; // REL only
  // REL only: the side-sector blocks as stored in the archive (254 bytes each).
  // Their pointers name blocks of the source disk; a new disk gets new ones.
  std::vector<Bytes> sideSectors;
  // An entry without any block, as directory art lists its separators; an
  // empty file otherwise takes the one block the DOS gives it.
  bool withoutBlocks = false;
};

int blocksFor(std::size_t bytes); // blocks a chain of that many bytes occupies (at least 1)
int sideSectorsFor(int dataBlocks);

// Throws ArchiveError for anything that is not a whole, consistent archive.
std::vector<ArchivedFile> readArchive(std::span<const std::uint8_t> archive);
Bytes writeArchive(const std::vector<ArchivedFile>& files);

} // namespace starlynx
