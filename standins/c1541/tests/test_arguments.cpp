#include "arguments.h"
#include "session.h"

#include <gtest/gtest.h>

namespace c1541 {
namespace {

TEST(Arguments, NameAndIdSplitAtTheLastComma) {
  struct Case {
    const char* arg;
    const char* name;
    std::optional<std::string> id;
  } cases[] = {
      {"disk,01", "disk", "01"},          {"a,b,cd", "a,b", "cd"},      {"five,ab 2a", "five", "ab"},
      {"no id", "no id", std::nullopt},  {"empty id,", "empty id", std::nullopt},
      {",01", "", "01"},                 {"\"quoted\",x", "quoted", "x"},
  };
  for (const auto& c : cases) {
    auto got = splitNameAndId(c.arg);
    EXPECT_EQ(got.name, c.name) << c.arg;
    EXPECT_EQ(got.id, c.id) << c.arg;
  }
}

TEST(Arguments, TypeLetterEndsTheName) {
  struct Case {
    const char* arg;
    const char* name;
    cbm::FileType type;
  } cases[] = {
      {"game", "game", cbm::FileType::Prg},   {"text,s", "text", cbm::FileType::Seq},
      {"user,U", "user", cbm::FileType::Usr}, {"prog,p", "prog", cbm::FileType::Prg},
      {"a,b,s", "a,b", cbm::FileType::Seq},   {"comma,xy", "comma,xy", cbm::FileType::Prg},
      {"odd,x", "odd,x", cbm::FileType::Prg},
  };
  for (const auto& c : cases) {
    auto [name, type] = splitNameAndType(c.arg);
    EXPECT_EQ(name, c.name) << c.arg;
    EXPECT_EQ(type, c.type) << c.arg;
  }
  EXPECT_THROW(splitNameAndType("records,l"), Failure);
}

TEST(Arguments, PcAndCbmNames) {
  EXPECT_EQ(pcNameFor("a/b\\c"), "a_b_c");
  EXPECT_EQ(pcNameFor(""), "_");
  EXPECT_EQ(cbmNameFor("dir/game.prg"), "game");
  EXPECT_EQ(cbmNameFor("dir/GAME.PRG"), "GAME");
  EXPECT_EQ(cbmNameFor("notes.txt"), "notes.txt");
}

TEST(Arguments, UnquotedNamesWithBlanksAreJoined) {
  cbm::DiskImage img(cbm::DiskFormat::D64);
  cbm::Filesystem::format(img, cbm::asciiToPetscii("d"), cbm::asciiToPetscii("01"));
  cbm::Filesystem fs(img);
  for (const char* name : {"one", "two words", "three tiny words", "two"})
    fs.writeFile(cbm::asciiToPetscii(name), cbm::FileType::Prg, cbm::Bytes{1});
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> resolved; // names, "!" prefix when nothing matched
  } cases[] = {
      {{"one", "two"}, {"one", "two"}},
      {{"three", "tiny", "words", "one"}, {"three tiny words", "one"}},
      {{"missing", "one"}, {"!missing", "one"}},
      {{"t*"}, {"t*"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& r : resolveNames(fs, c.args, false)) got.push_back((r.matches.empty() ? "!" : "") + r.name);
    EXPECT_EQ(got, c.resolved) << c.args[0];
  }
  EXPECT_EQ(resolveNames(fs, std::vector<std::string>{"t*"}, true).front().matches.size(), 3u);
}

} // namespace
} // namespace c1541
