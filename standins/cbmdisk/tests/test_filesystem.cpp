#include "cbmdisk/cbmdisk.h"

#include <gtest/gtest.h>

#include <numeric>

namespace cbm {
namespace {

Bytes pet(std::string_view s) { return asciiToPetscii(s); }

Bytes pattern(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 254);
  return b;
}

DiskImage fresh(DiskFormat f, Container c = Container::Plain) {
  DiskImage img(f, c);
  Filesystem::format(img, pet("test disk"), pet("ab"));
  return img;
}

struct FormatCase {
  DiskFormat format;
  Container container;
  int blocksFree;
  int dirEntries; // how many entries the directory track holds
};

class EveryFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EveryFormat, FreshDiskShowsTheDosFreeCountAndNoFiles) {
  auto img = fresh(GetParam().format, GetParam().container);
  Filesystem fs(img);
  EXPECT_NO_THROW(fs.checkBam());
  EXPECT_EQ(fs.blocksFree(), GetParam().blocksFree);
  EXPECT_TRUE(fs.directory().empty());
  EXPECT_EQ(fs.header().asciiName(), "test disk");
  EXPECT_EQ(fs.header().asciiId().substr(0, 2), "ab");
}

TEST_P(EveryFormat, FilesSurviveTheTripThroughTheImageFile) {
  auto img = fresh(GetParam().format, GetParam().container);
  const std::size_t sizes[] = {0, 1, 253, 254, 255, 508, 5000, 30000};
  {
    Filesystem fs(img);
    int seed = 0;
    for (auto n : sizes) fs.writeFile(pet("file" + std::to_string(n)), FileType::Prg, pattern(n, static_cast<std::uint8_t>(seed++)));
    fs.writeFile(pet("notes"), FileType::Seq, pattern(100, 9));
  }
  auto bytes = img.toBytes();
  auto back = DiskImage::fromBytes(bytes);
  EXPECT_EQ(back.format(), GetParam().format);
  EXPECT_EQ(back.container(), GetParam().container);
  Filesystem fs(back);
  EXPECT_NO_THROW(fs.checkBam());
  int seed = 0;
  int used = 0;
  for (auto n : sizes) {
    auto e = fs.find(pet("file" + std::to_string(n)));
    ASSERT_TRUE(e) << n;
    EXPECT_EQ(fs.readFile(*e), pattern(n, static_cast<std::uint8_t>(seed++))) << n;
    EXPECT_EQ(e->blocks, Filesystem::blocksFor(n));
    EXPECT_EQ(e->typeName(), "prg");
    used += e->blocks;
  }
  auto seq = fs.find(pet("notes"));
  ASSERT_TRUE(seq);
  EXPECT_EQ(seq->typeName(), "seq");
  used += seq->blocks;
  EXPECT_EQ(fs.blocksFree(), GetParam().blocksFree - used);
}

TEST_P(EveryFormat, DirectoryGrowsOverSeveralSectorsUntilTheTrackIsFull) {
  auto img = fresh(GetParam().format, GetParam().container);
  Filesystem fs(img);
  for (int i = 0; i < GetParam().dirEntries; ++i) fs.writeFile(pet("f" + std::to_string(i)), FileType::Prg, Bytes{1, 8, 42});
  auto before = img.toBytes();
  EXPECT_THROW(fs.writeFile(pet("one too many"), FileType::Prg, Bytes{1}), DiskError);
  EXPECT_EQ(img.toBytes(), before);
  auto dir = fs.directory();
  ASSERT_EQ(static_cast<int>(dir.size()), GetParam().dirEntries);
  EXPECT_EQ(dir.back().asciiName(), "f" + std::to_string(GetParam().dirEntries - 1));
  EXPECT_EQ(fs.readFile(dir.back()), (Bytes{1, 8, 42}));
}

TEST_P(EveryFormat, AFileThatDoesNotFitLeavesTheImageAsItWas) {
  auto img = fresh(GetParam().format, GetParam().container);
  Filesystem fs(img);
  const int free = GetParam().blocksFree;
  fs.writeFile(pet("big"), FileType::Prg, pattern(static_cast<std::size_t>(free - 1) * 254, 3));
  auto before = img.toBytes();
  EXPECT_THROW(fs.writeFile(pet("two"), FileType::Prg, pattern(254 * 2, 1)), DiskError);
  EXPECT_EQ(img.toBytes(), before);
  fs.writeFile(pet("last"), FileType::Prg, pattern(254, 1));
  EXPECT_EQ(fs.blocksFree(), 0);
  EXPECT_EQ(fs.readFile(*fs.find(pet("big"))), pattern(static_cast<std::size_t>(free - 1) * 254, 3));
}

