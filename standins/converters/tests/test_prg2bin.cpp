// prg2bin as the import and extract scripts call it: mostly in place, where
// it must read the whole file before it writes, and where a failed cut leaves
// every file as it was.
#include "support.h"

#include <optional>

namespace conv::test {
namespace {

const Bytes kRom = sample(8192, 7);

Bytes tail(const Bytes& b, std::size_t from) { return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.end()); }

struct Case {
  const char* label;
  Bytes input;
  std::vector<std::string> args;     // "in" and "out" stand for the files
  std::optional<Bytes> output;       // expected result, or none for a refusal
  const char* error;                 // part of the error for a refusal
};

const Case kCases[] = {
    {"load address stripped in place", prg(0x0801, kRom), {"in", "in"}, kRom, ""},
    {"header cut in place", kRom, {"in", "in", "2"}, tail(kRom, 2), ""},
    {"bigger header cut to another file", kRom, {"in", "out", "1024"}, tail(kRom, 1024), ""},
    {"nothing cut", kRom, {"in", "out", "0"}, kRom, ""},
    {"everything cut", Bytes(5, 1), {"in", "in", "5"}, Bytes{}, ""},
    {"a PRG with only its load address", Bytes{1, 8}, {"in", "in"}, Bytes{}, ""},
    {"cut larger than the file, in place", Bytes(5, 1), {"in", "in", "6"}, std::nullopt, "cannot cut 6 bytes"},
    {"cut larger than the file, to another file", Bytes(5, 1), {"in", "out", "6"}, std::nullopt, "it has only 5"},
    {"file too short for a load address", Bytes{1}, {"in", "in"}, std::nullopt, "too short for a PRG file"},
    {"empty file", Bytes{}, {"in", "out"}, std::nullopt, "too short for a PRG file"},
    {"count that is no number", kRom, {"in", "in", "two"}, std::nullopt, "is no number of bytes"},
    {"negative count", kRom, {"in", "in", "-2"}, std::nullopt, "is no number of bytes"},
    {"count too long to be one", kRom, {"in", "in", "99999999999999999999"}, std::nullopt, "is no number of bytes"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class Prg2Bin : public ScratchFolder, public ::testing::WithParamInterface<Case> {};

TEST_P(Prg2Bin, CutsOrRefuses) {
  const Case& c = GetParam();
  writeFile(path("game.rom"), c.input);
  std::vector<std::string> args;
  for (const auto& a : c.args) args.push_back(a == "in" ? "game.rom" : a == "out" ? "game.bin" : a);
  const bool inPlace = args[1] == "game.rom";
  const fs::path output = path(args[1]);

  const ToolRun r = run("prg2bin", args);
  if (c.output) {
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(output), *c.output);
    if (!inPlace) {
      EXPECT_EQ(readFile(path("game.rom")), c.input);
    }
  } else {
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // A failed run removes nothing it did not make: the input stays as it was.
    EXPECT_EQ(readFile(path("game.rom")), c.input);
    if (!inPlace) EXPECT_FALSE(fs::exists(output));
  }
  // Nothing written beside the files stays behind.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_TRUE(entry.path().filename() == "game.rom" || entry.path().filename() == "game.bin") << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Cuts, Prg2Bin, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.label;
  for (auto& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

using Prg2BinRuns = ScratchFolder;

TEST_F(Prg2BinRuns, RefusesMissingInputAndLeavesTheOutputAlone) {
  writeFile(path("old.bin"), Bytes{9, 9, 9});
  const ToolRun r = run("prg2bin", {"missing.prg", "old.bin"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("missing.prg"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(path("old.bin")), (Bytes{9, 9, 9}));
}

TEST_F(Prg2BinRuns, TakesNamesAsTheyAre) {
  // A name starting with "-" is a file, not an option.
  writeFile(path("-x.prg"), prg(0x0801, Bytes{1, 2, 3}));
  const ToolRun r = run("prg2bin", {"-x.prg", "-x.prg"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile(path("-x.prg")), (Bytes{1, 2, 3}));
}

TEST_F(Prg2BinRuns, WrongArgumentCountsShowTheUsage) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"a"}, {"a", "b", "2", "x"}}) {
    const ToolRun r = run("prg2bin", args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
  }
}

} // namespace
} // namespace conv::test
