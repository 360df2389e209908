// "-map": the block map as lines, read only.
#include "support.h"

namespace c1541::test {
namespace {

using cbm::Bytes;

class Map : public ScratchFolder {
 protected:
  ToolRun map(const std::string& image) { return runTool({path(image), "-map"}); }
  // The map's own lines: from "map ..." to "end".
  static std::vector<std::string> mapLines(const ToolRun& r) {
    auto first = std::find_if(r.lines.begin(), r.lines.end(), [](const auto& l) { return l.rfind("map ", 0) == 0; });
    return std::vector<std::string>(first, r.lines.end());
  }
  static std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
  }
};

TEST_F(Map, FilesAndEveryTrackWithOneTokenPerSector) {
  ASSERT_EQ(runTool({"-format", "mapped,mp", "d64", path("m.d64")}).code, 0);
  writeFile(path("a.bin"), sample(600, 1));
  // A name with blanks and a double quote reads to the end of its line.
  ASSERT_EQ(runTool({path("m.d64"), "-write", path("a.bin"), "two  words{22}"}).code, 0);
  const Bytes before = readFile(path("m.d64"));

  const auto r = map("m.d64");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile(path("m.d64")), before);
  const auto lines = mapLines(r);
  ASSERT_EQ(lines.size(), 1u + 1 + 35 + 1);
  EXPECT_EQ(lines[0], "map d64 35 -");
  EXPECT_EQ(lines[1], "file 1 prg 3 3 two  words\"");
  for (int t = 1; t <= 35; ++t) {
    const auto tk = tokens(lines[static_cast<std::size_t>(1 + t)]);
    ASSERT_GE(tk.size(), 3u);
    EXPECT_EQ(tk[0], "track");
    EXPECT_EQ(tk[1], std::to_string(t));
    EXPECT_EQ(tk.size(), 3u + std::stoul(tk[2])) << t;
  }
  // The first file block goes to track 17, sector 0; the header is the DOS's.
  EXPECT_EQ(tokens(lines[1 + 17])[3], "F1.1");
  EXPECT_EQ(tokens(lines[1 + 18])[3], "D");
  EXPECT_EQ(tokens(lines[1 + 1])[3], ".");
  EXPECT_EQ(lines.back(), "end");
}

TEST_F(Map, DamageIsMappedAndNamedWithoutChangingTheImage) {
  ASSERT_EQ(runTool({"-format", "hurt,ht", "d64", path("h.d64")}).code, 0);
  writeFile(path("a.bin"), sample(2000, 1));
  ASSERT_EQ(runTool({path("h.d64"), "-write", path("a.bin"), "one"}).code, 0);
  ASSERT_EQ(runTool({path("h.d64"), "-write", path("a.bin"), "two"}).code, 0);
  {
    // "two" ends in the fourth block of "one"'s chain.
    auto img = cbm::DiskImage::load(path("h.d64"));
    cbm::Filesystem fs(img);
    auto entries = fs.directory();
    auto one = fs.chainOf(entries[0].first), two = fs.chainOf(entries[1].first);
    img.sector(two.back())[0] = static_cast<std::uint8_t>(one[3].track);
    img.sector(two.back())[1] = static_cast<std::uint8_t>(one[3].sector);
    img.save(path("h.d64"));
  }
  const Bytes before = readFile(path("h.d64"));
  const auto r = map("h.d64");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile(path("h.d64")), before);
  std::string all;
  for (const auto& l : mapLines(r)) all += l + "\n";
  EXPECT_NE(all.find(" S1.4/2.9"), std::string::npos) << all;
}

TEST_F(Map, AnUnreadableImageFails) {
  writeFile(path("bad.d64"), Bytes(1000, 0));
  const auto r = map("bad.d64");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("unknown image size"), std::string::npos) << r.err;
}

} // namespace
} // namespace c1541::test
