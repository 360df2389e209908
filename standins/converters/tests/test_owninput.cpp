// A converter never writes over the file it reads (the same device and inode,
// however it is named), and a failed run removes nothing it did not make.
#include "support.h"

#include <functional>
#include <map>

namespace conv::test {
namespace {

struct Case;

class OwnInput : public ScratchFolder, public ::testing::WithParamInterface<Case> {
 public:
  using ScratchFolder::path;
  using ScratchFolder::run;
};

struct Case {
  const char* label;
  std::function<void(OwnInput&)> prepare; // beside "game.prg", a small program
  const char* tool;
  std::vector<std::string> args;
  const char* error;
};

// Every entry of the folder: its kind and its content or link target.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::directory_iterator(dir)) {
    const auto name = e.path().filename().string();
    if (e.is_symlink())
      entries[name] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      entries[name] = "folder";
    else
      entries[name] = "file " + readText(e.path());
  }
  return entries;
}

void link(const fs::path& at, const char* to) { fs::create_symlink(to, at); }

const Case kCases[] = {
    {"prg2wav of a PRG named .wav", [](auto& t) { fs::copy_file(t.path("game.prg"), t.path("prog.wav")); }, "prg2wav",
     {"prog.wav"}, "is the input file"},
    {"prg2wav onto its input", {}, "prg2wav", {"-o", "game.prg", "game.prg"}, "is the input file"},
    {"prg2wav onto a link to its input", [](auto& t) { link(t.path("out.wav"), "game.prg"); }, "prg2wav",
     {"-o", "out.wav", "game.prg"}, "is the input file"},
    {"prg2bin of a folder onto itself", [](auto& t) { fs::create_directory(t.path("emptydir")); }, "prg2bin",
     {"emptydir", "emptydir"}, "cannot read"},
    {"prg2bin in place through a link, cut too large", [](auto& t) { link(t.path("link.prg"), "game.prg"); },
     "prg2bin", {"link.prg", "game.prg", "99"}, "cannot cut 99 bytes"},
    {"t64toprg of an archive named temp.prg",
     [](auto& t) { ASSERT_EQ(t.run("prgtot64", {"game.prg", "temp.prg"}).code, 0); }, "t64toprg", {"temp.prg"},
     "is the input file"},
    {"prgtot64 of an archive into itself",
     [](auto& t) { ASSERT_EQ(t.run("prgtot64", {"game.prg", "x.t64"}).code, 0); }, "prgtot64", {"x.t64", "x.t64"},
     "is the input file"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

TEST_P(OwnInput, IsRefusedAndEveryFileStays) {
  const Case& c = GetParam();
  writeFile(path("game.prg"), prg(0x0801, sample(20, 9)));
  if (c.prepare) c.prepare(*this);
  const auto before = snapshot(dir);

  const ToolRun r = run(c.tool, c.args);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Converters, OwnInput, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.label;
  for (auto& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

} // namespace
} // namespace conv::test
