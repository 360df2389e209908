// The program's whole-disk, format, scratch and rename scripts, line for line, run
// by the command interpreter against the virtual drive: what each leaves in the
// tools folder and on the disk.
#include "toolsfolder.h"

#include <cbmdisk/filesystem.h>
#include <cbmdisk/petscii.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace opencbm {
namespace {

#ifdef HAVE_DFCMD

using vdrive::Bytes;

// The tails every whole-disk script ends with; the marker program is left out.
const std::vector<std::string> kHoldTail = {"@ECHO OFF", "ECHO.", "ECHO.", "ECHO.",
                                            "ECHO. [ Diskferry ist im Haltemodus / Diskferry is on hold ]"};

std::vector<std::string> script(std::vector<std::string> lines)
{
    lines.insert(lines.end(), kHoldTail.begin(), kHoldTail.end());
    return lines;
}

// The sectors of an image file, whatever its container.
Bytes sectorsOf(const std::filesystem::path &file)
{
    const auto image = cbm::DiskImage::load(file);
    const auto data = image.sectorData();
    return Bytes(data.begin(), data.end());
}

// A disk with more on it than the fixture's, so a write shows on the drive.
cbm::DiskImage changedDisk(cbm::DiskFormat format = cbm::DiskFormat::D64)
{
    cbm::DiskImage disk = vdrive::test::DriveFixture::demoDisk(format);
    cbm::Filesystem(disk).writeFile(cbm::asciiToPetscii("written"), cbm::FileType::Prg, Bytes(9000, 0x42));
    return disk;
}

struct ScriptCase {
    const char *what;
    std::vector<std::string> settings;
    std::function<void(CommandLines &)> prepare;  // the drive's disk and the working files
    std::vector<std::string> lines;               // the first lines of the script
    std::function<void(CommandLines &)> check;
};

void runCases(CommandLines &t, const std::vector<ScriptCase> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        t.SetUp();
        for (const auto &line : c.settings)
            t.set(line);
        if (c.prepare)
            c.prepare(t);
        EXPECT_EQ(t.runScript(script(c.lines)), 0);
        c.check(t);
        t.TearDown();
    }
}

const char *const kD64Read = "d64copy --transfer=serial2 --warp --start-track=1 --end-track=35 8 temp.d64 1> temp.log 2> error.tmp";
const char *const kCableFailed = "Failed parallel port transfer test. Check cabling.";

TEST_F(CommandLines, FloppyToImageScripts)
{
    const std::vector<ScriptCase> cases = {
        {"OpenCBM, D64", {}, nullptr, {kD64Read, "@ECHO ON"},
         [](CommandLines &t) {
             EXPECT_EQ(t.fileBytes("temp.d64"), t.diskBytes());
             EXPECT_EQ(t.lines("error.tmp"), std::vector<std::string>{""});
             EXPECT_GT(t.lines("temp.log").size(), 35u);
         }},
        {"OpenCBM, D64 in the original mode, no track options", {}, nullptr,
         {"d64copy --transfer=original --warp 8 temp.d64 1> temp.log 2> error.tmp", "@ECHO ON"},
         [](CommandLines &t) {
             EXPECT_EQ(t.fileBytes("temp.d64"), t.diskBytes());
             EXPECT_EQ(t.lines("error.tmp"), std::vector<std::string>{""});
         }},
        {"OpenCBM, D71 from a 1571", {"model = 1571"}, [](CommandLines &t) { t.putDisk(changedDisk(cbm::DiskFormat::D71)); },
         {"d64copy --transfer=serial2 --two-sided 8 temp.d71 1> temp.log 2> error.tmp", "rename temp.d71 temp.d64"},
         [](CommandLines &t) {
             EXPECT_EQ(t.fileBytes("temp.d64").size(), 349696u);
             EXPECT_EQ(t.fileBytes("temp.d64"), t.diskBytes());
             EXPECT_FALSE(std::filesystem::exists(t.work("temp.d71")));
             EXPECT_EQ(t.lines("error.tmp"), std::vector<std::string>{""});
         }},
        {"nibtools, G64", {"parallel = yes"}, nullptr,
         {"nibread -D8 temp.nib > temp.log", "nibconv temp.nib temp.g64", "rename temp.g64 temp.d64"},
         [](CommandLines &t) {
             EXPECT_EQ(cbm::DiskImage::load(t.work("temp.d64")).container(), cbm::Container::G64);
             EXPECT_EQ(sectorsOf(t.work("temp.d64")), t.diskBytes());
             EXPECT_GE(t.lines("temp.log").size(), 7u);
             EXPECT_EQ(t.lines("temp.log").at(13), "Parallel port transfer OK.");
         }},
        {"nibtools, D64", {"parallel = yes"}, nullptr, {"nibread -D8 -S1 -E35 temp.nib > temp.log", "nibconv temp.nib temp.d64"},
         [](CommandLines &t) { EXPECT_EQ(t.fileBytes("temp.d64"), t.diskBytes()); }},
        {"OpenCBM, a read error on track 20", {"read_errors = 20"}, nullptr, {kD64Read, "@ECHO ON"},
         [](CommandLines &t) {
             EXPECT_EQ(t.lines("error.tmp").at(0), "[Warning] track 20: 21, READ ERROR,20,00");
             // The rest of the disk is still there.
             EXPECT_EQ(t.fileBytes("temp.d64").size(), 174848u);
             const Bytes disk = t.diskBytes(), image = t.fileBytes("temp.d64");
             EXPECT_TRUE(std::equal(disk.begin(), disk.begin() + 256 * 357, image.begin()));
         }},
        {"OpenCBM, no disk", {"disk = none"}, nullptr, {kD64Read, "@ECHO ON"},
         [](CommandLines &t) {
             EXPECT_EQ(t.lines("error.tmp").at(0), "[Fatal] 74, DRIVE NOT READY,00,00");
             EXPECT_FALSE(std::filesystem::exists(t.work("temp.d64")));
         }},
        {"nibtools without the parallel cable", {}, nullptr,
         {"nibread -D8 temp.nib > temp.log", "nibconv temp.nib temp.g64", "rename temp.g64 temp.d64"},
         [](CommandLines &t) {
             EXPECT_EQ(t.lines("temp.log").at(13), kCableFailed);
             EXPECT_FALSE(std::filesystem::exists(t.work("temp.d64")));
         }},
        {"nibtools refusing its options", {"parallel = yes"}, nullptr,
         {"nibread -D8 -S30 -E20 temp.nib > temp.log", "nibconv temp.nib temp.d64"},
         [](CommandLines &t) {
             EXPECT_LT(t.lines("temp.log").size(), 7u);
             EXPECT_FALSE(std::filesystem::exists(t.work("temp.d64")));
         }},
    };
    runCases(*this, cases);
}

