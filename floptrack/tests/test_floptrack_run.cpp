// Runs against a scripted driver that records every call and fails the one
// a case names: the calls made, their blocks, the messages and exit codes.
#include "floptrack.h"
#include "layout.h"
#include "messages.h"
#include "platform/trackio/trackio.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
namespace tio = platform::trackio;
using namespace floptrack;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Call {
    std::uint32_t code;
    Bytes in;
};

struct Script {
    std::optional<std::uint32_t> version = 0x01000500;
    int openError = 0;                // of the drive device
    std::uint32_t failCode = 0;       // this call fails ...
    int failAt = 0;                   // ... the (failAt+1)-th time
    int error = 0;                    // ... with this error
};

// What a track of the scripted disk holds: a byte that tells cylinder, head and place apart.
std::uint8_t diskByte(unsigned cylinder, unsigned head, std::size_t i)
{
    return std::uint8_t(cylinder * 3 + head * 101 + i * 7 + i / 512);
}

class ScriptedDrive : public tio::Device {
public:
    ScriptedDrive(const Script &script, std::vector<Call> &calls) : script_(script), calls_(calls) {}

    int control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override
    {
        calls_.push_back({code, Bytes(in.begin(), in.end())});
        if (code == script_.failCode && seen_[code]++ == script_.failAt)
            return script_.error;
        if (code == tio::code::kReadTrack)
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = diskByte(in[2], in[1], i);
        if (code == tio::code::kWriteTrack)
            written.insert(written.end(), out.begin(), out.end());
        return 0;
    }

    static inline Bytes written;

private:
    Script script_;
    std::vector<Call> &calls_;
    std::map<std::uint32_t, int> seen_;
};

class ScriptedBackend : public tio::Backend {
public:
    explicit ScriptedBackend(Script script) : script_(script) { ScriptedDrive::written.clear(); }

    tio::Opened open(std::string_view name) override
    {
        opened.emplace_back(name);
        if (name == tio::kControlDevice)
            return script_.version ? tio::Opened{std::make_unique<tio::VersionDevice>(*script_.version), 0}
                                   : tio::Opened{nullptr, ENOENT};
        if (script_.openError)
            return {nullptr, script_.openError};
        return {std::make_unique<ScriptedDrive>(script_, calls), 0};
    }
    tio::ControllerRestart restartControllers() override { return {true, false, 0}; }

    std::vector<std::string> opened;
    std::vector<Call> calls;

private:
    Script script_;
};

std::string sys(int error) { return std::string(std::strerror(error)) + "\r\n"; }

std::vector<std::uint32_t> codesOf(const std::vector<Call> &calls)
{
    std::vector<std::uint32_t> codes;
    for (const Call &c : calls)
        codes.push_back(c.code);
    return codes;
}

class FloptrackRun : public testing::Test {
protected:
    int run(const std::string &args, const Script &script = {})
    {
        backend = std::make_unique<ScriptedBackend>(script);
        std::ostringstream out;
        const int code = runCommandLine("floptrack " + args, *backend, out);
        output = out.str();
        return code;
    }

    // Names relative to the test's folder: an argument starting with "/" is an option.
    std::string path(const char *name) const { return name; }

    void SetUp() override
    {
        home = fs::current_path();
        fs::current_path(dir.path());
    }
    void TearDown() override { fs::current_path(home); }

    toolrun::TempDir dir;
    fs::path home;
    std::unique_ptr<ScriptedBackend> backend;
    std::string output;
};

TEST_F(FloptrackRun, ReadPutsTheTracksInImageOrder)
{
    ASSERT_EQ(run("a: " + path("x.d81")), 0) << output;
    const Bytes image = toolrun::readBytes(dir / "x.d81");
    ASSERT_EQ(image.size(), kImageBytes);
    for (const TrackPosition t : trackOrder())
        for (unsigned s = 1; s <= kSectors; ++s)
            for (std::size_t i : {std::size_t(0), std::size_t(511)}) {
                const std::size_t inTrack = (s - 1) * kSectorBytes + i;
                ASSERT_EQ(image[imageOffset(t, s) + i], diskByte(t.cylinder, t.head, inTrack))
                    << "cylinder " << int(t.cylinder) << " head " << int(t.head) << " sector " << s;
            }
    EXPECT_EQ(std::vector<std::string>(backend->opened), (std::vector<std::string>{"trackio", "trackio0"}));
    EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "x.d81") << "nothing else is left beside it";
}

