// The import lines of the converters, the block estimate, the quick list
// line, the name and cut-count checks, and the judgement of a floppy write.

#include "tools/converters/converters.h"

#include <gtest/gtest.h>

namespace {

using namespace df;
using namespace df::converters;

TEST(ConverterLines, EachKindBecomesTempPrgThroughItsTool)
{
    struct Case {
        ImportKind kind;
        int cut;
        const char* sourceCopy;
        QStringList lines;
    } cases[] = {
        {ImportKind::Prg, 2, "temp.prg", {}},
        {ImportKind::Rom, 2, "temp.rom", {"prg2bin temp.rom temp.prg 2"}},
        {ImportKind::Rom, 17, "temp.rom", {"prg2bin temp.rom temp.prg 17"}},
        {ImportKind::Bin, 2, "temp.bin", {"loadstamp temp.bin temp.prg $0801"}},
        {ImportKind::T64, 2, "temp.t64", {"t64toprg temp.t64"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sourceCopyName(c.kind), c.sourceCopy);
        EXPECT_EQ(conversionLines(c.kind, c.cut), c.lines) << c.sourceCopy;
        EXPECT_TRUE(importWorkFiles().contains(c.sourceCopy)) << "deleted before every run";
    }
}

TEST(ConverterLines, WritesNameTheFileAsOneArgument)
{
    EXPECT_EQ(writeToImageLine("game"), "c1541 temp.d64 -write temp.prg \"game\"");
    EXPECT_EQ(writeToImageLine("my game & co"), "c1541 temp.d64 -write temp.prg \"my game & co\"");
    EXPECT_EQ(writeToFloppyLines("my game", "--transfer=original", "8"),
              (QStringList{"copy temp.prg \"transit/my game\"",
                           "cbmcopy -w --transfer=serial2 8 \"transit/my game\" 2> aus.txt"}));
    EXPECT_EQ(writeToFloppyLines("-x", "--transfer=parallel", "9").last(),
              "cbmcopy -w --transfer=parallel 9 \"transit/-x\" 2> aus.txt");
}

TEST(ConverterLines, BlockEstimates)
{
    struct Case {
        ImportKind kind;
        qint64 bytes;
        int blocks;
    } cases[] = {
        {ImportKind::Prg, 1000, 4},  {ImportKind::Bin, 1000, 4},   {ImportKind::Rom, 0, 0},
        {ImportKind::Prg, 16000, 64}, {ImportKind::T64, 40000, 154}, {ImportKind::T64, 2000, 0},
        {ImportKind::T64, 1000, -4},  {ImportKind::T64, 27316, 100}, {ImportKind::T64, 27570, 105},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockEstimate(c.kind, c.bytes), c.blocks) << c.bytes;
}

// The quick list line and the free count take the blocks the DOS really
// uses, not the estimate: 254 bytes of data a block, at least one block.
TEST(ConverterLines, DosBlocksOfAWrittenFile)
{
    const std::pair<qint64, int> cases[] = {{0, 1},   {1, 1},   {254, 1},    {255, 2},      {508, 2},
                                            {776, 4}, {762, 3}, {1000, 4},   {16000, 63},   {40000, 158},
                                            {174848, 689}};
    for (const auto& [bytes, blocks] : cases)
        EXPECT_EQ(dosBlocks(bytes), blocks) << bytes;
}

TEST(ConverterLines, QuickListLineHasTheListingLayout)
{
    EXPECT_EQ(quickListLine(4, "Game"), "4    \"game\"             prg");
    EXPECT_EQ(quickListLine(154, "sixteen chars ok"), "154  \"sixteen chars ok\" prg");
    EXPECT_EQ(quickListLine(4, "x").size(), 27);
}

TEST(ImportNames, FileNameBecomesTheWrittenName)
{
    EXPECT_EQ(cbmNameFor("Game.prg"), "game");
    EXPECT_EQ(cbmNameFor("temp.d64.prg"), "temp.d64");
    EXPECT_EQ(cbmNameFor("ROM.BIN"), "rom");
}

TEST(ImportNames, OnlyNamesTheDriveTakesAsWrittenPass)
{
    struct Case {
        const char* name;
        NameProblem problem;
    } cases[] = {
        {"game", NameProblem::None},
        {"sixteen chars ok", NameProblem::None},
        {"temp.d64", NameProblem::None},
        {"c1541", NameProblem::None},
        {"-delete", NameProblem::None},
        {"", NameProblem::Empty},
        {"seventeen chars x", NameProblem::TooLong},
        {"a\"b", NameProblem::BadCharacter},
        {"a*", NameProblem::BadCharacter},
        {"a?b", NameProblem::BadCharacter},
        {"a,s", NameProblem::BadCharacter},
        {"s0:x", NameProblem::BadCharacter},
        {"r0:a=b", NameProblem::BadCharacter},
        {"back\\slash", NameProblem::BadCharacter},
        {"x{22}y", NameProblem::BadCharacter},
        {"tab\tname", NameProblem::BadCharacter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkCbmName(QString::fromLatin1(c.name)), c.problem) << c.name;
    EXPECT_EQ(checkCbmName(QStringLiteral("grüße")), NameProblem::BadCharacter);
    EXPECT_TRUE(nameProblemText(NameProblem::None, "x", "us").isEmpty());
    EXPECT_TRUE(nameProblemText(NameProblem::TooLong, "seventeen chars x", "us").contains("seventeen chars x"));
    EXPECT_TRUE(nameProblemText(NameProblem::BadCharacter, "a*", "de").startsWith("Der Dateiname"));
}

TEST(CutHeader, AcceptsWholeNumbersThatLeaveTheLoadAddress)
{
    struct Case {
        const char* text;
        qint64 size;
        std::optional<int> count;
    } cases[] = {
        {"2", 100, 2},        {"1", 3, 1},           {"98", 100, 98},       {" 16 ", 100, 16},
        {"100", 100, std::nullopt}, {"99", 100, std::nullopt}, {"1", 2, std::nullopt}, {"1", 1, std::nullopt},
        {"101", 100, std::nullopt}, {"0", 100, std::nullopt}, {"-2", 100, std::nullopt},
        {"", 100, std::nullopt},    {"2a", 100, std::nullopt}, {"1.5", 100, std::nullopt},
        {"2", 0, std::nullopt},     {"99999999999", 100, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutHeaderCount(QString::fromLatin1(c.text), c.size), c.count) << c.text;
}

TEST(FloppyWrite, OnlyTheCopiedBlocksAndTheDrivesOkCount)
{
    const QString mode = "[Info] transfer mode: serial2";
    const QString drive = "[Info] identified a 1541 drive";
    struct Case {
        const char* what;
        QStringList lines;
        bool written;
    } cases[] = {
        {"written", {mode, drive, "[Info] writing transit/x -> x", "[Info] 1 blocks copied: 00, OK,00,00"}, true},
        {"three lines, nothing copied", {mode, drive, "[Info] something else"}, false},
        {"file exists", {mode, drive, "[Fatal] could not open file for writing: 63, FILE EXISTS,00,00"}, false},
        {"missing input", {mode, drive, "[Fatal] could not open input file transit/x"}, false},
        {"disk full", {mode, drive, "[Info] 1 blocks copied: 72, DISK FULL,00,00"}, false},
        {"empty", {}, false},
        {"written by the Linux cbmcopy",
         {"[Info] writing transit/my_file -> my file,p,w", "[Info] identified a 1540 or 1541 drive",
          "[Info] 00, OK,00,00"},
         true},
        {"the Linux cbmcopy finding the name",
         {"[Info] writing transit/hello -> hello,p,w", "[Info] identified a 1540 or 1541 drive",
          "[Fatal] could not open file for writing: 63, FILE EXISTS,00,00"},
         false},
        {"the Linux cbmcopy with a full disk",
         {"[Info] writing transit/x -> x,p,w", "[Info] identified a 1540 or 1541 drive",
          "[Warning] 72, DISK FULL,00,00"},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floppyWriteConfirmed(c.lines), c.written) << c.what;
}

} // namespace
