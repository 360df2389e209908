// The log nibread and nibwrite print. The program relies on its shape: at least
// seven lines when the options were taken, and line 14 telling whether the
// parallel port transfer test failed; refused options and images nibwrite
// cannot write give a log of two lines.
#pragma once

#include "niboptions.h"

#include <ostream>
#include <string>

namespace nibtools {

constexpr const char *kCableTestFailed = "Failed parallel port transfer test. Check cabling.";

// Lines 1 to 13: what is about to happen.
void printPreamble(std::ostream &out, const char *tool, const std::string &what, const NibOptions &options,
                   const std::string &model, const std::string &file);
// Line 14; true when the test passed.
bool printCableTest(std::ostream &out, bool parallelCable);
// The whole log of refused options.
void printRefusal(std::ostream &out, const char *tool, const std::string &option);
// The whole log of an image nibwrite cannot write (missing, no image, not a 1541 disk):
// as short as a refusal, so the program calls it refused.
void printRefusedImage(std::ostream &out, const char *tool, const std::string &file, const std::string &reason);

// --- The logs of the nibtools builds for Linux

constexpr const char *kLinuxPortTestFailed = "Failed port transfer test. Check cabling.";

// The banner, one "* ..." line per option taken, an empty line.
void printLinuxBanner(std::ostream &out, NibTool tool, const NibOptions &options);
// "usage: nibread [options] <filename>" and the first lines of its help.
void printLinuxUsage(std::ostream &out, NibTool tool);
// The drive's start: its version and type, the bump, the drive code, the port
// test; false when the port test failed.
bool printLinuxDriveStart(std::ostream &out, const std::string &model, const std::string &dosVersion,
                          bool parallelCable);
// No drive answers: the driver's error and the tool's own last words.
void printLinuxNoDrive(std::ostream &out, NibTool tool);

}  // namespace nibtools
