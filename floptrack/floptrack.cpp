#include "floptrack.h"

#include "layout.h"
#include "messages.h"
#include "platform/trackio/blocks.h"
#include "platform/trackio/trackio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace floptrack {

namespace tio = platform::trackio;

namespace {

// Every message is formatted whole and written at once.
class Printer {
public:
    explicit Printer(std::ostream &out) : out_(out) {}

    __attribute__((format(printf, 2, 3))) void operator()(const char *format, ...)
    {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        out_.write(buffer, n < 0 ? 0 : std::min<std::streamsize>(n, sizeof buffer - 1));
        out_.flush();
    }

private:
    std::ostream &out_;
};

int readFully(int fd, std::uint8_t *into, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, into + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;  // the image shrank under us
        done += std::size_t(n);
    }
    return 0;
}

int writeFully(int fd, const std::uint8_t *from, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, from + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += std::size_t(n);
    }
    return 0;
}

// The unfinished image, for a run that is interrupted (Ctrl+C, terminated).
char interruptedImage[4096];

extern "C" void removeUnfinishedImage(int signal)
{
    if (interruptedImage[0])
        ::unlink(interruptedImage);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Where a read's image goes: a symbolic link is followed to the file it names
// (the link stays). Empty when the links do not end.
std::string linkedFile(const std::string &name)
{
    std::string file = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        std::vector<char> to(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1);
        const ssize_t n = ::readlink(file.c_str(), to.data(), to.size());
        if (n < 0 || std::size_t(n) >= to.size())
            return {};
        const std::string target(to.data(), std::size_t(n));
        const auto slash = file.rfind('/');
        file = target.front() == '/' || slash == std::string::npos ? target : file.substr(0, slash + 1) + target;
    }
    return {};
}

// A file the owner has made read-only is not replaced, even where the
// system would let us (as the superuser).
bool writeProtected(const std::string &file, const struct stat &st)
{
    return ::access(file.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

// The image a read makes. It is written beside its name and put in place
// only when every track is in it, so a failed read leaves no short image and
// an older file of that name as it was. A pipe or a device takes the tracks
// as they come.
class NewImage {
public:
    ~NewImage()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
        interruptedImage[0] = '\0';
    }

    int create(const std::string &name)
    {
        struct stat st {};
        if (::stat(name.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return EISDIR;
            if (!S_ISREG(st.st_mode)) {
                fd_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
                return fd_ < 0 ? errno : 0;
            }
            if (writeProtected(name, st))
                return EACCES;
        }
        name_ = linkedFile(name);
        if (name_.empty())
            return ELOOP;
        std::string pattern = name_ + ".XXXXXX";
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0)
            return errno;
        temporary_ = pattern;
        if (pattern.size() < sizeof interruptedImage) {
            std::memcpy(interruptedImage, pattern.c_str(), pattern.size() + 1);
            for (int signal : {SIGINT, SIGTERM, SIGHUP})
                std::signal(signal, removeUnfinishedImage);
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);  // as an ordinary new file
        return 0;
    }

    int append(const std::vector<std::uint8_t> &track) { return writeFully(fd_, track.data(), track.size()); }

    int complete()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 || (!temporary_.empty() && ::rename(temporary_.c_str(), name_.c_str()) != 0))
            return errno;
        temporary_.clear();
        interruptedImage[0] = '\0';
        return 0;
    }

private:
    int fd_ = -1;
    std::string name_;
    std::string temporary_;
};

}  // namespace

std::string systemMessage(int error)
{
    if (error == 0)
        return "no error";
    return std::string(std::strerror(error)) + "\r\n";
}

