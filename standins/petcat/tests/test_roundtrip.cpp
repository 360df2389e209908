// Programs of each BASIC version to text and back: the text reads as the
// machine would list it, and converts back to the very same bytes.
#include "support.h"
#include "charcodes.h"

#include <random>

namespace petcat::test {
namespace {

struct ProgramCase {
  const char* label;
  BasicVersion version;
  std::uint16_t load;
  std::vector<RawLine> lines;
  std::vector<std::string> text;
};

std::vector<ProgramCase> programCases() {
  return {
      {"v2_hello", BasicVersion::V2, 0x0801,
       {{10, stmt({0x99, " \"", 0x93, "hello", 0x05, "\""})}, {20, stmt({0x89, " 10"})}},
       {"10 print \"{clr}hello{wht}\"", "20 goto 10"}},
      {"v2_loop_and_data", BasicVersion::V2, 0x0801,
       {{100, stmt({0x81, "i", 0xB2, "1", 0xA4, "10", 0xA9, 0xAB, "1:", 0x98, "1,i;", 0x82})},
        {110, stmt({0x83, " 1,\"a:b\",", "print"})},
        {120, stmt({0x8F, " ", "goto", " \"x\" ", 0x13})},
        {63999, stmt({0x8B, "a", 0xB3, "b", 0xA7, 0x80})}},
       {"100 fori=1to10step-1:print#1,i;next", "110 data 1,\"a:b\",print", "120 rem goto \"x\" {home}",
        "63999 ifa<bthenend"}},
      {"v2_shifted_letters_and_pi", BasicVersion::V2, 0x0801,
       {{1, stmt({0x99, "\"", 0xC1, 0xDA, "q", 0x12, 0xA0, 0x92, "\";", 0xFF})}},
       {"1 print\"AZq{rvon}{$a0}{rvof}\";{pi}"}},
      {"v35_graphics", BasicVersion::V35, 0x1001,
       {{10, stmt({0xE7, " 1,2:", 0xE8, ":", 0xDE, " 1,1"})},
        {20, stmt({0xEB, " ", 0xFC, " a", 0xB2, "1:", 0xCE, "(1):", 0xEC})}},
       {"10 color 1,2:scnclr:graphic 1,1", "20 do until a=1:rlum(1):loop"}},
      {"v70_extended_tokens", BasicVersion::V70, 0x1C01,
       {{10, stmt({0xFE, 0x25, ":", 0xFE, 0x07, " 1,1:x", 0xB2, 0xCE, 0x02, "(1)"})},
        {20, stmt({0xFE, 0x0D, " 2,\"f\":", 0xEB, ":", 0xFE, 0x26})}},
       {"10 fast:sprite 1,1:x=pot(1)", "20 dopen 2,\"f\":do:slow"}},
      {"v71_keeps_unknown_extension_codes", BasicVersion::V71, 0x1C01,
       {{10, stmt({0xFE, 0x24, ":", 0xFE, 0x40, " 1:", 0xCE, 0x0A, "(a)"})}},
       {"10 off:{$fe}@ 1:pointer(a)"}},
      // Lines no line editor stores: a protection line 65535, numbers out of
      // order and repeated, as hand-made or merged programs hold them.
      {"v2_protection_line_65535", BasicVersion::V2, 0x0801,
       {{10, stmt({0x9E, "2061"})}, {64000, stmt({0x8F})}, {65535, stmt({0x8F, " ", 0x14, 0x14})}},
       {"10 sys2061", "64000 rem", "65535 rem {del}{del}"}},
      {"v35_unsorted_and_repeated_numbers", BasicVersion::V35, 0x1001,
       {{20, stmt({0x99})}, {10, stmt({0xE8})}, {10, stmt({0x80})}, {0, {}}},
       {"20 print", "10 scnclr", "10 end", "0"}},
      {"v70_line_65535_first", BasicVersion::V70, 0x1C01,
       {{65535, stmt({0xFE, 0x25})}, {1, stmt({0xFE, 0x26})}},
       {"65535 fast", "1 slow"}},
  };
}

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.label; }

class BasicProgramRoundTrip : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(BasicProgramRoundTrip, ListsAsTextAndConvertsBackToTheSameBytes) {
  const ProgramCase& c = GetParam();
  const Dialect& d = dialect(c.version);
  EXPECT_EQ(d.loadAddress, c.load);
  Bytes prg = prgOf(c.load, c.lines);

