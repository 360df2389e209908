// Archives written by Debian's cbmconvert unpack with ours byte for byte, and
// archives ours writes unpack with cbmconvert.
#include "support.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace starlynx::test {
namespace {

using cbm::DiskFormat;

bool haveCbmconvert() { return std::system("command -v cbmconvert >/dev/null 2>&1") == 0; }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

int cbmconvert(const fs::path& folder, const std::string& args) {
  return std::system(("cd " + quoted(folder) + " && cbmconvert -v0 " + args + " >cbmconvert.log 2>&1").c_str());
}

struct Source {
  const char* label;
  DiskFormat format;
  const char* cbmconvertImageOption; // writes this image type
  const char* ourImageOption;
  std::vector<SampleFile> files;
};

const std::vector<SampleFile> kTypes = {
    {"program", FileType::Prg, 5000},
    {"one byte", FileType::Prg, 1},
    {"exact block", FileType::Seq, 508},
    {"User File", FileType::Usr, 333},
    {"records", FileType::Rel, 100 * 40, 100},
    {"big records", FileType::Rel, 150 * 254, 254},
    {"empty", FileType::Prg, 0},
    {"separator", FileType::Del, 30},
    {"last", FileType::Prg, 20},
};

class LynxCbmconvert : public ScratchFolder, public ::testing::WithParamInterface<Source> {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ASSERT_TRUE(haveCbmconvert()) << "cbmconvert is missing (scripts/setup.sh installs it)";
  }
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.label; }

TEST_P(LynxCbmconvert, ItsArchivesUnpackWithOursByteForByte) {
  const auto& c = GetParam();
  auto source = makeImage(c.format, c.files);
  source.save(path("source.d64"));
  ASSERT_EQ(cbmconvert(dir, "-L theirs.lnx -d source.d64"), 0) << readBytes(dir / "cbmconvert.log").size();

  auto run = runTool({"-X", path("theirs.lnx"), c.ourImageOption, "-Y", path("lynx")});
  ASSERT_EQ(run.code, 0) << run.err;
  auto result = cbm::DiskImage::load(path(std::string("lynx.") + std::string(cbm::formatName(c.format))));
  EXPECT_EQ(filesOf(result), filesOf(source));
  EXPECT_EQ(sideSectorFault(result), "");
}

TEST_P(LynxCbmconvert, OurArchivesUnpackWithIt) {
  const auto& c = GetParam();
  // cbmconvert's image writer lists an empty file with 0 blocks and a link into
  // another file's chain, so empty files are compared in the other direction only.
  std::vector<SampleFile> files;
  std::copy_if(c.files.begin(), c.files.end(), std::back_inserter(files), [](const auto& f) { return f.size > 0; });
  auto source = makeImage(c.format, files);
  source.save(path("source.d64"));
  auto run = runTool({"-a", path("source.d64"), "-y", path("ours.lnx")});
  ASSERT_EQ(run.code, 0) << run.err;

  ASSERT_EQ(cbmconvert(dir, c.cbmconvertImageOption + std::string(" theirs.img -l ours.lnx")), 0);
  const auto log = readBytes(dir / "cbmconvert.log");
  EXPECT_TRUE(log.empty()) << std::string(log.begin(), log.end());
  auto result = cbm::DiskImage::load(path("theirs.img"));
  EXPECT_EQ(filesOf(result), filesOf(source));
}

// Directory art (laid out by cc1541, with names cbmconvert takes: it refuses
// repeated ones): cbmconvert unpacks our archive into the same directory,
// separators of 0 blocks included.
class LynxCbmconvertOracle : public ScratchFolder {};

