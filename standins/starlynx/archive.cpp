#include "archive.h"

#include <algorithm>
#include <string>

namespace starlynx {

namespace {

constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint16_t kBasicStart = 0x0801;
// Readers take exactly 24 characters after the directory size, as the first
// Lynx versions wrote them.
constexpr std::string_view kSignature = "*LYNX ARCHIVE, STARLYNX*";
static_assert(kSignature.size() == 24);
constexpr int kMaxNumberDigits = 6;

struct TypeLetter {
  cbm::FileType type;
  std::uint8_t letter; // PETSCII upper case, as the directory stores it
};
constexpr TypeLetter kTypeLetters[] = {
    {cbm::FileType::Del, 'D'}, {cbm::FileType::Seq, 'S'}, {cbm::FileType::Prg, 'P'},
    {cbm::FileType::Usr, 'U'}, {cbm::FileType::Rel, 'R'},
};

std::string shown(const Bytes& name) { return "\"" + cbm::petsciiToAscii(name) + "\""; }

// The loader every Lynx archive starts with:
// 10 POKE53280,0:POKE53281,0:POKE646,PEEK(162):PRINT"<clr><down>x8":PRINT"     USE LYNX TO DISSOLVE THIS FILE":GOTO10
Bytes basicStub() {
  constexpr std::uint8_t kPoke = 0x97, kPeek = 0xC2, kPrint = 0x99, kGoto = 0x89, kClear = 0x93, kDown = 0x11;
  Bytes line{10, 0}; // line number
  auto text = [&line](std::string_view s) { line.insert(line.end(), s.begin(), s.end()); };
  line.push_back(kPoke), text("53280,0:");
  line.push_back(kPoke), text("53281,0:");
  line.push_back(kPoke), text("646,");
  line.push_back(kPeek), text("(162):");
  line.push_back(kPrint), text("\""), line.push_back(kClear), line.insert(line.end(), 8, kDown), text("\":");
  line.push_back(kPrint), text("\"     USE LYNX TO DISSOLVE THIS FILE\":");
  line.push_back(kGoto), text("10");
  line.push_back(0); // end of line

  const std::uint16_t next = static_cast<std::uint16_t>(kBasicStart + 2 + line.size());
  Bytes stub{kBasicStart & 0xFF, kBasicStart >> 8, static_cast<std::uint8_t>(next & 0xFF), static_cast<std::uint8_t>(next >> 8)};
  stub.insert(stub.end(), line.begin(), line.end());
  stub.push_back(0), stub.push_back(0); // end of program
  return stub;
}

// Reads the text directory field by field; every field ends with a carriage return.
class DirectoryReader {
 public:
  explicit DirectoryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return pos_; }
  void skipTo(std::size_t pos) { pos_ = pos; }
  bool at(std::uint8_t c) const { return pos_ < bytes_.size() && bytes_[pos_] == c; }
  bool atNumber() const { return at(' ') || (pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9'); }

  // The bytes up to the next carriage return, which is consumed.
  Bytes field(const char* what, std::size_t maxBytes) {
    Bytes out;
    while (pos_ < bytes_.size() && bytes_[pos_] != kReturn) {
      if (out.size() == maxBytes) throw ArchiveError(std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes");
      out.push_back(bytes_[pos_++]);
    }
    if (pos_ == bytes_.size()) throw ArchiveError("directory ends inside the " + std::string(what));
    ++pos_;
    return out;
  }

  // A decimal number with any blanks around it; leading zeros allowed.
  int number(const char* what) { return parseNumber(field(what, 32), what); }

  // A name field: 16 bytes padded with shifted blanks, or a shorter name;
  // either way it ends at its first return. Only the padding at its end goes:
  // directory art hides text behind a shifted blank inside the name.
  Bytes name() { return cbm::nameInField(field("file name", cbm::kNameLength)); }

  // A whole 16-byte field that ends in a return, which may hold returns itself.
  bool atFullNameField() const { return pos_ + cbm::kNameLength < bytes_.size() && bytes_[pos_ + cbm::kNameLength] == kReturn; }
  Bytes fullNameField() {
    auto field = bytes_.subspan(pos_, cbm::kNameLength);
    pos_ += cbm::kNameLength + 1;
    return cbm::nameInField(field);
  }

  static int parseNumber(const Bytes& text, const char* what) {
    auto first = std::find_if(text.begin(), text.end(), [](auto c) { return c != ' '; });
    auto last = std::find_if(first, text.end(), [](auto c) { return c < '0' || c > '9'; });
    bool onlyBlanksAfter = std::all_of(last, text.end(), [](auto c) { return c == ' '; });
    if (first == last || !onlyBlanksAfter || last - first > kMaxNumberDigits)
      throw ArchiveError(std::string(what) + " is no number: \"" + cbm::petsciiToAscii(text) + "\"");
    int value = 0;
    for (auto it = first; it != last; ++it) value = value * 10 + (*it - '0');
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Where the directory text starts: behind the BASIC loader when there is one.
std::size_t directoryStart(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != (kBasicStart & 0xFF) || bytes[1] != (kBasicStart >> 8)) return 0;
  std::size_t pos = 2; // first line link
  for (int lines = 0; lines < 64; ++lines) {
    if (pos + 2 > bytes.size()) break;
    std::size_t link = bytes[pos] | bytes[pos + 1] << 8;
    if (link == 0) return pos + 2;
    std::size_t next = link - kBasicStart + 2;
    if (link < kBasicStart || next <= pos) break;
    pos = next;
  }
  throw ArchiveError("the BASIC loader at its start does not end");
}

struct Entry {
  ArchivedFile file;
  int blocks = 0;
  int lastBlockBytes = 0; // the directory's figure: bytes used in the last block + 1
  bool lastBlockMarked = false; // spelled as kNoBlocksMark
};
constexpr int kUnknownLastBlock = -1; // some writers leave it out for the last file
// An entry of 0 blocks that stays without blocks (directory art) spells its
// last-block figure "00": every reader takes that as the 0 other writers put
// there, whose empty files get the one block a DOS gives them.
constexpr std::string_view kNoBlocksMark = "00";

cbm::FileType typeFromLetter(const Bytes& field, const Bytes& name) {
  auto letters = field;
  std::erase(letters, static_cast<std::uint8_t>(' '));
  if (letters.size() == 1)
    for (const auto& row : kTypeLetters)
      if (row.letter == letters[0]) return row.type;
  throw ArchiveError("file " + shown(name) + " has the unknown type \"" + cbm::petsciiToAscii(field) + "\"");
}

std::uint8_t typeLetter(cbm::FileType type) {
  for (const auto& row : kTypeLetters)
    if (row.type == type) return row.letter;
  return 'P';
}

void appendLine(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(kReturn);
}

void appendNumberLine(Bytes& out, std::size_t value) { appendLine(out, " " + std::to_string(value) + " "); }

} // namespace

int blocksFor(std::size_t bytes) { return bytes == 0 ? 1 : static_cast<int>((bytes + kBlockBytes - 1) / kBlockBytes); }
int sideSectorsFor(int dataBlocks) { return (dataBlocks + kPointersPerSideSector - 1) / kPointersPerSideSector; }

std::vector<ArchivedFile> readArchive(std::span<const std::uint8_t> archive) {
  DirectoryReader dir(archive);
  dir.skipTo(directoryStart(archive));
  if (dir.at(kReturn)) dir.skipTo(dir.position() + 1);

  Bytes headline = dir.field("signature line", 80);
  const std::string text = cbm::petsciiToAscii(headline);
  const auto star = std::find_if(headline.begin(), headline.end(), [](auto c) { return c != ' ' && (c < '0' || c > '9'); });
  if (text.find("LYNX") == std::string::npos && text.find("lynx") == std::string::npos)
    throw ArchiveError("no Lynx signature at the start of the directory");
  const int directoryBlocks = DirectoryReader::parseNumber(Bytes(headline.begin(), star), "directory size");
  const std::size_t dataStart = static_cast<std::size_t>(directoryBlocks) * kBlockBytes;
  const int count = dir.number("file count");

  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    if (dir.position() >= dataStart || dir.at(0))
      throw ArchiveError("the directory names " + std::to_string(count) + " files but its " + std::to_string(directoryBlocks) +
                         " blocks hold only " + std::to_string(i));
    Entry e;
    auto nameCountAndType = [&](Bytes name) {
      e.file.name = std::move(name);
      e.blocks = dir.number("block count");
      e.file.type = typeFromLetter(dir.field("file type", 4), e.file.name);
    };
    // A name ends at its first return; only where the fields behind it make
    // no sense is it a whole field that holds a return of its own.
    const std::size_t nameStart = dir.position();
    try {
      nameCountAndType(dir.name());
    } catch (const ArchiveError&) {
      dir.skipTo(nameStart);
      if (!dir.atFullNameField()) throw;
      try {
        nameCountAndType(dir.fullNameField());
      } catch (const ArchiveError&) {
        dir.skipTo(nameStart);
        nameCountAndType(dir.name()); // the first reading's complaint
      }
    }
    if (e.file.type == cbm::FileType::Rel) {
      int length = dir.number("record length");
      if (length < 1 || length > 254) throw ArchiveError("file " + shown(e.file.name) + " has the record length " + std::to_string(length));
      e.file.recordLength = static_cast<std::uint8_t>(length);
    }
    const bool lastEntry = i + 1 == count;
    if (lastEntry && e.file.type != cbm::FileType::Rel && !dir.atNumber())
      e.lastBlockBytes = kUnknownLastBlock;
    else {
      const Bytes figure = dir.field("last block size", 32);
      e.lastBlockBytes = DirectoryReader::parseNumber(figure, "last block size");
      Bytes digits = figure;
      std::erase(digits, static_cast<std::uint8_t>(' '));
      e.lastBlockMarked = std::equal(digits.begin(), digits.end(), kNoBlocksMark.begin(), kNoBlocksMark.end());
    }
    if (dir.position() > dataStart)
      throw ArchiveError("the directory runs past its " + std::to_string(directoryBlocks) + " blocks");
    entries.push_back(std::move(e));
  }

  std::size_t pos = dataStart;
  std::vector<ArchivedFile> files;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto& e = entries[i];
    const bool last = i + 1 == entries.size();
    const std::string who = "file " + shown(e.file.name);
    if (e.blocks == 0) { // an empty file, or an entry without blocks
      e.file.withoutBlocks = e.lastBlockMarked;
      files.push_back(std::move(e.file));
      continue;
    }
    if (e.lastBlockBytes == kUnknownLastBlock) { // the rest of the archive, as far as its blocks go
      const std::size_t from = std::min(pos, archive.size());
      e.file.data.assign(archive.begin() + from, archive.begin() + from + std::min(archive.size() - from, e.blocks * kBlockBytes));
      pos += e.blocks * kBlockBytes;
      files.push_back(std::move(e.file));
      continue;
    }
    if (e.lastBlockBytes < 1 || e.lastBlockBytes > static_cast<int>(kBlockBytes) + 1)
      throw ArchiveError(who + " claims " + std::to_string(e.lastBlockBytes - 1) + " bytes in its last block");
    int sideSectors = 0;
    if (e.file.type == cbm::FileType::Rel) {
      int dataBlocks = e.blocks;
      while (dataBlocks > 0 && dataBlocks + sideSectorsFor(dataBlocks) > e.blocks) --dataBlocks;
      sideSectors = e.blocks - dataBlocks;
      if (dataBlocks == 0 || sideSectors != sideSectorsFor(dataBlocks))
        throw ArchiveError(who + ": " + std::to_string(e.blocks) + " blocks are no whole relative file with its side sectors");
    }
    const std::size_t dataBytes = (e.blocks - sideSectors - 1) * kBlockBytes + static_cast<std::size_t>(e.lastBlockBytes - 1);
    const std::size_t needed = last ? sideSectors * kBlockBytes + dataBytes : e.blocks * kBlockBytes;
    if (pos > archive.size() || archive.size() - pos < needed)
      throw ArchiveError("the archive is truncated: " + who + " needs " + std::to_string(needed) + " bytes, " +
                         std::to_string(pos > archive.size() ? 0 : archive.size() - pos) + " are left");
    for (int s = 0; s < sideSectors; ++s, pos += kBlockBytes)
      e.file.sideSectors.emplace_back(archive.begin() + pos, archive.begin() + pos + kBlockBytes);
    e.file.data.assign(archive.begin() + pos, archive.begin() + pos + dataBytes);
    pos += (e.blocks - sideSectors) * kBlockBytes;
    files.push_back(std::move(e.file));
  }
  // The last file may end short or fill its last block; anything behind that
  // means the block counts do not describe this archive.
  const std::size_t end = std::max(pos, dataStart);
  if (archive.size() > end)
    throw ArchiveError("the archive holds " + std::to_string(archive.size() - end) +
                       " bytes more than its directory accounts for");
  return files;
}

Bytes writeArchive(const std::vector<ArchivedFile>& files) {
  Bytes entries;
  appendNumberLine(entries, files.size());
  std::vector<int> blocks;
  for (const auto& f : files) {
    auto field = cbm::nameToField(f.name);
    entries.insert(entries.end(), field.begin(), field.end());
    entries.push_back(kReturn);
    // An empty file has no blocks in the archive, as other writers store it;
    // an entry without blocks has none either and says so (kNoBlocksMark).
    const bool empty = f.data.empty() && f.type != cbm::FileType::Rel;
    const int dataBlocks = empty || f.withoutBlocks ? 0 : blocksFor(f.data.size());
    const int total = dataBlocks + (f.type == cbm::FileType::Rel ? sideSectorsFor(dataBlocks) : 0);
    blocks.push_back(total);
    appendNumberLine(entries, static_cast<std::size_t>(total));
    entries.push_back(typeLetter(f.type));
    entries.push_back(kReturn);
    if (f.type == cbm::FileType::Rel) appendNumberLine(entries, f.recordLength);
    if (f.withoutBlocks)
      appendLine(entries, " " + std::string(kNoBlocksMark) + " ");
    else
      appendNumberLine(entries, empty ? 0 : f.data.size() - (dataBlocks - 1) * kBlockBytes + 1);
  }

  // The directory's own size is part of its first line: settle it by trying.
  Bytes out;
  for (int directoryBlocks = 1;; ++directoryBlocks) {
    out = basicStub();
    out.push_back(kReturn);
    std::string head = " " + std::to_string(directoryBlocks) + "  " + std::string(kSignature);
    out.insert(out.end(), head.begin(), head.end());
    out.push_back(kReturn);
    out.insert(out.end(), entries.begin(), entries.end());
    if (out.size() <= directoryBlocks * kBlockBytes) {
      out.resize(directoryBlocks * kBlockBytes, 0);
      break;
    }
  }

  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& f = files[i];
    if (f.withoutBlocks) continue;
    const std::size_t start = out.size();
    if (f.type == cbm::FileType::Rel) {
      const int count = sideSectorsFor(blocksFor(f.data.size()));
      for (int s = 0; s < count; ++s) {
        Bytes block = s < static_cast<int>(f.sideSectors.size()) ? f.sideSectors[s] : Bytes{};
        block.resize(kBlockBytes, 0);
        out.insert(out.end(), block.begin(), block.end());
      }
    }
    out.insert(out.end(), f.data.begin(), f.data.end());
    if (i + 1 < files.size()) out.resize(start + blocks[i] * kBlockBytes, 0); // the last file may end short
  }
  return out;
}

} // namespace starlynx