TEST_F(CommandLines, ImageToFloppyScripts)
{
    const auto putWorkingCopy = [](cbm::DiskFormat format) {
        return [format](CommandLines &t) { changedDisk(format).save(t.work("temp.d64")); };
    };
    const auto diskIsWorkingCopy = [](CommandLines &t) { EXPECT_EQ(t.diskBytes(), t.fileBytes("temp.d64")); };
    const std::vector<ScriptCase> cases = {
        {"OpenCBM, D64", {}, putWorkingCopy(cbm::DiskFormat::D64),
         {"@ECHO ON", "d64copy --transfer=serial2 --warp --start-track=1 --end-track=35 temp.d64 8 1> temp.log 2> error.tmp"},
         [&](CommandLines &t) {
             diskIsWorkingCopy(t);
             EXPECT_EQ(t.lines("error.tmp"), std::vector<std::string>{""});
         }},
        {"OpenCBM, 40 tracks", {}, putWorkingCopy(cbm::DiskFormat::D64_40),
         {"@ECHO ON", "d64copy --transfer=serial1 --no-warp --start-track=1 --end-track=40 temp.d64 8 1> temp.log 2> error.tmp"},
         diskIsWorkingCopy},
        {"OpenCBM, D71 on a 1571", {"model = 1571"}, putWorkingCopy(cbm::DiskFormat::D71),
         {"copy temp.d64 temp.d71", "d64copy --transfer=serial2 --two-sided temp.d64 8 1> temp.log 2> error.tmp"},
         diskIsWorkingCopy},
        {"OpenCBM, write protected", {"write_protect = yes"}, putWorkingCopy(cbm::DiskFormat::D64),
         {"@ECHO ON", "d64copy --transfer=serial2 --warp --start-track=1 --end-track=35 temp.d64 8 1> temp.log 2> error.tmp"},
         [](CommandLines &t) {
             EXPECT_EQ(t.lines("error.tmp").at(0), "[Fatal] 26, WRITE PROTECT ON,00,00");
             EXPECT_EQ(t.diskBytes(), DriveFixture::demoDisk().toBytes());
         }},
        {"OpenCBM, a track the drive cannot write", {"read_errors = 20"}, putWorkingCopy(cbm::DiskFormat::D64),
         {"@ECHO ON", "d64copy --transfer=serial2 --warp --start-track=1 --end-track=35 temp.d64 8 1> temp.log 2> error.tmp"},
         [](CommandLines &t) { EXPECT_EQ(t.lines("error.tmp").at(0), "[Warning] track 20: 21, READ ERROR,20,00"); }},
        {"G64 through OpenCBM: converted first", {}, [](CommandLines &t) {
             cbm::DiskImage g64(cbm::DiskFormat::D64, cbm::Container::G64);
             const cbm::DiskImage plain = changedDisk();
             const auto data = plain.sectorData();
             std::copy(data.begin(), data.end(), g64.sector(1, 0).begin());
             g64.save(t.work("temp.g64"));
             plain.save(t.work("expected.d64"));
         },
         {"g2d temp.g64 temp_a.d64"},
         [](CommandLines &t) { EXPECT_EQ(t.fileBytes("temp_a.d64"), t.fileBytes("expected.d64")); }},
        {"nibtools, unformat first, then the G64", {"parallel = yes"}, putWorkingCopy(cbm::DiskFormat::D64),
         {"nibwrite -u -D8", "copy temp.d64 temp.g64", "nibwrite -D8 temp.g64 > temp.log"},
         [&](CommandLines &t) {
             diskIsWorkingCopy(t);
             EXPECT_GE(t.lines("temp.log").size(), 7u);
         }},
        {"nibtools, D64", {"parallel = yes"}, putWorkingCopy(cbm::DiskFormat::D64), {"", "@ECHO OFF", "nibwrite -D8 temp.d64 > temp.log"},
         diskIsWorkingCopy},
        {"nibtools, a D71 working copy is refused", {"parallel = yes", "model = 1571"}, putWorkingCopy(cbm::DiskFormat::D71),
         {"", "@ECHO OFF", "nibwrite -D8 temp.d64 > temp.log"},
         [](CommandLines &t) {
             EXPECT_LT(t.lines("temp.log").size(), 7u);
             EXPECT_EQ(t.diskBytes(), DriveFixture::demoDisk().toBytes());
         }},
    };
    runCases(*this, cases);
}

