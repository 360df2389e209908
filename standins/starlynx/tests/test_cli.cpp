// The command lines the program's scripts use, their result files, and what a
// failed run leaves behind (no result; whatever was there before stays).
#include "support.h"

#include <cstdlib>
#include <tuple>

namespace starlynx::test {
namespace {

using cbm::DiskFormat;

const std::vector<SampleFile> kFew = {{"game", FileType::Prg, 3000}, {"notes", FileType::Seq, 400}, {"db", FileType::Rel, 2000, 40}};

class LynxCommandLine : public ScratchFolder {
 protected:
  // An archive of a few files, made from a D64 by our own packer.
  void makeArchive(const fs::path& archive, const std::vector<SampleFile>& files = kFew, DiskFormat format = DiskFormat::D64) {
    makeImage(format, files).save(path("source.d64"));
    ASSERT_EQ(runTool({"-a", path("source.d64"), "-y", archive.string()}).code, 0);
  }
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "source.d64" && e.path().extension() != ".lnx") names.push_back(e.path().filename().string());
    return names;
  }
};

struct Unpacking {
  const char* label;
  std::vector<std::string> options;
  const char* result;
  DiskFormat format;
  int extensionBam;     // where the BAM of tracks 36-40 starts, -1: none
  int nameOffset;       // disk name in 18/0 (or 40/0)
  std::uint8_t dosByte; // 18/0 byte 2 (40/0 byte 2 on a 1581)
};

class LynxUnpackOptions : public LynxCommandLine, public ::testing::WithParamInterface<Unpacking> {};
void PrintTo(const Unpacking& u, std::ostream* os) { *os << u.label; }

