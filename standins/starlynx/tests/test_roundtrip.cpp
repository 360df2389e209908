// Image -> Lynx archive -> image keeps every file byte for byte, for each
// image type the unpacker offers and each file type a disk holds.
#include "support.h"

#include <cstdlib>

namespace starlynx::test {
namespace {

using cbm::DiskFormat;

// Sizes around the block boundaries, an empty file, and REL files that need
// one, two and (on a 1581) two groups of side sectors.
const std::vector<SampleFile> kMixed = {
    {"basic prg", FileType::Prg, 3000},
    {"one byte", FileType::Prg, 1},
    {"whole block", FileType::Seq, 254},
    {"block and one", FileType::Seq, 255},
    {"Shifted Name", FileType::Usr, 700},
    {"empty", FileType::Prg, 0},
    {"separator", FileType::Del, 10},
    {"records", FileType::Rel, 64 * 30, 64},
    {"two sides", FileType::Rel, 130 * 254, 127},
    {"last is short", FileType::Prg, 77},
};

struct RoundTrip {
  const char* label;
  DiskFormat format;
  std::vector<std::string> unpackOptions; // between the archive and -Y
  const char* resultSuffix;
  std::vector<SampleFile> files;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.label; }

class LynxRoundTrips : public ScratchFolder, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(LynxRoundTrips, ImageToArchiveToImageKeepsEveryFile) {
  const auto& c = GetParam();
  auto source = makeImage(c.format, c.files);
  source.save(path("temp.d64"));

  auto packed = runTool({"-a", path("temp.d64"), "-y", path("temp.lnx")});
  ASSERT_EQ(packed.code, 0) << packed.err;
  std::vector<std::string> args{"-X", path("temp.lnx")};
  args.insert(args.end(), c.unpackOptions.begin(), c.unpackOptions.end());
  args.insert(args.end(), {"-Y", path("lynx")});
  auto unpacked = runTool(args);
  ASSERT_EQ(unpacked.code, 0) << unpacked.err;