// The format script of the format dialog, with names as the dialog lets them through.
TEST_F(CommandLines, FormatScripts)
{
    struct Case {
        const char *line;
        const char *header;  // first line of the listing afterwards
        int tracks;
    };
    const Case cases[] = {
        {"cbmforng 8 \"diskferry cbm\",00", "0 \"diskferry cbm   \" 00 2a", 35},
        {"cbmforng --extended  --verify  --no-bump  --retries 9 8 \"games\",g1", "0 \"games           \" g1 2a", 40},
        {"cbmforng --original  --clear  --retries 1 8 \"a, b & c > d\",x1", "0 \"a, b & c > d    \" x1 2a", 35},
        {"cbmforng 8 \"-dash-\",-1", "0 \"-dash-          \" -1 2a", 35},
        {"cbmforng 8 \"say \\\"hi\\\"\",q1", "0 \"say \"hi\"        \" q1 2a", 35},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        ASSERT_EQ(runScript({std::string(c.line) + " > temp.log 2> guckstdu.txt", "cbmctrl status 8 2> status.tmp",
                             "@ECHO OFF", "cbmctrl dir 8 > DIR.TXT"}),
                  0);
        const auto log = lines("temp.log");
        ASSERT_EQ(log.size(), 3u + c.tracks + 1);
        for (int track = 0; track < c.tracks; ++track) {
            const std::string result = log[3 + track].substr(54);
            EXPECT_TRUE(result == "OK" || result == "./.") << log[3 + track];
        }
        EXPECT_EQ(lines("DIR.TXT").at(0), c.header);
        TearDown();
    }
}

TEST_F(CommandLines, ScratchAndRenameScripts)
{
    struct Case {
        std::vector<std::string> settings;
        const char *line;
        const char *status;
        std::vector<std::string> files;
    };
    const std::vector<std::string> both = {"3    \"hello\"            prg", "1    \"notes\"            seq"};
    const Case cases[] = {
        {{}, "cbmctrl command 8 S0:\"HELLO\"", "01, FILES SCRATCHED,01,00", {"1    \"notes\"            seq"}},
        {{}, "cbmctrl command 8 S0:\"*\"", "01, FILES SCRATCHED,02,00", {}},
        {{}, "cbmctrl command 8 S0:\"NONE\"", "01, FILES SCRATCHED,00,00", both},
        {{}, "cbmctrl command 8 R0:\"GAME 2\"=\"HELLO\"", "00, OK,00,00",
         {"3    \"game 2\"           prg", "1    \"notes\"            seq"}},
        {{}, "cbmctrl command 8 R0:\"NOTES\"=\"HELLO\"", "63, FILE EXISTS,00,00", both},
        // A script byte above $7F reaches the drive as that byte: $C2 is a shifted "B".
        {{}, "cbmctrl command 8 R0:\"\xc2IG\"=\"HELLO\"", "00, OK,00,00",
         {"3    \"Big\"              prg", "1    \"notes\"            seq"}},
        {{"write_protect = yes"}, "cbmctrl command 8 S0:\"HELLO\"", "26, WRITE PROTECT ON,00,00", both},
        {{"write_protect = yes"}, "cbmctrl command 8 R0:\"NEW\"=\"HELLO\"", "26, WRITE PROTECT ON,00,00", both},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        for (const auto &line : c.settings)
            set(line);
        ASSERT_EQ(runScript({c.line, "cbmctrl status 8 > status.tmp", "cbmctrl dir 8 > DIR.TXT"}), 0);
        EXPECT_EQ(lines("status.tmp"), std::vector<std::string>{c.status});
        const auto listing = lines("DIR.TXT");
        ASSERT_GE(listing.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(listing.begin() + 1, listing.end() - 2), c.files);
        TearDown();
    }
}

