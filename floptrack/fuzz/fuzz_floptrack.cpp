// libFuzzer target for floptrack on the simulated drive, in a folder of its
// own.
//
// Input byte 0: bit 7 set patches the disk (the simulated drive's disk file,
// holding a written 1581 disk) and reads it into an image; clear patches a
// D81 image and writes it to a formatted disk. The rest are patches, 4 bytes
// each: a 24-bit offset and a value; a patch at offset 0xFFFFFF cuts the file
// to the length of the following patches' count (a wrong size). Bits 0-1
// pick the image's name (blanks, a double quote, a leading "-"); bit 2 makes
// the read's target a write-protected file; bit 3 writes with "/v".
//
// Properties: a read that succeeds leaves exactly the named image, holding
// the disk's sectors as their headers name them; a disk without one of them
// never reads as success. A write that succeeds reads back to the same
// image. A refused run changes neither the disk nor any file.
#include "floptrack.h"
#include "layout.h"

#include "platform/trackio/diskfile.h"
#include "platform/trackio/simulated.h"

#include "../../utils/fuzzsupport/scratchfolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

namespace tio = platform::trackio;
using fuzzsupport::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void fail() { std::abort(); }

const char* const kNames[] = {"plain.d81", "my\" disk.d81", "-n.d81", "a b\\.d81"};

// Names are given relative to the folder: an argument starting with "/" is
// an option to floptrack.
const ScratchFolder& folder() {
  static ScratchFolder f;
  static bool entered = (std::filesystem::current_path(f.root()), true);
  (void)entered;
  return f;
}

int floptrack(std::vector<std::string> args) {
  tio::PcfddSettings settings;
  settings.driver = tio::DriverPresence::Installed;
  settings.disk = "floppy.img";
  tio::SimulatedBackend driver(settings, folder().root());
  std::ostringstream out;
  const int code = floptrack::runArguments(std::move(args), driver, out);
  if (std::getenv("FLOPTRACK_FUZZ_TALK")) std::fprintf(stderr, "%s", out.str().c_str());
  return code;
}

Bytes asBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A D81 image with something in every sector.
const Bytes& baseImage() {
  static Bytes image = [] {
    Bytes b(floptrack::kImageBytes);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i / 512 * 7 + i);
    return b;
  }();
  return image;
}

// The disk file of a formatted disk, and of one the base image was written to.
struct Disks {
  std::string formatted, written;
};
const Disks& baseDisks() {
  static Disks disks = [] {
    const ScratchFolder& f = folder();
    f.clear();
    Disks d;
    f.writeBytes("base.d81", baseImage());
    if (floptrack({"base.d81", "a:"}) != 0) fail();
    d.written = f.read("floppy.img");
    f.write("zero.d81", std::string(floptrack::kImageBytes, '\0'));
    f.write("floppy.img", "");
    std::filesystem::remove(f / "floppy.img");
    if (floptrack({"zero.d81", "a:"}) != 0) fail();
    d.formatted = f.read("floppy.img");
    f.clear();
    return d;
  }();
  return disks;
}

std::string patched(std::string file, std::span<const std::uint8_t> patches) {
  for (std::size_t i = 0; i + 4 <= patches.size(); i += 4) {
    const std::size_t offset = patches[i] | patches[i + 1] << 8 | patches[i + 2] << 16;
    if (offset == 0xFFFFFF) {
      file.resize(file.size() - 1 - patches[i + 3]);
      continue;
    }
    if (!file.empty()) file[offset % file.size()] = static_cast<char>(patches[i + 3]);
  }
  return file;
}

// The sector the disk file holds for each sector of the image, as the
// headers name them: nothing where none or more than one answers.
struct Expected {
  bool complete = true;             // every sector found once
  std::vector<std::optional<Bytes>> sectors;
};
Expected expectedImage() {
  Expected e;
  auto opened = tio::DiskFile::open(folder() / "floppy.img");
  if (!opened.disk) {
    e.complete = false;
    return e;
  }
  for (const auto& t : floptrack::trackOrder()) {
    tio::Track track;
    const bool readable = opened.disk->read(t.cylinder, t.head, track) == 0;
    for (unsigned s = 1; s <= floptrack::kSectors; ++s) {
      int matches = 0;
      const tio::Sector* found = nullptr;
      for (const auto& sector : track)
        if (sector.header.cylinder == t.cylinder && sector.header.headId == floptrack::headId(t.head) &&
            sector.header.sector == s && sector.header.sizeCode == floptrack::kSizeCode) {
          ++matches;
          found = &sector;
        }
      if (!readable || matches == 0) e.complete = false;
      if (readable && matches == 1 && found->data.size() == floptrack::kSectorBytes)
        e.sectors.push_back(found->data);
      else
        e.sectors.push_back(std::nullopt);
    }
  }
  return e;
}

void readMode(std::uint8_t flags, std::span<const std::uint8_t> patches) {
  const ScratchFolder& f = folder();
  f.write("floppy.img", patched(baseDisks().written, patches));
  const std::string name = kNames[flags & 3];
  if (flags & 4) {
    f.write(name, "old");
    std::filesystem::permissions(f / name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  }
  const Expected expected = expectedImage();
  const auto before = f.picture();
  const int code = floptrack({"a:", name});
  auto after = f.picture();
  if (code != 0) {
    // A failed read may leave the image it made; nothing else changes.
    if (!before.count(name)) after.erase(name);
    if (after != before) fail();
    return;
  }
  if (flags & 4) fail(); // a write-protected file is never replaced
  if (!expected.complete) fail(); // a sector missing, and yet success
  // Exactly the one new file, under the name given.
  after.erase(name);
  if (after != before) fail();
  const std::string image = f.read(name);
  if (image.size() != floptrack::kImageBytes) fail();
  std::size_t i = 0;
  for (const auto& t : floptrack::trackOrder())
    for (unsigned s = 1; s <= floptrack::kSectors; ++s, ++i) {
      const auto& want = expected.sectors[i];
      const std::size_t at = floptrack::imageOffset(t, s);
      if (want && std::string(want->begin(), want->end()) != image.substr(at, floptrack::kSectorBytes)) fail();
    }
}

void writeMode(std::uint8_t flags, std::span<const std::uint8_t> patches) {
  const ScratchFolder& f = folder();
  f.write("floppy.img", baseDisks().formatted);
  const std::string name = kNames[flags & 3];
  const Bytes& base = baseImage();
  f.write(name, patched(std::string(base.begin(), base.end()), patches));
  const auto before = f.picture();
  std::vector<std::string> args{name, "/n"};
  if (flags & 8) args.push_back("/v");
  args.push_back("a:");
  if (floptrack(args) != 0) {
    if (f.picture() != before) fail();
    return;
  }
  if (f.read(name).size() != floptrack::kImageBytes) fail();
  if (floptrack({"a:", "back.d81"}) != 0) fail();
  if (f.read("back.d81") != f.read(name)) fail();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  baseDisks();
  folder().clear();
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] & 0x80)
    readMode(data[0], rest);
  else
    writeMode(data[0], rest);
  return 0;
}