TEST_P(EveryFormat, DeleteGivesTheBlocksBack) {
  auto img = fresh(GetParam().format, GetParam().container);
  Filesystem fs(img);
  fs.writeFile(pet("keep"), FileType::Prg, pattern(3000, 1));
  auto gone = fs.writeFile(pet("gone"), FileType::Prg, pattern(9000, 2));
  fs.remove(gone);
  EXPECT_FALSE(fs.find(pet("gone")));
  EXPECT_EQ(fs.blocksFree(), GetParam().blocksFree - Filesystem::blocksFor(3000));
  EXPECT_NO_THROW(fs.checkBam());
  fs.writeFile(pet("again"), FileType::Prg, pattern(9000, 5));
  EXPECT_EQ(fs.readFile(*fs.find(pet("keep"))), pattern(3000, 1));
  EXPECT_EQ(fs.readFile(*fs.find(pet("again"))), pattern(9000, 5));
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat,
                         ::testing::Values(FormatCase{DiskFormat::D64, Container::Plain, 664, 144},
                                           FormatCase{DiskFormat::D64_40, Container::Plain, 749, 144},
                                           FormatCase{DiskFormat::D64, Container::X64, 664, 144},
                                           FormatCase{DiskFormat::D64, Container::G64, 664, 144},
                                           FormatCase{DiskFormat::D71, Container::Plain, 1328, 144},
                                           FormatCase{DiskFormat::D81, Container::Plain, 3160, 296},
                                           FormatCase{DiskFormat::D80, Container::Plain, 2052, 224},
                                           FormatCase{DiskFormat::D82, Container::Plain, 4133, 224}));

TEST(Names, LowerCaseTypedNamesAreStoredUnshiftedAndListInLowerCase) {
  EXPECT_EQ(pet("game"), (Bytes{0x47, 0x41, 0x4D, 0x45}));
  EXPECT_EQ(pet("Ab"), (Bytes{0xC1, 0x42}));
  EXPECT_EQ(petsciiToAscii(Bytes{0x47, 0xC1, 0x20, 0x31}), "gA 1");
}

TEST(Names, PatternsFollowTheDosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"game", "game", true},   {"game", "games", false}, {"gam?", "game", true},
               {"g*", "game", true},     {"*", "x", true},         {"game*", "game", true},
               {"games", "game", false}, {"Game", "game", false},  {"", "", true},
               {"sixteen chars ok!!", "sixteen chars ok", true}, {"sixteen chars ok", "sixteen chars o", false}};
  for (const auto& c : cases) EXPECT_EQ(matchesPattern(pet(c.pattern), pet(c.name)), c.match) << c.pattern << " " << c.name;
}

TEST(Names, LongNamesAreCutToSixteenCharacters) {
  auto img = fresh(DiskFormat::D64);
  Filesystem fs(img);
  auto e = fs.writeFile(pet("abcdefghijklmnopqrst"), FileType::Prg, Bytes{1});
  EXPECT_EQ(e.asciiName(), "abcdefghijklmnop");
  EXPECT_THROW(fs.writeFile(pet("abcdefghijklmnopXYZ"), FileType::Prg, Bytes{1}), DiskError);
}

} // namespace
} // namespace cbm

namespace cbm {
namespace {

// A relative file as the DOS lays it out: data chain plus a side sector chain.
TEST(RelativeFiles, DeleteFreesTheSideSectorsToo) {
  auto img = fresh(DiskFormat::D64);
  Filesystem fs(img);
  auto e = fs.writeFile(pet("records"), FileType::Rel, pattern(600, 1)); // 3 data blocks
  auto side = fs.writeFile(pet("side"), FileType::Seq, pattern(10, 2));  // stands in for one side sector
  auto dir = img.sector(e.dirSector).subspan(e.offset, 32);
  dir[21] = static_cast<std::uint8_t>(side.first.track);
  dir[22] = static_cast<std::uint8_t>(side.first.sector);
  dir[23] = 60;
  img.sector(side.dirSector)[side.offset + 2] = 0; // only the relative file owns it now
  const int freeBefore = fs.blocksFree();

  auto rel = fs.find(pet("records"));
  ASSERT_TRUE(rel);
  EXPECT_EQ(rel->typeName(), "rel");
  EXPECT_EQ(rel->recordLength, 60);
  EXPECT_EQ(rel->sideSectors, side.first);
  fs.remove(*rel);
  EXPECT_EQ(fs.blocksFree(), freeBefore + 3 + 1);
  EXPECT_NO_THROW(fs.checkBam());
}

} // namespace
} // namespace cbm

#include <map>

namespace cbm {
namespace {

// Many writes and deletes in a fixed order: no two files may end up sharing a
// block, and every file must read back as written.
TEST_P(EveryFormat, WritesAndDeletesInTurnKeepEveryFileIntact) {
  auto img = fresh(GetParam().format, GetParam().container);
  Filesystem fs(img);
  std::map<std::string, Bytes> model;
  std::uint32_t state = 12345;
  auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 8) & 0xFFFF; };
  for (int step = 0; step < 120; ++step) {
    if (!model.empty() && next() % 3 == 0) {
      auto it = std::next(model.begin(), static_cast<long>(next() % model.size()));
      fs.remove(*fs.find(pet(it->first)));
      model.erase(it);
    } else {
      std::string name = "f" + std::to_string(step);
      Bytes data = pattern(next() % 2500, static_cast<std::uint8_t>(step));
      fs.writeFile(pet(name), FileType::Prg, data);
      model[name] = data;
    }
  }
  int used = 0;
  for (const auto& [name, data] : model) {
    auto e = fs.find(pet(name));
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(fs.readFile(*e), data) << name;
    used += e->blocks;
  }
  EXPECT_EQ(fs.directory().size(), model.size());
  EXPECT_EQ(fs.blocksFree(), GetParam().blocksFree - used);
  for (const auto& check : inspect(img)) EXPECT_TRUE(check.ok) << check.what << ": " << check.detail;
}

} // namespace
} // namespace cbm
