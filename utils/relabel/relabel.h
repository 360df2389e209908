#pragma once

#include "d64layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace relabel {

constexpr std::size_t nameLength = 16;

enum class SearchOutcome { Found, NotFound, BrokenChain };

struct Search {
    SearchOutcome outcome = SearchOutcome::NotFound;
    std::size_t nameOffset = 0; // image offset of the found entry's name field
};

// Walks the directory chain from track 18 sector 1 and finds the first closed PRG entry
// (locked or not) whose name begins with `oldName`, ignoring letter case; "_" in
// `oldName` stands for a blank. A chain that leaves the image or loops is broken.
Search findPrgEntry(std::span<const std::uint8_t> image, const D64Layout& layout, std::string_view oldName);

// The 16-byte name field for `newName` (at most 16 characters): "_" becomes a blank,
// letters keep their case, the rest is padded with shifted blanks (0xA0).
std::array<std::uint8_t, nameLength> nameField(std::string_view newName);

// The whole program: relabel <d64 image> <old name> <new name>. `args` are the
// command-line arguments without the program name; messages go to `out`, one a line.
// Returns the exit code: 0 when the name was changed, 1 otherwise.
int run(std::span<const std::string> args, std::ostream& out);

} // namespace relabel
