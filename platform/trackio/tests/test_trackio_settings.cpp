#include "platform/trackio/trackio.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace platform::trackio;

namespace {

struct SettingCase {
    const char *line;
    std::function<bool(const PcfddSettings &)> holds;  // checked when the line is understood
    bool understood = true;
};

void PrintTo(const SettingCase &c, std::ostream *os) { *os << '"' << c.line << '"'; }

class PcfddSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(PcfddSetting, IsReadOrReported)
{
    const auto parsed = parseSettings(std::string(GetParam().line) + "\n");
    EXPECT_EQ(parsed.problems.empty(), GetParam().understood) << GetParam().line;
    EXPECT_TRUE(GetParam().holds(parsed.settings)) << GetParam().line;
}

const PcfddSettings kDefaults;

INSTANTIATE_TEST_SUITE_P(Lines, PcfddSetting, testing::Values(
    SettingCase{"backend = simulated", [](auto &s) { return s.backend == BackendKind::Simulated; }},
    SettingCase{"BACKEND=Linux  # the real drive", [](auto &s) { return s.backend == BackendKind::Linux; }},
    SettingCase{"backend = windows", [](auto &s) { return s.backend == kDefaults.backend; }, false},
    SettingCase{"driver = missing", [](auto &s) { return s.driver == DriverPresence::Missing; }},
    SettingCase{"driver = installed", [](auto &s) { return s.driver == DriverPresence::Installed; }},
    SettingCase{"driver_version = 2.0.0.1", [](auto &s) { return s.driverVersion == 0x02000001u; }},
    SettingCase{"driver_version = 1.0", [](auto &s) { return s.driverVersion == 0x01000500u; }, false},
    SettingCase{"restart_needed = yes", [](auto &s) { return s.restartNeeded; }},
    SettingCase{"drive = b", [](auto &s) { return s.drive == 1u; }},
    SettingCase{"drive = C:", [](auto &s) { return s.drive == 0u; }, false},
    SettingCase{"disk = none", [](auto &s) { return s.disk.empty(); }},
    SettingCase{"disk =", [](auto &s) { return s.disk.empty(); }},
    SettingCase{"disk = my disk.img", [](auto &s) { return s.disk == "my disk.img"; }},
    SettingCase{"write_protect = on", [](auto &s) { return s.writeProtect; }},
    SettingCase{"bad_sector = 39/1/4, 0/0/10", [](auto &s) {
                    return s.badSectors == std::set<SectorAddress>{{39, 1, 4}, {0, 0, 10}};
                }},
    SettingCase{"bad_sector = 80/0/1", [](auto &s) { return s.badSectors.empty(); }, false},
    SettingCase{"bad_sector = 3/2/1", [](auto &s) { return s.badSectors.empty(); }, false},
    SettingCase{"bad_sector = 3/1", [](auto &s) { return s.badSectors.empty(); }, false},
    SettingCase{"seek_error = 40, 79", [](auto &s) { return s.seekErrors == std::set<int>{40, 79}; }},
    SettingCase{"seek_error = -1", [](auto &s) { return s.seekErrors.empty(); }, false},
    SettingCase{"time_factor = 0.5", [](auto &s) { return s.timeFactor == 0.5; }},
    SettingCase{"time_factor = fast", [](auto &s) { return s.timeFactor == 0.0; }, false},
    SettingCase{"short_image = 409600", [](auto &s) { return s.shortImage == 409600u; }},
    SettingCase{"short_image =", [](auto &s) { return !s.shortImage; }},
    SettingCase{"short_image = half", [](auto &s) { return !s.shortImage; }, false},
    SettingCase{"colour = blue", [](auto &) { return true; }, false},
    SettingCase{"just words", [](auto &) { return true; }, false},
    SettingCase{"   # only a comment", [](auto &) { return true; }}));

// A pcfdd folder named by DISKFERRY_PCFDD for the length of a test.
class PcfddFolder : public testing::Test {
protected:
    void SetUp() override { setenv("DISKFERRY_PCFDD", folder.path().c_str(), 1); }
    void TearDown() override { unsetenv("DISKFERRY_PCFDD"); }