// The children of a process (the tool the interpreter runs).
std::vector<pid_t> childrenOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; in >> child;)
        children.push_back(child);
    return children;
}

// With the drive's time factor a transfer takes long enough to be aborted: the
// program kills the tool; no image is left, the disk is as it was (or, for a
// format, formatted as far as the time went) and the script goes on.
TEST_F(CommandLines, ATransferIsAbortedMidway)
{
    struct Case {
        const char *line;
        const char *result;    // must not be there afterwards
        const char *unclosed;  // a file the disk then holds unclosed; else the disk is unchanged
        bool formatting = false;  // the first tracks are formatted, the directory track is not yet
    };
    const Case cases[] = {
        {kD64Read, "temp.d64", nullptr},
        {"nibread -D8 temp.nib > temp.log", "temp.nib", nullptr},
        {"d64copy --transfer=serial2 --warp --start-track=1 --end-track=35 work.d64 8 1> temp.log 2> error.tmp", nullptr,
         nullptr},
        {"nibwrite -D8 work.d64 > temp.log", nullptr, nullptr},
        {"cbmcopy -w --transfer=serial2 8 work.prg 2> aus.txt", nullptr, "work.prg"},
        // about 5 s for 35 tracks here: the directory track 18 comes after 2.6 s
        {"cbmforng 8 \"new disk\",nd > temp.log 2> guckstdu.txt", nullptr, nullptr, true},
    };
    using namespace std::chrono_literals;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        set("parallel = yes");
        set("time_factor = 0.3");  // a real read takes about a minute
        changedDisk().save(work("work.d64"));
        putFile("work.prg", Bytes(100 * 254, 0x42));   // 100 blocks
        cbm::DiskImage old = changedDisk();
        for (int sector = 0; sector < 21; ++sector)   // something to format away on track 1
            std::fill(old.sector(1, sector).begin(), old.sector(1, sector).end(), 0x42);
        putDisk(old);
        const Bytes disk = diskBytes();
        putScript({c.line, "mem > flag.tmp"});
        const pid_t interpreter = ::fork();
        ASSERT_GE(interpreter, 0);
        if (interpreter == 0) {
            if (::chdir(folder_.c_str()) != 0)
                ::_exit(127);
            std::freopen("/dev/null", "w", stdout);
            ::execl("./dfcmd", "dfcmd", "doit.bat", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        std::vector<pid_t> tool;
        for (int i = 0; i < 100 && tool.empty(); ++i) {
            std::this_thread::sleep_for(50ms);
            tool = childrenOf(interpreter);
        }
        ASSERT_EQ(tool.size(), 1u);
        std::this_thread::sleep_for(1500ms);
        // Still reading after a second and a half.
        EXPECT_EQ(childrenOf(interpreter), tool);
        ::kill(tool[0], SIGKILL);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(interpreter, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(WIFEXITED(status));
        if (c.result)
            EXPECT_FALSE(std::filesystem::exists(work(c.result)));
        EXPECT_TRUE(std::filesystem::exists(work("flag.tmp")));
        if (c.unclosed) {
            // Like a drive's, the file cut short is listed unclosed ("*prg").
            ASSERT_EQ(shell("cbmctrl dir 8 > DIR.TXT"), 0);
            const auto dir = lines("DIR.TXT");
            const auto entry = std::find_if(dir.begin(), dir.end(), [&](const std::string &l) {
                return l.find('"' + std::string(c.unclosed) + '"') != std::string::npos;
            });
            ASSERT_NE(entry, dir.end());
            EXPECT_EQ(entry->substr(entry->size() - 4), "*prg") << *entry;
        } else if (c.formatting) {
            const cbm::DiskImage now = cbm::DiskImage::load(diskPath());
            EXPECT_EQ(Bytes(now.sector(1, 0).begin(), now.sector(1, 0).end()), Bytes(256, 0)) << "track 1 is formatted";
            EXPECT_EQ(Bytes(now.sector(18, 1).begin(), now.sector(18, 1).end()),
                      Bytes(old.sector(18, 1).begin(), old.sector(18, 1).end()))
                << "the directory is still the old one";
        } else {
            EXPECT_EQ(diskBytes(), disk);
        }
        TearDown();
    }
}

#endif

}  // namespace
}  // namespace opencbm
