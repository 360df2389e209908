// With "shapes = linux" the OpenCBM stand-ins print, name their files and end
// as the OpenCBM build for Linux does; with the default they stay as they were.
#include "drivefixture.h"
#include "tool.h"

#include <cbmdisk/filesystem.h>
#include <cbmdisk/petscii.h>

#include <filesystem>

namespace opencbm {
namespace {

using vdrive::Bytes;
using vdrive::test::DriveFixture;
using vdrive::test::ToolRun;

class LinuxShapes : public DriveFixture {
public:
    void SetUp() override
    {
        DriveFixture::SetUp();
        set("shapes = linux");
    }
    std::vector<std::string> lines(const std::string &text) const
    {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < text.size()) {
            const auto end = text.find('\n', at);
            out.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }
};

TEST_F(LinuxShapes, DetectNamesTheModelAsTheLibraryDoes)
{
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> args;
        const char *out;
        int exitCode;
    } const cases[] = {
        {{}, {"detect"}, " 8: 1540 or 1541 \n", 0},
        {{"model = 1581"}, {"detect"}, " 8: 1581 \n", 0},
        {{"model = 1541-II", "parallel = yes"}, {"detect"}, " 8: 1541-II (XP1541)\n", 0},
        {{"device = 11"}, {"detect", "8", "10"}, "", 1},
        {{"device = 11"}, {"detect", "8", "11"}, "11: 1540 or 1541 \n", 0},
        {{"connected = no"}, {"detect"}, "", 1},
    };
    for (const auto &c : cases) {
        SetUp();
        for (const auto &line : c.settings)
            set(line);
        const ToolRun r = run(cbmctrlMain, c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exitCode, c.exitCode);
        TearDown();
    }
}

// Without a driver set up the plugin cannot open the cable: every command
// but the version fails before it reaches the bus.
TEST_F(LinuxShapes, NoDriverNoCommandOpensTheCable)
{
    set("driver_installed = no");
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"detect", "8", "11"}, {"status", "8"}, {"reset"}, {"dir", "8"}}) {
        const ToolRun r = run(cbmctrlMain, args);
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err, "error: no xum1541 device found\nAn error occurred opening OpenCBM, aborting...\n")
            << args[0];
        EXPECT_EQ(r.exitCode, 1) << args[0];
    }
    EXPECT_EQ(run(cbmctrlMain, {"--version"}).exitCode, 0);
    set("shapes = classic");
    EXPECT_EQ(run(cbmctrlMain, {"detect"}).exitCode, 0) << "the classic tools leave it to instcbm";
}

TEST_F(LinuxShapes, StatusAndDirectoryInTheToolsSpelling)
{
    EXPECT_EQ(run(cbmctrlMain, {"status", "8"}).out, "73, cbm dos v2.6 1541,00,00\n");
    EXPECT_EQ(run(cbmctrlMain, {"status", "8"}).out, "00, ok,00,00\n");
    const auto dir = lines(run(cbmctrlMain, {"dir", "8"}).out);
    ASSERT_GE(dir.size(), 4u);
    EXPECT_EQ(dir[0], "0 .\"test disk       \" ab 2a");
    EXPECT_EQ(dir[1].substr(0, 27), "3    \"hello\"            prg");
    EXPECT_EQ(dir[dir.size() - 2].substr(0, 16), "660 blocks free.");
    EXPECT_GT(dir[dir.size() - 2].size(), 16u);   // the drive's blanks stay
    EXPECT_EQ(dir[dir.size() - 1], "00, ok,00,00");
}

TEST_F(LinuxShapes, CommandSendsItsBytesAsGivenAndTakesEscapes)
{
    // Without -e a shifted letter arrives as the two bytes of its UTF-8
    // spelling and names no file; with -e its %XX reaches the drive.
    const Bytes before = diskBytes();
    EXPECT_EQ(run(cbmctrlMain, {"command", "8", "S0:\xC3\x81"}).exitCode, 0);
    EXPECT_EQ(run(cbmctrlMain, {"status", "8"}).out, "01, files scratched,00,00\n");
    EXPECT_EQ(diskBytes(), before);
    EXPECT_EQ(run(cbmctrlMain, {"command", "-e", "8", "S0:HELLO"}).exitCode, 0);
    EXPECT_EQ(run(cbmctrlMain, {"status", "8"}).out, "01, files scratched,01,00\n");
    EXPECT_EQ(run(cbmctrlMain, {"command", "-e", "8", "R0:%C1B=NOTES"}).exitCode, 0);
    EXPECT_EQ(run(cbmctrlMain, {"status", "8"}).out, "00, ok,00,00\n");
    const auto dir = lines(run(cbmctrlMain, {"dir", "8"}).out);
    EXPECT_EQ(dir[1].substr(0, 27), "1    \"Ab\"               seq");
}

