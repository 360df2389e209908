// Program text to PRG bytes, the way the machines' own line editors crunch a
// typed line: keywords become tokens except inside quotes, after "rem" and
// in "data" up to the next colon.
#include "program.h"
#include "charcodes.h"
#include "linecontext.h"

#include <algorithm>
#include <cstdio>

namespace petcat {
namespace {

std::string describeChar(char c) {
  auto u = static_cast<unsigned char>(c);
  char buf[48];
  if (u >= 0x21 && u < 0x7F)
    std::snprintf(buf, sizeof buf, "character '%c'", c);
  else
    std::snprintf(buf, sizeof buf, "character code $%02x", u);
  return buf;
}

// The longest keyword at the start of `rest`, so "input#" wins over "input".
const Keyword* longestKeyword(const Dialect& d, std::string_view rest) {
  const Keyword* best = nullptr;
  for (const Keyword& k : d.keywords)
    if (rest.starts_with(k.text) && (!best || k.text.size() > best->text.size())) best = &k;
  return best;
}

constexpr unsigned kHighestTypedLineNumber = 63999; // the line editors take no higher one
constexpr unsigned kHighestLineNumber = 0xFFFF;      // what the two bytes of a line hold

} // namespace

Bytes tokeniseStatements(const Dialect& d, std::string_view text) {
  Bytes out;
  LineContext context;
  std::size_t i = 0;
  auto emit = [&](std::uint8_t b) {
    out.push_back(b);
    context.advance(b);
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '{') {
      std::size_t close = text.find('}', i + 1);
      if (close == std::string_view::npos) throw std::runtime_error("brace code without its closing '}'");
      std::string_view inside = text.substr(i + 1, close - i - 1);
      auto b = braceByte(inside);
      if (!b) throw std::runtime_error("unknown code {" + std::string(inside) + "}");
      if (*b == 0) throw std::runtime_error("{$00} cannot stand inside a line");
      emit(*b);
      i = close + 1;
      continue;
    }
    if (!context.literal()) {
      if (c == '?') { // the usual short form of "print"
        emit(kPrintToken);
        ++i;
        continue;
      }
      if (const Keyword* k = longestKeyword(d, text.substr(i))) {
        out.push_back(k->first);
        if (k->second) out.push_back(*k->second);
        context.advance(k->first);
        i += k->text.size();
        continue;
      }
    }
    auto b = charByte(c);
    if (!b) throw std::runtime_error(describeChar(c) + " has no Commodore code (write it as {$xx})");
    emit(*b);
    ++i;
  }
  return out;
}

Bytes textToPrg(const Dialect& d, std::string_view text, std::vector<TextNote>* notes) {
  struct Line {
    unsigned number;
    Bytes statements;
  };
  std::vector<Line> lines;
  std::size_t lineNo = 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // the mark some PC editors put first
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string whole(raw);
    auto fail = [&](const std::string& reason) { throw TextError(lineNo, reason, whole); };
    auto note = [&](const std::string& what) {
      if (notes) notes->push_back({lineNo, what});
    };

    std::string_view rest = raw;
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest.empty()) continue;
    if (rest[0] < '0' || rest[0] > '9') fail("no line number");
    unsigned number = 0;
    while (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
      number = number * 10 + static_cast<unsigned>(rest[0] - '0');
      if (number > kHighestLineNumber) fail("line number above " + std::to_string(kHighestLineNumber));
      rest.remove_prefix(1);
    }
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    // Programs protected against listing or merged by hand hold such lines;
    // they are stored as they stand, so that their listings convert back.
    if (number > kHighestTypedLineNumber)
      note("line number " + std::to_string(number) + " is above " + std::to_string(kHighestTypedLineNumber) + "; kept as written");
    if (!lines.empty() && number <= lines.back().number)
      note("line number " + std::to_string(number) + " does not follow " + std::to_string(lines.back().number) +
           "; the lines keep the order of the text");
    try {
      lines.push_back({number, tokeniseStatements(d, rest)});
    } catch (const TextError&) {
      throw;
    } catch (const std::runtime_error& e) {
      fail(e.what());
    }
  }

  Bytes prg{static_cast<std::uint8_t>(d.loadAddress & 0xFF), static_cast<std::uint8_t>(d.loadAddress >> 8)};
  std::size_t address = d.loadAddress;
  for (const Line& line : lines) {
    std::size_t next = address + 2 + 2 + line.statements.size() + 1;
    if (next + 2 > 0x10000) throw TextError(0, "the program does not fit into the machine's memory", "");
    prg.push_back(static_cast<std::uint8_t>(next & 0xFF));
    prg.push_back(static_cast<std::uint8_t>(next >> 8));
    prg.push_back(static_cast<std::uint8_t>(line.number & 0xFF));
    prg.push_back(static_cast<std::uint8_t>(line.number >> 8));
    prg.insert(prg.end(), line.statements.begin(), line.statements.end());
    prg.push_back(0);
    address = next;
  }
  prg.push_back(0); // end of program: a zero link
  prg.push_back(0);
  return prg;
}

} // namespace petcat
