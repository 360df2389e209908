#include "disks.h"

#include <cstdlib>
#include <sstream>

namespace diff {

Bytes sample(std::size_t n, unsigned seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed * 53 + i * 7 + i / 254 + (i * i) / 9);
  return b;
}

std::vector<OracleFile> filesOf(cbm::DiskImage& image) {
  const cbm::Filesystem fs(image);
  std::vector<OracleFile> out;
  for (const auto& e : fs.directory()) {
    OracleFile f;
    f.name = e.name;
    f.type = typeLetter(e.typeBits());
    f.recordLength = e.typeBits() == static_cast<int>(cbm::FileType::Rel) ? e.recordLength : 0;
    if (e.blocks > 0) f.data = fs.readFile(e); // a separator of directory art lists 0 blocks and holds nothing
    out.push_back(std::move(f));
  }
  return out;
}

std::string differences(const std::vector<OracleFile>& theirs, const std::vector<OracleFile>& ours) {
  std::ostringstream out;
  if (theirs.size() != ours.size()) out << "cbmconvert reads " << theirs.size() << " files, ours " << ours.size() << "\n";
  for (std::size_t i = 0; i < std::min(theirs.size(), ours.size()); ++i) {
    const auto& t = theirs[i];
    const auto& o = ours[i];
    const std::string who = "file " + std::to_string(i + 1) + " \"" + cbm::listedText(t.name) + "\": ";
    if (t.name != o.name) out << who << "ours names it \"" << cbm::listedText(o.name) << "\"\n";
    if (t.type != o.type) out << who << "type " << t.type << ", ours " << o.type << "\n";
    if (t.type == 'r' && o.type == 'r' && t.recordLength != o.recordLength)
      out << who << "record length " << int(t.recordLength) << ", ours " << int(o.recordLength) << "\n";
    if (t.data != o.data) out << who << "cbmconvert reads " << hex(t.data, 8) << "; ours " << hex(o.data, 8) << "\n";
  }
  return out.str();
}

std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool shell(const fs::path& folder, const std::string& line) {
  return std::system(("cd " + shellQuoted(folder.string()) + " && " + line + " >shell.log 2>&1").c_str()) == 0;
}

} // namespace diff
