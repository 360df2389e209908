#include "shapes.h"

#include "textutil.h"

#include <cbmdisk/listing.h>

#include <cstdio>

namespace opencbm {

namespace {
constexpr const char *kVersion = "0.4.2";
using vdrive::padRight;
}  // namespace

std::string detectLine(int device, const std::string &model, bool parallelCable)
{
    char number[8];
    std::snprintf(number, sizeof number, "%2d", device);
    return std::string(number) + ": " + model + " " + (parallelCable ? "(XP1541)" : "");
}

std::string fileLine(const cbm::DirEntry &file)
{
    return padRight(std::to_string(file.blocks), 5) + "\"" + padRight(file.listedName() + "\"", 17) +
           (file.closed() ? " " : "*") + std::string(file.typeName()) + (file.locked() ? "<" : "");
}

std::vector<std::string> directoryLines(const vdrive::Directory &directory, const std::string &status)
{
    std::vector<std::string> lines{cbm::headerLine(directory.header)};
    for (const auto &file : directory.entries)
        lines.push_back(fileLine(file));
    lines.push_back(cbm::blocksFreeLine(directory.blocksFree));
    lines.push_back(status);
    return lines;
}

std::string copyModeLine(const std::string &mode)
{
    return "[Info] transfer mode: " + mode;
}

std::string copyDriveLine(const std::string &model)
{
    return "[Info] identified a " + model + " drive";
}

std::string copyFatal(const std::string &reason)
{
    return "[Fatal] " + reason;
}

std::string copyWriteOpenFailed(const std::string &status)
{
    return copyFatal("could not open file for writing: " + status);
}

std::string copyReadOpenFailed(const std::string &status)
{
    return copyFatal("could not open file for reading: " + status);
}

std::string copyWriting(const std::string &pcFile, const std::string &cbmName)
{
    return "[Info] writing " + pcFile + " -> " + cbmName;
}

std::string copyReading(const std::string &cbmName, const std::string &pcFile)
{
    return "[Info] reading " + cbmName + " -> " + pcFile;
}

std::string copyDone(int blocks, const std::string &status)
{
    return "[Info] " + std::to_string(blocks) + " blocks copied: " + status;
}

std::string linuxDetectLine(int device, const std::string &model, bool parallelCable)
{
    // The library calls a plain 1541 (and a 1540) so.
    const std::string name = model == "1541" || model == "1540" ? "1540 or 1541" : model;
    char number[8];
    std::snprintf(number, sizeof number, "%2d", device);
    return std::string(number) + ": " + name + " " + (parallelCable ? "(XP1541)" : "");
}

std::string linuxStatusText(const std::string &statusLine)
{
    return vdrive::lowerCase(statusLine);
}

std::vector<std::string> linuxDirectoryLines(const vdrive::Directory &directory, const std::string &status)
{
    std::string header = cbm::headerLine(directory.header);
    // '0 "name" id 2a' -> '0 ."name" id 2a'
    const auto quote = header.find('"');
    if (quote != std::string::npos)
        header.insert(quote, ".");
    std::vector<std::string> lines{header};
    for (const auto &file : directory.entries)
        lines.push_back(padRight(fileLine(file), 28));
    lines.push_back(padRight(cbm::blocksFreeLine(directory.blocksFree), 29));
    lines.push_back(linuxStatusText(status));
    return lines;
}

std::string linuxCopyInfo(const std::string &text)
{
    return "[Info] " + text;
}

std::string linuxCopyWarning(const std::string &text)
{
    return "[Warning] " + text;
}

std::string versionText(const std::string &tool)
{
    return tool + " Version " + kVersion + ", built for the virtual drive of Diskferry";
}

}  // namespace opencbm