TEST_P(LynxUnpackOptions, GiveTheImageTypeAndLayoutAsked) {
  const auto& c = GetParam();
  makeArchive(dir / "games.lnx");
  std::vector<std::string> args{"-X", path("games.lnx")};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.insert(args.end(), {"-Y", path("lynx")});
  auto run = runTool(args);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "3 files extracted from " + path("games.lnx") + " into " + path(c.result) + "\n");
  EXPECT_EQ(leftovers(), std::vector<std::string>{c.result});

  auto image = cbm::DiskImage::load(path(c.result));
  EXPECT_EQ(image.format(), c.format);
  auto source = cbm::DiskImage::load(path("source.d64"));
  // Block counts differ where a 1581 adds its super side sector.
  EXPECT_EQ(contentsOf(image), contentsOf(source));
  auto header = image.sector(image.geometry().headerSector());
  EXPECT_EQ(header[2], c.dosByte);
  EXPECT_EQ(cbm::petsciiToAscii(cbm::nameFromField(header.subspan(c.nameOffset, 16))), "games");
  // Every layout packs again into the same files.
  ASSERT_EQ(runTool({"-a", path(c.result), "-y", path("again.lnx")}).code, 0);
  auto contents = [](const std::vector<ArchivedFile>& files) {
    std::vector<std::tuple<Bytes, FileType, Bytes, int>> out;
    for (const auto& f : files) out.emplace_back(f.name, f.type, f.data, f.recordLength);
    return out;
  };
  EXPECT_EQ(contents(readArchive(readBytes(dir / "again.lnx"))), contents(readArchive(readBytes(dir / "games.lnx"))));
  if (c.extensionBam >= 0) {
    // Tracks 36-40 are all free: 17 free blocks and a full bitmap each.
    for (int t = 0; t < 5; ++t) {
      auto entry = header.subspan(c.extensionBam + 4 * t, 4);
      EXPECT_EQ(Bytes(entry.begin(), entry.end()), (Bytes{17, 0xFF, 0xFF, 0x01})) << "track " << 36 + t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, LynxUnpackOptions,
    ::testing::Values(Unpacking{"d64", {"-4"}, "lynx.d64", DiskFormat::D64, -1, 0x90, 'A'},
                      Unpacking{"d71", {"-7"}, "lynx.d71", DiskFormat::D71, -1, 0x90, 'A'},
                      Unpacking{"d81", {"-8"}, "lynx.d81", DiskFormat::D81, -1, 0x04, 'D'},
                      Unpacking{"forty_tracks", {"-4", "-X"}, "lynx.d64", DiskFormat::D64_40, 0xC0, 0x90, 'A'},
                      Unpacking{"speed_dos", {"-4", "-XD"}, "lynx.d64", DiskFormat::D64_40, 0xC0, 0x90, 'A'},
                      Unpacking{"dolphin_dos", {"-4", "-XP"}, "lynx.d64", DiskFormat::D64_40, 0xAC, 0x90, 'A'},
                      Unpacking{"prologic_dos", {"-4", "-XS"}, "lynx.d64", DiskFormat::D64_40, 0x90, 0xA4, 'P'}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LynxCommandLine, DolphinAndSpeedDosImagesReadBackWithTheirFreeBlocks) {
  makeArchive(dir / "a.lnx");
  for (const char* option : {"-XD", "-XP"}) {
    ASSERT_EQ(runTool({"-X", path("a.lnx"), "-4", option, "-Y", path("lynx")}).code, 0);
    auto image = cbm::DiskImage::load(path("lynx.d64"));
    cbm::Filesystem fs(image);
    EXPECT_NO_THROW(fs.checkConsistent()) << option;
    EXPECT_EQ(fs.blocksFree(), 749 - 12 - 2 - 9) << option; // 40 tracks less the three files
  }
}

TEST_F(LynxCommandLine, PrologicImagesCarryTheDiskIdAndDosTypeMovedBack) {
  makeArchive(dir / "a.lnx");
  ASSERT_EQ(runTool({"-X", path("a.lnx"), "-4", "-XS", "-Y", path("lynx")}).code, 0);
  auto image = cbm::DiskImage::load(path("lynx.d64"));
  auto bam = image.sector(18, 0);
  EXPECT_EQ(cbm::petsciiToAscii(Bytes(bam.begin() + 0xB6, bam.begin() + 0xBB)), "lx 2p");
  EXPECT_TRUE(std::all_of(bam.begin() + 0xC0, bam.begin() + 0xD4, [](auto b) { return b == 0; }));
}

struct Misuse {
  const char* label;
  std::vector<std::string> args; // "A" stands for an existing archive, "I" for an image
  const char* expected;
};

class LynxMisuses : public LynxCommandLine, public ::testing::WithParamInterface<Misuse> {};
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.label; }

TEST_P(LynxMisuses, AreRefusedWithUsageAndWriteNothing) {
  makeArchive(dir / "a.lnx");
  std::vector<std::string> args;
  fs::copy_file(dir / "a.lnx", dir / "lynx.d64"); // an archive named like the result
  const auto before = readBytes(dir / "lynx.d64");
  for (const auto& a : GetParam().args)
    args.push_back(a == "A" ? path("a.lnx") : a == "I" ? path("source.d64") : a == "R" ? path("lynx") : a == "R.d64" ? path("lynx.d64") : a);
  auto run = runTool(args);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find(GetParam().expected), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: starlynx"), std::string::npos);
  EXPECT_EQ(leftovers(), std::vector<std::string>{"lynx.d64"});
  EXPECT_EQ(readBytes(dir / "lynx.d64"), before);
  EXPECT_TRUE(fs::exists(dir / "source.d64"));
}

INSTANTIATE_TEST_SUITE_P(
    Args, LynxMisuses,
    ::testing::Values(Misuse{"nothing", {}, "nothing to do"},
                      Misuse{"archive_missing", {"-X"}, "-X needs a file name"},
                      Misuse{"result_missing", {"-X", "A", "-4"}, "needs both -X <archive> and -Y <name>"},
                      Misuse{"forty_tracks_on_d71", {"-X", "A", "-7", "-X", "-Y", "R"}, "only with a 1541 image"},
                      Misuse{"unknown_layout", {"-X", "A", "-4", "-XQ", "-Y", "R"}, "unknown 40-track layout"},
                      Misuse{"two_formats", {"-X", "A", "-4", "-8", "-Y", "R"}, "more than one image type"},
                      Misuse{"pack_without_archive", {"-a", "I"}, "needs both -a <image> and -y <archive>"},
                      Misuse{"pack_with_format", {"-a", "I", "-y", "A2.lnx", "-8"}, "only go with unpacking"},
                      Misuse{"both_directions", {"-X", "A", "-Y", "R", "-a", "I"}, "do not go together"},
                      Misuse{"unpack_over_its_archive", {"-X", "R.d64", "-4", "-Y", "R"}, "would overwrite its own input"},
                      Misuse{"pack_over_its_image", {"-a", "I", "-y", "I"}, "would overwrite its own input"},
                      Misuse{"unknown_argument", {"-X", "A", "-Y", "R", "--fast"}, "unknown argument \"--fast\""}),
    [](const auto& info) { return std::string(info.param.label); });

// A failed run removes nothing it did not make: the caller clears old results.
TEST_F(LynxCommandLine, ADamagedArchiveWritesNoImageAndLeavesAnOlderOneAlone) {
  makeArchive(dir / "a.lnx");
  auto archive = readBytes(dir / "a.lnx");
  archive.resize(archive.size() - 100);
  writeBytes(dir / "cut.lnx", archive);
  writeBytes(dir / "lynx.d64", Bytes(174848, 7)); // left from an earlier run
  auto run = runTool({"-X", path("cut.lnx"), "-4", "-Y", path("lynx")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find(path("cut.lnx") + ": damaged Lynx archive: the archive is truncated: file \"db\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no image written"), std::string::npos);
  EXPECT_EQ(leftovers(), std::vector<std::string>{"lynx.d64"});
  EXPECT_EQ(readBytes(dir / "lynx.d64"), Bytes(174848, 7));
}

TEST_F(LynxCommandLine, AFolderNamedAsTheResultIsNeitherWrittenNorRemoved) {
  makeImage(DiskFormat::D64, kFew).save(path("source.d64"));
  fs::create_directory(dir / "emptydir");
  auto run = runTool({"-a", path("source.d64"), "-y", path("emptydir")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("no archive written"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(dir / "emptydir"));
}

TEST_F(LynxCommandLine, AMissingArchiveIsReported) {
  auto run = runTool({"-X", path("nowhere.lnx"), "-4", "-Y", path("lynx")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("cannot open " + path("nowhere.lnx")), std::string::npos) << run.err;
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(LynxCommandLine, AnArchiveTooBigForTheImageTypeLeavesNoImage) {
  makeArchive(dir / "big.lnx", {{"first", FileType::Prg, 400 * 254}, {"second", FileType::Prg, 400 * 254}}, DiskFormat::D81);
  auto run = runTool({"-X", path("big.lnx"), "-4", "-Y", path("lynx")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("file \"second\" does not go onto the d64 image: 72, DISK FULL"), std::string::npos) << run.err;
  EXPECT_TRUE(leftovers().empty());
  // The same archive fits a 1581 disk.
  EXPECT_EQ(runTool({"-X", path("big.lnx"), "-8", "-Y", path("lynx")}).code, 0);
}

TEST_F(LynxCommandLine, ADamagedImageIsNotPacked) {
  auto image = makeImage(DiskFormat::D64, kFew);
  image.sector(18, 1)[0] = 18; // the directory chain loops back onto itself
  image.sector(18, 1)[1] = 1;
  image.save(path("temp.d64"));
  writeBytes(dir / "temp.lnx", Bytes(10, 1)); // left from an earlier run
  auto run = runTool({"-a", path("temp.d64"), "-y", path("temp.lnx")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("directory chain loops"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no archive written"), std::string::npos);
  EXPECT_EQ(readBytes(dir / "temp.lnx"), Bytes(10, 1));
}

TEST_F(LynxCommandLine, AFileWithABrokenChainIsNamed) {
  auto image = makeImage(DiskFormat::D64, kFew);
  auto fsys = cbm::Filesystem(image);
  auto notes = *fsys.find(petscii("notes"));
  image.sector(notes.first)[0] = 99; // link off the disk
  image.save(path("temp.d64"));
  auto run = runTool({"-a", path("temp.d64"), "-y", path("temp.lnx")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("file \"notes\" cannot be read"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "temp.lnx"));
}

// Names reach the program as single arguments whatever they hold.
TEST_F(LynxCommandLine, ArchivePathsAreTakenLiterally) {
  for (const std::string name : {"my games.lnx", "-starts with dash.lnx", "it's \"quoted\".lnx", "star*?.lnx"}) {
    SCOPED_TRACE(name);
    makeArchive(dir / name);
    fs::remove(dir / "lynx.d64");
    ASSERT_EQ(runProgram(dir, {"-X", name, "-4", "-Y", "lynx"}), 0);
    auto unpacked = cbm::DiskImage::load(path("lynx.d64"));
    EXPECT_EQ(filesOf(unpacked).size(), 3u);
    ASSERT_EQ(runProgram(dir, {"-a", "lynx.d64", "-y", name + ".again"}), 0);
    EXPECT_EQ(readBytes(dir / (name + ".again")), readBytes(dir / name));
    fs::remove(dir / (name + ".again"));
  }
}

// The lines of the program's scripts, run by the command interpreter.
class LynxScripts : public LynxCommandLine {
 protected:
  void SetUp() override {
    LynxCommandLine::SetUp();
    const char* dist = std::getenv("DISKFERRY_DIST");
    const fs::path tools = dist ? fs::path(dist) / "bin" : fs::path();
    if (!dist || !fs::exists(tools / "dfcmd")) GTEST_SKIP() << "no command interpreter in the tools folder";
    for (const char* tool : {"dfcmd", "starlynx"}) fs::copy_file(tools / tool, dir / tool);
  }
  int runScript(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    writeBytes(dir / "doit.bat", Bytes(text.begin(), text.end()));
    return std::system(("cd '" + dir.string() + "' && ./dfcmd doit.bat >console.txt 2>&1").c_str());
  }
};

TEST_F(LynxScripts, UnpackAndPackLinesLeaveTheirResultFiles) {
  const fs::path archive = dir / "My Games" / "best of 1986.lnx";
  fs::create_directories(archive.parent_path());
  makeArchive(archive);
  writeBytes(dir / "temp.d64", Bytes(174848, 0));
  ASSERT_EQ(runScript({"STARLYNX -X \"" + archive.string() + "\" -4 -XP -Y lynx", "del temp.d64", "rename lynx.d64 temp.d64"}), 0);
  auto image = cbm::DiskImage::load(path("temp.d64"));
  EXPECT_EQ(image.format(), DiskFormat::D64_40);
  auto source = cbm::DiskImage::load(path("source.d64"));
  EXPECT_EQ(filesOf(image), filesOf(source));

  ASSERT_EQ(runScript({"starlynx -a temp.d64 -y temp.lnx"}), 0);
  EXPECT_EQ(readBytes(dir / "temp.lnx"), readBytes(archive));
}

} // namespace
} // namespace starlynx::test
