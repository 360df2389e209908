/*
 * Changes Lynx and T64 archive bytes in place from a seeded Rng and returns a text of what each
 * change did. A Lynx archive is split into loader head, directory text fields cut at carriage
 * returns, and data starting where the directory's block count says. Fields are edited and joined
 * back, with zero padding so the data keeps its offset while the text still fits. T64 changes
 * rewrite the header counts or one directory entry's bytes at their little-endian offsets. Each
 * public entry point applies one to three changes, each field-aware or plain bytes, and joins
 * their texts with "; ".
 */
#include "mutate.h"

#include <algorithm>
#include <sstream>

namespace diff {

namespace {

constexpr std::uint8_t kReturn = 0x0D;
// Bytes per Lynx block: the directory's block count times this gives where the file data begins,
// and cuts in mutateBytes favour multiples of it.
constexpr std::size_t kBlock = 254;

// Negative values are written as 0. below(5) gives 0..4 and both 3 and 4 land in default, so
// blanks on both sides come up twice as often. For 7 the spellings are "7", "07", " 7" and " 7 ".
std::string number(Rng& rng, long value) {
  // The spellings writers use: blanks around, none, a leading zero.
  const std::string digits = std::to_string(std::max(0L, value));
  switch (rng.below(5)) {
  case 0: return digits;
  case 1: return "0" + digits;
  case 2: return " " + digits;
  default: return " " + digits + " ";
  }
}

// True only for a field of blanks and digits with at least one digit: " 12 " is a number, while "
// ", "" and "P" are not.
bool isNumberField(const Bytes& f) {
  return !f.empty() && std::all_of(f.begin(), f.end(), [](auto c) { return c == ' ' || (c >= '0' && c <= '9'); }) &&
         std::any_of(f.begin(), f.end(), [](auto c) { return c != ' '; });
}

// Digits are read in order and anything else is skipped, so " 1 2 " gives 12.
long valueOf(const Bytes& f) {
  long v = 0;
  for (auto c : f)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

// The directory text of a Lynx archive, as fields without their returns.
struct LynxParts {
  Bytes head;                // loader, up to the first field
  std::vector<Bytes> fields; // the directory text
  std::size_t dataStart = 0; // where the files start: the directory's blocks
  Bytes data;                // everything from there
};

// If the bytes start with 01 08 and contain three zero bytes, the text starts behind the first
// such run. Otherwise start stays 0 and the whole front is taken as text.
LynxParts split(const Bytes& a) {
  LynxParts p;
  // The loader ends with three zero bytes; the text starts behind them.
  std::size_t start = 0;
  const Bytes end{0, 0, 0};
  if (a.size() > 2 && a[0] == 0x01 && a[1] == 0x08) {
    auto it = std::search(a.begin(), a.end(), end.begin(), end.end());
    if (it != a.end()) start = static_cast<std::size_t>(it - a.begin()) + 3;
  }
  // A return right behind the loader goes into head, so fields[0] is the signature line and not an
  // empty field.
  if (start < a.size() && a[start] == kReturn) ++start;
  p.head.assign(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(start));
  // The directory's blocks, from the signature line.
  std::size_t pos = start;
  while (pos < a.size() && a[pos] == ' ') ++pos;
  // Leading blanks are skipped, then digits are read until the value reaches 1000 or more. For " 3
  // *LYNX ..." blocks is 3 and dataStart becomes 762.
  std::size_t blocks = 0;
  while (pos < a.size() && a[pos] >= '0' && a[pos] <= '9' && blocks < 1000) blocks = blocks * 10 + (a[pos++] - '0');
  // A count of 0, or one too small, gives dataStart = start and no fields. A count past the end
  // gives the archive's size, so data is empty.
  p.dataStart = std::clamp<std::size_t>(blocks * kBlock, start, a.size());
  // Fields up to the last return before the data.
  std::size_t from = start;
  // Only returns before dataStart close a field. Bytes between the last return and dataStart are
  // kept nowhere, so join writes zeros there instead.
  for (std::size_t i = start; i < p.dataStart; ++i)
    if (a[i] == kReturn) {
      p.fields.emplace_back(a.begin() + static_cast<std::ptrdiff_t>(from), a.begin() + static_cast<std::ptrdiff_t>(i));
      from = i + 1;
    }
  p.data.assign(a.begin() + static_cast<std::ptrdiff_t>(p.dataStart), a.end());
  return p;
}

// Text that has grown past dataStart is not cut. The data then follows the text directly and moves
// up by the excess.
Bytes join(const LynxParts& p) {
  Bytes a = p.head;
  for (const auto& f : p.fields) {
    a.insert(a.end(), f.begin(), f.end());
    a.push_back(kReturn);
  }
  // The files stay where the directory's blocks end, when the text still fits.
  if (a.size() < p.dataStart) a.resize(p.dataStart, 0);
  a.insert(a.end(), p.data.begin(), p.data.end());
  return a;
}

// Name fields: the text fields that are neither numbers nor a type letter
// nor the signature line.
std::vector<std::size_t> nameFields(const LynxParts& p) {
  // Scanning starts at index 2, so the signature line and the field after it never count as names.
  // Single bytes are left to the type-letter list.
  std::vector<std::size_t> out;
  for (std::size_t i = 2; i < p.fields.size(); ++i)
    if (!isNumberField(p.fields[i]) && p.fields[i].size() > 1) out.push_back(i);
  return out;
}

std::string mutateLynxField(Bytes& archive, Rng& rng) {
  LynxParts p = split(archive);
  // With fewer than three fields the archive is left unchanged.
  if (p.fields.size() < 3) return "(no directory fields)";
  std::ostringstream how;
  // These lists are drawn from every field, the first two included, so the signature line and the
  // following count can be picked as a number or a letter.
  std::vector<std::size_t> numbers, letters;
  for (std::size_t i = 0; i < p.fields.size(); ++i) {
    if (isNumberField(p.fields[i])) numbers.push_back(i);
    else if (p.fields[i].size() == 1) letters.push_back(i);
  }
  const auto names = nameFields(p);
  // below(7): cases 0 and 1 change a number (2 in 7), then a type letter, a name, a drop, a
  // double, or the signature line. A case whose list is empty breaks with nothing written to how.
  switch (rng.below(7)) {
  case 0: case 1: { // a number: block count, last-block figure, file count, record length
    if (numbers.empty()) break;
    const std::size_t i = rng.pick(numbers);
    const long old = valueOf(p.fields[i]);
    const long deltas[] = {-2, -1, 1, 2, 0};
    // 20% of the time the value is a fresh 0..399. Otherwise it is the old value plus -2..2, where
    // the delta 0 only respells it. After that, 10% of the time it is forced to 0.
    long value = rng.percent(20) ? static_cast<long>(rng.below(400)) : old + deltas[rng.below(5)];
    if (rng.percent(10)) value = 0;
    const std::string text = number(rng, value);
    p.fields[i].assign(text.begin(), text.end());
    how << "field " << i << " number " << old << " -> \"" << text << "\"";
    break;
  }
  case 2: { // a type letter
    if (letters.empty()) break;
    const std::size_t i = rng.pick(letters);
    // The choices include lowercase, 'X' and a blank next to real letters. 20% of the time a blank
    // follows, making the field two bytes long, so it leaves the letters list on the next round.
    const std::uint8_t choices[] = {'P', 'S', 'U', 'R', 'D', 'p', 'X', ' '};
    p.fields[i] = {choices[rng.below(8)]};
    if (rng.percent(20)) p.fields[i].push_back(' ');
    how << "field " << i << " type -> \"" << cbm::petsciiToAscii(p.fields[i]) << "\"";
    break;
  }
  case 3: { // a name: short, another byte, the name before it, longer
    if (names.empty()) break;
    const std::size_t i = rng.pick(names);
    Bytes& n = p.fields[i];
    switch (rng.below(5)) {
    case 0: while (!n.empty() && n.back() == cbm::kNamePad) n.pop_back(); how << "name " << i << " without padding"; break;
    case 1: n[rng.below(n.size())] = rng.byte(); how << "name " << i << " one byte changed"; break;
    // The source is drawn from all names and may be the field itself.
    case 2: n = p.fields[rng.pick(names)]; how << "name " << i << " copied from another"; break;
    case 3: n.insert(n.begin() + static_cast<std::ptrdiff_t>(rng.below(n.size() + 1)), static_cast<std::uint8_t>('A' + rng.below(26))); how << "name " << i << " one byte longer"; break;
    default: n.resize(rng.below(n.size()) + 1); how << "name " << i << " cut to " << n.size(); break;
    }
    break;
  }
  case 4: { // drop a field
    // Indices run 1..size-1, so the signature line is never dropped or doubled. The guard above
    // keeps the range at least 2 wide.
    const std::size_t i = 1 + rng.below(p.fields.size() - 1);
    p.fields.erase(p.fields.begin() + static_cast<std::ptrdiff_t>(i));
    how << "field " << i << " dropped";
    break;
  }
  case 5: { // double a field
    const std::size_t i = 1 + rng.below(p.fields.size() - 1);
    p.fields.insert(p.fields.begin() + static_cast<std::ptrdiff_t>(i), p.fields[i]);
    how << "field " << i << " doubled";
    break;
  }
  default: { // the directory's own size
    // The signature line is replaced by a count one off from dataStart / 254 (254 gives 1, written
    // as 0 or 2). join still puts the data at the old dataStart, so the stated size no longer
    // matches.
    const long old = static_cast<long>(p.dataStart / kBlock);
    const std::string text = " " + std::to_string(old + (rng.percent(50) ? 1 : -1)) + "  *LYNX MUTATED*";
    p.fields[0].assign(text.begin(), text.end());
    how << "directory size " << old << " -> " << text;
    break;
  }
  }
  // The archive is rebuilt even when nothing changed, which turns any non-zero bytes between the
  // text and the data into zeros.
  archive = join(p);
  return how.str().empty() ? "(nothing to change)" : how.str();
}

// focusEnd marks the end of the directory area. The single-byte and insert/remove cases mostly aim
// below it, and other cases ignore it.
std::string mutateBytes(Bytes& a, Rng& rng, std::size_t focusEnd) {
  std::ostringstream how;
  if (a.empty()) return "(empty)";
  switch (rng.below(4)) {
  case 0: { // a byte, mostly in the directory
    // 80% of the time the byte lies in the first min(focusEnd, size) bytes, unless focusEnd is 0.
    // 30% of the new bytes are a return or a blank, which shift field boundaries in the text.
    const std::size_t at = rng.percent(80) && focusEnd > 0 ? rng.below(std::min(focusEnd, a.size())) : rng.below(a.size());
    const std::uint8_t old = a[at];
    a[at] = rng.percent(30) ? static_cast<std::uint8_t>(rng.percent(50) ? kReturn : ' ') : rng.byte();
    how << "byte " << at << " " << int(old) << " -> " << int(a[at]);
    break;
  }
  case 1: { // cut, often near a block's end
    // Half the cuts keep a multiple of 254 plus 0..2. With 1000 bytes this is below(4)*254 +
    // below(3), for example 509. A keep at or past the size leaves the bytes as they are, though
    // the text still reports a cut.
    const std::size_t keep = rng.percent(50) ? (rng.below(a.size() / kBlock + 1)) * kBlock + rng.below(3) : rng.below(a.size());
    how << "cut from " << a.size() << " to " << std::min(keep, a.size()) << " bytes";
    a.resize(std::min(keep, a.size()));
    break;
  }
  case 2: { // bytes behind
    // Half the time 1..4 bytes are appended, otherwise 1..600. Each byte is zero with 50% odds.
    const std::size_t n = 1 + rng.below(rng.percent(50) ? 4 : 600);
    for (std::size_t i = 0; i < n; ++i) a.push_back(rng.percent(50) ? 0 : rng.byte());
    how << n << " bytes appended";
    break;
  }
  default: { // a byte inserted or removed in the directory
    // A focusEnd of 0 counts as 1, which puts the edit at byte 0. The early return for empty input
    // keeps the range non-empty.
    const std::size_t at = rng.below(std::min(std::max<std::size_t>(focusEnd, 1), a.size()));
    if (rng.percent(50)) {
      a.insert(a.begin() + static_cast<std::ptrdiff_t>(at), rng.percent(50) ? ' ' : kReturn);
      how << "byte inserted at " << at;
    } else {
      a.erase(a.begin() + static_cast<std::ptrdiff_t>(at));
      how << "byte " << at << " removed";
    }
    break;
  }
  }
  return how.str();
}

// ---- T64

constexpr std::size_t kHeader = 64, kEntry = 32;

// Little-endian reads and writes with no bounds check: callers only use offsets inside the header
// or a fitting entry.
std::uint16_t le16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16; }
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

std::string mutateT64Field(Bytes& a, Rng& rng) {
  std::ostringstream how;
  // Input too short for the header and one entry falls back to a plain byte change over the whole
  // archive.
  if (a.size() < kHeader + kEntry) return mutateBytes(a, rng, a.size());
  // The entry is picked from the header's directory size, at least 1 and capped by the 32-byte
  // slots that fit behind the header. A 170-byte file whose header says 30 slots gives 3.
  const std::size_t slots = std::min<std::size_t>(std::max<std::size_t>(le16(a, 34), 1), (a.size() - kHeader) / kEntry);
  const std::size_t e = kHeader + kEntry * rng.below(slots);
  switch (rng.below(8)) {
  case 0: { // directory size or used count
    const std::size_t at = rng.percent(50) ? 34 : 36;
    const int old = le16(a, at);
    // old - 1 on 0 gives -1, which is stored as 0. below(40) gives directory sizes near the real
    // ones.
    const int values[] = {0, old - 1, old + 1, 1, 30, static_cast<int>(rng.below(40))};
    put16(a, at, static_cast<std::uint32_t>(std::max(0, values[rng.below(6)])));
    how << (at == 34 ? "directory size " : "used count ") << old << " -> " << le16(a, at);
    break;
  }
  case 1: { // the entry type: free, normal, snapshot, other
    const std::uint8_t values[] = {0, 1, 3, 2, rng.byte()};
    a[e] = values[rng.below(5)];
    how << "entry at " << e << " entry type -> " << int(a[e]);
    break;
  }
  case 2: { // the file type byte
    const std::uint8_t values[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x00, 0x01, 0x44, rng.byte()};
    a[e + 1] = values[rng.below(9)];
    how << "entry at " << e << " file type -> " << int(a[e + 1]);
    break;
  }
  case 3: case 4: { // the end address: wrong in the ways writers get it wrong
    const int start = le16(a, e + 2), old = le16(a, e + 4);
    // The result is masked to 16 bits, so old - 100 wraps: 0x0040 becomes 0xFFDC.
    const int values[] = {old + 1, old - 1, old + 254, old - 100, 0, start, start - 1, 0xC3C6, static_cast<int>(rng.below(0x10000))};
    put16(a, e + 4, static_cast<std::uint32_t>(values[rng.below(9)]) & 0xFFFF);
    how << "entry at " << e << " end address " << old << " -> " << le16(a, e + 4);
    break;
  }
  case 5: { // the start address
    const int old = le16(a, e + 2);
    const int values[] = {old + 1, old - 1, 0xFFFF, 0xFFF0, 0, 0x0801};
    put16(a, e + 2, static_cast<std::uint32_t>(values[rng.below(6)]) & 0xFFFF);
    how << "entry at " << e << " start address " << old << " -> " << le16(a, e + 2);
    break;
  }
  case 6: { // the data offset
    const std::uint32_t old = le32(a, e + 8);
    // a.size() points just past the last byte, and a.size() - 1 at it. The random pick may point
    // up to 100 bytes beyond the end.
    const std::uint32_t values[] = {old + 1, old - 1, old + 32, old - 32, static_cast<std::uint32_t>(a.size()),
                                    static_cast<std::uint32_t>(a.size() - 1), static_cast<std::uint32_t>(rng.below(a.size() + 100))};
    put32(a, e + 8, values[rng.below(7)]);
    how << "entry at " << e << " offset " << old << " -> " << le32(a, e + 8);
    break;
  }
  default: { // the name: padding with blanks, shifted blanks or zeros, another byte
    const std::size_t n = e + 16;
    switch (rng.below(4)) {
    // Walks back from the name's last byte over blanks, zeros and 0xA0 and rewrites them with one
    // pad. It stops at the first other byte and never rewrites the first byte of the name.
    case 0: { const std::uint8_t pad = rng.percent(50) ? 0x00 : 0xA0; for (std::size_t i = n + 15; i > n && (a[i] == ' ' || a[i] == 0 || a[i] == 0xA0); --i) a[i] = pad; how << "entry at " << e << " name padded with " << int(pad); break; }
    case 1: a[n + rng.below(16)] = rng.byte(); how << "entry at " << e << " name byte changed"; break;
    case 2: std::fill(a.begin() + static_cast<std::ptrdiff_t>(n), a.begin() + static_cast<std::ptrdiff_t>(n + 16), ' '); how << "entry at " << e << " name all blanks"; break;
    // The literal has nine characters, and below(9) picks one of them, the double quote included.
    default: a[n + rng.below(16)] = static_cast<std::uint8_t>("aZ _/,*?\""[rng.below(9)]); how << "entry at " << e << " name letter changed"; break;
    }
    break;
  }
  }
  return how.str();
}

} // namespace

// 65% of changes are field-aware. For a byte change, the directory end is found again on the
// archive as earlier changes left it.
std::string mutateLynx(Bytes& archive, Rng& rng) {
  std::string how;
  const int count = 1 + static_cast<int>(rng.below(3));
  for (int i = 0; i < count; ++i) {
    if (!how.empty()) how += "; ";
    how += rng.percent(65) ? mutateLynxField(archive, rng) : mutateBytes(archive, rng, split(archive).dataStart);
  }
  return how;
}

std::string mutateT64(Bytes& archive, Rng& rng) {
  std::string how;
  const int count = 1 + static_cast<int>(rng.below(3));
  for (int i = 0; i < count; ++i) {
    if (!how.empty()) how += "; ";
    // The directory end comes from the header's slot count and may lie past the archive.
    // mutateBytes caps it with the size.
    const std::size_t directoryEnd = archive.size() >= kHeader ? kHeader + kEntry * le16(archive, 34) : archive.size();
    how += rng.percent(75) ? mutateT64Field(archive, rng) : mutateBytes(archive, rng, directoryEnd);
  }
  return how;
}

} // namespace diff