int run(const Request &request, tio::Backend &driver, std::ostream &out)
{
    Printer say(out);
    auto failed = [&](const char *format, int error) {
        say(format, systemMessage(error).c_str());
        return 1;
    };

    const std::uint32_t version = tio::queryDriverVersion(driver).value_or(0);
    if (version == 0) {
        say(msg::kNotInstalled, msg::kDriverPage);
        return 1;
    }
    if ((version >> 16) != 0x0100) {
        say("%s", msg::kIncompatible);
        return 1;
    }

    tio::Opened drive = driver.open(tio::driveDevice(*request.drive));
    if (!drive.device)
        return failed(msg::kOpenFloppyFailed, drive.error);
    tio::Device &floppy = *drive.device;
    const std::uint8_t rate = tio::kRate250k;
    if (const int error = floppy.control(tio::code::kSetDataRate, {&rate, 1}, {}))
        return failed(msg::kOpenFloppyFailed, error);
    if (const int error = floppy.control(tio::code::kInitialise, {}, {}))
        return failed(msg::kInitialiseFailed, error);

    NewImage created;
    int source = -1;  // closed when the process ends
    if (request.image) {
        if (request.mode == Mode::Read) {
            if (const int error = created.create(*request.image))
                return failed(msg::kOpenImageFailed, error);
        } else if ((source = ::open(request.image->c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
            return failed(msg::kOpenImageFailed, errno);
        }
    }
    if (request.mode == Mode::Write) {
        struct stat st {};
        if (::fstat(source, &st) != 0 || std::size_t(st.st_size) != kImageBytes) {
            say(msg::kWrongSize, static_cast<unsigned long>(kImageBytes));
            return 1;
        }
    }

    std::vector<std::uint8_t> track(kTrackBytes);  // once for the whole run
    for (const TrackPosition t : trackOrder()) {
        const unsigned cylinder = t.cylinder, side = t.head;
        if (const int error = floppy.control(tio::code::kSeek, {&t.cylinder, 1}, {}))
            return failed(msg::kSeekFailed, error);
        const auto transfer = transferCommand(t).encode();
        const auto verify = verifyCommand(t).encode();
        int error = 0;
        switch (request.mode) {
        case Mode::Read:
            say(msg::kReading, cylinder, side);
            if ((error = floppy.control(tio::code::kReadTrack, transfer, track)) || (error = created.append(track)))
                return failed(msg::kReadFailed, error);
            break;
        case Mode::Write:
            if (!request.noFormat) {
                say(msg::kFormatting, cylinder, side);
                if ((error = floppy.control(tio::code::kFormatTrack, formatCommand(t).encode(), {})))
                    return failed(msg::kFormatFailed, error);
            }
            say(msg::kWriting, cylinder, side);
            if ((error = readFully(source, track.data(), track.size()))
                || (error = floppy.control(tio::code::kWriteTrack, transfer, track)))
                return failed(msg::kWriteFailed, error);
            if (request.verify) {
                say(msg::kVerifyingWritten, cylinder, side);
                if ((error = floppy.control(tio::code::kVerifyTrack, verify, {})))
                    return failed(msg::kVerifyFailed, error);
            }
            break;
        case Mode::Verify:
            say(msg::kVerifying, cylinder, side);
            if ((error = floppy.control(tio::code::kVerifyTrack, verify, {})))
                return failed(msg::kVerifyFailed, error);
            break;
        case Mode::None:
            return 1;
        }
    }

    switch (request.mode) {
    case Mode::Read:
        if (const int error = created.complete())
            return failed(msg::kReadFailed, error);
        say("%s", msg::kCreated);
        break;
    case Mode::Write:
        say("%s", msg::kWritten);
        break;
    default:
        say("%s", msg::kVerified);
        break;
    }
    return 0;
}

int runCommandLine(std::string_view line, tio::Backend &driver, std::ostream &out)
{
    std::vector<std::string> parts = splitCommandLine(line);
    return runArguments({parts.empty() ? parts.end() : parts.begin() + 1, parts.end()}, driver, out);
}

int runArguments(std::vector<std::string> args, tio::Backend &driver, std::ostream &out)
{
    if (args.size() > kMaxArguments)
        args.resize(kMaxArguments);
    const Parsed parsed = readArguments(args);
    if (!parsed.request) {
        Printer say(out);
        if (!parsed.problem.empty())
            say("%s\n\n", parsed.problem.c_str());
        say("%s", msg::kUsage);
        return 1;
    }
    return run(*parsed.request, driver, out);
}

}  // namespace floptrack
