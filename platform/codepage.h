#pragma once
// The Windows ANSI code page (Windows-1252), used for the settings file and
// the generated scripts. Text inside the program is UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace df::platform {

// UTF-8 -> Windows-1252. Characters the code page lacks become '?'.
std::string toAnsi(std::string_view utf8);
// UTF-8 -> Windows-1252 where every character has its place in the code
// page; otherwise nothing, and `missing` (when given) holds the first
// character that has none, as UTF-8 (a stray byte as "\xNN"). Command lines
// take this: a '?' in a name would be a wildcard.
std::optional<std::string> toAnsiExactly(std::string_view utf8, std::string* missing = nullptr);
// Windows-1252 -> UTF-8. The five unassigned bytes map to U+0081 etc. as Windows does.
std::string fromAnsi(std::string_view ansi);

} // namespace df::platform
