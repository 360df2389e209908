// The text the drive tools print. The program reads these shapes back from the
// redirected output files, so each one is kept in one place here.
#pragma once

#include "floppy.h"

#include <string>
#include <vector>

namespace opencbm {

// "cbmctrl detect": " 8: 1541 (XP1541)"; without the parallel cable the model is
// followed by a single blank (" 8: 1581 ").
std::string detectLine(int device, const std::string &model, bool parallelCable);

// '12   "hello"            prg': blocks left-aligned in 5 columns, the quoted name
// padded to column 23, a blank (or "*" for an unclosed file), the type ending column
// 27, then "<" for a locked file.
std::string fileLine(const cbm::DirEntry &file);
// "cbmctrl dir": the header ('0 "diskferry cbm   " 00 2a'), the files, the
// blocks-free line ("664 blocks free.") and the drive status.
std::vector<std::string> directoryLines(const vdrive::Directory &directory, const std::string &status);

// cbmcopy's standard error. The program reads line 3: the fatal reason of a failed
// write ("could not open file for writing: 63, FILE EXISTS,00,00") or of a failed read.
std::string copyModeLine(const std::string &mode);                       // line 1
std::string copyDriveLine(const std::string &model);                     // line 2
std::string copyFatal(const std::string &reason);                        // "[Fatal] reason"
std::string copyWriteOpenFailed(const std::string &status);
std::string copyReadOpenFailed(const std::string &status);
std::string copyWriting(const std::string &pcFile, const std::string &cbmName);
std::string copyReading(const std::string &cbmName, const std::string &pcFile);
std::string copyDone(int blocks, const std::string &status);

// --- The shapes of the OpenCBM builds for Linux ("shapes = linux")

// "cbmctrl detect": "%2d: %s %s" with the library's model name (" 8: 1540 or 1541 ",
// " 8: 1541-II (XP1541)").
std::string linuxDetectLine(int device, const std::string &model, bool parallelCable);
// The drive's own text as cbmctrl converts it by default: letters lower case.
std::string linuxStatusText(const std::string &statusLine);
// "cbmctrl dir": the block count and a blank, then the drive's line: the header
// with its reverse-on code printed as ".", the lines padded as the drive pads
// them, the blocks-free line with its blanks, then the status in lower case.
std::vector<std::string> linuxDirectoryLines(const vdrive::Directory &directory, const std::string &status);
// cbmcopy: "[Info] ...", "[Warning] ...", "[Fatal] ...".
std::string linuxCopyInfo(const std::string &text);
std::string linuxCopyWarning(const std::string &text);

// Version texts ("-V").
std::string versionText(const std::string &tool);

}  // namespace opencbm
