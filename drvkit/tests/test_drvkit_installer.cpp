// The installer program in a tools folder of its own, as a new user runs it:
// it installs the driver on the simulated PC, prints the drive counts, and
// afterwards the track driver layer finds the driver; /remove takes it away.

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "driverlink.h"
#include "platform/process.h"
#include "platform/winsvc/registry.h"
#include "toolrun.h"

namespace fs = std::filesystem;

namespace {

const std::string kClassKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E980-E325-11CE-BFC1-08002BE10318}";

class ToolsFolder {
public:
    ToolsFolder()
    {
        // The installer finds its machine folder beside itself, as in a real program folder.
        unsetenv("DISKFERRY_PCFDD");
        fs::copy_file(INSTALLER_PROGRAM, path() / "drvkit");
        fs::copy_file(DRVKIT_LIBRARY, path() / "libdrvkit.so");
        fs::copy(MACHINE_FIRST_RUN, machine(), fs::copy_options::recursive);
    }
    ~ToolsFolder() { unsetenv("DISKFERRY_PCFDD"); }

    fs::path path() const { return dir_.path(); }
    fs::path machine() const { return dir_.path() / "pcfdd"; }

    toolrun::Result run(const std::vector<std::string>& args = {}) const
    {
        return toolrun::run((path() / "drvkit").string(), args, path());
    }

    // What the track driver layer answers on this machine.
    std::optional<std::uint32_t> driverVersion() const
    {
        setenv("DISKFERRY_PCFDD", machine().c_str(), 1);
        const auto version = drvkit::driver::queryVersion();
        unsetenv("DISKFERRY_PCFDD");
        return version;
    }

    std::vector<std::string> lowerFilters() const
    {
        std::optional<platform::winsvc::RegistryKey> key;
        platform::winsvc::RegistryValue value;
        if (platform::winsvc::Registry(machine() / "registry").open(kClassKey, key) != platform::winsvc::kSuccess
            || key->read("LowerFilters", value) != platform::winsvc::kSuccess)
            return {"<missing>"};
        return platform::winsvc::splitMultiString(value.bytes);
    }

private:
    toolrun::TempDir dir_;
};

// Alive and not yet a zombie.
bool running(int pid)
{
    const auto stat = toolrun::readBytes("/proc/" + std::to_string(pid) + "/stat");
    const std::string text(stat.begin(), stat.end());
    const std::size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

} // namespace

TEST(DrvkitInstaller, InstallThenTheDriverIsFoundThenRemove)
{
    ToolsFolder tools;
    EXPECT_EQ(tools.driverVersion(), std::nullopt);

    for (int round = 0; round < 2; ++round) {   // installing again changes nothing
        const toolrun::Result install = tools.run();
        EXPECT_EQ(install.exitCode, 0) << install.out;
        EXPECT_NE(install.out.find("The driver is installed.\n"), std::string::npos) << install.out;
        EXPECT_NE(install.out.find("The floppy controllers were restarted.\n"), std::string::npos) << install.out;
        EXPECT_NE(install.out.find("Driver version: 1.0.5.0\n"), std::string::npos) << install.out;
        EXPECT_NE(install.out.find("Floppy drives: 1 (on the floppy controller: 1, on USB: 0)\n"), std::string::npos)
            << install.out;
        EXPECT_EQ(tools.lowerFilters(), std::vector<std::string>{"trackio"});
    }
    EXPECT_EQ(toolrun::readBytes(tools.machine() / "system32/drivers/trackio.sys"),
              toolrun::readBytes(tools.machine() / "trackio.sys"));
    EXPECT_TRUE(fs::exists(tools.machine() / "services/trackio.ini"));
    EXPECT_EQ(tools.driverVersion(), std::optional<std::uint32_t>(0x01000500));

    const toolrun::Result status = tools.run({"/status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_NE(status.out.find("Driver version: 1.0.5.0\n"), std::string::npos) << status.out;

    const toolrun::Result remove = tools.run({"/remove"});
    EXPECT_EQ(remove.exitCode, 0) << remove.out;
    EXPECT_NE(remove.out.find("Driver version: not installed\n"), std::string::npos) << remove.out;
    EXPECT_EQ(tools.lowerFilters(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(tools.machine() / "system32/drivers/trackio.sys"));
    EXPECT_FALSE(fs::exists(tools.machine() / "services/trackio.ini"));
    EXPECT_EQ(tools.driverVersion(), std::nullopt);

    const toolrun::Result afterRemove = tools.run({"/status"});
    EXPECT_EQ(afterRemove.exitCode, 0);
    EXPECT_NE(afterRemove.out.find("Driver version: not installed\n"), std::string::npos) << afterRemove.out;
    EXPECT_EQ(afterRemove.out.find("0.0.0.0"), std::string::npos) << afterRemove.out;
}

TEST(DrvkitInstaller, FailuresStopWithAMessage)
{
    struct Case { std::string name; std::vector<std::string> args; std::function<void(const ToolsFolder&)> spoil;
                  std::string message; };
    const Case cases[] = {
        {"driver file not shipped", {}, [](const ToolsFolder& t) { fs::remove(t.machine() / "trackio.sys"); },
         "The driver file "},
        {"no floppy class key", {}, [](const ToolsFolder& t) { fs::remove_all(t.machine() / "registry"); },
         "Adding the floppy filter failed (_AddFilter answered -2).\n"},
        {"library missing", {}, [](const ToolsFolder& t) { fs::remove(t.path() / "libdrvkit.so"); },
         "The driver kit cannot be loaded: "},
        {"unknown option", {"/force"}, [](const ToolsFolder&) {}, "Usage: drvkit "},
    };
    for (const Case& c : cases) {
        ToolsFolder tools;
        c.spoil(tools);
        const toolrun::Result result = tools.run(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.name << ":\n" << result.out;
        EXPECT_EQ(result.out.find("The driver is installed."), std::string::npos) << c.name;
    }
}

TEST(DrvkitInstaller, StartedAsTheMainProgramStartsIt)
{
    // The main program opens "drvkit.exe" in its tools folder through the shell,
    // without parameters and without waiting.
    ToolsFolder tools;
    const fs::path saved = fs::current_path();
    fs::current_path(tools.path());
    const df::platform::StartResult started = df::platform::shellOpen("drvkit.exe", "", df::platform::WindowMode::Hidden);
    fs::current_path(saved);
    ASSERT_TRUE(started) << started.error;

    // Until the installer has ended (it is not ours to reap).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (running(started.pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running(started.pid)) << "the installer did not end";
    EXPECT_EQ(tools.lowerFilters(), std::vector<std::string>{"trackio"});
    EXPECT_EQ(tools.driverVersion(), std::optional<std::uint32_t>(0x01000500));
}
