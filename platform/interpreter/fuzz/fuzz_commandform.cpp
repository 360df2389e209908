// libFuzzer target for "dfcmd /c": a name from outside (a CBM or PC name, in
// UTF-8, any bytes) in the command lines the program runs, in a folder of
// its own.
//
// Input byte 0: bit 0 picks the command, "del "NAME"" or "echo x> "NAME"";
// the rest is NAME: one name in this folder (a double quote, a line end,
// "*" or "?" end it or make it a pattern by design, and a folder part could
// reach outside the folder: those are not tried).
//
// Properties: the name reaches the command as itself or the line is refused:
// a del removes at most the file of exactly that name, an echo creates at
// most that file; nothing else in the folder changes. The code page
// conversion gives back exactly the text it took, or refuses it.
#include "commandform.h"

#include "platform/codepage.h"

#include "../../../utils/fuzzsupport/scratchfolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using fuzzsupport::ScratchFolder;

const ScratchFolder& folder() {
  static ScratchFolder f;
  static bool entered = (fs::current_path(f.root()), true); // the commands work in the current folder
  (void)entered;
  return f;
}

// Names a '?' or a lost byte would turn a name into.
const char* const kPresent[] = {"xaz", "xbz", "xyz", "x.txt", "a b", "\xc3\xa4.txt"};

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Whether the bytes are UTF-8 throughout (the shortest forms, no surrogates).
bool validUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = cp << 6 | (b & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  if (name.find_first_of(std::string("\"\r\n*?/\\:\0", 10)) != std::string::npos || name == "." || name == "..")
    return 0;

  // The conversion: exact or refused. (A byte that is no UTF-8 reads as the
  // Latin-1 character of its code, so only UTF-8 comes back byte for byte.)
  const auto ansi = df::platform::toAnsiExactly(name);
  const std::string spelled = ansi ? df::platform::fromAnsi(*ansi) : name;
  if (ansi && validUtf8(name) && spelled != name) std::abort();

  const ScratchFolder& f = folder();
  f.clear();
  for (const char* present : kPresent) f.write(present, present);
  auto before = f.picture();
  const bool del = data[0] & 1;
  const std::string line = del ? "del \"" + name + "\"" : "echo x> \"" + name + "\"";
  df::interp::runCommandForm(line);
  auto after = f.picture();
  // Only the named file may have gone or come (names are found in any
  // letter case, as on the system the scripts were written for).
  for (auto* picture : {&before, &after})
    std::erase_if(*picture, [&](const auto& entry) {
      return sameIgnoringCase(entry.first, name) || sameIgnoringCase(entry.first, spelled);
    });
  if (after != before) {
    for (const auto& [file, entry] : after)
      if (!before.count(file)) std::fprintf(stderr, "made: \"%s\"\n", file.c_str());
    for (const auto& [file, entry] : before)
      if (!after.count(file)) std::fprintf(stderr, "gone: \"%s\"\n", file.c_str());
    std::abort();
  }
  return 0;
}
