// libFuzzer target for petcat, both ways, in every BASIC version.
//
// Input byte 0: bits 0-1 pick the version, bit 7 the direction. PRG mode
// takes the rest as the program after the version's load address: what
// petcat lists without a complaint converts back to the same bytes (the line
// links aside, which the machine sets again on load), and bytes behind the
// end of the program are named on the error output. Text mode takes the rest
// as program text: what is accepted lists and converts back to the same PRG.
#include "petcat.h"
#include "program.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using petcat::Bytes;

struct Version {
  petcat::BasicVersion version;
  const char* list;
  const char* write;
};
constexpr Version kVersions[] = {{petcat::BasicVersion::V2, "-2", "-w2"},
                                 {petcat::BasicVersion::V35, "-3", "-w3"},
                                 {petcat::BasicVersion::V70, "-70", "-w70"},
                                 {petcat::BasicVersion::V71, "-71", "-w71"}};

[[noreturn]] void fail() { std::abort(); }

struct Result {
  int code;
  std::string out, err;
};

Result runPetcat(const char* option, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = petcat::run({option}, in, out, err);
  return {code, out.str(), err.str()};
}

std::string asText(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes asBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The offsets of the line links in a program, by the same walk as the loader.
std::vector<std::size_t> linkOffsets(const Bytes& prg) {
  std::vector<std::size_t> links;
  std::size_t pos = 2;
  while (pos + 2 <= prg.size() && !(prg[pos] == 0 && prg[pos + 1] == 0)) {
    links.push_back(pos);
    pos += 4;
    while (pos < prg.size() && prg[pos] != 0) ++pos;
    ++pos;
  }
  return links;
}

// Same bytes, the link fields of `a` aside.
bool sameButLinks(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return false;
  Bytes x = a, y = b;
  for (std::size_t at : linkOffsets(a))
    if (at + 1 < x.size()) x[at] = x[at + 1] = y[at] = y[at + 1] = 0;
  return x == y;
}

void prgMode(const Version& v, std::span<const std::uint8_t> body) {
  const auto& d = petcat::dialect(v.version);
  Bytes prg{static_cast<std::uint8_t>(d.loadAddress & 0xFF), static_cast<std::uint8_t>(d.loadAddress >> 8)};
  prg.insert(prg.end(), body.begin(), body.end());
  const Result listed = runPetcat(v.list, asText(prg));
  if (listed.code != 0) return; // damage is reported, and the exit code says so
  const petcat::Listing listing = petcat::prgToText(d, prg);
  if (listing.damage) fail(); // a damaged program must not pass
  const Result written = runPetcat(v.write, listed.out);
  if (written.code != 0) fail(); // listed with success, but not taken back
  // The program up to its end marker (added when the file just stops).
  Bytes expected(prg.begin(), prg.begin() + static_cast<std::ptrdiff_t>(listing.endOffset ? listing.endOffset : prg.size()));
  if (!listing.endOffset) expected.insert(expected.end(), {0, 0});
  if (!sameButLinks(asBytes(written.out), expected)) fail();
  // Bytes behind the end are never dropped without a word.
  if (listing.bytesAfterEnd > 0) {
    const std::string count = std::to_string(listing.bytesAfterEnd) + (listing.bytesAfterEnd == 1 ? " byte" : " bytes");
    if (listed.err.find(count) == std::string::npos) fail();
  }
}

void textMode(const Version& v, std::span<const std::uint8_t> text) {
  const Result written = runPetcat(v.write, std::string(text.begin(), text.end()));
  if (written.code != 0) {
    if (!written.out.empty()) fail(); // "nothing written"
    return;
  }
  const Result listed = runPetcat(v.list, written.out);
  if (listed.code != 0) fail();
  const Result again = runPetcat(v.write, listed.out);
  if (again.code != 0 || again.out != written.out) fail();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Version& v = kVersions[data[0] & 3];
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] & 0x80)
    textMode(v, rest);
  else
    prgMode(v, rest);
  return 0;
}
