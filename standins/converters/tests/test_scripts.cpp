// The converters started the way the program starts them: the script lines
// of the import and extract commands, run by the command interpreter in a
// scratch tools folder.
#include "support.h"
#include "tapedecoder.h"

namespace conv::test {
namespace {

class ConverterScripts : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    const fs::path tools = toolsFolder();
    for (const char* tool : {"dfcmd", "prg2bin", "t64toprg", "prgtot64", "prg2wav", "imgt64"}) {
      if (!fs::exists(tools / tool)) GTEST_SKIP() << tool << " is not built";
      fs::copy_file(tools / tool, dir / tool);
    }
    haveImageTool = fs::exists(tools / "c1541");
    if (haveImageTool) fs::copy_file(tools / "c1541", dir / "c1541");
  }
  // Runs the lines as "doit.bat"; returns the interpreter's exit status.
  int runScript(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    writeFile(path("doit.bat"), Bytes(text.begin(), text.end()));
    return std::system(("cd " + quoted(dir.string()) + " && ./dfcmd doit.bat >>console.txt 2>&1").c_str());
  }
  bool haveImageTool = false;
};

const Bytes kGame = prg(0x0801, sample(3000, 5));

TEST_F(ConverterScripts, ExtractIntoT64ThenImportTheArchive) {
  // From the image: the PRG arrives under its PC name without extension.
  writeFile(path("my_game"), kGame);
  ASSERT_EQ(runScript({"copy imgt64 temp.t64", "prgtot64 my_game temp.t64"}), 0);
  ASSERT_TRUE(fs::exists(path("temp.t64"))) << readText(path("console.txt"));
  fs::rename(path("temp.t64"), path("saved.t64"));

  // From the floppy: the PRG arrives as "<PC name>.prg".
  writeFile(path("other.prg"), prg(0xC000, sample(200, 6)));
  ASSERT_EQ(runScript({"copy imgt64 temp.t64", "prgtot64 other.prg temp.t64"}), 0);
  ASSERT_TRUE(fs::exists(path("temp.t64")));

  // The T64 import takes either archive back to temp.prg.
  fs::copy_file(path("saved.t64"), path("temp.t64"), fs::copy_options::overwrite_existing);
  ASSERT_EQ(runScript({"t64toprg temp.t64"}), 0);
  EXPECT_EQ(readFile(path("temp.prg")), kGame);
}

TEST_F(ConverterScripts, RomImportAndBinExtractionCutInPlace) {
  writeFile(path("temp.prg"), Bytes{0xAA, 0xBB, 1, 2, 3});
  ASSERT_EQ(runScript({"prg2bin temp.prg temp.prg 2"}), 0);
  EXPECT_EQ(readFile(path("temp.prg")), (Bytes{1, 2, 3}));

  writeFile(path("temp.prg"), kGame);
  ASSERT_EQ(runScript({"prg2bin temp.prg temp.prg"}), 0);
  EXPECT_EQ(readFile(path("temp.prg")), sample(3000, 5));
}

TEST_F(ConverterScripts, WavExtractionLeavesARecordingAsTempPrg) {
  writeFile(path("temp.prg"), kGame);
  ASSERT_EQ(runScript({"prg2wav -o temp.wav  temp.prg", "del temp.prg", "rename temp.wav temp.prg"}), 0);
  const auto load = decodeTurboTape(readWav(readFile(path("temp.prg"))));
  ASSERT_TRUE(load.has_value()) << readText(path("console.txt"));
  EXPECT_EQ(load->start, 0x0801);
  EXPECT_EQ(load->data, sample(3000, 5));
  EXPECT_TRUE(load->checksumMatches);
}

TEST_F(ConverterScripts, AFailedWavConversionLeavesNoResult) {
  writeFile(path("temp.prg"), Bytes{0x01, 0x08}); // nothing to record
  runScript({"prg2wav -o temp.wav  temp.prg", "del temp.prg", "rename temp.wav temp.prg"});
  EXPECT_FALSE(fs::exists(path("temp.prg")));
}

TEST_F(ConverterScripts, ImportsIntoTheImageWriteWhatTheConvertersLeft) {
  if (!haveImageTool) GTEST_SKIP() << "c1541 is not built";
  writeFile(path("my_game"), kGame);
  ASSERT_EQ(runScript({"copy imgt64 temp.t64", "prgtot64 my_game temp.t64"}), 0);
  fs::remove(path("my_game"));
  ASSERT_EQ(runScript({"c1541 -format \"import\",01 d64 temp.d64", "t64toprg temp.t64",
                       "c1541 temp.d64 -write temp.prg \"my game\"", "c1541 temp.d64 -read \"my game\" back.prg"}),
            0);
  EXPECT_EQ(readFile(path("back.prg")), kGame);
}

TEST_F(ConverterScripts, AFailedRomCutWritesNothingIntoTheImage) {
  if (!haveImageTool) GTEST_SKIP() << "c1541 is not built";
  // The import cuts its copy of the ROM into a file of another name, so a
  // failed cut leaves no result (in place it would leave the uncut file).
  writeFile(path("temp.rom"), Bytes(10, 0x55));
  runScript({"c1541 -format \"import\",01 d64 temp.d64", "prg2bin temp.rom temp.prg 99",
             "c1541 temp.d64 -write temp.prg \"rom\"", "c1541 temp.d64 -read \"rom\" back.prg"});
  EXPECT_FALSE(fs::exists(path("back.prg"))) << "the uncut ROM was written";
}

} // namespace
} // namespace conv::test
