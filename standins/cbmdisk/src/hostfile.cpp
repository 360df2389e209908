#include "cbmdisk/hostfile.h"
#include "cbmdisk/image.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace cbm {

namespace {
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};
} // namespace

Bytes readHostFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const OpenFile file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) throw DiskError("cannot open " + path.string());
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || S_ISDIR(st.st_mode)) throw DiskError("cannot read " + path.string());
  const auto tooLarge = [&] { return DiskError(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes"); };
  // The buffer follows the file's size: zero-filling the largest allowed size
  // on every call would cost more than the tools' whole work. One byte more
  // than the size shows a file that grew meanwhile; a file of unknown size
  // (a pipe) is read in growing steps.
  const bool sized = S_ISREG(st.st_mode);
  if (sized && static_cast<std::uint64_t>(st.st_size) > maxBytes) throw tooLarge();
  Bytes bytes(sized ? static_cast<std::size_t>(st.st_size) + 1 : std::min<std::size_t>(maxBytes + 1, 64 * 1024));
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    }
    const ssize_t n = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DiskError("cannot read " + path.string());
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > maxBytes) throw tooLarge();
  bytes.resize(filled);
  return bytes;
}

namespace {

namespace fs = std::filesystem;

// Temporary files of a replace are hidden beside their target and carry the
// writer's pid: ".<name>.cbmdisk-<pid>.tmp".
constexpr std::string_view kTempInfix = ".cbmdisk-";
constexpr std::string_view kTempSuffix = ".tmp";

fs::path tempFor(const fs::path& target, long pid) {
  return target.parent_path() /
         ("." + target.filename().string() + std::string(kTempInfix) + std::to_string(pid) + std::string(kTempSuffix));
}

// Removes what a killed earlier writer of this target left.
void removeStaleTemps(const fs::path& target) {
  std::error_code ec;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = "." + target.filename().string() + std::string(kTempInfix);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + kTempSuffix.size() || name.rfind(prefix, 0) != 0 ||
        !name.ends_with(kTempSuffix))
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - kTempSuffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const long pid = std::stol(digits);
    if (pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

// How a write of `path` reaches its file.
struct WriteTarget {
  fs::path file;
  bool stream = false; // written in place, from its start: a FIFO, a device, a file only a link reaches
};

constexpr int kMaxLinkHops = 40;

WriteTarget writeTarget(const fs::path& path) {
  struct stat named {};
  const bool exists = ::stat(path.c_str(), &named) == 0;
  if (exists && S_ISDIR(named.st_mode)) throw DiskError(path.string() + " is a folder");
  // A pipe or a device takes the bytes as they come; renaming a new file over
  // it would put a plain file in its place.
  if (exists && !S_ISREG(named.st_mode)) return {path, true};
  // A symbolic link is followed to the file it names, so the link stays and
  // its file (or the new file a dangling link names) is replaced.
  fs::path file = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (hops == kMaxLinkHops) throw DiskError("cannot write " + path.string() + ": too many symbolic links");
    std::error_code ec;
    const fs::path to = fs::read_symlink(file, ec);
    if (ec) throw DiskError("cannot write " + path.string() + ": " + ec.message());
    file = to.is_absolute() ? to : file.parent_path() / to;
  }
  // A link the system resolves by itself (such as /proc/self/fd/1) may name
  // no path to that file: it is written through the link.
  struct stat reached {};
  if (exists && (::stat(file.c_str(), &reached) != 0 || reached.st_dev != named.st_dev ||
                 reached.st_ino != named.st_ino))
    return {path, true};
  return {file, false};
}

void writeAll(int fd, std::span<const std::uint8_t> bytes, const fs::path& shown) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw DiskError("cannot write " + shown.string());
    done += static_cast<std::size_t>(n);
  }
}

void writeStream(const WriteTarget& target, const fs::path& path, std::span<const std::uint8_t> bytes) {
  struct stat st {};
  const bool regular = ::stat(target.file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const OpenFile file{::open(target.file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (regular ? O_TRUNC : 0))};
  if (file.fd < 0)
    throw DiskError(errno == EACCES || errno == EROFS ? path.string() + " is write-protected"
                                                       : "cannot write " + path.string());
  writeAll(file.fd, bytes, path);
}

} // namespace

bool sameHostFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void writeHostFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const WriteTarget target = writeTarget(path);
  if (target.stream) return writeStream(target, path, bytes);
  struct stat old {};
  const bool exists = ::stat(target.file.c_str(), &old) == 0;
  if (exists) {
    // Honour write protection even though the folder would allow the replace.
    std::FILE* probe = std::fopen(target.file.c_str(), "r+b");
    if (!probe) throw DiskError(path.string() + " is write-protected");
    std::fclose(probe);
  }
  removeStaleTemps(target.file);
  const fs::path temp = tempFor(target.file, ::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool written = fd >= 0;
  if (written && exists) written = ::fchmod(fd, old.st_mode & 07777) == 0; // the replaced file's mode
  if (written) {
    try {
      writeAll(fd, bytes, path);
    } catch (const DiskError&) {
      written = false;
    }
  }
  if (fd >= 0 && ::close(fd) != 0) written = false;
  std::error_code ec;
  if (written) fs::rename(temp, target.file, ec);
  if (!written || ec) {
    fs::remove(temp, ec);
    throw DiskError("cannot write " + path.string());
  }
}

} // namespace cbm
