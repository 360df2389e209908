#include "tempfolder.h"

#include "platform/process.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace df::platform::test {

TempFolder::TempFolder() : saved_(fs::current_path().string())
{
    std::string pattern = (fs::temp_directory_path() / "dfplatform-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
    savedScope_ = processScope();
    setProcessScope("test-" + std::to_string(::getpid()) + "-" + path_);
    setInterpreterPath(DFCMD_PATH);
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    fs::current_path(saved_, ec);
    fs::remove_all(path_, ec);
    setProcessScope(savedScope_);
    setInterpreterPath({});
}

void TempFolder::write(const std::string& name, const std::string& bytes, bool executable) const
{
    std::ofstream(file(name), std::ios::binary) << bytes;
    if (executable)
        fs::permissions(file(name), fs::perms::owner_all, fs::perm_options::add);
}

std::optional<std::string> TempFolder::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::exists(const std::string& name) const { return fs::exists(file(name)); }

std::vector<std::string> TempFolder::names() const
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(path_))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

void TempFolder::install(const std::string& from, const std::string& name) const
{
    fs::copy_file(from, file(name), fs::copy_options::overwrite_existing);
}

RunOutput runToEnd(const std::vector<std::string>& argv, const std::string& stdinText)
{
    char outName[] = "/tmp/dfrun-out-XXXXXX";
    char errName[] = "/tmp/dfrun-err-XXXXXX";
    char inName[] = "/tmp/dfrun-in-XXXXXX";
    const int outFd = ::mkstemp(outName), errFd = ::mkstemp(errName), inFd = ::mkstemp(inName);
    (void)!::write(inFd, stdinText.data(), stdinText.size());
    ::lseek(inFd, 0, SEEK_SET);
    std::vector<char*> args;
    std::vector<std::string> copy = argv;
    for (auto& a : copy)
        args.push_back(a.data());
    args.push_back(nullptr);
    RunOutput result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    result.out = slurp(outName);
    result.err = slurp(errName);
    for (int fd : {outFd, errFd, inFd})
        ::close(fd);
    for (const char* name : {outName, errName, inName})
        ::unlink(name);
    return result;
}

} // namespace df::platform::test
