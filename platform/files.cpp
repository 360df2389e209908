#include "files.h"
#include "winnames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace df::platform {

namespace {

std::string errnoText(const std::string& what, int err)
{
    return what + ": " + std::strerror(err);
}

// An open descriptor that closes itself.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

} // namespace

std::string resolveCase(const std::string& path)
{
    const std::string native = nativePath(path);
    struct stat st {};
    if (native.empty() || ::lstat(native.c_str(), &st) == 0)
        return native;
    const fs::path p(native);
    const std::string wanted = p.filename().string();
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::error_code ec;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (equalsIgnoringCase(name, wanted))
            matches.push_back(name);
    }
    if (matches.empty())
        return native;
    std::sort(matches.begin(), matches.end());
    return p.has_parent_path() ? (p.parent_path() / matches.front()).string() : matches.front();
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(resolveCase(path).c_str(), &st) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(resolveCase(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::uint64_t> fileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(resolveCase(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::uint64_t(st.st_size);
}

std::optional<std::chrono::system_clock::time_point> modificationTime(const std::string& path)
{
    struct stat st {};
    if (::stat(resolveCase(path).c_str(), &st) != 0)
        return std::nullopt;
    using namespace std::chrono;
    return system_clock::time_point(duration_cast<system_clock::duration>(
        seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)));
}

bool isLockedByInterpreter(const std::string& path)
{
    Fd f(::open(resolveCase(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0)
        return false;
    if (::flock(f.fd, LOCK_EX | LOCK_NB) == 0) {
        ::flock(f.fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

FileResult deleteFile(const std::string& path)
{
    const std::string actual = resolveCase(path);
    // The interpreter locks its script for as long as it runs; like Windows,
    // a file in use cannot be deleted. The lock is held across the unlink.
    Fd f(::open(actual.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (f.fd >= 0 && ::flock(f.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return FileResult::failure(actual + ": in use by the command interpreter");
    if (::unlink(actual.c_str()) != 0)
        return FileResult::failure(errnoText(actual, errno));
    return FileResult::success();
}

FileResult copyFile(const std::string& from, const std::string& to)
{
    const std::string source = resolveCase(from);
    std::string target = resolveCase(to);
    if (isDirectory(target))
        target = joinPath(target, fs::path(source).filename().string());
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return FileResult::failure(source + " -> " + target + ": " + ec.message());
    return FileResult::success();
}

FileResult moveFile(const std::string& from, const std::string& to)
{
    const std::string source = resolveCase(from);
    const std::string target = resolveCase(to);
    struct stat s1 {}, s2 {};
    if (::stat(source.c_str(), &s1) != 0)
        return FileResult::failure(errnoText(source, errno));
    if (::stat(target.c_str(), &s2) == 0 && !(s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino))
        return FileResult::failure(target + ": exists");
    // A change of letter case only renames the file onto itself in the new spelling.
    const std::string finalTarget = nativePath(to);
    if (::rename(source.c_str(), finalTarget.c_str()) == 0)
        return FileResult::success();
    if (errno != EXDEV)
        return FileResult::failure(errnoText(source + " -> " + finalTarget, errno));
    if (auto copied = copyFile(source, finalTarget); !copied)
        return copied;
    return deleteFile(source);
}

FileResult resetAttributes(const std::string& path)
{
    const std::string actual = resolveCase(path);
    struct stat st {};
    if (::stat(actual.c_str(), &st) != 0)
        return FileResult::failure(errnoText(actual, errno));
    if (::chmod(actual.c_str(), st.st_mode | S_IRUSR | S_IWUSR) != 0)
        return FileResult::failure(errnoText(actual, errno));
    return FileResult::success();
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(resolveCase(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return buffer.str();
}

FileResult writeFile(const std::string& path, const std::string& bytes)
{
    const std::string actual = resolveCase(path);
    std::ofstream out(actual, std::ios::binary | std::ios::trunc);
    if (!out)
        return FileResult::failure(errnoText(actual, errno));
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        return FileResult::failure(actual + ": write failed");
    return FileResult::success();
}

FileResult replaceFile(const std::string& path, const std::string& bytes)
{
    const std::string actual = resolveCase(path);
    const std::string fresh = actual + ".new";
    if (auto written = writeFile(fresh, bytes); !written)
        return written;
    if (::rename(fresh.c_str(), actual.c_str()) != 0) {
        const int err = errno;
        ::unlink(fresh.c_str());
        return FileResult::failure(errnoText(actual, err));
    }
    return FileResult::success();
}

std::string currentDirectory()
{
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

bool setCurrentDirectory(const std::string& path)
{
    return ::chdir(resolveCase(path).c_str()) == 0;
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

FileResult retry(const std::function<FileResult()>& attempt, int intervalMs, int maxAttempts,
                 const SleepFunction& sleep)
{
    FileResult last = FileResult::failure("not tried");
    for (int i = 0; i < std::max(1, maxAttempts); ++i) {
        if (i > 0)
            sleep ? sleep(intervalMs) : sleepMs(intervalMs);
        last = attempt();
        if (last)
            return last;
    }
    return last;
}

FileResult deleteIfExistsRetrying(const std::string& path, int intervalMs, int maxAttempts,
                                  const SleepFunction& sleep)
{
    return retry([&] {
        if (!fileExists(path))
            return FileResult::success();
        return deleteFile(path);
    }, intervalMs, maxAttempts, sleep);
}

} // namespace df::platform
