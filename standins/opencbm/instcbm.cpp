// instcbm: install, remove and check the (virtual) OpenCBM driver. The virtual
// drive's settings keep whether the driver is installed and for which port.
#include "shapes.h"
#include "textutil.h"
#include "tool.h"

namespace opencbm {

namespace {

constexpr const char *kConfigurationError = "*** There were errors in the current configuration.";

int check(ToolContext &tool)
{
    const auto &s = tool.drive.settings();
    // Three lines of banner come first; the settings window shows what follows them.
    tool.out << versionText("instcbm") << "\n"
             << "Checking the OpenCBM configuration.\n"
             << "\n";
    const auto &problems = tool.drive.settingProblems();
    for (const auto &problem : problems)
        tool.out << "Virtual drive settings, " << problem << "\n";
    if (!s.driverInstalled)
        tool.out << "Driver: not installed\n";
    if (!s.driverInstalled || !problems.empty()) {
        tool.out << kConfigurationError << "\n";
        return 1;
    }
    tool.out << "Driver: installed for " << vdrive::upperCase(s.port) << "\n"
             << "Cable: " << (s.parallel ? "XP1541 (parallel)" : "XM1541/XA1541 (serial)") << "\n"
             << "The configuration is OK.\n";
    return 0;
}

int install(ToolContext &tool, const std::string &port)
{
    if (!tool.drive.changeSetting("driver_installed", "yes") || !tool.drive.changeSetting("port", port)) {
        tool.err << "instcbm: could not change the settings of the virtual drive\n";
        return 1;
    }
    tool.out << "The OpenCBM driver was installed for " << vdrive::upperCase(port) << ".\n";
    return 0;
}

int remove(ToolContext &tool)
{
    if (!tool.drive.changeSetting("driver_installed", "no")) {
        tool.err << "instcbm: could not change the settings of the virtual drive\n";
        return 1;
    }
    tool.out << "The OpenCBM driver was removed.\n";
    return 0;
}

}  // namespace

int instcbmMain(ToolContext &tool)
{
    const std::string a = tool.args.empty() ? std::string() : tool.args[0];
    if (a == "--check" || a == "-c")
        return check(tool);
    if (a == "-r" || a == "--remove")
        return remove(tool);
    if (a == "-V" || a == "--version") {
        tool.out << versionText("instcbm") << "\n";
        return 0;
    }
    if (a.empty())
        return install(tool, "lpt1");
    if (a.rfind("--lpt=", 0) == 0) {
        const auto n = vdrive::parseInt(a.substr(6));
        if (n && *n >= 1 && *n <= 3)
            return install(tool, "lpt" + std::to_string(*n));
    }
    tool.err << "usage: instcbm [--lpt=N] | --check | -r\n";
    return 1;
}

}  // namespace opencbm
