// What every drive tool gets: its arguments, the virtual drive, its two output
// streams and the folder it works in (the current folder of a real run).
#pragma once

#include "virtualdrive.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vdrive {

struct ToolContext {
    std::vector<std::string> args;  // without the program name
    VirtualDrive &drive;
    std::ostream &out;
    std::ostream &err;
    std::string workFolder = ".";
};

using ToolMain = int (*)(ToolContext &);

// The whole run of a tool program: the drive beside it, the standard streams.
int runTool(const char *name, ToolMain main, int argc, char **argv);

// "8", " 8", "08" -> 8; nullopt for anything else.
std::optional<int> parseDevice(const std::string &text);
// A path in the tool's work folder (absolute paths stay as they are).
std::string inWorkFolder(const ToolContext &tool, const std::string &file);
std::optional<Bytes> readBinaryFile(const std::string &path);
bool writeBinaryFile(const std::string &path, const Bytes &content);

}  // namespace vdrive
