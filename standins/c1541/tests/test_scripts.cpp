// The image tool started the way the program starts it: lines of a generated
// script run by the command interpreter in a scratch tools folder.
#include "support.h"

#include <cstdlib>

namespace c1541::test {
namespace {

using cbm::Bytes;

class Scripts : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    const char* dist = std::getenv("DISKFERRY_DIST");
    const fs::path tools = dist ? fs::path(dist) / "bin" : fs::path();
    if (!dist || !fs::exists(tools / "dfcmd") || !fs::exists(tools / "c1541")) GTEST_SKIP() << "no tools folder";
    for (const char* tool : {"dfcmd", "c1541"}) fs::copy_file(tools / tool, dir / tool);
  }
  // Runs the lines as "doit.bat"; returns the interpreter's exit status.
  int runScript(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    writeFile(dir / "doit.bat", Bytes(text.begin(), text.end()));
    return runInFolder("./dfcmd doit.bat");
  }
  int runInFolder(const std::string& command) {
    return std::system(("cd '" + dir.string() + "' && " + command + " >>console.txt 2>&1").c_str());
  }
  std::vector<std::string> listing(const std::string& image) {
    runInFolder("./dfcmd /c c1541 " + image + " -list '>' Dir.txt");
    auto bytes = readFile(dir / "Dir.txt");
    return splitLines(std::string(bytes.begin(), bytes.end()));
  }
};

TEST_F(Scripts, TheScriptLinesOfTheProgramWork) {
  writeFile(dir / "temp.prg", sample(700, 1));
  ASSERT_EQ(runScript({
                "c1541 -format \"diskferry cbm\",01 d64 temp.d64",
                "c1541 temp.d64 -write temp.prg \"game\"",
                "c1541 temp.d64 -write temp.prg \"notes,s\"",
                "c1541 temp.d64 -write temp.prg \"scratch me\"",
                "c1541 temp.d64 -read \"game\" game.prg",
                "c1541 temp.d64 -rename \"notes\"  \"renamed\"",
                "c1541 temp.d64 -name \"my disk,ab 2a\"",
                "c1541 temp.d64 -delete \"scratch me\"",
                "c1541 -format \"right disk\",02 d81 temp_re.d64",
                "c1541 temp_re.d64 -write temp.prg \"two words\"",
                "c1541 temp_re.d64 temp.d64 -copy two words @9:",
            }),
            0);
  EXPECT_EQ(readFile(dir / "game.prg"), sample(700, 1));
  auto lines = listing("temp.d64");
  ASSERT_EQ(lines.size(), 13u + 1 + 3 + 1) << readFile(dir / "console.txt").size();
  const std::vector<std::string> expected = {
      "0 \"my disk         \" ab 2a",
      "3     \"game\"              prg",
      "3     \"renamed\"           seq",
      "3     \"two words\"         prg",
      "655 blocks free.",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 13, lines.end()), expected);
}

} // namespace
} // namespace c1541::test