TEST_F(LynxCbmconvertOracle, OurArchiveUnpacksWithItIntoTheSameDirectory) {
  ASSERT_TRUE(haveCbmconvert());
  ASSERT_EQ(std::system("command -v cc1541 >/dev/null 2>&1"), 0) << "cc1541 is missing (scripts/setup.sh installs it)";
  writeBytes(dir / "intro.prg", sample(3000, 1));
  const std::string line = "cd " + quoted(dir) + " && cc1541 -q -m -n demo -i ab -f intro -w intro.prg"
                           " -f ---------------- -T DEL -L -f -=-=-=- -T PRG -L -f music -T SEQ -w intro.prg"
                           " -f ====== -T DEL -L art.d64 >cc1541.log 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0);
  { // the separators point where real disks point them: the BAM and the directory
    auto image = cbm::DiskImage::load(path("art.d64"));
    const auto entries = cbm::Filesystem(image).directory();
    for (auto [entry, target] : {std::pair{1, cbm::TrackSector{18, 0}}, std::pair{4, cbm::TrackSector{18, 1}}}) {
      const auto& e = entries.at(static_cast<std::size_t>(entry));
      ASSERT_EQ(e.blocks, 0);
      image.sector(e.dirSector)[static_cast<std::size_t>(e.offset) + 3] = static_cast<std::uint8_t>(target.track);
      image.sector(e.dirSector)[static_cast<std::size_t>(e.offset) + 4] = static_cast<std::uint8_t>(target.sector);
    }
    image.save(path("art.d64"));
  }
  auto run = runTool({"-a", path("art.d64"), "-y", path("art.lnx")});
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(cbmconvert(dir, "-D4 theirs.d64 -l art.lnx"), 0);
  auto directory = [](cbm::DiskImage image) {
    const cbm::Filesystem fs(image);
    std::vector<std::tuple<Bytes, int, int, Bytes>> out;
    for (const auto& e : fs.directory()) out.emplace_back(e.name, e.typeByte, e.blocks, e.blocks ? fs.readFile(e) : Bytes{});
    return out;
  };
  const auto expected = directory(cbm::DiskImage::load(path("art.d64")));
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(directory(cbm::DiskImage::load(path("theirs.d64"))), expected);
}

// Short names with blanks around the numbers, as some writers store them: a
// return lies where a whole 16-byte name field would end. Both read the same files.
TEST_F(LynxCbmconvertOracle, AnArchiveWithShortNamesReadsAsCbmconvertReadsIt) {
  ASSERT_TRUE(haveCbmconvert());
  Bytes archive = writeArchive({});
  const Bytes endOfLoader{0, 0, 0, 0x0D};
  archive.erase(std::search(archive.begin(), archive.end(), endOfLoader.begin(), endOfLoader.end()) + 3, archive.end());
  const std::string directory = "\r 1  *LYNX XV  BY WILL CORLEY\r 3 \rALPHA\r 3 \rP\r 93 \rBETA\r 2 \rS\r 47 \rGAMMA\r 1 \rP\r 101 \r";
  archive.insert(archive.end(), directory.begin(), directory.end());
  archive.resize(254, 0);
  for (auto [size, seed] : {std::pair{600, 1}, std::pair{300, 2}, std::pair{100, 3}}) {
    const Bytes data = sample(static_cast<std::size_t>(size), static_cast<unsigned>(seed));
    archive.insert(archive.end(), data.begin(), data.end());
    if (seed < 3) archive.resize((archive.size() + 253) / 254 * 254, 0);
  }
  writeBytes(dir / "short.lnx", archive);

  auto run = runTool({"-X", path("short.lnx"), "-4", "-Y", path("ours")});
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(cbmconvert(dir, "-D4 theirs.d64 -l short.lnx"), 0);
  auto ours = cbm::DiskImage::load(path("ours.d64"));
  auto theirs = cbm::DiskImage::load(path("theirs.d64"));
  ASSERT_EQ(filesOf(theirs).size(), 3u);
  EXPECT_EQ(filesOf(ours), filesOf(theirs));
}

INSTANTIATE_TEST_SUITE_P(Images, LynxCbmconvert,
                         ::testing::Values(Source{"d64", DiskFormat::D64, "-D4", "-4", kTypes},
                                           Source{"d71", DiskFormat::D71, "-D7", "-7", {{"second side", FileType::Prg, 800 * 254}, {"tail", FileType::Seq, 9}}}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace starlynx::test
