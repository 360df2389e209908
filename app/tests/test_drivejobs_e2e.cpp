// The drive jobs without a window, in a temporary tools folder with the real
// interpreter, the drive tools and the virtual drive: what they hand back,
// that an earlier run's output never answers for this one, that a hanging
// tool is ended, and what they leave in the folder.

#include "model/filehelpers.h"
#include "operations/drive/detectjob.h"
#include "operations/drive/floppydirjob.h"
#include "operations/drive/resetjob.h"
#include "platform/process.h"
#include "runner/scriptrunner.h"
#include "runner/workfiles.h"
#include "support/drivesettings.h"
#include "support/toolsfolder.h"

#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <QRegularExpression>

#include <map>
#include <optional>

namespace {

using namespace df;

const QString kSerial2 = QStringLiteral("--transfer=serial2");
const QStringList kWorkingFiles = {kScriptName, workfiles::kDriveListing, kFlagFile, workfiles::kDriveStatus};

class DriveJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        setDrive({});
    }
    void TearDown() override { killAll(QStringLiteral("cbmctrl.exe")); }

    void setDrive(const std::map<QString, QString>& changes) { ASSERT_TRUE(test::writeDriveSettings(tools, changes)); }

    // Pauses shortened; the polls keep their ticks.
    ScopedRunnerHooks shortPauses{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    test::ToolsFolder tools;
};

// ------------------------------------------------------------- detection

struct DetectCase {
    const char* name;
    std::map<QString, QString> drive;
    QStringList staleOutput;   // DIR.TXT an earlier run left; empty: none
    bool scriptStarts;         // false: ScriptPath names no script
    bool parallelChosen;
    std::optional<DetectedDrive> found;   // nothing: no drive
    bool is1581;
    bool parallelUsable;
    std::optional<QString> transferMode;
};

void PrintTo(const DetectCase& c, std::ostream* os)
{
    *os << c.name;
}

class Detect : public DriveJobs, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(Detect, FindsTheDriveOnTheBusOrNone)
{
    const DetectCase& c = GetParam();
    setDrive(c.drive);
    if (!c.staleOutput.isEmpty()) {
        ASSERT_TRUE(writeAnsiLines(workfiles::kDriveListing, c.staleOutput));
    }
    ASSERT_TRUE(writeAnsiLines(kFlagFile, {QStringLiteral("old flag")}));

    const detectjob::Outcome outcome = detectjob::run({
        .mode = detectjob::Mode::Automatic,
        .manual = {},
        .previous = {QStringLiteral("1571 "), QStringLiteral(" 9")},
        .parallelChosen = c.parallelChosen,
        .toolsFolder = tools.toolsFolder(),
        .scriptPath = tools.path(c.scriptStarts ? kScriptName : QStringLiteral("gone/doit.bat")),
    });

    ASSERT_EQ(outcome.drive.has_value(), c.found.has_value());
    if (c.found) {
        // The Linux library names a plain 1541 "1540 or 1541".
        const QString linuxType = c.found->type == QLatin1String("1541 ") ? QStringLiteral("1540 or 1541 ")
                                                                           : c.found->type;
        EXPECT_EQ(outcome.drive->type, test::byShapes(c.found->type, linuxType));
        EXPECT_EQ(outcome.drive->number, c.found->number);
        EXPECT_EQ(outcome.is1581, c.is1581);
        ASSERT_TRUE(outcome.cable.has_value());
        EXPECT_EQ(outcome.cable->parallelUsable, c.parallelUsable);
        EXPECT_EQ(outcome.cable->transferMode, c.transferMode);
    } else {
        EXPECT_FALSE(outcome.cable.has_value());
    }
    for (const QString& stale : c.staleOutput)
        EXPECT_FALSE(outcome.output.contains(stale)) << "an earlier run's output was taken: " << stale.toStdString();
    EXPECT_EQ(findProcess(QStringLiteral("cbmctrl.exe")), 0) << "a hanging detection is ended";
    for (const QString& left : kWorkingFiles)
        EXPECT_FALSE(fileExists(left)) << left.toStdString();
}

const QStringList kStaleDrive = {QStringLiteral(" 8: 1541 (XP1541)")};

