#include "settings.h"
#include "dosstatus.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <functional>

namespace vdrive {
namespace {

TEST(DriveSettings, EmptyTextGivesTheDefaultDrive)
{
    const auto r = parseSettings("");
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.settings.model, "1541");
    EXPECT_EQ(r.settings.device, 8);
    EXPECT_EQ(r.settings.disk, "disk.d64");
    EXPECT_TRUE(r.settings.connected);
    EXPECT_TRUE(r.settings.driverInstalled);
    EXPECT_FALSE(r.settings.parallel);
    EXPECT_FALSE(r.settings.writeProtect);
    EXPECT_EQ(r.settings.timeFactor, 0.0);
}

struct SettingCase {
    const char *line;
    bool understood;
    std::function<bool(const DriveSettings &)> holds;
};

TEST(DriveSettings, EachLineIsTakenOrReported)
{
    const SettingCase cases[] = {
        {"model = 1571", true, [](auto &s) { return s.model == "1571"; }},
        {"model = 1541-II", true, [](auto &s) { return s.model == "1541-II"; }},
        {"model = 1599", false, [](auto &s) { return s.model == "1541"; }},
        {"device = 11", true, [](auto &s) { return s.device == 11; }},
        {"device = 12", false, [](auto &s) { return s.device == 8; }},
        {"device = 7", false, [](auto &s) { return s.device == 8; }},
        {"parallel = yes   # XP1541", true, [](auto &s) { return s.parallel; }},
        {"PARALLEL=True", true, [](auto &s) { return s.parallel; }},
        {"parallel = maybe", false, [](auto &s) { return !s.parallel; }},
        {"connected = no", true, [](auto &s) { return !s.connected; }},
        {"disk =", true, [](auto &s) { return s.disk.empty(); }},
        {"disk = none", true, [](auto &s) { return s.disk.empty(); }},
        {"disk = my disk.d71", true, [](auto &s) { return s.disk == "my disk.d71"; }},
        {"write_protect = on", true, [](auto &s) { return s.writeProtect; }},
        {"driver_installed = no", true, [](auto &s) { return !s.driverInstalled; }},
        {"time_factor = 0.25", true, [](auto &s) { return s.timeFactor == 0.25; }},
        {"time_factor = fast", false, [](auto &s) { return s.timeFactor == 0.0; }},
        {"time_factor = -1", false, [](auto &s) { return s.timeFactor == 0.0; }},
        {"read_errors = 18, 20-22", true,
                    [](auto &s) { return s.readErrorTracks == std::set<int>{18, 20, 21, 22}; }},
        {"read_errors = 22-20", false, [](auto &s) { return s.readErrorTracks.empty(); }},
        {"hang = CBMctrl, d64copy", true,
                    [](auto &s) { return s.hangingTools == std::set<std::string>{"cbmctrl", "d64copy"}; }},
        {"shapes = linux", true, [](auto &s) { return s.linuxShapes(); }},
        {"shapes = Classic", true, [](auto &s) { return !s.linuxShapes(); }},
        {"shapes = windows", false, [](auto &s) { return !s.linuxShapes(); }},
        {"colour = red", false, [](auto &) { return true; }},
        {"just words", false, [](auto &) { return true; }},
    };
    for (const auto &c : cases) {
        const auto r = parseSettings(std::string(c.line) + "\n");
        EXPECT_EQ(r.problems.empty(), c.understood) << c.line;
        EXPECT_TRUE(c.holds(r.settings)) << c.line;
    }
}

TEST(DriveSettings, ProblemsNameTheLine)
{
    const auto r = parseSettings("# comment\n\nmodel = 1571\ndevice = 99\n");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("line 4"), std::string::npos);
    EXPECT_EQ(r.settings.model, "1571");
}

TEST(DriveSettings, ChangingASettingKeepsCommentsAndOtherLines)
{
    const std::string text = "# the drive\nmodel = 1541\ndriver_installed = yes   # set by instcbm\ndevice = 9\n";
    const std::string changed = withSetting(text, "driver_installed", "no");
    EXPECT_EQ(changed, "# the drive\nmodel = 1541\ndriver_installed = no\ndevice = 9\n");
    EXPECT_EQ(withSetting("model = 1541\n", "port", "lpt2"), "model = 1541\nport = lpt2\n");
    EXPECT_FALSE(parseSettings(changed).settings.driverInstalled);
}

TEST(DosStatusLine, HasTheDriveShape)
{
    EXPECT_EQ(statusLine(DosStatus::ok()), "00, OK,00,00");
    EXPECT_EQ(statusLine(DosStatus::at(DosCode::FileExists)), "63, FILE EXISTS,00,00");
    EXPECT_EQ(statusLine(DosStatus::at(DosCode::NoSync, 18, 0)), "21, READ ERROR,18,00");
    EXPECT_EQ(statusLine(DosStatus::at(DosCode::FilesScratched, 3, 0)), "01, FILES SCRATCHED,03,00");
    // The syntax errors differ only by their number.
    const std::pair<DosCode, const char *> syntax[] = {
        {DosCode::SyntaxError, "30, SYNTAX ERROR,00,00"},      {DosCode::UnknownCommand, "31, SYNTAX ERROR,00,00"},
        {DosCode::CommandTooLong, "32, SYNTAX ERROR,00,00"},   {DosCode::PatternNotAllowed, "33, SYNTAX ERROR,00,00"},
        {DosCode::NoFileName, "34, SYNTAX ERROR,00,00"},
    };
    for (const auto &[code, line] : syntax) {
        EXPECT_EQ(statusLine(DosStatus::at(code)), line);
        EXPECT_TRUE(isError(DosStatus::at(code)));
    }
    DosStatus version = DosStatus::at(DosCode::DosVersion);
    version.text = "CBM DOS V2.6 1541";
    EXPECT_EQ(statusLine(version), "73, CBM DOS V2.6 1541,00,00");
    EXPECT_FALSE(isError(version));
    EXPECT_FALSE(isError(DosStatus::at(DosCode::FilesScratched, 1, 0)));
    EXPECT_TRUE(isError(DosStatus::at(DosCode::WriteProtect)));
}

TEST(TransferModes, LongAndShortNamesAndTheCable)
{
    EXPECT_EQ(parseTransferMode("serial2"), TransferMode::Serial2);
    EXPECT_EQ(parseTransferMode("s1"), TransferMode::Serial1);
    EXPECT_EQ(parseTransferMode("Parallel"), TransferMode::Parallel);
    EXPECT_EQ(parseTransferMode("original"), TransferMode::Original);
    EXPECT_FALSE(parseTransferMode("warp"));
    EXPECT_EQ(resolveTransferMode(TransferMode::Auto, true), TransferMode::Parallel);
    EXPECT_EQ(resolveTransferMode(TransferMode::Auto, false), TransferMode::Serial2);
    EXPECT_LT(secondsPerBlock(TransferMode::Parallel, false), secondsPerBlock(TransferMode::Original, false));
}

}  // namespace
}  // namespace vdrive
