// libFuzzer target for the NIB and G64 files nibconv and g2d read.
//
// Input byte 0: bit 7 set takes the rest as a G64 file, clear as a NIB file.
// Bit 0 of a NIB input puts our NIB header in front of the rest, so that the
// fuzzer reaches the tracks.
//
// Properties: a NIB file that is read writes back to the same bytes (up to
// its last track) and reads again to the same tracks; the disk decoded from
// it, encoded track by track, decodes to the same sectors. A G64 file that is
// read writes a G64 that reads to the same sectors.
#include "nibfile.h"

#include "cbmdisk/cbmdisk.h"

#include <algorithm>
#include <cstdlib>

namespace {

using cbm::Bytes;

[[noreturn]] void fail() { std::abort(); }

bool sameTracks(const nibtools::NibDisk& a, const nibtools::NibDisk& b) {
  if (a.tracks.size() != b.tracks.size()) return false;
  for (std::size_t i = 0; i < a.tracks.size(); ++i)
    if (a.tracks[i].halfTrack != b.tracks[i].halfTrack || a.tracks[i].density != b.tracks[i].density ||
        a.tracks[i].gcr != b.tracks[i].gcr)
      return false;
  return true;
}

bool sameSectors(const cbm::DiskImage& a, const cbm::DiskImage& b) {
  if (a.format() != b.format()) return false;
  if (!std::ranges::equal(a.sectorData(), b.sectorData())) return false;
  return true;
}

void nibMode(const Bytes& file) {
  const auto disk = nibtools::parseNib(file);
  if (!disk) return;
  const Bytes written = nibtools::nibBytes(*disk);
  if (written.size() > file.size() || !std::equal(written.begin(), written.end(), file.begin())) fail();
  const auto again = nibtools::parseNib(written);
  if (!again || !sameTracks(*disk, *again)) fail();

  const cbm::DiskImage decoded = nibtools::decodeNib(*disk);
  nibtools::NibDisk encoded;
  const int tracks = decoded.geometry().tracks();
  for (int t = 1; t <= tracks; ++t) encoded.tracks.push_back({2 * t, 3, nibtools::encodeTrack(decoded, t)});
  const cbm::DiskImage redecoded = nibtools::decodeNib(encoded);
  // Sectors that could not be decoded are written as they were read; the
  // good ones come back the same.
  if (decoded.format() != redecoded.format()) fail();
  for (int t = 1; t <= tracks; ++t)
    for (int s = 0; s < decoded.geometry().sectorsIn(t); ++s)
      if (decoded.sectorError({t, s}) == cbm::kSectorOk &&
          !std::ranges::equal(decoded.sector(t, s), redecoded.sector(t, s)))
        fail();
}

void g64Mode(std::span<const std::uint8_t> file) {
  cbm::DiskImage image = [&] {
    try {
      return cbm::DiskImage::fromBytes(file);
    } catch (const cbm::DiskError&) {
      return cbm::DiskImage(cbm::DiskFormat::D64);
    }
  }();
  if (image.container() != cbm::Container::G64) return;
  const cbm::DiskImage again = cbm::DiskImage::fromBytes(image.toBytes());
  if (!sameSectors(image, again)) fail();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] & 0x80) {
    g64Mode(rest);
    return 0;
  }
  Bytes file;
  if (data[0] & 1) {
    static const char kMagic[] = "DISKFERRY-NIB\x1a";
    file.assign(kMagic, kMagic + sizeof kMagic - 1);
    file.push_back(1);
  }
  file.insert(file.end(), rest.begin(), rest.end());
  nibMode(file);
  return 0;
}