INSTANTIATE_TEST_SUITE_P(
    Buses, Detect,
    ::testing::Values(
        DetectCase{"serial1541", {}, {}, true, true, DetectedDrive{"1541 ", " 8"}, false, false, kSerial2},
        DetectCase{"parallel1571Device10",
                   {{"model", "1571"}, {"device", "10"}, {"parallel", "yes"}},
                   {},
                   true,
                   true,
                   DetectedDrive{"1571 (XP1541)", "10"},
                   false,
                   true,
                   std::nullopt},
        DetectCase{"plain1581",
                   {{"model", "1581"}, {"disk", "none"}},
                   {},
                   true,
                   false,
                   DetectedDrive{"1581 ", " 8"},
                   true,
                   false,
                   std::nullopt},
        // Only a plain "1581 " is a 1581; behind the parallel cable it is not.
        DetectCase{"parallel1581",
                   {{"model", "1581"}, {"parallel", "yes"}, {"disk", "none"}},
                   {},
                   true,
                   false,
                   DetectedDrive{"1581 (XP1541)", " 8"},
                   false,
                   true,
                   std::nullopt},
        DetectCase{"newOutputReplacesAnOldOne",
                   {{"model", "1541-II"}, {"device", "9"}},
                   kStaleDrive,
                   true,
                   false,
                   DetectedDrive{"1541-II ", " 9"},
                   false,
                   false,
                   std::nullopt},
        DetectCase{
            "notConnected", {{"connected", "no"}}, kStaleDrive, true, false, std::nullopt, false, false, std::nullopt},
        DetectCase{
            "hangingTool", {{"hang", "cbmctrl"}}, kStaleDrive, true, false, std::nullopt, false, false, std::nullopt},
        // The script never ran: the drive an earlier detection saw is not reported.
        DetectCase{"scriptNotStarted", {}, kStaleDrive, false, false, std::nullopt, false, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- directory

// While it lives (and `active`), the command interpreter cannot be started.
class MissingInterpreter {
public:
    explicit MissingInterpreter(bool active) : active_(active)
    {
        if (active_)
            platform::setInterpreterPath("/nonexistent/dfcmd");
    }
    ~MissingInterpreter()
    {
        if (active_)
            platform::setInterpreterPath({});
    }
    MissingInterpreter(const MissingInterpreter&) = delete;
    MissingInterpreter& operator=(const MissingInterpreter&) = delete;

private:
    bool active_;
};

struct DirectoryCase {
    const char* name;
    std::map<QString, QString> drive;
    bool staleListing;   // an earlier run's DIR.TXT lies in the folder
    bool interpreter;    // false: the command interpreter is missing
    floppydir::Result result;
    QString diskName;
    int files;
    QString blocksFree;
    bool listingLeft;   // DIR.TXT stays for a look
};

void PrintTo(const DirectoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class Directory : public DriveJobs, public ::testing::WithParamInterface<DirectoryCase> {};

const QStringList kStaleListing = {QStringLiteral("0 \"old disk        \" zz 2a"),
                                   QStringLiteral("9    \"old file\"         prg"), QStringLiteral("655 blocks free."),
                                   QStringLiteral("73,OLD STATUS,00,00")};

TEST_P(Directory, ListsTheDiskInTheDrive)
{
    const DirectoryCase& c = GetParam();
    setDrive(c.drive);
    if (c.staleListing) {
        ASSERT_TRUE(writeAnsiLines(workfiles::kDriveListing, kStaleListing));
    }
    const MissingInterpreter missing(!c.interpreter);

    int ticks = 0;
    const floppydir::Outcome outcome = floppydir::run({.toolsFolder = tools.toolsFolder(),
                                                       .driveNumber = QStringLiteral(" 8"),
                                                       .onTick = [&ticks](int) { ++ticks; },
                                                       .loadAttempts = 3});

    EXPECT_EQ(outcome.result, c.result);
    // Without a directory the name field shows the drive's status, which the
    // Linux cbmctrl prints in lower case.
    const bool isStatus = QRegularExpression(QStringLiteral("^\\d\\d, ")).match(c.diskName).hasMatch();
    EXPECT_EQ(outcome.listing.diskName, isStatus ? test::statusText(c.diskName.toUtf8().constData()) : c.diskName);
    EXPECT_EQ(outcome.listing.lines.size(), c.files);
    EXPECT_EQ(outcome.listing.blocksFree, c.blocksFree);
    for (const QString& stale : kStaleListing)
        EXPECT_FALSE(outcome.output.contains(stale)) << "an earlier run's listing was taken: " << stale.toStdString();
    EXPECT_EQ(fileExists(workfiles::kDriveListing), c.listingLeft);
    if (c.interpreter) {
        EXPECT_GT(ticks, 0) << "the wait reports its ticks";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Disks, Directory,
    ::testing::Values(
        DirectoryCase{"demoDisk",
                      {},
                      true,
                      true,
                      floppydir::Result::Listed,
                      QStringLiteral("0 \"diskferry demo  \" df 2a"),
                      3,
                      QStringLiteral("658 blocks free."),
                      false},
        DirectoryCase{"noDisk",
                      {{"disk", "none"}},
                      true,
                      true,
                      floppydir::Result::NoDisk,
                      QStringLiteral("74, DRIVE NOT READY,00,00"),
                      0,
                      {},
                      false},
        DirectoryCase{"driveNotReached", {{"connected", "no"}}, true, true, floppydir::Result::Empty, {}, 0, {}, true},
        // Nothing ran, so nothing was listed: the old listing is no answer.
        DirectoryCase{"interpreterMissing", {}, true, false, floppydir::Result::Unreadable, {}, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------- reset

struct ResetCase {
    const char* name;
    std::map<QString, QString> drive;
    resetjob::Result result;
    bool toldTheUser;
};

void PrintTo(const ResetCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reset : public DriveJobs, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(Reset, EndsWithinItsBound)
{
    const ResetCase& c = GetParam();
    setDrive(c.drive);
    // A tool still running after one second is killed; the script has ten to end.
    const resetjob::Outcome outcome = resetjob::run({.toolsFolder = tools.toolsFolder(),
                                                     .console = {},
                                                     .tickMs = 25,
                                                     .killFromPoll = 40,
                                                     .boundPolls = 400,
                                                     .startUpPauses = 0});

    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(resetjob::problemText(outcome.result, QStringLiteral("us")).isEmpty(), !c.toldTheUser);
    EXPECT_EQ(findProcess(QStringLiteral("cbmctrl.exe")), 0);
    EXPECT_FALSE(fileExists(kScriptName)) << "the interpreter let go of the script";
}

INSTANTIATE_TEST_SUITE_P(
    Drives, Reset,
    ::testing::Values(ResetCase{"answering", {}, resetjob::Result::Reset, false},
                      ResetCase{"hangingTool", {{"hang", "cbmctrl"}}, resetjob::Result::ToolStopped, true}),
    [](const auto& info) { return std::string(info.param.name); });

}   // namespace
