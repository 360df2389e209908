#pragma once

#include <ostream>
#include <span>
#include <string>

namespace loadstamp {

// The whole program: turns the raw binary <infile> into the PRG file <outfile> by
// writing the two-byte load address in front of it. `args` are the command-line
// arguments without the program name. Messages go to `out` without a line end.
// Returns the exit code: 0 when the PRG file was written, 1 otherwise.
int run(std::span<const std::string> args, std::ostream& out);

} // namespace loadstamp
