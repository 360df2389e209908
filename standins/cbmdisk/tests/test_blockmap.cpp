// The block map names the owner and the state of every block, on every format
// and on damaged images, without changing the image.
#include "cbmdisk/cbmdisk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace cbm {
namespace {

namespace stdfs = std::filesystem;

Bytes pet(std::string_view s) { return asciiToPetscii(s); }

Bytes content(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed * 17 + i * 5 + i / 251);
  return b;
}

struct Layout {
  const char* label;
  DiskFormat format;
  Container container;
};

class EveryLayout : public ::testing::TestWithParam<Layout> {};

// Two files on a fresh disk: every block of their chains is theirs, in chain order;
// the DOS keeps its own; the rest is free; and the image is left as it was.
TEST_P(EveryLayout, FilesOwnTheirChainsInOrder) {
  const auto& c = GetParam();
  DiskImage img(c.format, c.container);
  Filesystem::format(img, pet("map"), pet("mp"));
  Filesystem fs(img);
  fs.writeFile(pet("first"), FileType::Prg, content(3000, 1));
  fs.writeFile(pet("second"), FileType::Seq, content(700, 2));
  // Through the file, as the tool would read it (G64 and X64 containers included).
  const DiskImage loaded = DiskImage::fromBytes(img.toBytes());
  const Bytes before = loaded.toBytes();

  const BlockMap map = blockMap(loaded);
  EXPECT_EQ(loaded.toBytes(), before);
  EXPECT_EQ(map.damage, "");
  ASSERT_EQ(map.files.size(), 2u);
  EXPECT_EQ(map.files[0].listedName, "first");
  EXPECT_EQ(map.files[1].type, "seq");
  const auto& geo = loaded.geometry();
  ASSERT_EQ(map.blocks.size(), static_cast<std::size_t>(geo.totalSectors()));

  Filesystem view(const_cast<DiskImage&>(loaded));
  const auto entries = view.directory();
  for (int f = 0; f < 2; ++f) {
    const auto chain = view.chainOf(entries[static_cast<std::size_t>(f)].first);
    EXPECT_EQ(map.files[static_cast<std::size_t>(f)].chainBlocks, static_cast<int>(chain.size()));
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const auto& b = map.at(chain[i]);
      EXPECT_EQ(b.state, BlockState::File);
      EXPECT_EQ(b.owner, (BlockOwner{f, static_cast<int>(i) + 1}));
    }
  }
  EXPECT_EQ(map.at(geo.headerSector()).state, BlockState::Dos);
  EXPECT_EQ(map.at(geo.firstDirSector()).state, BlockState::Dos);
  EXPECT_EQ(map.count(BlockState::File), 12 + 3);
  EXPECT_EQ(map.count(BlockState::Free) + map.count(BlockState::Dos) + map.count(BlockState::File), geo.totalSectors());
  // The free blocks outside the directory track are what the listing counts.
  int freeOutside = 0;
  for (int i = 0; i < geo.totalSectors(); ++i)
    freeOutside += map.blocks[static_cast<std::size_t>(i)].state == BlockState::Free && !geo.isSystemTrack(geo.at(i).track);
  EXPECT_EQ(freeOutside, view.blocksFree());
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryLayout,
                         ::testing::Values(Layout{"d64", DiskFormat::D64, Container::Plain},
                                           Layout{"d64_40", DiskFormat::D64_40, Container::Plain},
                                           Layout{"d71", DiskFormat::D71, Container::Plain},
                                           Layout{"d81", DiskFormat::D81, Container::Plain},
                                           Layout{"d80", DiskFormat::D80, Container::Plain},
                                           Layout{"d82", DiskFormat::D82, Container::Plain},
                                           Layout{"g64", DiskFormat::D64, Container::G64},
                                           Layout{"x64", DiskFormat::D64, Container::X64}),
                         [](const auto& info) { return std::string(info.param.label); });

// A D64 with two files that a case then damages, as the allocation tests do.
struct Damage {
  const char* label;
  void (*apply)(DiskImage&, const std::vector<TrackSector>& first, const std::vector<TrackSector>& second);
  void (*check)(const BlockMap&, const std::vector<TrackSector>& first, const std::vector<TrackSector>& second);
  const char* damage; // part of the walk's finding, "" when the walk finds nothing
};

void markFree(DiskImage& img, TrackSector ts) {
  auto slot = img.geometry().bamSlot(ts.track);
  img.sector(slot.mapSector)[slot.mapOffset + ts.sector / 8] |= static_cast<std::uint8_t>(1 << (ts.sector % 8));
  img.sector(slot.countSector)[slot.countOffset]++;
}

