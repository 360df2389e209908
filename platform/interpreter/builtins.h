#pragma once
// The built-in commands of the interpreter, each taking its arguments already
// split and decoded to UTF-8, and writing its messages to the given streams.

#include "interpreter.h"

#include <string>
#include <string_view>
#include <vector>

namespace df::interp {

using Arguments = std::vector<std::string>;
using BuiltinFunction = int (*)(const Arguments& args, Streams streams);

// The built-in named `name` (letter case ignored), or nullptr.
BuiltinFunction findBuiltin(std::string_view name);

void writeText(int fd, std::string_view text);

// Names in `folder` matching a pattern with "*" and "?", letter case ignored.
std::vector<std::string> matchingNames(const std::string& folder, const std::string& pattern, bool filesOnly);
bool wildcardMatch(std::string_view pattern, std::string_view name);

} // namespace df::interp
