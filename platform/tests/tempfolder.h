#pragma once
// A temporary folder that is the current folder while it lives, with small
// helpers to lay out and inspect files. Processes started meanwhile belong to
// a process scope of their own, so tests running side by side do not see
// each other's processes, and scripts run through the freshly built interpreter.

#include <optional>
#include <string>
#include <vector>

namespace df::platform::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes, bool executable = false) const;
    std::optional<std::string> read(const std::string& name) const;   // exact name
    bool exists(const std::string& name) const;                        // exact name
    std::vector<std::string> names() const;                            // sorted
    // Copies the built tool at `from` into the folder as `name`.
    void install(const std::string& from, const std::string& name) const;

private:
    std::string path_;
    std::string saved_;
    std::string savedScope_;
};

// Result of running a program to its end with its output captured.
struct RunOutput {
    int exitCode = -1;
    std::string out;
    std::string err;
};
RunOutput runToEnd(const std::vector<std::string>& argv, const std::string& stdinText = {});

} // namespace df::platform::test
