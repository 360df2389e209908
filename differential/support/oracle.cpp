/*
 * Runs cbmconvert as the reference reader and turns the PC64 files it writes into OracleFile
 * records, besides byte-file and hex helpers. cbmconvertRead empties work/cbmconvert and runs
 * cbmconvert there with its output logged to work/cbmconvert.log. It then reads back each file
 * that a "Writing N bytes to" log line names, in log order. A named file that is not PC64 marks
 * the whole read as failed.
 */
#include "oracle.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace diff {

namespace {

// The explicit length keeps the trailing NUL as the eighth magic byte.
constexpr std::string_view kPc64Magic{"C64File\0", 8};
// PC64 header layout as read below: the name sits at bytes 8..23, the record length at byte 25,
// and the CBM file's bytes follow.
constexpr std::size_t kPc64Header = 26;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

} // namespace

// True when the shell finds cbmconvert on the PATH.
bool haveCbmconvert() { return std::system("command -v cbmconvert >/dev/null 2>&1") == 0; }

char typeLetter(int typeBits) {
  constexpr char letters[] = {'d', 's', 'p', 'u', 'r'};
  // Type bits 0..4 map to d, s, p, u, r. Anything else, negatives included, gives '?'.
  return typeBits >= 0 && typeBits < 5 ? letters[typeBits] : '?';
}

Bytes readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A path that cannot be opened gives empty bytes.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// For example, "3 bytes: 01 08 ff". Past max the list ends in " ...".
std::string hex(const Bytes& b, std::size_t max) {
  std::ostringstream out;
  out << b.size() << " bytes:";
  for (std::size_t i = 0; i < b.size() && i < max; ++i) {
    constexpr char digits[] = "0123456789abcdef";
    out << ' ' << digits[b[i] >> 4] << digits[b[i] & 15];
  }
  if (b.size() > max) out << " ...";
  return out.str();
}

OracleRead cbmconvertRead(const fs::path& work, const fs::path& input, const char* inputOption) {
  const fs::path out = work / "cbmconvert";
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string line = "cd " + quoted(out) + " && cbmconvert -v2 -P " + inputOption + " " + quoted(input) +
                           " >" + quoted(work / "cbmconvert.log") + " 2>&1";
  OracleRead result;
  const int status = std::system(line.c_str());
  // std::system returns the raw wait status, so only a clean exit 0 counts as read.
  result.read = status == 0;
  const Bytes log = readBytes(work / "cbmconvert.log");
  result.log.assign(log.begin(), log.end());

  // Each file it writes is named in the log, in the input's order.
  static const std::regex writing(R"re(Writing [0-9]+ bytes to "([^"]+)")re");
  // Log order gives file order, which the tests compare entry by entry.
  for (std::sregex_iterator it(result.log.begin(), result.log.end(), writing), end; it != end; ++it) {
    const fs::path file = out / (*it)[1].str();
    const Bytes bytes = readBytes(file);
    OracleFile f;
    // Files under 26 bytes or without the magic are skipped, but they flag the read as failed.
    if (bytes.size() < kPc64Header || !std::equal(kPc64Magic.begin(), kPc64Magic.end(), bytes.begin())) {
      result.read = false; // not what it said it wrote
      result.log += "\n(no PC64 file: " + file.string() + ")";
      continue;
    }
    f.name.assign(bytes.begin() + 8, bytes.begin() + 24);
    while (!f.name.empty() && f.name.back() == cbm::kNamePad) f.name.pop_back();
    f.recordLength = bytes[25];
    const std::string ext = file.extension().string();
    // The type is the first letter after the dot of the extension, lowercased: ".P00" gives 'p',
    // and a missing extension gives '?'.
    f.type = ext.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(ext[1]))) : '?';
    f.data.assign(bytes.begin() + kPc64Header, bytes.end());
    result.files.push_back(std::move(f));
  }
  return result;
}

} // namespace diff