TEST_F(FloptrackRun, ReadPrints160ProgressLinesInTrackOrder)
{
    ASSERT_EQ(run("a: " + path("x.d81")), 0);
    std::string expected;
    for (const TrackPosition t : trackOrder())
        expected += "\rReading track " + std::to_string(t.cylinder) + " side " + std::to_string(t.head);
    expected += "\rImage created successfully.\n";
    EXPECT_EQ(output, expected);
    EXPECT_TRUE(output.starts_with("\rReading track 0 side 1\rReading track 0 side 0\rReading track 1 side 1"));
}

TEST_F(FloptrackRun, CallsInOrderWithTheirBlocks)
{
    toolrun::writeBytes(dir / "x.d81", toolrun::patternBytes(kImageBytes, 3));
    ASSERT_EQ(run(path("x.d81") + " /v a:"), 0) << output;
    const auto &calls = backend->calls;
    ASSERT_EQ(calls.size(), 2 + 160 * 4u);
    EXPECT_EQ(calls[0].code, tio::code::kSetDataRate);
    EXPECT_EQ(calls[0].in, Bytes{2});
    EXPECT_EQ(calls[1].code, tio::code::kInitialise);
    for (std::size_t n = 0; n < 160; ++n) {
        const TrackPosition t = trackOrder()[n];
        const Call *track = &calls[2 + 4 * n];
        ASSERT_EQ(track[0].code, tio::code::kSeek);
        EXPECT_EQ(track[0].in, Bytes{t.cylinder});
        ASSERT_EQ(track[1].code, tio::code::kFormatTrack);
        ASSERT_EQ(track[2].code, tio::code::kWriteTrack);
        ASSERT_EQ(track[3].code, tio::code::kVerifyTrack);
        const auto format = formatCommand(t).encode();
        const auto transfer = transferCommand(t).encode();
        const auto verify = verifyCommand(t).encode();
        EXPECT_EQ(track[1].in, Bytes(format.begin(), format.end()));
        EXPECT_EQ(track[2].in, Bytes(transfer.begin(), transfer.end()));
        EXPECT_EQ(track[3].in, Bytes(verify.begin(), verify.end()));
    }
    EXPECT_EQ(ScriptedDrive::written, toolrun::patternBytes(kImageBytes, 3));
    EXPECT_TRUE(output.starts_with("\rFormatting track 0 side 1\rWriting    track 0 side 1\rVerifying  track 0 side 1"
                                   "\rFormatting track 0 side 0"));
    EXPECT_TRUE(output.ends_with("\rVerifying  track 79 side 0\rImage written successfully.\n"));
}

