// libFuzzer target for starlynx, through its command line, in a folder of
// its own.
//
// Input byte 0: bit 7 set is archive mode, the rest of the input is a Lynx
// archive; clear is image mode, the rest patches a disk with directory art
// (separators of 0 blocks, repeated names), 4 bytes a patch: a 24-bit offset
// and a value. Bits 0-1 pick the image type, bit 2 puts a folder where the
// result goes, bit 3 a link to a file there.
//
// Properties: an archive that is unpacked packs and unpacks again to the same
// directory; an image that is packed unpacks to the same directory (names,
// types, block counts, order); a refused run leaves every file as it was; a
// folder or a link in the result's place is never replaced by a file.
#include "cbmdisk/cbmdisk.h"
#include "starlynx.h"

#include "../../../utils/fuzzsupport/scratchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

namespace {

using namespace cbm;
using fuzzsupport::ScratchFolder;

[[noreturn]] void fail() { std::abort(); }

struct Kind {
  DiskFormat format;
  const char* option;
  const char* extension;
};
constexpr Kind kKinds[] = {{DiskFormat::D64, "-4", "d64"},
                           {DiskFormat::D71, "-7", "d71"},
                           {DiskFormat::D81, "-8", "d81"},
                           {DiskFormat::D64, nullptr, "d64"}};

const ScratchFolder& folder() {
  static ScratchFolder f;
  return f;
}

int runStarlynx(std::vector<std::string> args) {
  std::ostringstream out, err;
  return starlynx::run(args, out, err);
}

// What a listing shows of an entry, and whether its block count is its data's.
struct Line {
  Bytes name;
  int type;
  int blocks;
  bool operator==(const Line&) const = default;
};

std::vector<Line> listing(const std::filesystem::path& image) {
  DiskImage img = DiskImage::load(image);
  Filesystem fs(img);
  std::vector<Line> lines;
  for (const auto& e : fs.directory()) lines.push_back({e.name, e.typeBits(), e.blocks});
  return lines;
}

// A disk as demo disks lay out their directory: files, separator lines of no
// block at all, a name twice.
const Bytes& baseImage(const Kind& kind) {
  static std::map<DiskFormat, Bytes> cache;
  Bytes& bytes = cache[kind.format];
  if (!bytes.empty()) return bytes;
  DiskImage img(kind.format);
  Filesystem::format(img, asciiToPetscii("art disk"), asciiToPetscii("ad"));
  Filesystem fs(img);
  auto put = [&](const std::string& name, FileType type, std::size_t size) {
    return fs.writeFile(asciiToPetscii(name), type, Bytes(size, static_cast<std::uint8_t>(size)));
  };
  auto raw = [&](const DirEntry& e) { return img.sector(e.dirSector).subspan(static_cast<std::size_t>(e.offset), 32); };
  put("intro", FileType::Prg, 600);
  for (int i = 0; i < 3; ++i) {
    DirEntry sep = put("sep" + std::to_string(i), FileType::Del, 0);
    auto entry = raw(sep);
    fs.remove(sep);
    entry[2] = 0x80; // a closed DEL of no block, linking nowhere
    entry[3] = entry[4] = 0;
    std::fill(entry.begin() + 5, entry.begin() + 21, 0xA0);
    std::fill(entry.begin() + 5, entry.begin() + 15, '-');
    entry[30] = entry[31] = 0;
  }
  DirEntry twin = put("intro2", FileType::Seq, 300);
  raw(twin)[10] = 0xA0; // now "intro" as well
  put("music", FileType::Prg, 2000);
  bytes = img.toBytes();
  return bytes;
}

void archiveMode(const Kind& kind, std::uint8_t flags, std::span<const std::uint8_t> archive) {
  const ScratchFolder& f = folder();
  f.writeBytes("in.lnx", archive);
  const std::string result = std::string("out.") + kind.extension;
  if (flags & 4) std::filesystem::create_directory(f / result);
  else if (flags & 8) {
    f.write("kept", "kept");
    std::filesystem::create_symlink("kept", f / result);
  }
  const auto before = f.picture();
  std::vector<std::string> args{"-X", (f / "in.lnx").string()};
  if (kind.option) args.push_back(kind.option);
  args.insert(args.end(), {"-Y", (f / "out").string()});
  if (runStarlynx(args) != 0) {
    if (f.picture() != before) fail(); // a refused archive changes nothing
    return;
  }
  if (!fuzzsupport::specialEntriesKept(before, f.picture())) fail();
  if (flags & 4) fail(); // a folder cannot take an image
  const auto unpacked = listing(f / result);
  if (runStarlynx({"-a", (f / result).string(), "-y", (f / "again.lnx").string()}) != 0) fail();
  std::vector<std::string> again{"-X", (f / "again.lnx").string()};
  if (kind.option) again.push_back(kind.option);
  again.insert(again.end(), {"-Y", (f / "again").string()});
  if (runStarlynx(again) != 0) fail();
  if (listing(f / (std::string("again.") + kind.extension)) != unpacked) fail();
}

void imageMode(const Kind& kind, std::uint8_t flags, std::span<const std::uint8_t> patches) {
  const ScratchFolder& f = folder();
  Bytes image = baseImage(kind);
  for (std::size_t i = 0; i + 4 <= patches.size(); i += 4)
    image[(patches[i] | patches[i + 1] << 8 | patches[i + 2] << 16) % image.size()] = patches[i + 3];
  const std::string name = std::string("disk.") + kind.extension;
  f.writeBytes(name, image);
  if (flags & 4) std::filesystem::create_directory(f / "out.lnx");
  else if (flags & 8) {
    f.write("kept", "kept");
    std::filesystem::create_symlink("kept", f / "out.lnx");
  }
  const auto before = f.picture();
  if (runStarlynx({"-a", (f / name).string(), "-y", (f / "out.lnx").string()}) != 0) {
    if (f.picture() != before) fail();
    return;
  }
  if (!fuzzsupport::specialEntriesKept(before, f.picture())) fail();
  if (flags & 4) fail();
  std::vector<std::string> args{"-X", (f / "out.lnx").string()};
  if (kind.option) args.push_back(kind.option);
  args.insert(args.end(), {"-Y", (f / "back").string()});
  if (runStarlynx(args) != 0) fail(); // what we pack we unpack
  // The same directory, with the block counts the files' data give (an entry
  // whose count does not match its chain is listed as its data needs).
  DiskImage img = DiskImage::fromBytes(image);
  Filesystem fs(img);
  std::vector<Line> expected;
  for (const auto& e : fs.directory()) {
    int blocks = e.blocks;
    if (e.typeBits() != 4 && e.blocks != 0) blocks = Filesystem::blocksFor(fs.readFile(e).size());
    expected.push_back({e.name, e.typeBits(), blocks});
  }
  auto got = listing(f / (std::string("back.") + kind.extension));
  for (std::size_t i = 0; i < expected.size() && i < got.size(); ++i)
    if (expected[i].type == 4) got[i].blocks = expected[i].blocks; // REL side sectors are laid out anew
  if (got != expected) {
    if (std::getenv("STARLYNX_FUZZ_TALK")) {
      for (const auto& l : expected) std::fprintf(stderr, "want %s %d %d\n", listedText(l.name).c_str(), l.type, l.blocks);
      for (const auto& l : got) std::fprintf(stderr, "got  %s %d %d\n", listedText(l.name).c_str(), l.type, l.blocks);
    }
    fail();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  folder().clear();
  const Kind& kind = kKinds[data[0] & 3];
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] & 0x80)
    archiveMode(kind, data[0], rest);
  else
    imageMode(kind, data[0], rest);
  return 0;
}
