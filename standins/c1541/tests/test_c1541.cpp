#include "support.h"

namespace c1541::test {
namespace {

using cbm::Bytes;

class Tool : public ScratchFolder {
 protected:
  std::string image = "temp.d64";
  void format(const std::string& type = "d64") {
    auto r = runTool({"-format", "diskferry cbm,01", type, path(image)});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  // Writes a PC file and puts it into the image under the given CBM name.
  void put(const std::string& cbmName, const Bytes& data) {
    writeFile(path("in.bin"), data);
    auto r = runTool({path(image), "-write", path("in.bin"), cbmName});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  std::vector<std::string> filesOf(const ToolRun& r) {
    return std::vector<std::string>(r.lines.begin() + kListMessageLines + 1, r.lines.end() - 1);
  }
  // Changes the image directly, as another tool might have left it.
  template <class F>
  void patch(F change) {
    auto img = cbm::DiskImage::load(path(image));
    change(img);
    img.save(path(image));
  }
};

TEST_F(Tool, ListingHasThirteenMessageLinesHeaderFilesAndBlocksFree) {
  format();
  put("game", sample(300, 1));
  put("Hello World,s", sample(10, 2));
  put("sixteen chars ok", sample(1, 3));
  put("locked one", sample(600, 4));
  put("scratched", sample(5, 5));
  put("left open", sample(5, 6));
  patch([](cbm::DiskImage& img) {
    cbm::Filesystem fs(img);
    auto setType = [&](const char* name, std::uint8_t type) {
      auto e = fs.find(cbm::asciiToPetscii(name));
      img.sector(e->dirSector)[e->offset + 2] = type;
    };
    setType("locked one", 0xC2);
    setType("left open", 0x02);
    fs.remove(*fs.find(cbm::asciiToPetscii("scratched")));
  });

  auto r = runTool({path(image), "-list"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 13u + 1 + 5 + 1);
  const std::vector<std::string> expected = {
      "0 \"diskferry cbm   \" 01 2a",
      "2     \"game\"              prg",
      "1     \"Hello World\"       seq",
      "1     \"sixteen chars ok\"  prg",
      "3     \"locked one\"        prg<",
      "1     \"left open\"        *prg",
      "656 blocks free.",
  };
  EXPECT_EQ(std::vector<std::string>(r.lines.begin() + 13, r.lines.end()), expected);
}

TEST_F(Tool, EmptyImageListsTheEmptyLine) {
  format();
  auto r = runTool({path(image), "-list"});
  ASSERT_EQ(r.code, 0);
  ASSERT_EQ(r.lines.size(), 16u);
  EXPECT_EQ(r.lines[14], "(Empty image.)");
  EXPECT_EQ(r.lines[15], "664 blocks free.");
  // The pane drops characters 5 and 25 of each file line.
  EXPECT_EQ(r.lines[14].substr(0, 4) + r.lines[14].substr(5), "(Empy image.)");
}

TEST_F(Tool, InfoPrintsTwentySevenMessageLinesThenTheDescription) {
  format("d81");
  put("a", sample(1000, 1));
  auto r = runTool({path(image), "-info"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_GT(r.lines.size(), 27u);
  const std::vector<std::string> description(r.lines.begin() + kInfoMessageLines, r.lines.end());
  const std::vector<std::string> expected = {
      "Format: d81 (1581, 80 tracks, 3200 sectors)",
      "Error bytes: no",
      "Disk name: \"diskferry cbm\"",
      "ID: 01",
      "DOS type: 3d",
      "Files: 1",
      "Blocks free: 3156",
  };
  EXPECT_EQ(description, expected);
}

struct TypeCase {
  const char* type;
  const char* formatLine; // first description line of -info
  int blocksFree;
};

class EveryType : public Tool, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EveryType, EveryCommandWorks) {
  const auto& c = GetParam();
  format(c.type);
  EXPECT_EQ(runTool({path(image), "-list"}).lines.back(), std::to_string(c.blocksFree) + " blocks free.");

  const Bytes prg = sample(5000, 7), seq = sample(77, 8);
  put("program", prg);
  put("text,s", seq);
  put("extra", sample(10, 9));
  auto list = runTool({path(image), "-list"});
  EXPECT_EQ(filesOf(list), (std::vector<std::string>{"20    \"program\"           prg", "1     \"text\"              seq",
                                                     "1     \"extra\"             prg"}));

  ASSERT_EQ(runTool({path(image), "-read", "program", path("out.prg")}).code, 0);
  EXPECT_EQ(readFile(path("out.prg")), prg);
  ASSERT_EQ(runTool({path(image), "-read", "text", path("out.seq")}).code, 0);
  EXPECT_EQ(readFile(path("out.seq")), seq);

  ASSERT_EQ(runTool({path(image), "-rename", "program", "renamed"}).code, 0);
  ASSERT_EQ(runTool({path(image), "-delete", "text", "extra"}).code, 0);
  ASSERT_EQ(runTool({path(image), "-name", "new name,xy"}).code, 0);
  list = runTool({path(image), "-list"});
  EXPECT_EQ(list.lines[13].substr(0, 23), "0 \"new name        \" xy");
  EXPECT_EQ(filesOf(list), (std::vector<std::string>{"20    \"renamed\"           prg"}));
  EXPECT_EQ(list.lines.back(), std::to_string(c.blocksFree - 20) + " blocks free.");

  auto info = runTool({path(image), "-info"});
  ASSERT_GT(info.lines.size(), 27u);
  EXPECT_EQ(info.lines[27], c.formatLine);
  for (int i = 14; i < 25; ++i) EXPECT_EQ(info.lines[i].find("FAILED"), std::string::npos) << info.lines[i];
}

INSTANTIATE_TEST_SUITE_P(
    Types, EveryType,
    ::testing::Values(TypeCase{"d64", "Format: d64 (1541, 35 tracks, 683 sectors)", 664},
                      TypeCase{"g64", "Format: g64 (1541, 35 tracks, 683 sectors)", 664},
                      TypeCase{"x64", "Format: x64 (1541, 35 tracks, 683 sectors)", 664},
                      TypeCase{"d71", "Format: d71 (1571, 70 tracks, 1366 sectors)", 1328},
                      TypeCase{"d81", "Format: d81 (1581, 80 tracks, 3200 sectors)", 3160},
                      TypeCase{"d80", "Format: d80 (8050, 77 tracks, 2083 sectors)", 2052},
                      TypeCase{"d82", "Format: d82 (8250, 154 tracks, 4166 sectors)", 4133}),
    [](const auto& info) { return std::string(info.param.type); });

std::string headerOf(std::string name, const std::string& id) {
  name.resize(16, ' ');
  return "0 \"" + name + "\" " + id + " 2a";
}

TEST_F(Tool, FormatAndNameSplitNameAndIdAtTheLastComma) {
  struct Case {
    const char* arg;
    const char* name;
    const char* id;
  } cases[] = {
      {"my,disk,xy", "my,disk", "xy"},
      {"five,ab 2a", "five", "ab"},
      {"just a name", "just a name", "01"},
      {"\"quoted\",q1", "quoted", "q1"},
      {"trailing comma,", "trailing comma", "01"},
  };
  for (const auto& c : cases) {
    format();
    ASSERT_EQ(runTool({path(image), "-name", c.arg}).code, 0) << c.arg;
    EXPECT_EQ(runTool({path(image), "-list"}).lines[13], headerOf(c.name, c.id)) << c.arg;
  }
  ASSERT_EQ(runTool({"-format", "\"left quotes\",zz", "d64", path(image)}).code, 0);
  EXPECT_EQ(runTool({path(image), "-list"}).lines[13], headerOf("left quotes", "zz"));
  EXPECT_NE(runTool({"-format", "x,01", "d99", path("other.d64")}).code, 0);
  EXPECT_FALSE(fs::exists(path("other.d64")));
}

TEST_F(Tool, FailedWritesLeaveTheImageAsItWasAndSayWhy) {
  format();
  put("there", sample(10, 1));
  const Bytes before = readFile(path(image));
  writeFile(path("huge.bin"), sample(700 * 254, 2));
  writeFile(path("small.bin"), sample(10, 3));
  struct Case {
    std::vector<std::string> args;
    const char* why;
  } cases[] = {
      {{"-write", path("small.bin"), "there"}, "FILE EXISTS"},
      {{"-write", path("huge.bin"), "huge"}, "DISK FULL"},
      {{"-write", path("missing.bin"), "x"}, "cannot open"},
      {{"-rename", "there", "there"}, ""},
      {{"-rename", "nothing", "x"}, "FILE NOT FOUND"},
      {{"-delete", "nothing"}, "FILE NOT FOUND"},
      {{"-read", "nothing", path("x.prg")}, "FILE NOT FOUND"},
      {{"-write", path("small.bin"), "rel,l"}, "relative"},
      {{"-frobnicate"}, "unknown command"},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.insert(args.begin(), path(image));
    auto r = runTool(args);
    if (std::string(c.why).empty()) continue; // renaming to the own name is harmless
    EXPECT_EQ(r.code, 1) << c.args[0];
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(readFile(path(image)), before) << c.args[0];
  }
  EXPECT_FALSE(fs::exists(path("x.prg")));
}

TEST_F(Tool, LockedFilesAreNotDeleted) {
  format();
  put("keep", sample(10, 1));
  put("drop", sample(10, 2));
  patch([](cbm::DiskImage& img) {
    auto e = cbm::Filesystem(img).find(cbm::asciiToPetscii("keep"));
    img.sector(e->dirSector)[e->offset + 2] |= cbm::kLockedFlag;
  });
  auto r = runTool({path(image), "-delete", "keep", "drop"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("locked"), std::string::npos);
  auto files = filesOf(runTool({path(image), "-list"}));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].substr(0, 12), "1     \"keep\"");
}

TEST_F(Tool, PatternsReadAndDelete) {
  format();
  put("alpha", sample(10, 1));
  put("alpine", sample(20, 2));
  put("beta", sample(30, 3));
  ASSERT_EQ(runTool({path(image), "-read", "b*", path("b.prg")}).code, 0);
  EXPECT_EQ(readFile(path("b.prg")), sample(30, 3));
  ASSERT_EQ(runTool({path(image), "-delete", "alp*"}).code, 0);
  EXPECT_EQ(filesOf(runTool({path(image), "-list"})).size(), 1u);
}

TEST_F(Tool, CopyBetweenTwoImages) {
  image = "temp_re.d64";
  format();
  put("one", sample(300, 1));
  put("two words", sample(400, 2));
  put("seqfile,s", sample(50, 3));
  image = "temp.d64";
  format("d81");
  // The second name reached the tool unquoted, as two words.
  auto r = runTool({path("temp_re.d64"), path("temp.d64"), "-copy", "one", "two", "words", "seqfile", "@9:"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(runTool({path("temp.d64"), "-read", "two words", path("two.prg")}).code, 0);
  EXPECT_EQ(readFile(path("two.prg")), sample(400, 2));
  auto files = filesOf(runTool({path("temp.d64"), "-list"}));
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[2], "1     \"seqfile\"           seq");

  // A second copy of the same files fails as a whole and changes nothing.
  const Bytes before = readFile(path("temp.d64"));
  r = runTool({path("temp_re.d64"), path("temp.d64"), "-copy", "seqfile", "one", "@9:"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(readFile(path("temp.d64")), before);
}

// Images that another program left damaged.
struct DamageCase {
  const char* name;
  void (*damage)(const std::string& path);
};

void rewrite(const std::string& p, void (*change)(Bytes&)) {
  Bytes b = readFile(p);
  change(b);
  writeFile(p, b);
}
constexpr std::size_t kDir = 357 * 256 + 256; // track 18 sector 1
constexpr std::size_t kBam = 357 * 256;

const DamageCase kDamage[] = {
    {"truncated", [](const std::string& p) { rewrite(p, [](Bytes& b) { b.resize(100000); }); }},
    {"oversized", [](const std::string& p) { rewrite(p, [](Bytes& b) { b.resize(b.size() + 4000, 0); }); }},
    {"empty file", [](const std::string& p) { rewrite(p, [](Bytes& b) { b.clear(); }); }},
    {"directory loops", [](const std::string& p) { rewrite(p, [](Bytes& b) { b[kDir] = 18; b[kDir + 1] = 1; }); }},
    {"directory leaves the disk", [](const std::string& p) { rewrite(p, [](Bytes& b) { b[kDir] = 50; b[kDir + 1] = 0; }); }},
    {"directory sector past the track", [](const std::string& p) { rewrite(p, [](Bytes& b) { b[kDir] = 18; b[kDir + 1] = 19; }); }},
    {"BAM count wrong", [](const std::string& p) { rewrite(p, [](Bytes& b) { b[kBam + 4] = 3; }); }},
    {"BAM bitmap wrong", [](const std::string& p) { rewrite(p, [](Bytes& b) { b[kBam + 5] = 0; }); }},
    {"G64 track table cut", [](const std::string& p) { writeFile(p, Bytes{'G', 'C', 'R', '-', '1', '5', '4', '1', 0, 84, 0, 0}); }},
    {"X64 header only", [](const std::string& p) { writeFile(p, Bytes{0x43, 0x15, 0x41, 0x64, 1, 2, 1, 35}); }},
};

class Damaged : public Tool, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damaged, ListingStopsAtTheHeaderAndWritesChangeNothing) {
  format();
  put("file", sample(100, 1));
  GetParam().damage(path(image));
  const Bytes before = readFile(path(image));

  auto list = runTool({path(image), "-list"});
  EXPECT_EQ(list.code, 1);
  EXPECT_LE(list.lines.size(), 14u);
  EXPECT_FALSE(list.err.empty());

  // The information names the damage, or the image cannot be read at all.
  auto info = runTool({path(image), "-info"});
  if (info.code == 0) {
    ASSERT_GT(info.lines.size(), 27u);
    std::string checks;
    for (int i = 14; i < 25; ++i) checks += info.lines[i] + "\n";
    EXPECT_NE(checks.find("FAILED"), std::string::npos) << checks;
  } else {
    EXPECT_LE(info.lines.size(), 14u);
  }

  writeFile(path("new.bin"), sample(10, 2));
  for (std::vector<std::string> args : {std::vector<std::string>{"-write", path("new.bin"), "new"},
                                        {"-delete", "file"},
                                        {"-rename", "file", "other"},
                                        {"-name", "x,yy"}}) {
    args.insert(args.begin(), path(image));
    auto r = runTool(args);
    EXPECT_EQ(readFile(path(image)), before) << args[1];
    if (r.code == 0) ADD_FAILURE() << args[1] << " accepted a damaged image";
  }
}

INSTANTIATE_TEST_SUITE_P(Images, Damaged, ::testing::ValuesIn(kDamage), [](const auto& info) {
  std::string n = info.param.name;
  for (auto& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST_F(Tool, FileChainThatLoopsIsNotReadOrHalfWritten) {
  format();
  put("looping", sample(1000, 1));
  patch([](cbm::DiskImage& img) {
    cbm::Filesystem fs(img);
    auto chain = fs.chainOf(fs.find(cbm::asciiToPetscii("looping"))->first);
    auto last = img.sector(chain.back());
    last[0] = static_cast<std::uint8_t>(chain[1].track);
    last[1] = static_cast<std::uint8_t>(chain[1].sector);
  });
  auto r = runTool({path(image), "-read", "looping", path("out.prg")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("loops"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(path("out.prg")));
}

} // namespace
} // namespace c1541::test
