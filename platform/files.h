#pragma once
// File services with the Windows behaviour the program relies on:
//  - a file that the command interpreter runs cannot be deleted (the
//    interpreter holds an exclusive lock on its script until it ends);
//  - names resolve with letter case ignored (the program writes "Dir.txt"
//    and reads "DIR.TXT");
//  - copy overwrites, move refuses an existing target.
// Paths are UTF-8; backslashes are accepted and mapped.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace df::platform {

struct FileResult {
    bool ok = true;
    std::string error;   // empty when ok
    explicit operator bool() const { return ok; }
    static FileResult success() { return {}; }
    static FileResult failure(std::string why) { return {false, std::move(why)}; }
};

// The existing path whose last component equals that of `path` with letter
// case ignored; `path` itself when it exists as given or nothing matches.
std::string resolveCase(const std::string& path);

bool fileExists(const std::string& path);          // files and folders
bool isDirectory(const std::string& path);
std::optional<std::uint64_t> fileSize(const std::string& path);
std::optional<std::chrono::system_clock::time_point> modificationTime(const std::string& path);

// Fails while the command interpreter runs the file, and when it is missing.
FileResult deleteFile(const std::string& path);
// True while a running interpreter holds the script `path`.
bool isLockedByInterpreter(const std::string& path);
// Overwrites an existing target.
FileResult copyFile(const std::string& from, const std::string& to);
// Fails when the target exists (other than the source itself in another case).
FileResult moveFile(const std::string& from, const std::string& to);
// Clears the read-only state: the owner may write again.
FileResult resetAttributes(const std::string& path);

std::optional<std::string> readFile(const std::string& path);
FileResult writeFile(const std::string& path, const std::string& bytes);
// Writes a new file in place of `path`. It is a fresh file, so an interpreter
// still holding the old one (for instance after an abort) does not hold it.
FileResult replaceFile(const std::string& path, const std::string& bytes);

std::string currentDirectory();
bool setCurrentDirectory(const std::string& path);

// Bounded retry: runs `attempt` until it succeeds or `maxAttempts` tries have
// failed, sleeping `intervalMs` between tries through `sleep` (a real sleep
// when empty). Returns the last result.
using SleepFunction = std::function<void(int ms)>;
void sleepMs(int ms);
FileResult retry(const std::function<FileResult()>& attempt, int intervalMs, int maxAttempts,
                 const SleepFunction& sleep = {});

// Deletes `path` if it exists, retrying every `intervalMs` until the delete
// succeeds, at most `maxAttempts` times. A missing file is success.
FileResult deleteIfExistsRetrying(const std::string& path, int intervalMs, int maxAttempts,
                                  const SleepFunction& sleep = {});

} // namespace df::platform
