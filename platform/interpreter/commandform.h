#pragma once
// "dfcmd /c <command>": one command as the caller typed it (UTF-8), run as a
// line in the ANSI code page with echo off.

#include <string_view>

namespace df::interp {

// Returns the command's exit code. A character the code page lacks must not
// turn into a '?', which would make a name a pattern: such a line is refused
// whole, with a message on standard error, and exit code 1.
int runCommandForm(std::string_view command);

} // namespace df::interp