struct ModeCase {
    const char *name;
    const char *args;  // IMG stands for an image of the right size
    std::vector<std::uint32_t> perTrack;
    const char *progress;  // the first progress line
    const char *done;
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

class FloptrackMode : public FloptrackRun, public testing::WithParamInterface<ModeCase> {};

TEST_P(FloptrackMode, MakesItsCallsOnEveryTrack)
{
    toolrun::writeBytes(dir / "img.d81", Bytes(kImageBytes));
    std::string args = GetParam().args;
    if (const auto at = args.find("IMG"); at != std::string::npos)
        args.replace(at, 3, path("img.d81"));
    ASSERT_EQ(run(args), 0) << output;
    std::vector<std::uint32_t> expected{tio::code::kSetDataRate, tio::code::kInitialise};
    for (int n = 0; n < 160; ++n) {
        expected.push_back(tio::code::kSeek);
        expected.insert(expected.end(), GetParam().perTrack.begin(), GetParam().perTrack.end());
    }
    EXPECT_EQ(codesOf(backend->calls), expected);
    EXPECT_TRUE(output.starts_with(GetParam().progress)) << output.substr(0, 60);
    EXPECT_TRUE(output.ends_with(GetParam().done));
}

INSTANTIATE_TEST_SUITE_P(Modes, FloptrackMode, testing::Values(
    ModeCase{"write", "IMG a:", {tio::code::kFormatTrack, tio::code::kWriteTrack},
             "\rFormatting track 0 side 1\rWriting    track 0 side 1\r", "\rImage written successfully.\n"},
    ModeCase{"writeDashNIgnored", "IMG -n a:", {tio::code::kFormatTrack, tio::code::kWriteTrack},
             "\rFormatting track 0 side 1", "\rImage written successfully.\n"},
    ModeCase{"writeNoFormat", "IMG /n a:", {tio::code::kWriteTrack},
             "\rWriting    track 0 side 1\rWriting    track 0 side 0\r", "\rImage written successfully.\n"},
    ModeCase{"writeNoFormatVerify", "IMG /N /V a:", {tio::code::kWriteTrack, tio::code::kVerifyTrack},
             "\rWriting    track 0 side 1\rVerifying  track 0 side 1\r", "\rImage written successfully.\n"},
    ModeCase{"verify", "/verify a:", {tio::code::kVerifyTrack},
             "\rVerifying track 0 side 1\rVerifying track 0 side 0\r", "\rDisk verified successfully.\n"},
    ModeCase{"verifyWithImageUnused", "/verify a: IMG", {tio::code::kVerifyTrack},
             "\rVerifying track 0 side 1", "\rDisk verified successfully.\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FloptrackRun, DriveLetterNamesTheDevice)
{
    ASSERT_EQ(run("C: " + path("x.d81")), 0);
    EXPECT_EQ(backend->opened.back(), "trackio2");
    ASSERT_EQ(run("/verify b:"), 0);
    EXPECT_EQ(backend->opened.back(), "trackio1");
}

TEST_F(FloptrackRun, UsageAsksNothingOfTheDriver)
{
    for (const char *args : {"", "a:", "a: /verify", "x.d81", "a: x.d81 /q", "a: b:"}) {
        EXPECT_EQ(run(args), 1) << args;
        const std::vector<std::string> words = splitCommandLine(std::string("floptrack ") + args);
        const std::string problem = readArguments({words.begin() + 1, words.end()}).problem;
        // The problem stands in one line above the usage text; nothing given, nothing to name.
        EXPECT_EQ(problem.empty(), std::string(args).empty()) << args;
        EXPECT_EQ(output, problem.empty() ? std::string(msg::kUsage) : problem + "\n\n" + msg::kUsage) << args;
        EXPECT_TRUE(backend->opened.empty()) << args;
    }
}

TEST_F(FloptrackRun, WrongSizeIsRefusedBeforeTheDiskIsTouched)
{
    toolrun::writeBytes(dir / "big.d81", Bytes(822400));
    EXPECT_EQ(run(path("big.d81") + " a:"), 1);
    EXPECT_EQ(output, "Image file is wrong size (should be 819200 bytes)\n");
    EXPECT_EQ(codesOf(backend->calls), (std::vector<std::uint32_t>{tio::code::kSetDataRate, tio::code::kInitialise}));
}

struct FailureCase {
    const char *name;
    const char *args;  // IMG: an image of the right size, NEW: a name not yet taken
    Script script;
    std::string output;      // the whole output, or its end when it starts with "..."
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class FloptrackFailure : public FloptrackRun, public testing::WithParamInterface<FailureCase> {};

TEST_P(FloptrackFailure, PrintsItsMessageAndEndsWithOne)
{
    toolrun::writeBytes(dir / "img.d81", Bytes(kImageBytes));
    std::string args = GetParam().args;
    for (const auto &[mark, name] : {std::pair{"IMG", "img.d81"}, std::pair{"NEW", "new.d81"}})
        if (const auto at = args.find(mark); at != std::string::npos)
            args.replace(at, 3, path(name));
    EXPECT_EQ(run(args, GetParam().script), 1);
    const std::string &expected = GetParam().output;
    if (expected.starts_with("..."))
        EXPECT_TRUE(output.ends_with(expected.substr(3))) << output.substr(output.size() > 80 ? output.size() - 80 : 0);
    else
        EXPECT_EQ(output, expected);
    EXPECT_FALSE(fs::exists(dir / "new.d81")) << "a failed read leaves no image";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "only img.d81";
}

Script failing(std::uint32_t code, int error, int at = 0)
{
    Script s;
    s.failCode = code;
    s.error = error;
    s.failAt = at;
    return s;
}

Script version(std::optional<std::uint32_t> v)
{
    Script s;
    s.version = v;
    return s;
}

Script openFails(int error)
{
    Script s;
    s.openError = error;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Failures, FloptrackFailure, testing::Values(
    FailureCase{"driverMissing", "a: NEW", version(std::nullopt),
                std::string("trackio.sys is not installed, see: ") + msg::kDriverPage + "\n"},
    FailureCase{"driverAnswersZero", "a: NEW", version(0), std::string("trackio.sys is not installed, see: ") + msg::kDriverPage + "\n"},
    FailureCase{"driverTooNew", "a: NEW", version(0x01010000),
                "The installed trackio.sys is not compatible with this utility.\n"},
    FailureCase{"driverTooOld", "IMG a:", version(0x00FF0000),
                "The installed trackio.sys is not compatible with this utility.\n"},
    FailureCase{"openFails", "a: NEW", openFails(ENOENT), "Failed to open floppy: " + sys(ENOENT) + "\n"},
    FailureCase{"openBusy", "/verify a:", openFails(EBUSY), "Failed to open floppy: " + sys(EBUSY) + "\n"},
    FailureCase{"rateRefused", "a: NEW", failing(tio::code::kSetDataRate, EINVAL),
                "Failed to open floppy: " + sys(EINVAL) + "\n"},
    FailureCase{"initialiseFails", "IMG a:", failing(tio::code::kInitialise, EIO),
                "Failed to initialise controller: " + sys(EIO) + "\n"},
    FailureCase{"imageMissing", "a.d81 a:", {}, "...Failed to open image: " + sys(ENOENT) + "\n"},
    FailureCase{"imageFolderMissing", "a: nofolder/NEW", {}, "Failed to open image: " + sys(ENOENT) + "\n"},
    FailureCase{"verifyImageMissing", "/verify a: a.d81", {}, "Failed to open image: " + sys(ENOENT) + "\n"},
    // A seek that fails ends the run with a message, never as a success.
    FailureCase{"seekFailsReading", "a: NEW", failing(tio::code::kSeek, EIO, 80),
                "...\rReading track 39 side 0\n\nSeek failed: " + sys(EIO) + "\n"},
    FailureCase{"seekFailsWriting", "IMG a:", failing(tio::code::kSeek, EIO, 0), "\n\nSeek failed: " + sys(EIO) + "\n"},
    FailureCase{"readFails", "a: NEW", failing(tio::code::kReadTrack, EIO, 81),
                "...\rReading track 40 side 0\n\nRead failed: " + sys(EIO) + "\n"},
    FailureCase{"readFailsOnFirst", "a: NEW", failing(tio::code::kReadTrack, ENOMEDIUM),
                "\rReading track 0 side 1\n\nRead failed: " + sys(ENOMEDIUM) + "\n"},
    FailureCase{"formatFails", "IMG a:", failing(tio::code::kFormatTrack, EROFS),
                "\rFormatting track 0 side 1\n\nFormat failed: " + sys(EROFS) + "\n"},
    FailureCase{"writeFails", "IMG /n a:", failing(tio::code::kWriteTrack, ENODATA, 5),
                "...\rWriting    track 2 side 0\n\nWrite failed: " + sys(ENODATA) + "\n"},
    FailureCase{"verifyAfterWriteFails", "IMG /v a:", failing(tio::code::kVerifyTrack, EIO, 159),
                "...\rWriting    track 79 side 0\rVerifying  track 79 side 0\n\nVerify failed: " + sys(EIO) + "\n"},
    FailureCase{"verifyFails", "/verify a:", failing(tio::code::kVerifyTrack, EIO, 1),
                "...\rVerifying track 0 side 0\n\nVerify failed: " + sys(EIO) + "\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FloptrackRun, FailedReadKeepsAnOlderImageOfThatName)
{
    const Bytes older = toolrun::patternBytes(kImageBytes, 9);
    toolrun::writeBytes(dir / "x.d81", older);
    EXPECT_EQ(run("a: " + path("x.d81"), failing(tio::code::kReadTrack, EIO, 100)), 1);
    EXPECT_EQ(toolrun::readBytes(dir / "x.d81"), older);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // A successful read replaces it.
    EXPECT_EQ(run("a: " + path("x.d81")), 0);
    EXPECT_NE(toolrun::readBytes(dir / "x.d81"), older);
    EXPECT_EQ(toolrun::readBytes(dir / "x.d81").size(), kImageBytes);
}

TEST(SystemMessage, TextWithItsLineEnd)
{
    EXPECT_EQ(systemMessage(0), "no error");
    EXPECT_EQ(systemMessage(EIO), std::string(std::strerror(EIO)) + "\r\n");
}

}  // namespace
