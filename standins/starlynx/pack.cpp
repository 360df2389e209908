#include "pack.h"

#include "archive.h"
#include "relfile.h"

#include "cbmdisk/filesystem.h"
#include "cbmdisk/hostfile.h"

#include <algorithm>

namespace starlynx {

PackOutcome pack(const PackRequest& request) {
  auto image = cbm::DiskImage::load(request.image);
  const cbm::Filesystem fs(image);
  std::vector<ArchivedFile> files;
  for (const auto& entry : fs.directory()) {
    const std::string shown = "\"" + entry.asciiName() + "\"";
    if (entry.typeBits() > static_cast<int>(cbm::FileType::Rel))
      throw cbm::DiskError("file " + shown + " has the type " + std::string(entry.typeName()) + ", which a Lynx archive cannot hold");
    ArchivedFile file;
    file.name = entry.name;
    file.type = static_cast<cbm::FileType>(entry.typeBits());
    if (entry.blocks == 0) { // directory art: whatever its link points at (often the directory) is no data of its own
      file.withoutBlocks = true;
      file.recordLength = std::max<std::uint8_t>(entry.recordLength, 1);
      files.push_back(std::move(file));
      continue;
    }
    try {
      file.data = fs.readFile(entry);
      if (file.type == cbm::FileType::Rel) {
        if (entry.recordLength == 0) throw cbm::DiskError("its directory entry has no record length");
        file.recordLength = entry.recordLength;
        file.sideSectors = sideSectorBlocks(image, entry);
      }
    } catch (const cbm::DiskError& e) {
      throw cbm::DiskError("file " + shown + " cannot be read: " + e.what());
    }
    files.push_back(std::move(file));
  }
  cbm::writeHostFile(request.archive, writeArchive(files));
  return {static_cast<int>(files.size())};
}

} // namespace starlynx
