#include "linuxfloppy.h"

#include "blockfloppy.h"
#include "blocks.h"
#include "rawcmd.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace platform::trackio {

namespace {

// The block interface: a track moves as one direct read or write of the
// device, through a buffer aligned as direct transfers need.
class BlockPath {
public:
    explicit BlockPath(int fd) : fd_(fd), buffer_(static_cast<std::uint8_t *>(std::aligned_alloc(4096, kBufferBytes)))
    {
        // Direct transfers reach the drive at once, so each call answers for its own track.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd_, F_SETFL, flags | O_DIRECT);
    }

    int read(const block::Transfer &t, std::span<std::uint8_t> out)
    {
        if (const int error = prepare(t.geometry, t.span))
            return error;
        if (const int error = move(t.span, false))
            return error;
        std::memcpy(out.data(), buffer_.get(), std::min(out.size(), t.span.bytes));
        return 0;
    }

    int write(const block::Transfer &t, std::span<const std::uint8_t> data)
    {
        if (const int error = prepare(t.geometry, t.span))
            return error;
        if (const int error = writable())
            return error;
        std::memset(buffer_.get(), 0, t.span.bytes);
        std::memcpy(buffer_.get(), data.data(), std::min(data.size(), t.span.bytes));
        return move(t.span, true);
    }

    int verify(const block::Transfer &t)
    {
        if (const int error = prepare(t.geometry, t.span))
            return error;
        return move(t.span, false);
    }

    int format(const block::Format &f)
    {
        if (const int error = setGeometry(f.geometry))
            return error;
        if (const int error = writable())
            return error;
        if (::ioctl(fd_, FDFMTBEG, 0) != 0)
            return errno;
        format_descr request = f.request;
        const int error = ::ioctl(fd_, FDFMTTRK, &request) == 0 ? 0 : errno;
        ::ioctl(fd_, FDFMTEND, 0);
        return error;
    }

private:
    static constexpr std::size_t kBufferBytes = 8192;  // a track of ten 512-byte sectors, in whole pages

    int prepare(const block::Geometry &g, const block::Span &span)
    {
        if (span.bytes > kBufferBytes)
            return EINVAL;
        return setGeometry(g);
    }

    int setGeometry(const block::Geometry &g)
    {
        if (geometry_ == g)
            return 0;
        floppy_struct parameters = block::parameters(g);
        if (::ioctl(fd_, FDSETPRM, &parameters) != 0)
            return errno;
        geometry_ = g;
        return 0;
    }

    // The drive's own word on its disk, asked twice: the first answer after
    // an open or a change still shows the change. A change line that stays
    // active means no disk; a write-protected disk is refused before the
    // driver tries.
    int diskState(bool forWriting)
    {
        floppy_drive_struct state{};
        for (int i = 0; i < 2; ++i)
            if (::ioctl(fd_, FDPOLLDRVSTAT, &state) != 0)
                return errno;
        if (state.flags & FD_DISK_NEWCHANGE)
            return ENOMEDIUM;
        if (forWriting && !(state.flags & FD_DISK_WRITABLE))
            return EROFS;
        return 0;
    }

    int writable() { return diskState(true); }

    int move(const block::Span &span, bool write)
    {
        std::size_t done = 0;
        while (done < span.bytes) {
            const ssize_t n = write ? ::pwrite(fd_, buffer_.get() + done, span.bytes - done, span.offset + off_t(done))
                                    : ::pread(fd_, buffer_.get() + done, span.bytes - done, span.offset + off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                // The driver says only "I/O error" when there is no disk at all.
                const int error = errno;
                const int state = error == EIO ? diskState(false) : 0;
                return state ? state : error;
            }
            if (n == 0)
                return ENODATA;  // beyond the end of the disk as the driver sees it
            done += std::size_t(n);
        }
        return 0;
    }

    struct Free {
        void operator()(std::uint8_t *p) const { std::free(p); }
    };
    int fd_;
    std::unique_ptr<std::uint8_t, Free> buffer_;
    std::optional<block::Geometry> geometry_;
};

class FloppyDevice : public Device {
public:
    FloppyDevice(int fd, unsigned drive) : fd_(fd), drive_(drive) {}
    ~FloppyDevice() override { ::close(fd_); }

