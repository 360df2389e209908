// Reading a floppy into an image: the script for each choice, the time
// estimate, the choice a drive allows, and the block sum of the listing.
#include "operations/drive/floppyread.h"

#include <gtest/gtest.h>

namespace {

using namespace df;
using namespace df::floppyread;

const QStringList kTail{"ECHO.", "ECHO.", "ECHO.", "ECHO. [ Diskferry ist im Haltemodus / Diskferry is on hold ]"};

Request request(Choice choice, const char* mode, bool consoleShown, bool hold = false)
{
    Request r;
    r.choice = choice;
    r.transferMode = QString::fromLatin1(mode);
    r.warpOption = QStringLiteral("--warp");
    r.driveNumber = QStringLiteral(" 8");
    r.nibOptions = QStringLiteral(" -D8 -S3");
    r.console = ConsoleOptions{consoleShown ? 1 : 0, hold};
    return r;
}

TEST(FloppyReadScript, LinesForEachToolFormatTracksModeAndConsole)
{
    const Choice d64{Tool::OpenCbm, Format::D64, false};
    const Choice d64forty{Tool::OpenCbm, Format::D64, true};
    const Choice d71{Tool::OpenCbm, Format::D71, false};
    const Choice nibG64{Tool::Nibtools, Format::G64, false};
    const Choice nibD64{Tool::Nibtools, Format::D64, false};
    struct Case {
        const char* title;
        Choice choice;
        const char* mode;
        bool shown;
        QStringList head;   // lines 1, 2, "@ECHO OFF", line 4
    } const cases[] = {
        {"D64 1-35 serial2 hidden",
         d64,
         "--transfer=serial2",
         false,
         {"d64copy --transfer=serial2 --warp --start-track=1 --end-track=35  8 temp.d64 1> temp.log 2> error.tmp",
          "@ECHO ON", "@ECHO OFF", "@ECHO OFF"}},
        {"D64 1-35 serial2 shown",
         d64,
         "--transfer=serial2",
         true,
         {"d64copy --transfer=serial2 --warp --start-track=1 --end-track=35  8 temp.d64", "@ECHO ON", "@ECHO OFF",
          "@ECHO OFF"}},
        {"D64 1-40 parallel hidden",
         d64forty,
         "--transfer=parallel",
         false,
         {"d64copy --transfer=parallel --warp --start-track=1 --end-track=40  8 temp.d64 1> temp.log 2> error.tmp",
          "@ECHO ON", "@ECHO OFF", "@ECHO OFF"}},
        {"D64 1-40 original: no track options",
         d64forty,
         "--transfer=original",
         true,
         {"d64copy --transfer=original --warp  8 temp.d64", "@ECHO ON", "@ECHO OFF", "@ECHO OFF"}},
        {"D71 serial1 hidden",
         d71,
         "--transfer=serial1",
         false,
         {"d64copy --transfer=serial1 --two-sided  8 temp.d71 1> temp.log 2> error.tmp", "rename temp.d71 temp.d64",
          "@ECHO OFF", "@ECHO OFF"}},
        {"D71 original shown",
         d71,
         "--transfer=original",
         true,
         {"d64copy --transfer=original --two-sided  8 temp.d71", "rename temp.d71 temp.d64", "@ECHO OFF", "@ECHO OFF"}},
        // The log of nibread reaches temp.log also without a console.
        {"nibtools G64 hidden",
         nibG64,
         "--transfer=serial2",
         false,
         {"nibread -D8 -S3 temp.nib > temp.log", "nibconv temp.nib temp.g64", "@ECHO OFF", "rename temp.g64 temp.d64"}},
        {"nibtools G64 shown",
         nibG64,
         "--transfer=parallel",
         true,
         {"nibread -D8 -S3 temp.nib", "nibconv temp.nib temp.g64", "@ECHO OFF", "rename temp.g64 temp.d64"}},
        {"nibtools D64 hidden",
         nibD64,
         "--transfer=original",
         false,
         {"nibread -D8 -S3 temp.nib > temp.log", "nibconv temp.nib temp.d64", "@ECHO OFF", "@ECHO OFF"}},
        {"nibtools D64 shown",
         nibD64,
         "--transfer=serial1",
         true,
         {"nibread -D8 -S3 temp.nib", "nibconv temp.nib temp.d64", "@ECHO OFF", "@ECHO OFF"}},
    };
    for (const Case& c : cases) {
        const QStringList expected = QStringList(c.head) << kTail << "DiskferryFlag.com";
        EXPECT_EQ(scriptLines(request(c.choice, c.mode, c.shown)), expected) << c.title;
    }
}

TEST(FloppyReadScript, HoldModePausesOnlyWithTheConsoleShown)
{
    const Choice d64{Tool::OpenCbm, Format::D64, false};
    const QStringList held = scriptLines(request(d64, "--transfer=serial2", true, true));
    ASSERT_EQ(held.size(), 10);
    EXPECT_EQ(held[8], "pause");
    EXPECT_EQ(held[9], "DiskferryFlag.com");
    EXPECT_FALSE(scriptLines(request(d64, "--transfer=serial2", false, true)).contains("pause"));
}

TEST(FloppyReadEstimate, FactorsRoundingAndFortyTracks)
{
    const Choice d64{Tool::OpenCbm, Format::D64, false};
    const Choice forty{Tool::OpenCbm, Format::D64, true};
    const Choice d71{Tool::OpenCbm, Format::D71, false};
    const Choice nib{Tool::Nibtools, Format::G64, false};
    struct Case {
        const char* mode;
        Choice choice;
        int seconds;
        int expected;
    } const cases[] = {
        {"--transfer=parallel", d64, 70, 22},                                                // 22.4
        {"--transfer=parallel", d71, 70, 67},                                                // 67.2
        {"--transfer=serial2", d64, 70, 58},                                                 // 58.1
        {"--transfer=serial2", d71, 70, 134},                                                // 134.4
        {"--transfer=serial1", d64, 100, 164},    {"--transfer=serial1", forty, 100, 180},   // 164 * 1.1 = 180.4
        {"--transfer=serial1", d71, 100, 330},    {"--transfer=original", d64, 100, 424},
        {"--transfer=original", forty, 100, 466},   // 424 * 1.1 = 466.4, also without track options
        {"--transfer=original", d71, 100, 785},   {"--transfer=parallel", d64, 25, 8},   // 8.0
        {"--transfer=serial2", d64, 30, 25},                                             // 24.9
        {"--transfer=parallel", forty, 25, 9},                                           // 8 * 1.1 = 8.8
        {"--transfer=parallel", forty, 125, 44},                                         // 40 * 1.1 = 44.0
        {"--transfer=serial1", forty, 25, 45},                                           // 41 * 1.1 = 45.1
        {"--transfer=parallel", d64, 0, 0},       {"--transfer=auto", d64, 100, 0},      // unknown mode
        {"--transfer=serial2", nib, 100, 0},                                             // nibtools
    };
    for (const Case& c : cases)
        EXPECT_EQ(expectedSeconds(QString::fromLatin1(c.mode), c.choice, c.seconds), c.expected)
            << c.mode << " " << c.seconds << " " << int(c.choice.format) << c.choice.fortyTracks;
}

TEST(FloppyReadEstimate, HalfSecondsGoToTheEvenNumber)
{
    // Exact halves, which products of binary fractions would miss.
    const Choice d64{Tool::OpenCbm, Format::D64, false};
    const Choice forty{Tool::OpenCbm, Format::D64, true};
    const Choice d71{Tool::OpenCbm, Format::D71, false};
    EXPECT_EQ(expectedSeconds("--transfer=serial2", d64, 50), 42);      // 41.5
    EXPECT_EQ(expectedSeconds("--transfer=serial2", d64, 150), 124);    // 124.5
    EXPECT_EQ(expectedSeconds("--transfer=parallel", forty, 47), 16);   // 15, then 16.5
    EXPECT_EQ(expectedSeconds("--transfer=parallel", forty, 78), 28);   // 25, then 27.5
    EXPECT_EQ(expectedSeconds("--transfer=serial1", d71, 5), 16);       // 16.5
    EXPECT_EQ(expectedSeconds("--transfer=original", d71, 10), 78);     // 78.5
}

TEST(FloppyReadChoice, BothSidesOnlyOnADoubleSidedDriveWithOpenCbm)
{
    struct Case {
        const char* title;
        DialogState state;
        const char* drive;
        Tool tool;
        Format format;
        bool forty;
    } const cases[] = {
        {"D64 on a 1541", {false, false, false, true}, "1541", Tool::OpenCbm, Format::D64, false},
        {"D64 1-40 on a 1541", {false, false, true, true}, "1541", Tool::OpenCbm, Format::D64, true},
        {"D71 on a 1571", {false, true, false, true}, "1571", Tool::OpenCbm, Format::D71, false},
        {"D71 on a 1570 ignores tracks", {false, true, true, true}, "1570", Tool::OpenCbm, Format::D71, false},
        // A D71 radio left checked from a 157x, or kept by "OpenCBM only"
        {"D71 left checked on a 1541", {false, true, false, true}, "1541", Tool::OpenCbm, Format::D64, false},
        {"D71 left checked on a 1541-II, 1-40", {false, true, true, true}, "1541-II", Tool::OpenCbm, Format::D64, true},
        {"D71 on no drive", {false, true, false, true}, "", Tool::OpenCbm, Format::D64, false},
        {"nibtools G64", {true, true, true, true}, "1571", Tool::Nibtools, Format::G64, false},
        {"nibtools D64", {true, false, false, false}, "1541", Tool::Nibtools, Format::D64, false},
    };
    for (const Case& c : cases) {
        const Choice got = choiceFrom(c.state, QString::fromLatin1(c.drive));
        EXPECT_EQ(got.tool, c.tool) << c.title;
        EXPECT_EQ(got.format, c.format) << c.title;
        EXPECT_EQ(got.fortyTracks, c.forty) << c.title;
    }
    EXPECT_EQ(imageType({Tool::OpenCbm, Format::D71, false}), "d71");
    EXPECT_EQ(imageType({Tool::Nibtools, Format::G64, false}), "g64");
    EXPECT_EQ(imageType({Tool::Nibtools, Format::D64, false}), "d64");
}

TEST(FloppyReadChoice, OneSideOfADoubleSidedDiskIsToldBeforeTheRead)
{
    struct Case {
        const char* title;
        Choice choice;
        const char* drive;
        std::optional<int> blocks;
        bool oneSideOfTwo;
    } const cases[] = {
        {"nibtools on a full 1571 disk", {Tool::Nibtools, Format::G64, false}, "1571", 1328, true},
        {"nibtools D64 on a full 1571 disk", {Tool::Nibtools, Format::D64, false}, "1571", 1183, true},
        {"OpenCBM D64 on a full 1571 disk", {Tool::OpenCbm, Format::D64, false}, "1571", 1328, true},
        {"OpenCBM D71", {Tool::OpenCbm, Format::D71, false}, "1571", 1328, false},
        {"a one-sided disk in a 1571", {Tool::Nibtools, Format::G64, false}, "1571", 664, false},
        {"just one side's worth", {Tool::Nibtools, Format::G64, false}, "1570", 1000, false},
        {"a 1541 has one side", {Tool::Nibtools, Format::G64, false}, "1541", 1328, false},
        {"no block sum", {Tool::Nibtools, Format::G64, false}, "1571", std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readsOneSideOfTwo(c.choice, QString::fromLatin1(c.drive), c.blocks), c.oneSideOfTwo) << c.title;
}

TEST(FloppyReadBlocks, OnlyLinesBeginningWithANumberCount)
{
    const QStringList files{"1    \"hello\"            prg", "4    \"counting bytes\"   prg",
                            "1    \"readme\"           seq"};
    struct Case {
        const char* title;
        QStringList lines;
        const char* free;
        std::optional<int> sum;
    } const cases[] = {
        {"a listed disk", files, "658 blocks free.", 664},
        {"a full double-sided disk", {"1000 \"big\"              prg"}, "328 blocks free.", 1328},
        {"an empty disk", {}, "1328 blocks free.", 1328},
        {"a full disk", files, "0 blocks free.", 6},
        {"status lines among the files are skipped", QStringList(files) << "74, DRIVE NOT READY,00,00",
         "658 blocks free.", 664},
        {"no disk: no blocks-free number", {"74, DRIVE NOT READY,00,00"}, "", std::nullopt},
        {"no disk: text in the blocks-free line", {}, "drive not ready", std::nullopt},
        {"a negative count is no count", {}, "-5 blocks free.", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockSum(c.lines, QString::fromLatin1(c.free)), c.sum) << c.title;
}

TEST(FloppyReadOptions, OverlayLineForEachChoice)
{
    EXPECT_EQ(transferOptions(request({Tool::OpenCbm, Format::D64, false}, "--transfer=serial2", false), "us"),
              "OpenCBM --transfer=serial2 --warp  --start-track=1 --end-track=35");
    EXPECT_EQ(transferOptions(request({Tool::OpenCbm, Format::D64, true}, "--transfer=original", false), "us"),
              "OpenCBM --transfer=original --warp ");
    EXPECT_EQ(transferOptions(request({Tool::OpenCbm, Format::D71, false}, "--transfer=serial1", false), "us"),
              "OpenCBM --transfer=serial1 --two-sided");
    EXPECT_EQ(transferOptions(request({Tool::Nibtools, Format::G64, false}, "--transfer=serial1", false), "de"),
              "NibTools   - kein Fortschrittsbalken verfügbar -");
}

}   // namespace
