// File and disk names: PETSCII as stored on disk, ASCII as typed and listed.
// A name typed in lower case is stored as the usual unshifted CBM name and lists
// in lower case again; upper-case letters are the shifted ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cbm {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kNamePad = 0xA0; // shifted blank: fills name fields
constexpr std::size_t kNameLength = 16;

char petsciiToAscii(std::uint8_t c);
std::uint8_t asciiToPetscii(char c);
std::string petsciiToAscii(std::span<const std::uint8_t> text);
Bytes asciiToPetscii(std::string_view text);

// The name in a 16-byte field, up to the first padding byte.
Bytes nameFromField(std::span<const std::uint8_t> field);
// A name as a 16-byte field: cut to 16 bytes, padded with 0xA0.
Bytes nameToField(std::span<const std::uint8_t> name);

// CBM DOS name patterns: "?" stands for one character, "*" for any rest. Only the
// first 16 characters of a pattern count, as only 16 of a name are stored.
bool matchesPattern(std::span<const std::uint8_t> pattern, std::span<const std::uint8_t> name);

} // namespace cbm