void markUsed(DiskImage& img, TrackSector ts) {
  auto slot = img.geometry().bamSlot(ts.track);
  img.sector(slot.mapSector)[slot.mapOffset + ts.sector / 8] &= static_cast<std::uint8_t>(~(1 << (ts.sector % 8)));
  img.sector(slot.countSector)[slot.countOffset]--;
}

void setLink(DiskImage& img, TrackSector from, TrackSector to) {
  img.sector(from)[0] = static_cast<std::uint8_t>(to.track);
  img.sector(from)[1] = static_cast<std::uint8_t>(to.sector);
}

const Damage kDamages[] = {
    {"chain_block_free_in_bam",
     [](DiskImage& img, const auto& first, const auto&) { markFree(img, first[2]); },
     [](const BlockMap& m, const auto& first, const auto&) {
       EXPECT_EQ(m.at(first[2]).state, BlockState::Unallocated);
       EXPECT_EQ(m.at(first[2]).owner, (BlockOwner{0, 3}));
       EXPECT_EQ(m.at(first[1]).state, BlockState::File);
       EXPECT_EQ(m.count(BlockState::Unallocated), 1);
     },
     ""},
    {"block_in_two_chains",
     // The second file's last block links into the first file's chain.
     [](DiskImage& img, const auto& first, const auto& second) { setLink(img, second.back(), first[4]); },
     [](const BlockMap& m, const auto& first, const auto& second) {
       const auto& shared = m.at(first[4]);
       EXPECT_EQ(shared.state, BlockState::Shared);
       EXPECT_EQ(shared.owner, (BlockOwner{0, 5}));
       EXPECT_EQ(shared.other, (BlockOwner{1, static_cast<int>(second.size()) + 1}));
       // Everything after it in the first chain is shared as well.
       EXPECT_EQ(m.count(BlockState::Shared), static_cast<int>(first.size()) - 4);
       EXPECT_EQ(m.files[1].chainBlocks, static_cast<int>(second.size() + first.size() - 4));
     },
     ""},
    {"chain_into_directory",
     [](DiskImage& img, const auto& first, const auto&) { setLink(img, first.back(), {18, 1}); },
     [](const BlockMap& m, const auto& first, const auto&) {
       const auto& dir = m.at({18, 1});
       EXPECT_EQ(dir.state, BlockState::Shared);
       EXPECT_EQ(dir.owner, (BlockOwner{0, static_cast<int>(first.size()) + 1}));
       EXPECT_EQ(dir.other.file, kDirectoryOwner);
     },
     ""},
    {"used_in_bam_in_no_chain",
     [](DiskImage& img, const auto&, const auto&) { markUsed(img, {30, 7}); },
     [](const BlockMap& m, const auto&, const auto&) {
       EXPECT_EQ(m.at({30, 7}).state, BlockState::Lost);
       EXPECT_EQ(m.at({30, 7}).owner.file, kNoFile);
       EXPECT_EQ(m.count(BlockState::Lost), 1);
     },
     ""},
    {"chain_loops",
     [](DiskImage& img, const auto&, const auto& second) { setLink(img, second.back(), second.front()); },
     [](const BlockMap& m, const auto&, const auto& second) {
       EXPECT_EQ(m.files[1].chainBlocks, static_cast<int>(second.size()));
       EXPECT_EQ(m.at(second.front()).state, BlockState::File);
     },
     "\"second\": file chain loops back to"},
    {"chain_leaves_the_disk",
     [](DiskImage& img, const auto& first, const auto&) { setLink(img, first[1], {41, 0}); },
     [](const BlockMap& m, const auto& first, const auto&) {
       EXPECT_EQ(m.files[0].chainBlocks, 2);
       EXPECT_EQ(m.at(first[2]).state, BlockState::Lost);
     },
     "\"first\": file chain points outside the disk (41/0)"},
    {"directory_loops",
     [](DiskImage& img, const auto&, const auto&) { setLink(img, {18, 1}, {18, 1}); },
     [](const BlockMap& m, const auto& first, const auto&) {
       EXPECT_EQ(m.files.size(), 2u); // the entries of the block read are kept
       EXPECT_EQ(m.at(first[0]).state, BlockState::File);
     },
     "directory chain loops back to 18/1"},
};

