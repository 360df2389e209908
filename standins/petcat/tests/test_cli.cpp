// The converter as the scripts start it: switches, files named after "--",
// messages and exit codes, and what is (not) left behind.
#include "petcat.h"
#include "support.h"
#include "toolrun.h"

#include <sstream>

namespace petcat::test {
namespace {

using toolrun::TempDir;

struct InProcess {
  int code;
  std::string out;
  std::string err;
};

InProcess runInProcess(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = petcat::run(args, in, out, err);
  return {code, out.str(), err.str()};
}

void writeText(const std::filesystem::path& p, const std::string& text) {
  toolrun::writeBytes(p, Bytes(text.begin(), text.end()));
}

std::string readText(const std::filesystem::path& p) {
  Bytes b = toolrun::readBytes(p);
  return std::string(b.begin(), b.end());
}

struct SwitchCase {
  const char* toPrg;
  const char* toText;
  std::uint16_t load;
  const char* program; // a line only this version has
};

class PetcatSwitches : public ::testing::TestWithParam<SwitchCase> {};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.toPrg; }

TEST_P(PetcatSwitches, WriteThePrgAtTheMachinesAddressAndReadItBack) {
  const SwitchCase& c = GetParam();
  TempDir dir;
  writeText(dir / "temp.txt", c.program);
  auto r = toolrun::run(PETCAT_PROGRAM, {c.toPrg, "-o", "temp.prg", "--", "temp.txt"}, dir.path());
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  Bytes prg = toolrun::readBytes(dir / "temp.prg");
  ASSERT_GE(prg.size(), 2u);
  EXPECT_EQ(prg[0] | prg[1] << 8, c.load);

  r = toolrun::run(PETCAT_PROGRAM, {c.toText, "-o", "back.txt", "--", "temp.prg"}, dir.path());
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(readText(dir / "back.txt"), c.program);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, PetcatSwitches,
    ::testing::Values(SwitchCase{"-w2", "-2", 0x0801, "10 print \"{clr}hi\":goto 10\n"},
                      SwitchCase{"-w3", "-3", 0x1001, "10 scnclr:color 1,2\n20 rlum(1)\n"},
                      SwitchCase{"-w70", "-70", 0x1C01, "10 fast:sprite 1,1\n"},
                      SwitchCase{"-w71", "-71", 0x1C01, "10 slow:bank 15\n"}));

TEST(PetcatCommandLine, NamesAfterTheDoubleDashAreFilesEvenWithADash) {
  TempDir dir;
  writeText(dir / "-w3", "10 end\n");
  auto r = toolrun::run(PETCAT_PROGRAM, {"-w2", "-o", "-o", "--", "-w3"}, dir.path());
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(toolrun::readBytes(dir / "-o"), (Bytes{0x01, 0x08, 0x07, 0x08, 10, 0, 0x80, 0, 0, 0}));
}

TEST(PetcatCommandLine, WithoutFilesItConvertsStandardInputToStandardOutput) {
  InProcess r = runInProcess({"-w2"}, "10 print\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, std::string("\x01\x08\x07\x08\x0a\x00\x99\x00\x00\x00", 10));
  r = runInProcess({}, r.out); // no switch: BASIC 2.0 to text
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "10 print\n");
}

struct UsageCase {
  std::vector<std::string> args;
  const char* message;
};

TEST(PetcatCommandLine, WrongUsageIsRefusedWithAMessage) {
  const UsageCase cases[] = {
      {{"-x", "a"}, "unknown option -x"},
      {{"-w2", "-o"}, "-o needs a file name"},
      {{"-2", "a", "b"}, "more than one input file"},
      {{"-2", "-w2", "a"}, "more than one BASIC version"},
  };
  for (const auto& c : cases) {
    InProcess r = runInProcess(c.args);
    EXPECT_EQ(r.code, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: petcat"), std::string::npos);
  }
}

TEST(PetcatCommandLine, ABadLineNamesTheLineAndWritesNothing) {
  TempDir dir;
  writeText(dir / "temp.txt", "10 print \"ok\"\n20 print \"{blink}\"\n");
  auto r = toolrun::run(PETCAT_PROGRAM, {"-w2", "-o", "temp.prg", "--", "temp.txt"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "temp.prg"));

  InProcess m = runInProcess({"-w2", "-o", (dir / "x.prg").string(), "--", (dir / "temp.txt").string()});
  EXPECT_EQ(m.code, 1);
  EXPECT_NE(m.err.find("temp.txt, line 2: unknown code {blink}: 20 print \"{blink}\""), std::string::npos) << m.err;
  EXPECT_NE(m.err.find("nothing written"), std::string::npos);
}

TEST(PetcatCommandLine, AFailedConversionLeavesAnEarlierOutputAlone) {
  TempDir dir;
  writeText(dir / "temp.txt", "print\n");
  toolrun::writeBytes(dir / "temp.prg", {1, 2, 3});
  auto r = toolrun::run(PETCAT_PROGRAM, {"-w2", "-o", "temp.prg", "--", "temp.txt"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(toolrun::readBytes(dir / "temp.prg"), (Bytes{1, 2, 3}));
}

TEST(PetcatCommandLine, AMissingInputIsReported) {
  TempDir dir;
  InProcess m = runInProcess({"-2", "-o", (dir / "t.txt").string(), "--", (dir / "none.prg").string()});
  EXPECT_EQ(m.code, 1);
  EXPECT_NE(m.err.find("none.prg"), std::string::npos) << m.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "t.txt"));
}

TEST(PetcatCommandLine, ADamagedPrgGivesItsCompleteLinesAndExitCodeOne) {
  TempDir dir;
  Bytes prg = prgOf(0x0801, {{10, stmt({0x99})}, {20, stmt({0x80})}});
  prg.resize(prg.size() - 4); // cut inside line 20
  toolrun::writeBytes(dir / "temp.prg", prg);
  auto r = toolrun::run(PETCAT_PROGRAM, {"-2", "-o", "temp.txt", "--", "temp.prg"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(readText(dir / "temp.txt"), "10 print\n");

  InProcess m = runInProcess({"-2"}, std::string(prg.begin(), prg.end()));
  EXPECT_NE(m.err.find("inside line 20"), std::string::npos) << m.err;
}

TEST(PetcatCommandLine, BytesAfterTheProgramAreNotedAndTheListingStaysAsItWas) {
  TempDir dir;
  Bytes prg = prgOf(0x0801, {{10, stmt({0x9E, "2061"})}});
  prg.insert(prg.end(), {0xEE, 0x20, 0xD0, 0x4C, 0x0D, 0x08}); // inc $d020 : jmp $080d
  toolrun::writeBytes(dir / "game.prg", prg);
  auto r = toolrun::run(PETCAT_PROGRAM, {"-2", "-o", "game.txt", "--", "game.prg"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(readText(dir / "game.txt"), "10 sys2061\n");

  InProcess m = runInProcess({"-2"}, std::string(prg.begin(), prg.end()));
  EXPECT_EQ(m.code, 0);
  EXPECT_EQ(m.out, "10 sys2061\n");
  EXPECT_EQ(m.err, "petcat: standard input: 6 bytes follow the end of the BASIC program (from address $080d); "
                   "the listing leaves them out\n");

  prg.resize(prg.size() - 6); // without them: not a word
  m = runInProcess({"-2"}, std::string(prg.begin(), prg.end()));
  EXPECT_EQ(m.code, 0);
  EXPECT_EQ(m.err, "");
}

TEST(PetcatCommandLine, LinesAnEditorWouldNotStoreAreWrittenWithANote) {
  TempDir dir;
  writeText(dir / "temp.txt", "20 end\n10 end\n65535 rem\n");
  InProcess m = runInProcess({"-w2", "-o", (dir / "temp.prg").string(), "--", (dir / "temp.txt").string()});
  EXPECT_EQ(m.code, 0);
  EXPECT_NE(m.err.find("temp.txt, line 2: line number 10 does not follow 20"), std::string::npos) << m.err;
  EXPECT_NE(m.err.find("temp.txt, line 3: line number 65535 is above 63999"), std::string::npos) << m.err;
  EXPECT_EQ(toolrun::readBytes(dir / "temp.prg"),
            prgOf(0x0801, {{20, stmt({0x80})}, {10, stmt({0x80})}, {65535, stmt({0x8F})}}));

  // And the listing of that program converts back to the same bytes.
  auto r = toolrun::run(PETCAT_PROGRAM, {"-2", "-o", "back.txt", "--", "temp.prg"}, dir.path());
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(readText(dir / "back.txt"), "20 end\n10 end\n65535 rem\n");
}

} // namespace
} // namespace petcat::test
