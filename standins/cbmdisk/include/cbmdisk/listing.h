// Directory listing lines in the layout the usual image tools print:
//   0 "disk name       " id 2a
//   12    "file name"        prg
//   652 blocks free.
#pragma once

#include "cbmdisk/filesystem.h"

#include <string>
#include <vector>

namespace cbm {

inline constexpr std::string_view kEmptyImageLine = "(Empty image.)";

std::string headerLine(const DiskHeader& header);
// Block count in columns 1-5, the quoted name from column 7, a blank or "*" (file
// not closed) in column 26, the type in columns 27-29 and "<" for a locked file.
std::string entryLine(const DirEntry& entry);
std::string blocksFreeLine(int blocks);

// Header, one line per file (or kEmptyImageLine), blocks free. Throws DiskError
// when the directory or the BAM is damaged.
std::vector<std::string> directoryListing(const Filesystem& fs);
// Only the files whose names match the pattern (see matchesPattern).
std::vector<std::string> directoryListing(const Filesystem& fs, std::span<const std::uint8_t> pattern);

} // namespace cbm
