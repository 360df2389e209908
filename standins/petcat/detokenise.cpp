// PRG bytes to program text. A line is first written plainly; should its text
// not tokenise back to the very same bytes (bytes no line editor would have
// stored, such as keyword letters left untokenised), the plain bytes of its
// code are written as "{$xx}" instead, and as a last resort every byte is.
#include "program.h"
#include "charcodes.h"
#include "linecontext.h"

#include <algorithm>

namespace petcat {
namespace {

enum class Spelling { Plain, NumberedCode, NumberedAll };

std::string spell(const Dialect& d, std::span<const std::uint8_t> bytes, Spelling how) {
  std::string text;
  LineContext context;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    if (how == Spelling::NumberedAll) {
      text += hexCode(b);
      ++i;
      continue;
    }
    if (!context.literal()) {
      if (const Keyword* k = keywordAt(d, bytes.data() + i, bytes.size() - i)) {
        text += k->text;
        context.advance(k->first);
        i += k->size();
        continue;
      }
      bool numbered = how == Spelling::NumberedCode && !(b >= '0' && b <= '9') && b != '"';
      text += numbered ? hexCode(b) : byteText(b);
    } else {
      text += byteText(b);
    }
    context.advance(b);
    ++i;
  }
  return text;
}

bool tokenisesBack(const Dialect& d, std::string_view text, std::span<const std::uint8_t> bytes) {
  while (text.starts_with(' ')) text.remove_prefix(1); // blanks after the line number are not stored
  try {
    Bytes again = tokeniseStatements(d, text);
    return std::equal(again.begin(), again.end(), bytes.begin(), bytes.end());
  } catch (const std::runtime_error&) {
    return false;
  }
}

} // namespace

std::string statementsText(const Dialect& d, std::span<const std::uint8_t> statements) {
  for (Spelling how : {Spelling::Plain, Spelling::NumberedCode}) {
    std::string text = spell(d, statements, how);
    if (tokenisesBack(d, text, statements)) return text;
  }
  return spell(d, statements, Spelling::NumberedAll);
}

Listing prgToText(const Dialect& d, std::span<const std::uint8_t> prg) {
  if (prg.size() < 2) throw std::runtime_error("too short for a program file");
  Listing listing;
  listing.loadAddress = static_cast<std::uint16_t>(prg[0] | prg[1] << 8);
  std::size_t pos = 2;
  // Lines are read one after the other; the links only mark the end, as
  // they point into the memory the program was saved from.
  while (pos < prg.size()) {
    if (pos + 2 > prg.size()) {
      listing.damage = "the file ends inside a line link at offset " + std::to_string(pos);
      break;
    }
    if (prg[pos] == 0 && prg[pos + 1] == 0) { // end of program
      listing.endOffset = pos + 2;
      listing.bytesAfterEnd = prg.size() - listing.endOffset;
      break;
    }
    if (pos + 4 > prg.size()) {
      listing.damage = "the file ends inside a line header at offset " + std::to_string(pos);
      break;
    }
    const unsigned number = prg[pos + 2] | prg[pos + 3] << 8;
    const std::size_t start = pos + 4;
    std::size_t end = start;
    while (end < prg.size() && prg[end] != 0) ++end;
    if (end == prg.size()) {
      listing.damage = "the file ends inside line " + std::to_string(number);
      break;
    }
    auto statements = prg.subspan(start, end - start);
    std::string line = std::to_string(number);
    if (!statements.empty()) line += " " + statementsText(d, statements);
    listing.lines.push_back(std::move(line));
    pos = end + 1;
  }
  return listing;
}

} // namespace petcat
