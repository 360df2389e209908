// Disks and what they hold, as both sides of a check see them.
#pragma once

#include "oracle.h"

#include "cbmdisk/cbmdisk.h"

#include <string>
#include <vector>

namespace diff {

// A file of a test disk: name as listed, type, size, record length (REL).
struct DiskFile {
  std::string name;
  cbm::FileType type = cbm::FileType::Prg;
  std::size_t size = 0;
  std::uint8_t recordLength = 0;
};

// Sample bytes that differ from file to file.
Bytes sample(std::size_t n, unsigned seed);

// The files of an image in directory order, in cbmconvert's terms: a PRG
// keeps its load address, a REL file its records, an entry without blocks
// holds nothing. Throws cbm::DiskError on a damaged chain.
std::vector<OracleFile> filesOf(cbm::DiskImage& image);

// Each difference between the two lists, one per line; "" when they agree.
std::string differences(const std::vector<OracleFile>& theirs, const std::vector<OracleFile>& ours);

// Runs a shell line in `folder`; true on exit status 0. Its output goes to
// `folder`/shell.log.
bool shell(const fs::path& folder, const std::string& line);
std::string shellQuoted(const std::string& s);

} // namespace diff
