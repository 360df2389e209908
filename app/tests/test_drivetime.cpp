// The drive's own time: whole for installed drive tools, scaled by the
// virtual drive's time factor for the stand-ins.
#include "runner/drivetime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace df;

struct DriveTimeCase {
    const char* name;
    bool driveToolHere;                   // a "cbmctrl" in the tools folder
    std::optional<const char*> settings;  // vdrive/drive.ini; nothing: no virtual drive
    double factor;
    const char* chosenTools = nullptr;    // the user's choice of installed drive tools, if any
};

void PrintTo(const DriveTimeCase& c, std::ostream* os) { *os << c.name; }

class DriveTime : public ::testing::TestWithParam<DriveTimeCase> {};

TEST_P(DriveTime, FollowsTheDriveTheToolsReach)
{
    const DriveTimeCase& c = GetParam();
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    if (c.driveToolHere) {
        QFile tool(tools.filePath(QStringLiteral("cbmctrl")));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    }
    if (c.settings) {
        ASSERT_TRUE(QDir(tools.path()).mkdir(QStringLiteral("vdrive")));
        QFile ini(tools.filePath(QStringLiteral("vdrive/drive.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(*c.settings);
    }
    if (c.chosenTools)
        qputenv("DISKFERRY_DRIVE_TOOLS", c.chosenTools);
    EXPECT_DOUBLE_EQ(driveTimeFactor(tools.path()), c.factor);
    EXPECT_EQ(driveTimeMs(5000, tools.path()), int(5000 * c.factor + 0.5));
    qunsetenv("DISKFERRY_DRIVE_TOOLS");
}

INSTANTIATE_TEST_SUITE_P(
    Drives, DriveTime,
    ::testing::Values(
        DriveTimeCase{"installedToolsNoVirtualDrive", false, std::nullopt, 1.0},
        DriveTimeCase{"virtualDriveButToolsElsewhere", false, "time_factor = 0\n", 1.0},
        DriveTimeCase{"instant", true, "model = 1541\ntime_factor = 0\n", 0.0},
        DriveTimeCase{"realistic", true, "# speed\ntime_factor = 1   # as a real drive\n", 1.0},
        DriveTimeCase{"scaled", true, "time_factor = 0.3\n", 0.3},
        DriveTimeCase{"noFactorLine", true, "model = 1571\n", 0.0},
        DriveTimeCase{"unreadableFactorKeepsTheDefault", true, "time_factor = fast\n", 0.0},
        DriveTimeCase{"outOfRangeFactorKeepsTheDefault", true, "time_factor = 1000\n", 0.0},
        // The stand-ins stay in the tools folder when the user picks the installed tools.
        DriveTimeCase{"installedToolsChosenOnThePath", true, "time_factor = 0\n", 1.0, "PATH"},
        DriveTimeCase{"installedToolsChosenInAFolder", true, "time_factor = 0\n", 1.0, "/opt/opencbm/bin"}),
    [](const auto& info) { return std::string(info.param.name); });

}   // namespace
