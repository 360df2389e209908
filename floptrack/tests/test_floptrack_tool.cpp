// The built program in a tools folder of its own, on the simulated drive in
// the folder "pcfdd" beside it, with the image tool as a witness.
#include "layout.h"
#include "messages.h"
#include "platform/trackio/diskfile.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
namespace tio = platform::trackio;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string sys(int error) { return std::string(std::strerror(error)) + "\r\n"; }

class FloptrackProgram : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("LC_ALL", "C", 1);          // the system's messages in English
        unsetenv("DISKFERRY_PCFDD");       // the pcfdd folder beside the program answers
        fs::copy_file(FLOPTRACK_PROGRAM, tools / "floptrack");
        fs::create_directory(tools / "pcfdd");
        fs::copy_file(PCFDD_SETTINGS, tools / "pcfdd" / "pcfdd.ini");
        set("driver", "installed");
        toolrun::writeBytes(tools / "prog", toolrun::patternBytes(3000, 5));
        std::ofstream(tools / "note") << "a note on the disk\n";
        const auto made = c1541({"-format", "e2e disk,ab", "d81", "src.d81", "-write", "prog", "prog", "-write",
                                 "note", "my note"});
        ASSERT_EQ(made.exitCode, 0) << made.out;
        ASSERT_EQ(fs::file_size(tools / "src.d81"), floptrack::kImageBytes);
    }

    // A later line wins over the first-run value.
    void set(const std::string &key, const std::string &value)
    {
        std::ofstream(tools / "pcfdd" / "pcfdd.ini", std::ios::app) << key << " = " << value << "\n";
    }

    toolrun::Result floptrack(const std::vector<std::string> &args)
    {
        return toolrun::run((tools / "floptrack").string(), args, tools.path());
    }
    toolrun::Result c1541(const std::vector<std::string> &args)
    {
        return toolrun::run(C1541_PROGRAM, args, tools.path());
    }

    toolrun::TempDir tools;
};

TEST_F(FloptrackProgram, WritesReadsBackAndVerifiesAD81)
{
    const auto written = floptrack({"src.d81", "a:", "/v"});
    ASSERT_EQ(written.exitCode, 0) << written.out.substr(written.out.size() - 100);
    EXPECT_TRUE(written.out.ends_with("\rVerifying  track 79 side 0\rImage written successfully.\n"));

    const auto read = floptrack({"a:", "back.d81"});
    ASSERT_EQ(read.exitCode, 0) << read.out.substr(read.out.size() - 100);
    EXPECT_TRUE(read.out.ends_with("\rReading track 79 side 0\rImage created successfully.\n"));
    EXPECT_EQ(toolrun::readBytes(tools / "back.d81"), toolrun::readBytes(tools / "src.d81"));

    const auto verified = floptrack({"/verify", "a:"});
    EXPECT_EQ(verified.exitCode, 0);
    EXPECT_TRUE(verified.out.ends_with("\rVerifying track 79 side 0\rDisk verified successfully.\n"));

    // the listings from the disk name line on
    auto listing = [&](const char *image) {
        const std::string out = c1541({image, "-list"}).out;
        return out.substr(std::min(out.find("\n0 \""), out.size()));
    };
    EXPECT_NE(listing("src.d81").find("\"my note\""), std::string::npos) << listing("src.d81");
    EXPECT_EQ(listing("back.d81"), listing("src.d81"));
}

