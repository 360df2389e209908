#include "t64archive.h"

#include "convert_error.h"

#include <algorithm>
#include <cstring>

namespace conv {
namespace {

constexpr char kSignature[] = "C64 tape image file";
constexpr char kDescription[] = "DISKFERRY";
constexpr std::uint16_t kTemplateEntries = 30;
constexpr std::size_t kSignatureSize = 32;
constexpr std::size_t kDescriptionSize = 24;
constexpr std::uint8_t kNameBlank = 0x20; // T64 names are padded with blanks

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
void putLe16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
void putLe32(Bytes& b, std::uint32_t v) {
  putLe16(b, v & 0xFFFF);
  putLe16(b, v >> 16);
}
Bytes padded(Bytes text, std::size_t size, std::uint8_t pad) {
  text.resize(size, pad);
  return text;
}
Bytes textBytes(const char* text) { return Bytes(text, text + std::strlen(text)); }

// A used directory slot as stored, before its data is found.
struct Slot {
  std::size_t index;
  std::uint8_t entryType, fileType;
  std::uint16_t start, end;
  std::uint32_t offset;
  Bytes name;
};

Bytes nameFromField(std::span<const std::uint8_t> field) {
  std::size_t n = field.size();
  while (n > 0 && (field[n - 1] == kNameBlank || field[n - 1] == cbm::kNamePad || field[n - 1] == 0)) --n;
  return Bytes(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n));
}

std::string entryText(const Slot& slot) { return "directory entry " + std::to_string(slot.index + 1); }

} // namespace

T64Archive readT64(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  if (bytes.size() < kT64HeaderSize)
    throw ConvertError(fileName + " is damaged: " + std::to_string(bytes.size()) +
                       " bytes are too short for the 64-byte header of a T64 archive");
  if (std::memcmp(bytes.data(), "C64", 3) != 0)
    throw ConvertError(fileName + " is no T64 archive: it does not start with \"C64\"");

  T64Archive archive;
  archive.signature.assign(bytes.begin(), bytes.begin() + kSignatureSize);
  archive.version = le16(bytes, 32);
  archive.directorySize = le16(bytes, 34);
  const std::uint16_t usedCount = le16(bytes, 36);
  archive.description.assign(bytes.begin() + 40, bytes.begin() + kT64HeaderSize);

  // Some writers leave the directory size at 0 and count only the used entries.
  std::size_t slots = archive.directorySize != 0 ? archive.directorySize : usedCount;
  if (slots == 0) return archive;
  const std::size_t fitting = (bytes.size() - kT64HeaderSize) / kT64EntrySize;
  if (fitting == 0) throw ConvertError(fileName + " is damaged: the file ends inside its directory");
  slots = std::min(slots, fitting);

  // Some writers give the directory more slots than they write and put the
  // data right behind the entries: the directory ends where data begins.
  std::vector<Slot> used;
  std::size_t firstData = bytes.size();
  std::size_t read = 0;
  for (; read < slots && kT64HeaderSize + (read + 1) * kT64EntrySize <= firstData; ++read) {
    auto e = bytes.subspan(kT64HeaderSize + read * kT64EntrySize, kT64EntrySize);
    if (e[0] == 0) continue; // free
    used.push_back({read, e[0], e[1], le16(e, 2), le16(e, 4), le32(e, 8), nameFromField(e.subspan(16, 16))});
    firstData = std::min<std::size_t>(firstData, used.back().offset);
  }
  const std::size_t directoryEnd = kT64HeaderSize + read * kT64EntrySize;
  for (const Slot& slot : used) {
    if (slot.offset >= bytes.size())
      throw ConvertError(fileName + " is damaged: " + entryText(slot) + " points outside the file (data at offset " +
                         std::to_string(slot.offset) + ", the archive has " + std::to_string(bytes.size()) + " bytes)");
    if (slot.offset < directoryEnd)
      throw ConvertError(fileName + " is damaged: " + entryText(slot) + " points into the directory (data at offset " +
                         std::to_string(slot.offset) + ")");
  }

  for (const Slot& slot : used) {
    // The data runs at most to the next file's data or the end of the archive.
    std::size_t bound = bytes.size();
    for (const Slot& other : used)
      if (other.offset > slot.offset) bound = std::min<std::size_t>(bound, other.offset);
    const std::size_t room = bound - slot.offset;
    // An end of 0 is what a file reaching $FFFF leaves in 16 bits.
    const std::uint32_t end = slot.end == 0 ? 0x10000u : slot.end;
    const std::size_t declared = end > slot.start ? end - slot.start : 0;

    T64File file;
    file.entryType = slot.entryType;
    file.fileType = slot.fileType;
    file.name = slot.name;
    file.directoryEnd = slot.end;
    file.program.loadAddress = slot.start;
    std::size_t length = declared;
    if (declared == 0 || declared > room) {
      length = std::min<std::size_t>(room, 0x10000u - slot.start);
      file.endAddressIgnored = true;
    }
    file.program.data.assign(bytes.begin() + slot.offset, bytes.begin() + static_cast<std::ptrdiff_t>(slot.offset + length));
    archive.files.push_back(std::move(file));
  }
  return archive;
}

Bytes writeT64(const T64Archive& archive) {
  const std::size_t slots = std::max<std::size_t>({archive.directorySize, archive.files.size(), 1});
  Bytes out = padded(archive.signature, kSignatureSize, 0);
  putLe16(out, archive.version);
  putLe16(out, static_cast<std::uint32_t>(slots));
  putLe16(out, static_cast<std::uint32_t>(archive.files.size()));
  putLe16(out, 0);
  Bytes description = padded(archive.description, kDescriptionSize, kNameBlank);
  out.insert(out.end(), description.begin(), description.end());

  std::uint32_t offset = static_cast<std::uint32_t>(kT64HeaderSize + slots * kT64EntrySize);
  for (const T64File& file : archive.files) {
    out.push_back(file.entryType);
    out.push_back(file.fileType);
    putLe16(out, file.program.loadAddress);
    putLe16(out, file.program.endAddress() & 0xFFFF);
    putLe16(out, 0);
    putLe32(out, offset);
    putLe32(out, 0);
    Bytes name = file.name;
    if (name.size() > cbm::kNameLength) name.resize(cbm::kNameLength);
    name = padded(name, cbm::kNameLength, kNameBlank);
    out.insert(out.end(), name.begin(), name.end());
    offset += static_cast<std::uint32_t>(file.program.data.size());
  }
  out.resize(kT64HeaderSize + slots * kT64EntrySize, 0);
  for (const T64File& file : archive.files) out.insert(out.end(), file.program.data.begin(), file.program.data.end());
  return out;
}

T64Archive emptyT64() {
  T64Archive archive;
  archive.signature = padded(textBytes(kSignature), kSignatureSize, 0);
  archive.version = 0x0100;
  archive.directorySize = kTemplateEntries;
  archive.description = padded(textBytes(kDescription), kDescriptionSize, kNameBlank);
  return archive;
}

std::string t64NameText(const Bytes& name) { return cbm::petsciiToAscii(name); }

} // namespace conv