    int control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override
    {
        if (code == code::kSetDataRate) {
            if (in.size() != 1 || in[0] > 3)
                return EINVAL;
            rate_ = in[0];
            return 0;
        }
        if (!block_) {
            const int error = rawControl(code, in, out);
            // A kernel built without raw commands answers every one so; the
            // block interface then serves the rest of the run.
            if (error != EOPNOTSUPP)
                return error;
            block_.emplace(fd_);
        }
        return blockControl(code, in, out);
    }

private:
    int rawControl(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
    {
        switch (code) {
        case code::kInitialise: {
            // One recalibration gives 77 steps; an 80-track drive may need a second.
            floppy_raw_cmd raw = raw::recalibrate(drive_, rate_);
            int error = positioning(raw);
            if (error == EIO && raw::recalibrationShort(raw)) {
                raw = raw::recalibrate(drive_, rate_);
                error = positioning(raw);
            }
            return error;
        }
        case code::kSeek:
            if (in.size() != 1)
                return EINVAL;
            else {
                floppy_raw_cmd raw = raw::seek(drive_, in[0], rate_);
                return positioning(raw);
            }
        case code::kReadTrack:
        case code::kWriteTrack:
        case code::kVerifyTrack: {
            const auto cmd = TrackCommand::decode(in);
            if (!cmd)
                return EINVAL;
            if (code == code::kVerifyTrack)
                return run(raw::verifyTrack(*cmd, drive_, rate_));
            if (out.empty())
                return EINVAL;
            return run(code == code::kReadTrack ? raw::readTrack(*cmd, drive_, rate_, out)
                                                : raw::writeTrack(*cmd, drive_, rate_, out));
        }
        case code::kFormatTrack: {
            const auto cmd = FormatCommand::decode(in);
            if (!cmd)
                return EINVAL;
            const auto headers = in.subspan(6, 4 * std::size_t(cmd->sectorsPerTrack));
            return run(raw::formatTrack(*cmd, drive_, rate_, headers));
        }
        default:
            return ENOTTY;
        }
    }

    int blockControl(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
    {
        switch (code) {
        case code::kInitialise:
            return 0;  // the driver recalibrates and seeks by itself
        case code::kSeek:
            return in.size() == 1 && in[0] < block::kCylinders ? 0 : EINVAL;
        case code::kReadTrack:
        case code::kWriteTrack: {
            const auto cmd = TrackCommand::decode(in);
            const auto t = cmd ? block::transfer(*cmd, rate_, out.size()) : std::nullopt;
            if (!t)
                return EINVAL;
            return code == code::kReadTrack ? block_->read(*t, out) : block_->write(*t, out);
        }
        case code::kVerifyTrack: {
            const auto cmd = TrackCommand::decode(in);
            const auto t = cmd ? block::verify(*cmd, rate_) : std::nullopt;
            return t ? block_->verify(*t) : EINVAL;
        }
        case code::kFormatTrack: {
            const auto cmd = FormatCommand::decode(in);
            const auto f = cmd ? block::format(*cmd, drive_, rate_) : std::nullopt;
            return f ? block_->format(*f) : EINVAL;
        }
        default:
            return ENOTTY;
        }
    }

    int run(floppy_raw_cmd raw)
    {
        if (::ioctl(fd_, FDRAWCMD, &raw) != 0)
            return errno;
        return raw::replyError(raw);
    }

    // Seek and recalibrate; `raw` keeps the reply.
    int positioning(floppy_raw_cmd &raw)
    {
        if (::ioctl(fd_, FDRAWCMD, &raw) != 0)
            return errno;
        return raw::seekReplyError(raw);
    }

    int fd_;
    unsigned drive_;
    std::uint8_t rate_ = kRate250k;
    std::optional<BlockPath> block_;
};

}  // namespace

Opened LinuxBackend::open(std::string_view deviceName)
{
    if (deviceName == kControlDevice) {
        // The "driver" is there while the first floppy drive can be opened.
        const int fd = ::open((prefix_ + "0").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return {nullptr, errno};
        ::close(fd);
        return {std::make_unique<VersionDevice>(kLinuxDriverVersion), 0};
    }
    const auto drive = driveNumberOf(deviceName);
    if (!drive)
        return {nullptr, ENOENT};
    // O_NONBLOCK: raw commands work on any disk, whatever format the kernel expects.
    const int fd = ::open((prefix_ + std::to_string(*drive)).c_str(), O_RDWR | O_NONBLOCK | O_EXCL | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, errno};
    return {std::make_unique<FloppyDevice>(fd, *drive), 0};
}

ControllerRestart LinuxBackend::restartControllers()
{
    const int fd = ::open((prefix_ + "0").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {false, false, errno};
    const bool ok = ::ioctl(fd, FDRESET, long(FD_RESET_ALWAYS)) == 0;
    const int error = ok ? 0 : errno;
    ::close(fd);
    return {ok, false, error};
}

}  // namespace platform::trackio