class DamagedImages : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedImages, NameTheDamagedBlocksAndTheirOwners) {
  DiskImage img(DiskFormat::D64);
  Filesystem::format(img, pet("damaged"), pet("dm"));
  std::vector<TrackSector> first, second;
  {
    Filesystem fs(img);
    first = fs.chainOf(fs.writeFile(pet("first"), FileType::Prg, content(9000, 1)).first);
    second = fs.chainOf(fs.writeFile(pet("second"), FileType::Prg, content(2000, 2)).first);
  }
  GetParam().apply(img, first, second);
  const Bytes before = img.toBytes();
  const BlockMap map = blockMap(img);
  EXPECT_EQ(img.toBytes(), before);
  GetParam().check(map, first, second);
  if (*GetParam().damage)
    EXPECT_NE(map.damage.find(GetParam().damage), std::string::npos) << map.damage;
  else
    EXPECT_EQ(map.damage, "");
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedImages, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadErrors, ErrorBytesMarkTheirBlocksAndKeepTheOwner) {
  DiskImage img(DiskFormat::D64);
  Filesystem::format(img, pet("errors"), pet("er"));
  auto chain = Filesystem(img).chainOf(Filesystem(img).writeFile(pet("hurt"), FileType::Prg, content(1000, 3)).first);
  Bytes bytes = img.toBytes();
  const auto& geo = img.geometry();
  Bytes errors(static_cast<std::size_t>(geo.totalSectors()), kSectorOk);
  errors[static_cast<std::size_t>(geo.indexOf(chain[1]))] = kDataChecksum;
  errors[static_cast<std::size_t>(geo.indexOf({35, 16}))] = kHeaderNotFound;
  bytes.insert(bytes.end(), errors.begin(), errors.end());
  const BlockMap map = blockMap(DiskImage::fromBytes(bytes));
  EXPECT_EQ(map.at(chain[1]).state, BlockState::ReadError);
  EXPECT_EQ(map.at(chain[1]).owner, (BlockOwner{0, 2}));
  EXPECT_EQ(map.at({35, 16}).state, BlockState::ReadError);
  EXPECT_EQ(map.count(BlockState::ReadError), 2);
  EXPECT_EQ(map.count(BlockState::NoData), 0); // a plain image has no tracks without data
}

TEST(G64, ATrackWithoutSectorsHasNoDataAndOthersKeepTheirs) {
  DiskImage img(DiskFormat::D64, Container::G64);
  Filesystem::format(img, pet("g"), pet("id"));
  auto bytes = img.toBytes();
  auto trackOffset = [&](int track) {
    std::size_t at = 12 + 4 * static_cast<std::size_t>(2 * (track - 1));
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16;
  };
  std::fill_n(bytes.begin() + trackOffset(2) + 2, 7692, 0x55); // an unformatted track
  for (int i = 0; i < 4; ++i) bytes[12 + 4 * 2 * (3 - 1) + i] = 0; // track 3 missing from the table
  const auto loaded = DiskImage::fromBytes(bytes);
  const BlockMap map = blockMap(loaded);
  for (int s = 0; s < 21; ++s) {
    EXPECT_EQ(map.at({2, s}).state, BlockState::NoData) << s;
    EXPECT_EQ(map.at({3, s}).state, BlockState::NoData) << s;
    EXPECT_EQ(map.at({1, s}).state, BlockState::Free) << s;
  }
  EXPECT_EQ(map.count(BlockState::NoData), 42);
}

bool haveProgram(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// Images of another tool with files placed on chosen tracks.
TEST(Cc1541Images, FilesLieWhereTheyWerePlaced) {
  ASSERT_TRUE(haveProgram("cc1541")) << "cc1541 is missing (scripts/setup.sh installs it)";
  const auto dir = stdfs::temp_directory_path() / ("blockmap_" + std::to_string(getpid()));
  stdfs::create_directories(dir);
  std::ofstream(dir / "a.bin", std::ios::binary) << std::string(600, 'a');   // 3 blocks
  std::ofstream(dir / "b.bin", std::ios::binary) << std::string(2000, 'b');  // 8 blocks
  const std::string cmd = "cd '" + dir.string() +
                          "' && cc1541 -q -n placed -r 5 -b 3 -f alpha -w a.bin -r 30 -b 0 -T SEQ -f beta -w b.bin "
                          "-f empty -L placed.d64 >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const BlockMap map = blockMap(DiskImage::load(dir / "placed.d64"));
  stdfs::remove_all(dir);

  ASSERT_EQ(map.files.size(), 3u);
  EXPECT_EQ(map.files[1].listedName, "beta");
  EXPECT_EQ(map.files[2].chainBlocks, 0); // an entry without blocks
  EXPECT_EQ(map.at({5, 3}).owner, (BlockOwner{0, 1}));
  EXPECT_EQ(map.at({30, 0}).owner, (BlockOwner{1, 1}));
  EXPECT_EQ(map.at({30, 0}).state, BlockState::File);
  EXPECT_EQ(map.count(BlockState::File), 11);
  int onTrack30 = 0;
  for (int s = 0; s < 18; ++s) onTrack30 += map.at({30, s}).owner.file == 1;
  EXPECT_EQ(onTrack30, 8);
  EXPECT_EQ(map.damage, "");
}

} // namespace
} // namespace cbm