  auto result = cbm::DiskImage::load(path(std::string("lynx.") + c.resultSuffix));
  EXPECT_EQ(result.format(), c.format);
  EXPECT_EQ(filesOf(result), filesOf(source));
  EXPECT_EQ(sideSectorFault(result), "");
  cbm::Filesystem fs(result);
  EXPECT_NO_THROW(fs.checkConsistent());
  EXPECT_EQ(fs.blocksFree(), cbm::Filesystem(source).blocksFree());
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LynxRoundTrips,
    ::testing::Values(
        RoundTrip{"d64", DiskFormat::D64, {"-4"}, "d64", kMixed},
        RoundTrip{"d64_default", DiskFormat::D64, {}, "d64", kMixed},
        RoundTrip{"d64_40_tracks", DiskFormat::D64_40, {"-4", "-XD"}, "d64",
                  {{"fills 35 tracks", FileType::Prg, 650 * 254}, {"on track 36", FileType::Seq, 40 * 254}, {"rel", FileType::Rel, 2000, 20}}},
        RoundTrip{"d71", DiskFormat::D71, {"-7"}, "d71",
                  [] { auto f = kMixed; f.push_back({"second side", FileType::Prg, 900 * 254}); return f; }()},
        RoundTrip{"d81", DiskFormat::D81, {"-8"}, "d81",
                  [] { auto f = kMixed; f.push_back({"two groups", FileType::Rel, 800 * 254, 254}); return f; }()},
        RoundTrip{"no_files", DiskFormat::D64, {"-4"}, "d64", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- directory art ----------------------------------------------------------------

// Demo disks as Debian's cc1541 lays them out: separator lines of 0 blocks (DEL
// and PRG), names that repeat, text behind a shifted blank in a name, and the
// links such entries carry into the BAM, the directory and another file's chain.
bool haveCc1541() { return std::system("command -v cc1541 >/dev/null 2>&1") == 0; }

struct ArtDisk {
  const char* label;
  const char* image;          // cc1541 takes the type from the extension
  const char* unpackOption;
  int fillerBlocks;           // a first file of this many blocks; 0: none
};

void PrintTo(const ArtDisk& c, std::ostream* os) { *os << c.label; }

// The directory as a listing shows it, with the bytes of every file that has
// blocks; an entry of 0 blocks has none to read.
std::vector<FileView> directoryOf(cbm::DiskImage& image) {
  const cbm::Filesystem fs(image);
  std::vector<FileView> out;
  for (const auto& e : fs.directory())
    out.push_back({e.typeByte, e.name, e.blocks, e.recordLength, e.blocks ? fs.readFile(e) : Bytes{}});
  return out;
}

class LynxDirectoryArt : public ScratchFolder, public ::testing::WithParamInterface<ArtDisk> {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ASSERT_TRUE(haveCc1541()) << "cc1541 is missing (scripts/setup.sh installs it)";
  }
};

TEST_P(LynxDirectoryArt, PackAndUnpackGiveTheSameDirectory) {
  const auto& c = GetParam();
  writeBytes(dir / "intro.prg", sample(3000, 1));
  writeBytes(dir / "music.prg", sample(500, 2));
  std::string line = "cd '" + dir.string() + "' && cc1541 -q -m -n demo -i ab";
  if (c.fillerBlocks) {
    writeBytes(dir / "filler.prg", sample(static_cast<std::size_t>(c.fillerBlocks) * 254, 3));
    line += " -f filler -w filler.prg";
  }
  line += " -f intro -w intro.prg -f ---------------- -T DEL -L -f ---------------- -T DEL -N -L"
          " -f music -w music.prg -f -=-=-=- -T PRG -L -f intro -T DEL -N -L -f ---------------- -T DEL -N -L"
          " -f music -T SEQ -N -w music.prg ";
  ASSERT_EQ(std::system((line + c.image + " >cc1541.log 2>&1").c_str()), 0);

  // Point the separators where real disks point them: at the BAM, the
  // directory and the intro's blocks.
  auto source = cbm::DiskImage::load(path(c.image));
  {
    const cbm::Filesystem fs(source);
    const auto& geo = source.geometry();
    const auto entries = fs.directory();
    std::vector<cbm::TrackSector> targets = {geo.headerSector(), geo.firstDirSector(), entries[c.fillerBlocks ? 1 : 0].first};
    for (const auto& e : entries) {
      if (e.blocks != 0 || targets.empty()) continue;
      auto slot = source.sector(e.dirSector).subspan(static_cast<std::size_t>(e.offset), 32);
      slot[3] = static_cast<std::uint8_t>(targets.front().track);
      slot[4] = static_cast<std::uint8_t>(targets.front().sector);
      targets.erase(targets.begin());
    }
    ASSERT_TRUE(targets.empty());
    // Text behind a shifted blank in a name: the listing shows it behind the quote.
    for (const auto& e : entries)
      if (e.name == petscii("-=-=-=-")) {
        const auto field = cbm::nameToField(cbm::textToPetscii("-=-=-=-{a0},8,1"));
        std::copy(field.begin(), field.end(), source.sector(e.dirSector).begin() + e.offset + 5);
      }
    if (c.fillerBlocks) {
      ASSERT_EQ(fs.blocksFree(), 0);
    }
  }
  source.save(path("art.img"));

  auto packed = runTool({"-a", path("art.img"), "-y", path("art.lnx")});
  ASSERT_EQ(packed.code, 0) << packed.err;
  const int dataBlocks = c.fillerBlocks + 12 + 2 + 2;
  EXPECT_LE(readBytes(dir / "art.lnx").size(), static_cast<std::size_t>(dataBlocks + 2) * 254) << "no data for the separators";
  auto unpacked = runTool({"-X", path("art.lnx"), c.unpackOption, "-Y", path("lynx")});
  ASSERT_EQ(unpacked.code, 0) << unpacked.err;

  auto result = cbm::DiskImage::load(path(std::string("lynx.") + fs::path(c.image).extension().string().substr(1)));
  const auto expected = directoryOf(source);
  ASSERT_EQ(expected.size(), 8u + (c.fillerBlocks ? 1 : 0));
  EXPECT_EQ(directoryOf(result), expected);
  cbm::Filesystem fs(result);
  for (const auto& e : fs.directory())
    if (e.blocks == 0) {
      EXPECT_EQ(e.first.track, 0) << e.asciiName() << ": an entry without blocks links nowhere";
    }
  EXPECT_NO_THROW(fs.checkConsistent());
  EXPECT_EQ(fs.blocksFree(), cbm::Filesystem(source).blocksFree());
}

INSTANTIATE_TEST_SUITE_P(Disks, LynxDirectoryArt,
                         ::testing::Values(ArtDisk{"d64", "art.d64", "-4", 0},
                                           ArtDisk{"d64_no_blocks_free", "art.d64", "-4", 664 - 12 - 2 - 2},
                                           ArtDisk{"d71", "art.d71", "-7", 0},
                                           ArtDisk{"d81", "art.d81", "-8", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LynxRelFiles, TooLargeForA1541IsRefusedBeforeTheImageChanges) {
  cbm::DiskImage image(DiskFormat::D64);
  cbm::Filesystem::format(image, petscii("x"), petscii("ab"));
  const Bytes before(image.sectorData().begin(), image.sectorData().end());
  EXPECT_THROW(writeRelFile(image, petscii("huge"), sample(721 * 254, 1), 10), cbm::DiskError);
  EXPECT_EQ(Bytes(image.sectorData().begin(), image.sectorData().end()), before);
}

TEST(LynxRelFiles, NoRoomForTheSideSectorsIsDiskFull) {
  cbm::DiskImage image(DiskFormat::D64);
  cbm::Filesystem::format(image, petscii("x"), petscii("ab"));
  const int free = cbm::Filesystem(image).blocksFree();
  const Bytes before(image.sectorData().begin(), image.sectorData().end());
  // The data alone fits; with its side sectors it does not.
  EXPECT_THROW(writeRelFile(image, petscii("tight"), sample(static_cast<std::size_t>(free) * 254, 1), 10), cbm::DiskError);
  EXPECT_EQ(Bytes(image.sectorData().begin(), image.sectorData().end()), before);
}

// Directory art hides text behind a shifted blank inside the name ("NAME",8,1
// after the closing quote of the listing): the whole name field comes back,
// only the padding at its end is no part of the name.
class LynxNames : public ScratchFolder {};

TEST_F(LynxNames, TextAfterAShiftedBlankInsideANameComesBack) {
  cbm::DiskImage source(cbm::DiskFormat::D64);
  cbm::Filesystem::format(source, cbm::asciiToPetscii("names"), cbm::asciiToPetscii("nm"));
  cbm::Filesystem fs(source);
  Bytes hidden = cbm::asciiToPetscii("intro");
  hidden.insert(hidden.end(), {0xA0, 0xA0, ',', '8', ',', '1'});
  fs.writeFile(hidden, cbm::FileType::Prg, sample(300, 4));
  fs.writeFile(cbm::asciiToPetscii("intro"), cbm::FileType::Seq, sample(20, 5));
  source.save(path("names.d64"));

  ASSERT_EQ(runTool({"-a", path("names.d64"), "-y", path("names.lnx")}).code, 0);
  auto unpacked = runTool({"-X", path("names.lnx"), "-Y", path("back")});
  ASSERT_EQ(unpacked.code, 0) << unpacked.err;
  auto result = cbm::DiskImage::load(path("back.d64"));
  EXPECT_EQ(directoryOf(result), directoryOf(source));
}

} // namespace
} // namespace starlynx::test