TEST_F(LinuxShapes, CbmcopyReadNamesThePcFileAfterTheGivenName)
{
    ToolRun r = run(cbmcopyMain, {"-r", "--transfer=serial2", "8", "--", "hello"});
    EXPECT_EQ(r.err, "[Info] reading hello -> hello.prg\n[Info] identified a 1540 or 1541 drive\n"
                     "[Info] 00, OK,00,00\n");
    EXPECT_TRUE(std::filesystem::exists(work("hello.prg")));
    r = run(cbmcopyMain, {"-r", "8", "nothing"});
    EXPECT_EQ(r.err, "[Info] reading nothing -> nothing.prg\n[Info] identified a 1540 or 1541 drive\n"
                     "[Fatal] could not open file for reading: 62, FILE NOT FOUND,00,00\n"
                     "[Warning] error reading NOTHING\n");
    // A pattern names the PC file as given; a leading "-" needs "--".
    run(cbmcopyMain, {"-r", "8", "h*"});
    EXPECT_TRUE(std::filesystem::exists(work("h*.prg")));
    r = run(cbmcopyMain, {"-r", "8", "-hello"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("invalid option"), std::string::npos);
}

TEST_F(LinuxShapes, CbmcopyWriteNamesTheDiskFile)
{
    putFile("my_file.prg", Bytes{0x01, 0x08, 0x60});
    ToolRun r = run(cbmcopyMain, {"-w", "8", "my_file.prg"});
    EXPECT_EQ(r.err, "[Info] writing my_file.prg -> my file,p,w\n[Info] identified a 1540 or 1541 drive\n"
                     "[Info] 00, OK,00,00\n");
    r = run(cbmcopyMain, {"-w", "8", "-o", "my_file", "--", "my_file.prg"});
    EXPECT_NE(r.err.find("-> my_file,p,w"), std::string::npos) << r.err;
    auto dir = lines(run(cbmctrlMain, {"dir", "8"}).out);
    EXPECT_EQ(dir[3].substr(0, 27), "1    \"my file\"          prg");
    EXPECT_EQ(dir[4].substr(0, 27), "1    \"my{7f}file\"       prg") << "'_' is $7F once converted";
    r = run(cbmcopyMain, {"-w", "8", "-o", "hello", "my_file.prg"});
    EXPECT_EQ(lines(r.err)[2], "[Fatal] could not open file for writing: 63, FILE EXISTS,00,00");
}

TEST_F(LinuxShapes, D64copyWarnsOnTheNewImageAndShowsProgressFrames)
{
    const ToolRun r = run(d64copyMain, {"--transfer=serial2", "8", "new.d64"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "[Warning] growing image file to 683 blocks\n");
    EXPECT_NE(r.out.find("\r 1: *"), std::string::npos);
    EXPECT_NE(r.out.find("\n683 blocks copied.\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(work("new.d64")));

    set("read_errors = 20");
    const ToolRun bad = run(d64copyMain, {"8", "bad.d64"});
    EXPECT_EQ(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("[Warning] read error: 14/00: 3"), std::string::npos) << bad.err;

    set("model = 1570");
    const ToolRun sides = run(d64copyMain, {"--two-sided", "8", "both.d71"});
    EXPECT_EQ(sides.err, "[Fatal] .d71 transfer requires a 1571 drive\n");
    EXPECT_EQ(sides.exitCode, 1);
}

TEST_F(LinuxShapes, CbmforngTakesExactlyTwoIdCharactersAndPrintsItsTable)
{
    ToolRun r = run(cbmforngMain, {"8", "disk,a"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Missing `,' in disk name or ID field not equal to two characters\n");
    r = run(cbmforngMain, {"--verify", "8", "new disk,xy"});
    const auto log = lines(r.out);
    ASSERT_GE(log.size(), 38u);
    EXPECT_EQ(log[0], "Track|Retry|sctrs|slctd|| GAP |modulo |modulo|tail| Verify  | RPM  |");
    EXPECT_EQ(log[3], "   1 |     |  21 |$08.0||$00.0| $00.0 | $00.0|$010|   OK    |300.00|");
    EXPECT_EQ(log[3].substr(54, 2), "OK");
    EXPECT_EQ(run(cbmctrlMain, {"dir", "8"}).outLines()[0], "0 .\"new disk        \" xy 2a");
}

}  // namespace
}  // namespace opencbm
