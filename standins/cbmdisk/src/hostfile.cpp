#include "cbmdisk/hostfile.h"
#include "cbmdisk/image.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace cbm {

Bytes readHostFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DiskError("cannot open " + path.string());
  Bytes bytes(maxBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) throw DiskError("cannot read " + path.string());
  if (static_cast<std::size_t>(in.gcount()) > maxBytes)
    throw DiskError(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void writeHostFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    // Honour write protection even though the folder would allow the replace.
    std::FILE* probe = std::fopen(path.c_str(), "r+b");
    if (!probe) throw DiskError(path.string() + " is write-protected");
    std::fclose(probe);
  }
  fs::path temp = path;
  temp += ".cbmdisk-" + std::to_string(::getpid()) + ".tmp";
  bool written = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    written = static_cast<bool>(out);
  }
  if (written) fs::rename(temp, path, ec);
  if (!written || ec) {
    fs::remove(temp, ec);
    throw DiskError("cannot write " + path.string());
  }
}

} // namespace cbm
