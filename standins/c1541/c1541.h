// The image tool: attaches up to two images (units 8 and 9) and runs the
// commands of its command line on them in order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace c1541 {

// Messages before the directory header of "-list" and before the image description of "-info".
constexpr int kListMessageLines = 13;
constexpr int kInfoMessageLines = 27;

// args without the program name. Returns the exit code: 0, or 1 after the first failing command.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace c1541
