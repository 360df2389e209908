// Debian's cbmconvert as the other reader: it unpacks an archive or an image
// into PC64 files (one per CBM file, its name, type and record length kept
// in the header), and its verbose log gives their order.
#pragma once

#include "cbmdisk/petscii.h"

#include <filesystem>
#include <string>
#include <vector>

namespace diff {

namespace fs = std::filesystem;
using cbm::Bytes;

struct OracleFile {
  Bytes name;              // PETSCII, without the shifted-blank padding
  char type = 'p';         // d s p u r, as the PC64 extension names it
  std::uint8_t recordLength = 0;
  Bytes data;              // a PRG keeps its load address
};

struct OracleRead {
  bool read = false;       // exit status 0: cbmconvert took the input
  std::vector<OracleFile> files;
  std::string log;         // its messages, warnings included
  bool warned(std::string_view words) const { return log.find(words) != std::string::npos; }
};

bool haveCbmconvert();
// Unpacks `input` (an absolute path) with the input option "-l" (Lynx), "-t"
// (T64) or "-d" (disk image) in `work`/cbmconvert, emptied first.
OracleRead cbmconvertRead(const fs::path& work, const fs::path& input, const char* inputOption);

// The one-letter type of a directory entry's type bits, as PC64 names it.
char typeLetter(int typeBits);

Bytes readBytes(const fs::path& p);
void writeBytes(const fs::path& p, const Bytes& b);
// Bytes as hex, at most `max` of them, for failure messages.
std::string hex(const Bytes& b, std::size_t max = 24);

} // namespace diff
