// t64toprg on archives as other tools write them: a table of small archives,
// each built byte by byte here, and what must come out of each.
#include "support.h"

#include <cstring>
#include <optional>

namespace conv::test {
namespace {

const Bytes kA = sample(1000, 1), kB = sample(300, 2), kC = sample(50, 3);

struct Entry {
  std::uint8_t type;
  std::uint16_t start, end;
  std::uint32_t offset;
  const Bytes* data; // placed at offset; may be null
  const char* name;
};

struct Layout {
  std::vector<Entry> entries; // directory slots in order
  std::uint16_t directorySize;
  std::uint16_t usedField;
  std::size_t cutTo = 0;     // 0: not cut
  std::size_t padAfter = 0;  // extra bytes at the end of the archive
  const char* signature = "C64 tape image file";
};

Bytes build(const Layout& l) {
  Bytes b(64, 0);
  std::memcpy(b.data(), l.signature, std::strlen(l.signature));
  b[32] = 0x00, b[33] = 0x01;
  b[34] = static_cast<std::uint8_t>(l.directorySize), b[35] = static_cast<std::uint8_t>(l.directorySize >> 8);
  b[36] = static_cast<std::uint8_t>(l.usedField), b[37] = static_cast<std::uint8_t>(l.usedField >> 8);
  std::memset(b.data() + 40, ' ', 24);
  b.resize(64 + 32 * std::max<std::size_t>(l.directorySize, l.entries.size()), 0);
  for (std::size_t i = 0; i < l.entries.size(); ++i) {
    const Entry& e = l.entries[i];
    std::uint8_t* d = b.data() + 64 + 32 * i;
    d[0] = e.type, d[1] = 0x82;
    d[2] = e.start & 0xFF, d[3] = e.start >> 8, d[4] = e.end & 0xFF, d[5] = e.end >> 8;
    for (int k = 0; k < 4; ++k) d[8 + k] = static_cast<std::uint8_t>(e.offset >> (8 * k));
    std::memset(d + 16, ' ', 16);
    std::memcpy(d + 16, e.name, std::strlen(e.name));
  }
  for (const Entry& e : l.entries) {
    if (!e.data) continue;
    if (b.size() < e.offset + e.data->size()) b.resize(e.offset + e.data->size(), 0);
    std::copy(e.data->begin(), e.data->end(), b.begin() + e.offset);
  }
  b.resize(b.size() + l.padAfter, 0);
  if (l.cutTo) b.resize(l.cutTo);
  return b;
}

Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

struct Case {
  const char* label;
  Layout layout;
  std::optional<Bytes> prg; // expected temp.prg, or none for a refusal
  const char* message;      // part of the note (success) or error (refusal); "" for none
};

// One directory slot: data right after it.
constexpr std::uint32_t kAfterOne = 64 + 32;
constexpr std::uint32_t kAfterThree = 64 + 3 * 32;

const Case kCases[] = {
    {"one file", {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 1, 1}, prg(0x0801, kA), ""},
    {"several files, the first entry's data stored last",
     {{{1, 0xC000, 0xC000 + 300, kAfterThree + 1050, &kB, "SECOND"},
       {1, 0x0801, 0x0801 + 1000, kAfterThree, &kA, "FIRST"},
       {1, 0x1000, 0x1000 + 50, kAfterThree + 1000, &kC, "THIRD"}},
      3, 3},
     prg(0xC000, kB), "holds 3 files"},
    {"wrong end address: the next file's data ends it",
     {{{1, 0x0801, 0xC3C6, kAfterThree, &kA, "FIRST"}, {1, 0x1000, 0x1000 + 50, kAfterThree + 1000, &kC, "NEXT"}}, 3, 2},
     prg(0x0801, kA), "end address $C3C6 does not match"},
    {"wrong end address: the archive's end ends it",
     {{{1, 0x0801, 0xC3C6, kAfterOne, &kA, "ONE"}}, 1, 1}, prg(0x0801, kA), "end address $C3C6"},
    {"end address below the start", {{{1, 0x0801, 0x0700, kAfterOne, &kA, "ONE"}}, 1, 1}, prg(0x0801, kA), "end address"},
    {"right end address, padding after the data",
     {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 1, 1, 0, 256}, prg(0x0801, kA), ""},
    {"directory size left at 0", {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 0, 1}, prg(0x0801, kA), ""},
    {"used count left at 0", {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 1, 0}, prg(0x0801, kA), ""},
    {"directory of 30 slots, one written, the data right behind it",
     {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 30, 1}, prg(0x0801, kA), ""},
    {"first slot free",
     {{{0, 0, 0, 0, nullptr, ""}, {1, 0x2000, 0x2000 + 300, kAfterThree, &kB, "LATER"}}, 3, 1}, prg(0x2000, kB), ""},
    {"other signature", {{{1, 0x0801, 0x0801 + 50, kAfterOne, &kC, "ONE"}}, 1, 1, 0, 0, "C64S tape file"},
     prg(0x0801, kC), ""},
    {"truncated in the data: what is there",
     {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 1, 1, kAfterOne + 600}, prg(0x0801, head(kA, 600)),
     "end address $0BE9 does not match"},
    {"truncated in the header", {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 1, 1, 40}, std::nullopt,
     "too short for the 64-byte header"},
    {"truncated in the directory", {{{1, 0x0801, 0x0801 + 1000, kAfterOne, &kA, "ONE"}}, 1, 1, 80}, std::nullopt,
     "ends inside its directory"},
    {"truncated before the data", {{{1, 0x0801, 0x0801 + 1000, kAfterThree, &kA, "ONE"}}, 3, 1, kAfterThree},
     std::nullopt, "directory entry 1 points outside the file"},
    {"entry pointing beyond the end",
     {{{1, 0x0801, 0x0801 + 50, kAfterThree, &kC, "ONE"}, {1, 0x0801, 0x0801 + 50, 70000, nullptr, "TWO"}}, 3, 2},
     std::nullopt, "directory entry 2 points outside the file"},
    {"entry pointing into the directory", {{{1, 0x0801, 0x0801 + 50, 70, nullptr, "ONE"}}, 3, 1, 0, 50},
     std::nullopt, "points into the directory"},
    {"no file: every slot free", {{}, 30, 0, 0, 0}, std::nullopt, "holds no file"},
    {"no file: no slots", {{}, 0, 0, 0, 0}, std::nullopt, "holds no file"},
    {"no T64 at all", {{}, 1, 0, 0, 0, "PK zip archive"}, std::nullopt, "is no T64 archive"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class T64ToPrg : public ScratchFolder, public ::testing::WithParamInterface<Case> {};

TEST_P(T64ToPrg, TakesTheFirstFileOrRefuses) {
  const Case& c = GetParam();
  writeFile(path("temp.t64"), build(c.layout));
  const ToolRun r = run("t64toprg", {"temp.t64"});
  if (c.prg) {
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(path("temp.prg")), *c.prg);
    if (*c.message) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.out.find("note"), std::string::npos) << r.out;
    }
  } else {
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("temp.prg")));
  }
  EXPECT_EQ(readFile(path("temp.t64")), build(c.layout)) << "the archive must stay as it was";
}

INSTANTIATE_TEST_SUITE_P(Archives, T64ToPrg, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.label;
  for (auto& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

using T64ToPrgRuns = ScratchFolder;

TEST_F(T64ToPrgRuns, NamesWhatItTook) {
  writeFile(path("game.t64"), build({{{1, 0x0801, 0x0801 + 50, kAfterOne, &kC, "MY GAME"}}, 1, 1}));
  const ToolRun r = run("t64toprg", {"game.t64"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "t64toprg: \"my game\" $0801-$0833 (50 bytes) written to temp.prg\n");
}

TEST_F(T64ToPrgRuns, RefusesMissingArchivesAndWrongArguments) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"missing.t64"}, {}, {"a.t64", "b.t64"}}) {
    const ToolRun r = run("t64toprg", args);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(path("temp.prg")));
  }
}

} // namespace
} // namespace conv::test
