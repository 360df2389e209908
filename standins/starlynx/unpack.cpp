#include "unpack.h"

#include "archive.h"
#include "direntry.h"

#include "cbmdisk/hostfile.h"
#include "cbmdisk/image.h"

namespace starlynx {

namespace {

constexpr std::size_t kMaxArchiveBytes = 4u << 20; // more than any disk holds
constexpr std::string_view kDiskId = "lx";

// The new disk is named after the archive, as far as 16 characters go.
cbm::Bytes diskName(const std::filesystem::path& archive) {
  std::string stem = archive.stem().string();
  if (stem.size() > cbm::kNameLength) stem.resize(cbm::kNameLength);
  return cbm::asciiToPetscii(stem);
}

} // namespace

UnpackOutcome unpack(const UnpackRequest& request) {
  const auto archive = cbm::readHostFile(request.archive, kMaxArchiveBytes);
  const auto files = readArchive(archive);

  cbm::DiskImage image(request.format);
  cbm::Filesystem::format(image, diskName(request.archive), cbm::asciiToPetscii(kDiskId));
  for (const auto& file : files) {
    try {
      addFile(image, file);
    } catch (const cbm::DiskError& e) {
      throw cbm::DiskError("file \"" + cbm::petsciiToAscii(file.name) + "\" does not go onto the " +
                           std::string(cbm::formatName(request.format)) + " image: " + e.what());
    }
  }
  applyLayout(image, request.layout);
  image.save(request.image);
  return {static_cast<int>(files.size())};
}

} // namespace starlynx