    void settings(const std::string &text) { std::ofstream(folder / "pcfdd.ini") << text; }
    void touch(const fs::path &relative)
    {
        fs::create_directories((folder.path() / relative).parent_path());
        std::ofstream(folder.path() / relative) << "x";
    }

    toolrun::TempDir folder;
};

TEST_F(PcfddFolder, EnvironmentNamesTheFolder)
{
    EXPECT_EQ(pcfddFolder(), folder.path());
    unsetenv("DISKFERRY_PCFDD");
    EXPECT_EQ(pcfddFolder().filename(), "pcfdd");
    EXPECT_NE(pcfddFolder(), folder.path());
}

TEST_F(PcfddFolder, AutoDriverAppearsWithServiceAndDriverFile)
{
    settings("backend = simulated\ndriver = auto\ndriver_version = 1.0.5.0\n");
    EXPECT_EQ(queryDriverVersion(), std::nullopt);
    touch("services/trackio.ini");
    EXPECT_EQ(queryDriverVersion(), std::nullopt) << "the driver file is still missing";
    touch("system32/drivers/trackio.sys");
    EXPECT_EQ(queryDriverVersion(), 0x01000500u);
    fs::remove(folder / "services/trackio.ini");
    EXPECT_EQ(queryDriverVersion(), std::nullopt) << "the service is no longer registered";
}

TEST_F(PcfddFolder, ForcedPresenceAndVersion)
{
    touch("services/trackio.ini");
    touch("system32/drivers/trackio.sys");
    settings("backend = simulated\ndriver = missing\n");
    EXPECT_EQ(queryDriverVersion(), std::nullopt);
    settings("backend = simulated\ndriver = installed\ndriver_version = 2.1.0.7\n");
    EXPECT_EQ(queryDriverVersion(), 0x02010007u);
}

// Without a backend line (or without the file) the simulated machine answers,
// as it does for the driver kit's service state.
TEST_F(PcfddFolder, SimulatedUnlessTheLinuxDriverIsAsked)
{
    EXPECT_EQ(loadSettings(folder.path()).settings.backend, BackendKind::Simulated);
    settings("driver = installed\ndriver_version = 1.0.5.0\n");
    EXPECT_EQ(queryDriverVersion(), 0x01000500u);
    settings("backend = linux\ndriver = installed\n");
    EXPECT_EQ(loadSettings(folder.path()).settings.backend, BackendKind::Linux);
}

TEST_F(PcfddFolder, RestartAnswersTheSetting)
{
    settings("backend = simulated\nrestart_needed = yes\n");
    const auto yes = restartControllers();
    EXPECT_TRUE(yes.ok);
    EXPECT_TRUE(yes.restartNeeded);
    settings("backend = simulated\nrestart_needed = no\n");
    const auto no = restartControllers();
    EXPECT_TRUE(no.ok);
    EXPECT_FALSE(no.restartNeeded);
}

TEST_F(PcfddFolder, ControlDeviceAnswersOnlyTheVersionQuery)
{
    settings("backend = simulated\ndriver = installed\n");
    auto backend = configuredBackend();
    const auto control = backend->open(kControlDevice);
    ASSERT_TRUE(control.device);
    std::uint8_t small[3];
    EXPECT_EQ(control.device->control(code::kQueryVersion, {}, small), EINVAL);
    EXPECT_EQ(control.device->control(code::kSeek, {}, {}), ENOTTY);
    std::uint8_t answer[4];
    ASSERT_EQ(control.device->control(code::kQueryVersion, {}, answer), 0);
    EXPECT_EQ(answer[0], 0x00);  // little-endian 0x01000500
    EXPECT_EQ(answer[1], 0x05);
    EXPECT_EQ(answer[2], 0x00);
    EXPECT_EQ(answer[3], 0x01);
}

}  // namespace