// CBM track 40 is cylinder 39. Its sectors 0-19 lie on physical head 1 with
// head number 0 in their headers, sectors 20-39 on physical head 0 with head
// number 1; two CBM sectors to a 512-byte sector.
TEST_F(FloptrackProgram, WriteLaysTheD81OutAsThe1581Does)
{
    ASSERT_EQ(floptrack({"src.d81", "a:"}).exitCode, 0);
    const Bytes d81 = toolrun::readBytes(tools / "src.d81");
    auto cbmSector = [&](int track, int sector) {
        const auto at = d81.begin() + long(((track - 1) * 40 + sector) * 256);
        return Bytes(at, at + 256);
    };
    auto opened = tio::DiskFile::open(tools / "pcfdd" / "floppy.img");
    ASSERT_TRUE(opened.disk) << opened.error;
    tio::Track head1, head0;
    ASSERT_EQ(opened.disk->read(39, 1, head1), 0);
    ASSERT_EQ(opened.disk->read(39, 0, head0), 0);
    ASSERT_EQ(head1.size(), 10u);
    ASSERT_EQ(head0.size(), 10u);
    for (std::uint8_t i = 0; i < 10; ++i) {
        EXPECT_EQ(head1[i].header, (tio::SectorHeader{39, 0, std::uint8_t(i + 1), 2}));
        EXPECT_EQ(head0[i].header, (tio::SectorHeader{39, 1, std::uint8_t(i + 1), 2}));
    }
    // the header sector with the disk name, and the first directory sector
    const Bytes header = cbmSector(40, 0);
    ASSERT_EQ(std::string(header.begin() + 4, header.begin() + 12), "E2E DISK");
    EXPECT_EQ(Bytes(head1[0].data.begin(), head1[0].data.begin() + 256), header);
    EXPECT_EQ(Bytes(head1[1].data.begin() + 256, head1[1].data.end()), cbmSector(40, 3));
    EXPECT_EQ(Bytes(head0[0].data.begin(), head0[0].data.begin() + 256), cbmSector(40, 20));
    EXPECT_EQ(Bytes(head0[9].data.begin() + 256, head0[9].data.end()), cbmSector(40, 39));
}

struct FaultCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> args;
    std::string output;  // the whole output, or its end after "..."
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

// Each fault on a disk that holds src.d81.
class FloptrackDriveFault : public FloptrackProgram, public testing::WithParamInterface<FaultCase> {};

TEST_P(FloptrackDriveFault, AnsweredWithItsMessage)
{
    ASSERT_EQ(floptrack({"src.d81", "a:"}).exitCode, 0);
    toolrun::writeBytes(tools / "big.d81", Bytes(822400, 0x11));
    for (const auto &[key, value] : GetParam().settings)
        set(key, value);
    const Bytes disk = toolrun::readBytes(tools / "pcfdd" / "floppy.img");

    const auto run = floptrack(GetParam().args);
    EXPECT_EQ(run.exitCode, 1);
    const std::string &expected = GetParam().output;
    if (expected.starts_with("..."))
        EXPECT_TRUE(run.out.ends_with(expected.substr(3))) << run.out.substr(run.out.size() > 90 ? run.out.size() - 90 : 0);
    else
        EXPECT_EQ(run.out, expected);
    EXPECT_FALSE(fs::exists(tools / "new.d81")) << "a failed read leaves no image";
    EXPECT_EQ(toolrun::readBytes(tools / "pcfdd" / "floppy.img"), disk) << "the disk is as it was";
}

