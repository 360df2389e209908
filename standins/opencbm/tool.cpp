#include "tool.h"

#include "textutil.h"

#include <filesystem>
#include <iostream>

namespace opencbm {

int runTool(const char *name, ToolMain main, int argc, char **argv)
{
    auto drive = vdrive::VirtualDrive::besideProgram();
    for (const auto &problem : drive.settingProblems())
        std::cerr << name << ": vdrive/" << vdrive::VirtualDrive::kSettingsFile << " " << problem << "\n";
    drive.hangIfAsked(name);
    ToolContext tool{std::vector<std::string>(argv + 1, argv + argc), drive, std::cout, std::cerr};
    return main(tool);
}

std::optional<int> parseDevice(const std::string &text)
{
    const auto n = vdrive::parseInt(vdrive::trim(text));
    if (!n || *n < 0 || *n > 30)
        return std::nullopt;
    return n;
}

std::string inWorkFolder(const ToolContext &tool, const std::string &file)
{
    const std::filesystem::path p(file);
    return p.is_absolute() ? file : (std::filesystem::path(tool.workFolder) / p).string();
}

}  // namespace opencbm
