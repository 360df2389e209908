#include "shapes.h"

#include <cbmdisk/petscii.h>
#include <gtest/gtest.h>

namespace opencbm {
namespace {

TEST(DetectLine, DeviceInTwoColumnsModelFromColumnFive)
{
    struct Case {
        int device;
        const char *model;
        bool parallel;
        const char *line;
    };
    const Case cases[] = {
        {8, "1541", true, " 8: 1541 (XP1541)"},
        {8, "1541", false, " 8: 1541 "},
        {9, "1541-II", false, " 9: 1541-II "},
        // A bare 1581 keeps its trailing blank: that is how the program knows it.
        {8, "1581", false, " 8: 1581 "},
        {10, "1571", false, "10: 1571 "},
        {11, "1570", true, "11: 1570 (XP1541)"},
    };
    for (const auto &c : cases) {
        const std::string line = detectLine(c.device, c.model, c.parallel);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.substr(4, std::string(c.model).size()), c.model);
    }
}

cbm::DirEntry entry(const std::string &name, int blocks, std::uint8_t typeByte)
{
    cbm::DirEntry e;
    e.name = cbm::asciiToPetscii(name);
    e.blocks = std::uint16_t(blocks);
    e.typeByte = typeByte;
    return e;
}

TEST(FileLine, TwentySevenColumnsWithTheTypeLast)
{
    struct Case {
        cbm::DirEntry file;
        const char *line;
    };
    const Case cases[] = {
        {entry("hello", 3, 0x82), "3    \"hello\"            prg"},
        {entry("notes", 12, 0x81), "12   \"notes\"            seq"},
        {entry("sixteen chars ok", 664, 0x82), "664  \"sixteen chars ok\" prg"},
        {entry("my game/2", 1234, 0x83), "1234 \"my game/2\"        usr"},
        {entry("open", 0, 0x02), "0    \"open\"            *prg"},
        {entry("locked", 5, 0xC2), "5    \"locked\"           prg<"},
    };
    for (const auto &c : cases) {
        const std::string line = fileLine(c.file);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line[5], '"');
        EXPECT_EQ(line.substr(24, 3), std::string(c.file.typeName()));
    }
}

TEST(DirectoryLines, HeaderFilesBlocksFreeStatus)
{
    vdrive::Directory dir;
    dir.header.name = cbm::asciiToPetscii("test disk");
    dir.header.idField = cbm::asciiToPetscii("ab 2a");
    dir.entries = {entry("hello", 3, 0x82)};
    dir.blocksFree = 660;
    const std::vector<std::string> expected = {
        "0 \"test disk       \" ab 2a",
        "3    \"hello\"            prg",
        "660 blocks free.",
        "00, OK,00,00",
    };
    EXPECT_EQ(directoryLines(dir, "00, OK,00,00"), expected);
}

TEST(CopyReport, TheLinesTheProgramReads)
{
    EXPECT_EQ(copyWriteOpenFailed("63, FILE EXISTS,00,00"),
              "[Fatal] could not open file for writing: 63, FILE EXISTS,00,00");
    const std::string readFailure = copyFatal("62, FILE NOT FOUND,00,00");
    // The program shows what follows the first "] " as the reason.
    EXPECT_EQ(readFailure.substr(readFailure.find(']') + 2), "62, FILE NOT FOUND,00,00");
    EXPECT_EQ(copyModeLine("serial2"), "[Info] transfer mode: serial2");
    EXPECT_EQ(copyDriveLine("1541"), "[Info] identified a 1541 drive");
}

TEST(VersionText, NamesTheToolAndVersion)
{
    for (const char *tool : {"cbmcopy", "cbmformat", "d64copy"}) {
        const std::string text = versionText(tool);
        EXPECT_EQ(text.rfind(tool, 0), 0u);
        EXPECT_NE(text.find("0.4.2"), std::string::npos);
    }
}

}  // namespace
}  // namespace opencbm
