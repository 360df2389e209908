// What every drive tool gets: its arguments, the virtual drive, its two output
// streams and the folder it works in (the current folder of a real run).
#pragma once

#include "virtualdrive.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace opencbm {

struct ToolContext {
    std::vector<std::string> args;  // without the program name
    vdrive::VirtualDrive &drive;
    std::ostream &out;
    std::ostream &err;
    std::string workFolder = ".";
};

using ToolMain = int (*)(ToolContext &);

int cbmctrlMain(ToolContext &tool);
int cbmcopyMain(ToolContext &tool);
int d64copyMain(ToolContext &tool);
int cbmforngMain(ToolContext &tool);
int cbmformatMain(ToolContext &tool);
int instcbmMain(ToolContext &tool);

// The whole run of a tool program: the drive beside it, the standard streams.
int runTool(const char *name, ToolMain main, int argc, char **argv);

// "8", " 8", "08" -> 8; nullopt for anything else.
std::optional<int> parseDevice(const std::string &text);
// A path in the tool's work folder (absolute paths stay as they are).
std::string inWorkFolder(const ToolContext &tool, const std::string &file);

}  // namespace opencbm