  Listing listing = prgToText(d, prg);
  EXPECT_FALSE(listing.damage);
  EXPECT_EQ(listing.loadAddress, c.load);
  EXPECT_EQ(listing.lines, c.text);

  EXPECT_EQ(textToPrg(d, joined(c.text)), prg);
  EXPECT_EQ(textToPrg(d, joined(listing.lines)), prg);
}

INSTANTIATE_TEST_SUITE_P(Versions, BasicProgramRoundTrip, ::testing::ValuesIn(programCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Every keyword, alone on a line, becomes one token that lists as the keyword again.
struct VersionCase {
  BasicVersion version;
  std::size_t keywordCount; // tokens including the operator signs
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << dialect(c.version).name; }

class BasicEveryKeyword : public ::testing::TestWithParam<VersionCase> {};

TEST_P(BasicEveryKeyword, TokenisesToItsOwnTokenAndBack) {
  const Dialect& d = dialect(GetParam().version);
  EXPECT_EQ(d.keywords.size(), GetParam().keywordCount);
  for (const Keyword& k : d.keywords) {
    Bytes expected{k.first};
    if (k.second) expected.push_back(*k.second);
    Bytes got = tokeniseStatements(d, k.text);
    EXPECT_EQ(got, expected) << k.text;
    EXPECT_EQ(statementsText(d, got), k.text);
    // Followed by a variable name, the keyword is still found first.
    Bytes withName = tokeniseStatements(d, std::string(k.text) + " zz");
    EXPECT_EQ(withName.size(), k.size() + 3) << k.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, BasicEveryKeyword,
                         ::testing::Values(VersionCase{BasicVersion::V2, 76}, VersionCase{BasicVersion::V35, 126},
                                           VersionCase{BasicVersion::V70, 169},
                                           VersionCase{BasicVersion::V71, 169}));

// Token values known from the machines' manuals, checked against the tables.
struct KnownToken {
  BasicVersion version;
  const char* text;
  Bytes bytes;
};

TEST(BasicKeywordTables, HoldTheKnownTokenValues) {
  const KnownToken known[] = {
      {BasicVersion::V2, "end", {0x80}},          {BasicVersion::V2, "input#", {0x84}},
      {BasicVersion::V2, "rem", {0x8F}},          {BasicVersion::V2, "sys", {0x9E}},
      {BasicVersion::V2, "^", {0xAE}},            {BasicVersion::V2, "go", {0xCB}},
      {BasicVersion::V35, "rgr", {0xCC}},         {BasicVersion::V35, "rlum", {0xCE}},
      {BasicVersion::V35, "directory", {0xEE}},   {BasicVersion::V35, "while", {0xFD}},
      {BasicVersion::V70, "pot", {0xCE, 0x02}},   {BasicVersion::V70, "pointer", {0xCE, 0x0A}},
      {BasicVersion::V70, "bank", {0xFE, 0x02}},  {BasicVersion::V70, "stash", {0xFE, 0x1F}},
      {BasicVersion::V70, "fetch", {0xFE, 0x21}}, {BasicVersion::V70, "slow", {0xFE, 0x26}},
      {BasicVersion::V71, "collision", {0xFE, 0x17}},
  };
  for (const auto& k : known) EXPECT_EQ(tokeniseStatements(dialect(k.version), k.text), k.bytes) << k.text;
  // BASIC 7.0 has no "rlum": its $CE is the prefix of the functions.
  EXPECT_EQ(tokeniseStatements(dialect(BasicVersion::V70), "rlum"), stmt({"rlum"}));
}

// Lines no line editor would store still convert back byte for byte.
struct OddLine {
  const char* label;
  BasicVersion version;
  Bytes statements;
};

void PrintTo(const OddLine& c, std::ostream* os) { *os << c.label; }

class BasicOddLines : public ::testing::TestWithParam<OddLine> {};

TEST_P(BasicOddLines, ConvertBackToTheSameBytes) {
  const Dialect& d = dialect(GetParam().version);
  Bytes prg = prgOf(d.loadAddress, {{5, GetParam().statements}});
  Listing listing = prgToText(d, prg);
  ASSERT_EQ(listing.lines.size(), 1u);
  EXPECT_EQ(textToPrg(d, joined(listing.lines)), prg) << listing.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, BasicOddLines,
    ::testing::Values(OddLine{"leading_blank", BasicVersion::V2, stmt({"  ", 0x99})},
                      OddLine{"keyword_letters_untokenised", BasicVersion::V2, stmt({"print a"})},
                      OddLine{"question_mark_byte", BasicVersion::V2, stmt({"?"})},
                      OddLine{"plus_sign_byte", BasicVersion::V2, stmt({"a+b"})},
                      OddLine{"go_then_to_tokens", BasicVersion::V2, stmt({0xCB, 0xA4, " 10"})},
                      OddLine{"input_then_hash", BasicVersion::V2, stmt({0x85, "#1,a"})},
                      OddLine{"lone_prefix_byte", BasicVersion::V70, stmt({0xFE})},
                      OddLine{"braces_and_graphics", BasicVersion::V2, stmt({0x7B, 0x7D, 0x60, 0xDB, 0xE0})},
                      OddLine{"quote_in_rem", BasicVersion::V2, stmt({0x8F, "\"", 0x99, " a"})}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BasicOddLines, RandomLinesOfEveryVersionConvertBack) {
  std::mt19937 rng(1541);
  for (auto v : {BasicVersion::V2, BasicVersion::V35, BasicVersion::V70, BasicVersion::V71}) {
    const Dialect& d = dialect(v);
    for (int n = 0; n < 300; ++n) {
      Bytes line(1 + rng() % 60);
      for (auto& b : line) b = static_cast<std::uint8_t>(1 + rng() % 255);
      Bytes prg = prgOf(d.loadAddress, {{static_cast<unsigned>(n), line}});
      Listing listing = prgToText(d, prg);
      ASSERT_EQ(textToPrg(d, joined(listing.lines)), prg) << listing.lines[0];
    }
  }
}

// Whole programs of random lines, numbers anywhere from 0 to 65535 in any
// order and repeated: what is listed converts back to the same bytes.
TEST(BasicOddLines, RandomProgramsOfEveryVersionConvertBack) {
  std::mt19937 rng(1571);
  for (auto v : {BasicVersion::V2, BasicVersion::V35, BasicVersion::V70, BasicVersion::V71}) {
    const Dialect& d = dialect(v);
    for (int n = 0; n < 100; ++n) {
      std::vector<RawLine> lines(1 + rng() % 12);
      for (auto& l : lines) {
        l.number = rng() % 4 == 0 ? 65535 - rng() % 3 : rng() % 3 == 0 ? rng() % 5 : rng() % 65536;
        l.statements.resize(rng() % 40);
        for (auto& b : l.statements) b = static_cast<std::uint8_t>(1 + rng() % 255);
      }
      Bytes prg = prgOf(d.loadAddress, lines);
      Listing listing = prgToText(d, prg);
      ASSERT_FALSE(listing.damage);
      ASSERT_EQ(textToPrg(d, joined(listing.lines)), prg) << joined(listing.lines);
    }
  }
}

TEST(BasicControlCodes, EveryByteInAStringConvertsBack) {
  const Dialect& d = dialect(BasicVersion::V2);
  Bytes s = stmt({0x99, "\""});
  for (int b = 1; b < 256; ++b)
    if (b != '"') s.push_back(static_cast<std::uint8_t>(b));
  s.push_back('"');
  Bytes prg = prgOf(d.loadAddress, {{10, s}});
  Listing listing = prgToText(d, prg);
  ASSERT_EQ(listing.lines.size(), 1u);
  const std::string& text = listing.lines[0];
  for (const char* code : {"{clr}", "{home}", "{rvon}", "{rvof}", "{wht}", "{down}", "{f1}", "{$01}", "{$a0}"})
    EXPECT_NE(text.find(code), std::string::npos) << code;
  for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "not plain ASCII: " << int(c);
  EXPECT_EQ(textToPrg(d, text), prg);
}

TEST(BasicControlCodes, MnemonicsAreReadInEitherCase) {
  const Dialect& d = dialect(BasicVersion::V2);
  EXPECT_EQ(tokeniseStatements(d, "\"{CLR}{Wht}{$9F}{$9f}\""), stmt({"\"", 0x93, 0x05, 0x9F, 0x9F, "\""}));
}

TEST(BasicLongLines, ALineOf250CharactersConvertsBothWays) {
  const Dialect& d = dialect(BasicVersion::V2);
  std::string text = "10 print \"" + std::string(237, 'x') + "\";a";
  ASSERT_EQ(text.size(), 250u);
  Bytes prg = textToPrg(d, text + "\n");
  ASSERT_EQ(prg.size(), 2u + 4 + 243 + 1 + 2);
  EXPECT_EQ(prg[2] | prg[3] << 8, 0x0801 + 4 + 243 + 1); // link to the end mark
  EXPECT_EQ(prgToText(d, prg).lines, std::vector<std::string>{text});
}

TEST(BasicTextInput, BlankLinesLeadingBlanksCarriageReturnsAndAByteOrderMarkAreTolerated) {
  const Dialect& d = dialect(BasicVersion::V2);
  Bytes prg = textToPrg(d, "\xEF\xBB\xBF\r\n   10   print\r\n\n  \n20\n");
  EXPECT_EQ(prg, prgOf(0x0801, {{10, stmt({0x99})}, {20, {}}}));
  EXPECT_EQ(prgToText(d, prg).lines, (std::vector<std::string>{"10 print", "20"}));
}

struct BadLine {
  const char* label;
  const char* text;
  std::size_t line; // of the text file
  const char* reason;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.label; }

class BasicBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BasicBadLines, AreReportedWithTheirLine) {
  const BadLine& c = GetParam();
  try {
    textToPrg(dialect(BasicVersion::V2), c.text);
    FAIL() << "no error";
  } catch (const TextError& e) {
    EXPECT_EQ(e.lineNumber, c.line);
    EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Text, BasicBadLines,
    ::testing::Values(BadLine{"no_number", "10 print\nprint \"x\"\n", 2, "no line number"},
                      BadLine{"unknown_code", "10 print \"{blink}\"\n", 1, "unknown code {blink}"},
                      BadLine{"unclosed_code", "10 a=1\n\n20 print \"{clr\"\n", 3, "closing"},
                      BadLine{"zero_byte", "10 print \"{$00}\"\n", 1, "{$00}"},
                      BadLine{"tab", "10 print\ta\n", 1, "character code $09"},
                      BadLine{"utf8", "10 print \"\xc3\xa4\"\n", 1, "character code $c3"},
                      BadLine{"tilde", "10 print \"~\"\n", 1, "character '~'"},
                      BadLine{"too_high", "65536 end\n", 1, "above 65535"},
                      BadLine{"far_too_high", "10 end\n99999999999 end\n", 2, "above 65535"}),
    [](const auto& info) { return std::string(info.param.label); });

// Lines the machines' editors would not store are kept as written, with a word.
struct NotedText {
  const char* label;
  const char* text;
  std::vector<unsigned> numbers; // of the program lines, in the PRG's order
  std::size_t line;              // of the text file the note names
  const char* note;
};

void PrintTo(const NotedText& c, std::ostream* os) { *os << c.label; }

class BasicNotedLines : public ::testing::TestWithParam<NotedText> {};

TEST_P(BasicNotedLines, AreKeptAsWrittenWithANote) {
  const NotedText& c = GetParam();
  const Dialect& d = dialect(BasicVersion::V2);
  std::vector<TextNote> notes;
  Bytes prg = textToPrg(d, c.text, &notes);
  std::vector<RawLine> lines;
  for (unsigned n : c.numbers) lines.push_back({n, stmt({0x80})});
  EXPECT_EQ(prg, prgOf(0x0801, lines));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].lineNumber, c.line);
  EXPECT_NE(notes[0].note.find(c.note), std::string::npos) << notes[0].note;
}

INSTANTIATE_TEST_SUITE_P(
    Text, BasicNotedLines,
    ::testing::Values(NotedText{"above_63999", "10 end\n64000 end\n", {10, 64000}, 2, "64000 is above 63999"},
                      NotedText{"line_65535", "65535 end\n", {65535}, 1, "65535 is above 63999"},
                      NotedText{"descending", "20 end\n10 end\n", {20, 10}, 2, "10 does not follow 20"},
                      NotedText{"repeated", "10 end\n\n10 end\n", {10, 10}, 3, "10 does not follow 10"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BasicBadPrograms, TooLargeForMemoryIsRefused) {
  std::string text;
  for (int n = 1; n <= 400; ++n) text += std::to_string(n) + " rem " + std::string(200, 'x') + "\n";
  EXPECT_THROW(textToPrg(dialect(BasicVersion::V2), text), TextError);
}

struct DamagedPrg {
  const char* label;
  std::size_t keep; // bytes of the good program kept
  std::size_t lines;
};

void PrintTo(const DamagedPrg& c, std::ostream* os) { *os << c.label; }

class BasicDamagedPrgs : public ::testing::TestWithParam<DamagedPrg> {};

TEST_P(BasicDamagedPrgs, ListTheCompleteLinesAndSayWhereTheyStopped) {
  Bytes prg = prgOf(0x0801, {{10, stmt({0x99})}, {20, stmt({0x80})}});
  prg.resize(GetParam().keep);
  Listing listing = prgToText(dialect(BasicVersion::V2), prg);
  EXPECT_EQ(listing.lines.size(), GetParam().lines);
  EXPECT_TRUE(listing.damage);
}

INSTANTIATE_TEST_SUITE_P(Cut, BasicDamagedPrgs,
                         ::testing::Values(DamagedPrg{"inside_first_line", 7, 0},
                                           DamagedPrg{"inside_second_header", 10, 1},
                                           DamagedPrg{"inside_second_line", 13, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(BasicDamagedPrgs, AMissingEndMarkIsNoDamage) {
  Bytes prg = prgOf(0x0801, {{10, stmt({0x99})}});
  prg.resize(prg.size() - 2);
  Listing listing = prgToText(dialect(BasicVersion::V2), prg);
  EXPECT_EQ(listing.lines, std::vector<std::string>{"10 print"});
  EXPECT_FALSE(listing.damage);
}

// Machine code behind the end of the program ("10 SYS2061" and the code it
// starts) is not listed, but counted, with the place where it starts.
TEST(BasicBytesAfterTheEnd, AreCountedNotListed) {
  const Dialect& d = dialect(BasicVersion::V2);
  const Bytes basic = prgOf(0x0801, {{10, stmt({0x9E, "2061"})}});
  EXPECT_EQ(prgToText(d, basic).bytesAfterEnd, 0u);
  Bytes prg = basic;
  const Bytes code{0xA9, 0x00, 0x8D, 0x20, 0xD0, 0x60, 0x00, 0x00};
  prg.insert(prg.end(), code.begin(), code.end());
  Listing listing = prgToText(d, prg);
  EXPECT_EQ(listing.lines, std::vector<std::string>{"10 sys2061"});
  EXPECT_FALSE(listing.damage);
  EXPECT_EQ(listing.bytesAfterEnd, code.size());
  EXPECT_EQ(listing.endOffset, basic.size());
  EXPECT_EQ(0x0801 + listing.endOffset - 2, 2061u);
}

TEST(BasicDamagedPrgs, AFileWithoutLoadAddressIsRefused) {
  Bytes one{0x01};
  EXPECT_THROW(prgToText(dialect(BasicVersion::V2), one), std::runtime_error);
}

} // namespace
} // namespace petcat::test
