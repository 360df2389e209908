// One run: read a disk into a new image, write an image to a disk, or verify
// a disk, through the track driver.
#pragma once

#include "commandline.h"
#include "platform/trackio/device.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace floptrack {

// The system's text for an error as the failure messages show it: the text
// and its line end, or "no error" for 0.
std::string systemMessage(int error);

// The exit code: 0 after success, 1 after the usage text or a failure.
int run(const Request &request, platform::trackio::Backend &driver, std::ostream &out);

// The whole program on its command line (program name first).
int runCommandLine(std::string_view line, platform::trackio::Backend &driver, std::ostream &out);
// The whole program on the arguments it was started with (without the
// program name), each taken as it stands.
int runArguments(std::vector<std::string> args, platform::trackio::Backend &driver, std::ostream &out);

}  // namespace floptrack
