// prgtot64 and the template imgt64: archives that our t64toprg and Debian's
// cbmconvert read back byte for byte, with a header and directory entry as
// emulators expect them.
#include "support.h"

#include "t64archive.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace conv::test {
namespace {

std::uint16_t le16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16; }

class PrgToT64 : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    fs::copy_file(toolsFolder() / "imgt64", path("imgt64"));
  }
  // The extraction's script lines: the template copied, the PRG put in.
  ToolRun extract(const std::string& pcName, const Bytes& prgBytes) {
    writeFile(path(pcName), prgBytes);
    fs::copy_file(path("imgt64"), path("temp.t64"), fs::copy_options::overwrite_existing);
    return run("prgtot64", {pcName, "temp.t64"});
  }
  // What cbmconvert extracts from the archive, by file name.
  std::vector<std::pair<std::string, Bytes>> cbmconvertFiles(const std::string& archive) {
    const fs::path out = path("cbmconvert-out");
    fs::create_directories(out);
    const std::string command = "cd " + quoted(out.string()) + " && cbmconvert -N -t " + quoted(path(archive).string()) +
                                " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& entry : fs::directory_iterator(out)) files.emplace_back(entry.path().filename(), readFile(entry));
    std::sort(files.begin(), files.end());
    fs::remove_all(out);
    return files;
  }
};

TEST_F(PrgToT64, TheTemplateIsAnEmptyArchiveOfOurOwnWriter) {
  const Bytes shipped = readFile(path("imgt64"));
  EXPECT_EQ(shipped, writeT64(emptyT64()));
  ASSERT_EQ(shipped.size(), 64u + 30 * 32);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shipped.data())), "C64 tape image file");
  EXPECT_EQ(le16(shipped, 32), 0x0100);
  EXPECT_EQ(le16(shipped, 34), 30);
  EXPECT_EQ(le16(shipped, 36), 0);
  EXPECT_TRUE(readT64(shipped, "imgt64").files.empty());
}

struct Sample {
  const char* pcName;
  std::uint16_t load;
  std::size_t size;
  const char* cbmName; // in the directory, blank-padded
};

const Sample kSamples[] = {
    {"my_game", 0x0801, 1000, "MY_GAME"},
    {"my_game.prg", 0x0801, 1000, "MY_GAME"},
    {"Intro.PRG", 0xC000, 1, "INTRO"},
    {"a_very_long_file_name_indeed", 0x1000, 40000, "A_VERY_LONG_FILE"},
    {"top", 0x0400, 0xFFFF - 0x0400, "TOP"},
};

TEST_F(PrgToT64, ArchivesReadBackByTheirReaders) {
  unsigned seed = 10;
  for (const Sample& p : kSamples) {
    SCOPED_TRACE(p.pcName);
    const Bytes data = sample(p.size, ++seed);
    const ToolRun r = extract(p.pcName, prg(p.load, data));
    ASSERT_EQ(r.code, 0) << r.err;

    // Header and directory entry as emulators read them.
    const Bytes t64 = readFile(path("temp.t64"));
    ASSERT_EQ(t64.size(), 64u + 30 * 32 + p.size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t64.data())), "C64 tape image file");
    EXPECT_EQ(le16(t64, 34), 30);
    EXPECT_EQ(le16(t64, 36), 1);
    const std::size_t e = 64;
    EXPECT_EQ(t64[e], 1);
    EXPECT_EQ(t64[e + 1], 0x82);
    EXPECT_EQ(le16(t64, e + 2), p.load);
    EXPECT_EQ(le16(t64, e + 4), p.load + p.size);
    EXPECT_EQ(le32(t64, e + 8), 64u + 30 * 32);
    std::string name(p.cbmName);
    name.resize(16, ' ');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t64.data() + e + 16), 16), name);
    EXPECT_EQ(t64[e + 32], 0) << "the next slot stays free";

    // Our reader, as the T64 import uses it.
    fs::remove(path("temp.prg"));
    ASSERT_EQ(run("t64toprg", {"temp.t64"}).code, 0);
    EXPECT_EQ(readFile(path("temp.prg")), prg(p.load, data));

    ASSERT_TRUE(haveProgram("cbmconvert")) << "cbmconvert is missing (scripts/setup.sh installs it)";
    const auto files = cbmconvertFiles("temp.t64");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].second, prg(p.load, data)) << files[0].first;
  }
}

