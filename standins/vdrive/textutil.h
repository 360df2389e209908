// Small text helpers shared by the virtual drive and the drive tools.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vdrive {

std::string trim(const std::string &text);
std::string lowerCase(std::string text);
std::string upperCase(std::string text);
// Whole-text decimal number, else nullopt.
std::optional<int> parseInt(const std::string &text);
// "a, b c" -> {"a", "b", "c"}: separators are commas and blanks.
std::vector<std::string> splitList(const std::string &text);
// Left-aligned in a field of the given width (longer text is kept whole).
std::string padRight(const std::string &text, std::size_t width);

}  // namespace vdrive
