#include "cbmdisk/petscii.h"

#include <algorithm>

namespace cbm {

char petsciiToAscii(std::uint8_t c) {
  if (c >= 0x41 && c <= 0x5A) return static_cast<char>(c + 0x20); // unshifted letters list in lower case
  if (c >= 0xC1 && c <= 0xDA) return static_cast<char>(c - 0x80); // shifted letters in upper case
  if (c >= 0x61 && c <= 0x7A) return static_cast<char>(c - 0x20); // the other code page of shifted letters
  if (c == kNamePad) return ' ';
  if (c >= 0x20 && c <= 0x5F) return static_cast<char>(c);
  return '?'; // graphics and control codes; "?" still matches them as a pattern
}

std::uint8_t asciiToPetscii(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 0x20);
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 0x80);
  if (c >= 0x20 && c <= 0x5F) return c;
  if (c == '`') return 0x27;
  return '?';
}

std::string petsciiToAscii(std::span<const std::uint8_t> text) {
  std::string out;
  out.reserve(text.size());
  for (auto c : text) out += petsciiToAscii(c);
  return out;
}

Bytes asciiToPetscii(std::string_view text) {
  Bytes out;
  out.reserve(text.size());
  for (char c : text) out.push_back(asciiToPetscii(c));
  return out;
}

Bytes nameFromField(std::span<const std::uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), kNamePad);
  return Bytes(field.begin(), end);
}

Bytes nameToField(std::span<const std::uint8_t> name) {
  Bytes field(kNameLength, kNamePad);
  std::copy_n(name.begin(), std::min(name.size(), kNameLength), field.begin());
  return field;
}

bool matchesPattern(std::span<const std::uint8_t> pattern, std::span<const std::uint8_t> name) {
  // Names are cut to 16 characters when written; a longer pattern finds what was written.
  pattern = pattern.first(std::min(pattern.size(), kNameLength));
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (i >= name.size()) return false;
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return i == name.size();
}

} // namespace cbm