INSTANTIATE_TEST_SUITE_P(Settings, FloptrackDriveFault, testing::Values(
    FaultCase{"driverNotInstalled", {{"driver", "auto"}}, {"a:", "new.d81"},
              std::string("trackio.sys is not installed, see: ") + floptrack::msg::kDriverPage + "\n"},
    FaultCase{"wrongDriverVersion", {{"driver_version", "2.0.0.0"}}, {"src.d81", "a:"},
              "The installed trackio.sys is not compatible with this utility.\n"},
    FaultCase{"noSuchDrive", {}, {"b:", "new.d81"}, "Failed to open floppy: " + sys(ENOENT) + "\n"},
    FaultCase{"noDiskRead", {{"disk", "none"}}, {"a:", "new.d81"},
              "\rReading track 0 side 1\n\nRead failed: " + sys(ENOMEDIUM) + "\n"},
    FaultCase{"noDiskVerify", {{"disk", "none"}}, {"/verify", "a:"},
              "\rVerifying track 0 side 1\n\nVerify failed: " + sys(ENOMEDIUM) + "\n"},
    FaultCase{"writeProtectFormat", {{"write_protect", "yes"}}, {"src.d81", "a:"},
              "\rFormatting track 0 side 1\n\nFormat failed: " + sys(EROFS) + "\n"},
    FaultCase{"writeProtectWrite", {{"write_protect", "yes"}}, {"src.d81", "/n", "a:"},
              "\rWriting    track 0 side 1\n\nWrite failed: " + sys(EROFS) + "\n"},
    FaultCase{"badSectorRead", {{"bad_sector", "39/0/3"}}, {"a:", "new.d81"},
              "...\rReading track 38 side 0\rReading track 39 side 1\rReading track 39 side 0\n\nRead failed: "
                  + sys(EIO) + "\n"},
    FaultCase{"badSectorVerify", {{"bad_sector", "79/0/10"}}, {"/verify", "a:"},
              "...\rVerifying track 79 side 0\n\nVerify failed: " + sys(EIO) + "\n"},
    FaultCase{"seekError", {{"seek_error", "40"}}, {"a:", "new.d81"},
              "...\rReading track 39 side 0\n\nSeek failed: " + sys(EIO) + "\n"},
    FaultCase{"imageTooBig", {}, {"big.d81", "a:"}, "Image file is wrong size (should be 819200 bytes)\n"},
    FaultCase{"imageMissing", {}, {"none.d81", "a:"}, "Failed to open image: " + sys(ENOENT) + "\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// The files of the tools folder other than the program's own.
std::vector<std::string> imageFiles(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "floptrack" && entry.path().filename() != "pcfdd"
            && entry.path().filename() != "prog" && entry.path().filename() != "note"
            && entry.path().filename() != "src.d81")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each argument is one name as the caller gave it, blanks and quotes included.
TEST_F(FloptrackProgram, ReadsIntoTheImageNamedExactly)
{
    ASSERT_EQ(floptrack({"src.d81", "a:"}).exitCode, 0);
    for (const std::string name : {"my\" disk.d81", "my disk.d81", "\"quoted\" x.d81", "tab\tname.d81", "-n.d81"}) {
        SCOPED_TRACE(name);
        const auto read = floptrack({"a:", name});
        EXPECT_EQ(read.exitCode, 0);
        EXPECT_TRUE(read.out.ends_with("\rImage created successfully.\n"));
        EXPECT_EQ(imageFiles(tools.path()), std::vector<std::string>{name});
        EXPECT_EQ(toolrun::readBytes(tools / name), toolrun::readBytes(tools / "src.d81"));
        fs::remove(tools / name);
    }
}

// A read never replaces a write-protected image, nor a link by a plain file.
TEST_F(FloptrackProgram, AReadKeepsAProtectedImageAndFollowsALink)
{
    ASSERT_EQ(floptrack({"src.d81", "a:"}).exitCode, 0);
    const Bytes older(1000, 0x33);
    toolrun::writeBytes(tools / "old.d81", older);
    fs::permissions(tools / "old.d81", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("old.d81", tools / "link.d81");
    for (const char *name : {"old.d81", "link.d81"}) {
        SCOPED_TRACE(name);
        const auto read = floptrack({"a:", name});
        EXPECT_EQ(read.exitCode, 1);
        EXPECT_EQ(read.out, "Failed to open image: " + sys(EACCES) + "\n");
        EXPECT_EQ(toolrun::readBytes(tools / "old.d81"), older);
        EXPECT_EQ(fs::status(tools / "old.d81").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_TRUE(fs::is_symlink(tools / "link.d81"));
    }
    // Writable again, the image behind the link is replaced and the link stays.
    fs::permissions(tools / "old.d81", fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(floptrack({"a:", "link.d81"}).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(tools / "link.d81"));
    EXPECT_EQ(toolrun::readBytes(tools / "old.d81"), toolrun::readBytes(tools / "src.d81"));
    EXPECT_EQ(imageFiles(tools.path()), (std::vector<std::string>{"link.d81", "old.d81"}));
}

// The image 822,400 bytes long is refused before the disk is touched, even a blank one.
TEST_F(FloptrackProgram, WrongSizeLeavesABlankDiskBlank)
{
    toolrun::writeBytes(tools / "big.d81", Bytes(822400, 0x11));
    const auto run = floptrack({"big.d81", "a:"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Image file is wrong size (should be 819200 bytes)\n");
    auto opened = tio::DiskFile::open(tools / "pcfdd" / "floppy.img");
    ASSERT_TRUE(opened.disk);
    tio::Track track;
    ASSERT_EQ(opened.disk->read(0, 1, track), 0);
    EXPECT_TRUE(track.empty());
}

// A read stopped from outside leaves no unfinished image behind.
TEST_F(FloptrackProgram, TerminatedReadLeavesNoImage)
{
    ASSERT_EQ(floptrack({"src.d81", "/n", "a:"}).exitCode, 1) << "the blank disk needs formatting";
    ASSERT_EQ(floptrack({"src.d81", "a:"}).exitCode, 0);
    set("time_factor", "0.1");  // a read of 160 tracks takes about five seconds
    const std::string program = (tools / "floptrack").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(tools.path().c_str()) == 0 && freopen("/dev/null", "w", stdout))
            execl(program.c_str(), program.c_str(), "a:", "new.d81", static_cast<char *>(nullptr));
        _exit(127);
    }
    // wait until the unfinished image is there, then stop the run
    auto unfinished = [&] {
        for (const auto &entry : fs::directory_iterator(tools.path()))
            if (entry.path().filename().string().starts_with("new.d81"))
                return true;
        return false;
    };
    for (int i = 0; i < 200 && !unfinished(); ++i)
        usleep(10 * 1000);
    EXPECT_TRUE(unfinished());
    usleep(200 * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(unfinished());
}

// Lines as the front end reads the captured output: ending at CR, LF or CR LF.
std::vector<std::string> capturedLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string readText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(FloptrackProgram, ScriptLinesLeaveWhatTheFrontEndReads)
{
    fs::copy_file(DFCMD_PROGRAM, tools / "dfcmd");
    fs::copy_file(tools / "src.d81", tools / "temp.d81");
    std::ofstream(tools / "write.bat", std::ios::binary) << "floptrack temp.d81 /n /v a: > DIR.TXT\r\n";
    std::ofstream(tools / "read.bat", std::ios::binary) << "floptrack  b: temp.d81 > DIR.TXT\r\n";

    ASSERT_EQ(toolrun::run((tools / "dfcmd").string(), {"write.bat"}, tools.path()).exitCode, 0);
    // written without formatting: the blank disk is not formatted yet
    auto lines = capturedLines(readText(tools / "DIR.TXT"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], "Write failed: " + std::string(std::strerror(ENODATA)));

    set("drive", "b");
    toolrun::run((tools / "dfcmd").string(), {"read.bat"}, tools.path());
    lines = capturedLines(readText(tools / "DIR.TXT"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], "Read failed: " + std::string(std::strerror(ENODATA)));
    EXPECT_TRUE(fs::exists(tools / "temp.d81")) << "the older image is kept";

    std::ofstream(tools / "write.bat", std::ios::binary) << "floptrack temp.d81 /v b: > DIR.TXT\r\n";
    ASSERT_EQ(toolrun::run((tools / "dfcmd").string(), {"write.bat"}, tools.path()).exitCode, 0);
    lines = capturedLines(readText(tools / "DIR.TXT"));
    EXPECT_EQ(lines.back(), "Image written successfully.");
    EXPECT_EQ(lines.size(), 1 + 3 * 160 + 1u) << "an empty line, one per progress line, the last";
}

}  // namespace
