// A BASIC program both ways: PRG bytes (load address, then linked lines) and
// program text (one "number text" line per program line).
#pragma once

#include "basicversions.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace petcat {

using Bytes = std::vector<std::uint8_t>;

// A text line that cannot be tokenised: which line, why, and its text.
struct TextError : std::runtime_error {
  TextError(std::size_t line, const std::string& reason, std::string text)
      : std::runtime_error(reason), lineNumber(line), lineText(std::move(text)) {}
  std::size_t lineNumber; // 1-based line of the text file
  std::string lineText;
};

// Bytes of one program line's statements (what follows the line number).
// Throws std::runtime_error with the reason when the text cannot be tokenised.
Bytes tokeniseStatements(const Dialect& d, std::string_view text);

// Something in the text that is kept as written but worth a word: a line
// number no line editor takes, lines out of order.
struct TextNote {
  std::size_t lineNumber; // 1-based line of the text file
  std::string note;
};

// Whole program text to a PRG file's bytes at the dialect's load address.
// Lines keep their numbers (0-65535) and their order, so that every listing
// converts back; `notes` hears of what the machine's editor would not store.
// Throws TextError for the first line that cannot be tokenised.
Bytes textToPrg(const Dialect& d, std::string_view text, std::vector<TextNote>* notes = nullptr);

// The text of one program line's statements; tokenising it gives the same bytes.
std::string statementsText(const Dialect& d, std::span<const std::uint8_t> statements);

struct Listing {
  std::uint16_t loadAddress = 0;
  std::vector<std::string> lines;    // "10 print ..."
  std::optional<std::string> damage; // why the walk stopped early, if it did
  // Bytes behind the end-of-program link (machine code after "10 SYS2061"),
  // which the listing leaves out; where they start, as an offset into the file.
  std::size_t bytesAfterEnd = 0;
  std::size_t endOffset = 0;
};

// Throws std::runtime_error for a file too short to hold a load address.
Listing prgToText(const Dialect& d, std::span<const std::uint8_t> prg);

} // namespace petcat
