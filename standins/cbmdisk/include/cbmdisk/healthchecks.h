// A health report of an image: one line per check, in a fixed order, so tools
// can print it with a known number of lines.
#pragma once

#include "cbmdisk/filesystem.h"

#include <string>
#include <vector>

namespace cbm {

struct CheckResult {
  std::string what;   // "directory chain", "BAM", ...
  bool ok = true;
  std::string detail; // the finding, or a short summary when ok
};

constexpr int kInspectChecks = 10;
// Always kInspectChecks results; never throws.
std::vector<CheckResult> inspect(const DiskImage& image);

std::string describeFormat(DiskFormat format); // "1541, 35 tracks"

} // namespace cbm