TEST_F(PrgToT64, TheEntryTakesTheCbmNameItIsGiven) {
  const struct {
    const char* listed;
    Bytes stored; // without the blank padding
  } cases[] = {
      {"my prog", {'M', 'Y', ' ', 'P', 'R', 'O', 'G'}},
      {"HeLLo", {0xC8, 'E', 0xCC, 0xCC, 'O'}},
      {"a{a0}b_", {'A', 0xA0, 'B', 0x5F}},
      {"sixteen chars ok", {'S', 'I', 'X', 'T', 'E', 'E', 'N', ' ', 'C', 'H', 'A', 'R', 'S', ' ', 'O', 'K'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    writeFile(path("my_prog.prg"), prg(0x0801, sample(20, 4)));
    fs::copy_file(path("imgt64"), path("temp.t64"), fs::copy_options::overwrite_existing);
    const ToolRun r = run("prgtot64", {"my_prog.prg", "temp.t64", c.listed});
    ASSERT_EQ(r.code, 0) << r.err;
    const T64Archive archive = readT64(readFile(path("temp.t64")), "temp.t64");
    ASSERT_EQ(archive.files.size(), 1u);
    EXPECT_EQ(archive.files[0].name, c.stored);
  }
  for (const char* refused : {"", "seventeen chars x"}) {
    fs::copy_file(path("imgt64"), path("temp.t64"), fs::copy_options::overwrite_existing);
    const ToolRun r = run("prgtot64", {"my_prog.prg", "temp.t64", refused});
    EXPECT_EQ(r.code, 1) << refused;
    EXPECT_NE(r.err.find("entry name"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("temp.t64"))) << "the untouched template is removed";
  }
}

TEST_F(PrgToT64, AddsToAnArchiveThatHoldsFiles) {
  ASSERT_EQ(extract("first", prg(0x0801, sample(700, 1))).code, 0);
  writeFile(path("second.prg"), prg(0x2000, sample(300, 2)));
  const ToolRun r = run("prgtot64", {"second.prg", "temp.t64"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("(2 files)"), std::string::npos) << r.out;

  const T64Archive archive = readT64(readFile(path("temp.t64")), "temp.t64");
  ASSERT_EQ(archive.files.size(), 2u);
  EXPECT_EQ(prgBytes(archive.files[0].program), prg(0x0801, sample(700, 1)));
  EXPECT_EQ(prgBytes(archive.files[1].program), prg(0x2000, sample(300, 2)));
  EXPECT_FALSE(archive.files[0].endAddressIgnored || archive.files[1].endAddressIgnored);
  ASSERT_TRUE(haveProgram("cbmconvert")) << "cbmconvert is missing (scripts/setup.sh installs it)";
  const auto files = cbmconvertFiles("temp.t64");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].second, prg(0x0801, sample(700, 1)));
  EXPECT_EQ(files[1].second, prg(0x2000, sample(300, 2)));
}

TEST_F(PrgToT64, GrowsTheDirectoryWhenItIsFull) {
  writeFile(path("p.prg"), prg(0x0801, sample(10, 3)));
  fs::copy_file(path("imgt64"), path("temp.t64"));
  for (int i = 0; i < 31; ++i) ASSERT_EQ(run("prgtot64", {"p.prg", "temp.t64"}).code, 0) << i;
  const T64Archive archive = readT64(readFile(path("temp.t64")), "temp.t64");
  EXPECT_EQ(archive.files.size(), 31u);
  EXPECT_GE(archive.directorySize, 31);
  for (const auto& f : archive.files) EXPECT_EQ(prgBytes(f.program), prg(0x0801, sample(10, 3)));
}

TEST_F(PrgToT64, RepairsWrongEndAddressesOfFilesItKeeps) {
  // An archive from another tool with the usual wrong end address.
  ASSERT_EQ(extract("first", prg(0x0801, sample(500, 4))).code, 0);
  Bytes t64 = readFile(path("temp.t64"));
  t64[64 + 4] = 0xC6, t64[64 + 5] = 0xC3;
  writeFile(path("temp.t64"), t64);
  writeFile(path("second"), prg(0x3000, sample(20, 5)));
  ASSERT_EQ(run("prgtot64", {"second", "temp.t64"}).code, 0);
  const Bytes fixed = readFile(path("temp.t64"));
  EXPECT_EQ(le16(fixed, 64 + 4), 0x0801 + 500);
  const T64Archive archive = readT64(fixed, "temp.t64");
  ASSERT_EQ(archive.files.size(), 2u);
  EXPECT_EQ(archive.files[0].program.data, sample(500, 4));
}

TEST_F(PrgToT64, CreatesAMissingArchive) {
  writeFile(path("game.prg"), prg(0x0801, sample(100, 6)));
  ASSERT_EQ(run("prgtot64", {"game.prg", "new.t64"}).code, 0);
  const Bytes created = readFile(path("new.t64"));
  const T64Archive archive = readT64(created, "new.t64");
  ASSERT_EQ(archive.files.size(), 1u);
  EXPECT_EQ(prgBytes(archive.files[0].program), prg(0x0801, sample(100, 6)));
}

struct Refusal {
  const char* label;
  std::optional<Bytes> prgBytes; // none: the PRG is missing
  const char* error;
};

const Refusal kRefusals[] = {
    {"missing PRG", std::nullopt, "cannot open"},
    {"empty PRG", Bytes{}, "too short for a PRG file"},
    {"load address only", Bytes{0x01, 0x08}, "holds no program"},
    {"beyond the end of memory", prg(0xFF00, sample(0x100, 1)), "does not fit in C64 memory"},
};

TEST_F(PrgToT64, RefusalsRemoveAnUntouchedTemplateButKeepArchivesWithFiles) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.label);
    fs::remove(path("bad.prg"));
    if (refusal.prgBytes) writeFile(path("bad.prg"), *refusal.prgBytes);

    // The template copy would pass for the result of the extraction.
    fs::copy_file(path("imgt64"), path("temp.t64"), fs::copy_options::overwrite_existing);
    ToolRun r = run("prgtot64", {"bad.prg", "temp.t64"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(refusal.error), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("temp.t64")));

    // An archive with files is the user's: it stays as it was.
    ASSERT_EQ(extract("kept", prg(0x0801, sample(64, 9))).code, 0);
    const Bytes before = readFile(path("temp.t64"));
    r = run("prgtot64", {"bad.prg", "temp.t64"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(readFile(path("temp.t64")), before);
  }
}

TEST_F(PrgToT64, LeavesADamagedArchiveAlone) {
  writeFile(path("game.prg"), prg(0x0801, sample(10, 1)));
  writeFile(path("temp.t64"), Bytes(100, 0x41));
  const ToolRun r = run("prgtot64", {"game.prg", "temp.t64"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("is no T64 archive"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(path("temp.t64")), Bytes(100, 0x41));
}

} // namespace
} // namespace conv::test
