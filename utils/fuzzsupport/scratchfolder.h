// A folder of the fuzz target's own for tools that read and write files, and
// a picture of it: a run that is refused must leave the picture as it was,
// and no run may turn a FIFO, a device, a link or a folder into something
// else. Plain C++ and POSIX, header only, for every fuzz target.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fuzzsupport {

namespace fs = std::filesystem;

// One entry of the folder as it stands.
struct Entry {
  fs::file_type type = fs::file_type::none;
  std::string linkTarget; // links
  std::string bytes;      // regular files
  bool operator==(const Entry&) const = default;
};
using Picture = std::map<std::string, Entry>;

class ScratchFolder {
 public:
  // A fresh folder per process; emptied by clear() before every input.
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "diskferry-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }
  fs::path operator/(const std::string& name) const { return root_ / name; }

  void clear() const {
    for (const auto& e : fs::directory_iterator(root_)) fs::remove_all(e.path());
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  template <typename Bytes> void writeBytes(const std::string& name, const Bytes& bytes) const {
    write(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Every entry (one level deep: the tools never make folders).
  Picture picture() const {
    Picture p;
    for (const auto& e : fs::directory_iterator(root_)) {
      Entry entry;
      entry.type = fs::symlink_status(e.path()).type();
      if (entry.type == fs::file_type::symlink) entry.linkTarget = fs::read_symlink(e.path()).string();
      if (entry.type == fs::file_type::regular) entry.bytes = read(e.path().filename().string());
      p[e.path().filename().string()] = entry;
    }
    return p;
  }

 private:
  fs::path root_;
};

// Every entry of `before` that was no regular file is still what it was: a
// FIFO stays a FIFO, a link the same link, a folder a folder.
inline bool specialEntriesKept(const Picture& before, const Picture& after) {
  for (const auto& [name, entry] : before) {
    if (entry.type == fs::file_type::regular) continue;
    auto it = after.find(name);
    if (it == after.end() || it->second.type != entry.type || it->second.linkTarget != entry.linkTarget) return false;
  }
  return true;
}

} // namespace fuzzsupport
