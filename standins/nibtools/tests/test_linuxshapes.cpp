// With "shapes = linux" nibread, nibwrite and nibconv speak as the nibtools
// build for Linux: its option letters, its banner and failure texts, nibread's
// own log beside the NIB file, and a question before a file is overwritten.
#include "drivefixture.h"
#include "niblog.h"
#include "niboptions.h"
#include "nibtools.h"

#include <filesystem>

namespace nibtools {
namespace {

using vdrive::Bytes;
using vdrive::test::DriveFixture;
using vdrive::test::ToolRun;

class LinuxNibtools : public DriveFixture {
public:
    void SetUp() override
    {
        DriveFixture::SetUp();
        set("shapes = linux");
        set("parallel = yes");
    }
    static bool has(const ToolRun &r, const std::string &text) { return r.out.find(text) != std::string::npos; }
};

TEST(LinuxNibOptions, LettersOfEachTool)
{
    struct Case {
        NibTool tool;
        std::vector<std::string> args;
        std::string problem;
    } const cases[] = {
        {NibTool::Read, {"-D8", "-s5", "-I", "-V", "-E40", "x.nib"}, ""},
        {NibTool::Read, {"-D8", "-l", "x.nib"}, "-l"},
        {NibTool::Write, {"-D8", "-T5", "-t", "x.d64"}, ""},
        {NibTool::Write, {"-D8", "-s5", "x.d64"}, "-s5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseLinuxNibOptions(c.args, c.tool).problem, c.problem) << c.args[1];
    EXPECT_TRUE(parseLinuxNibOptions({"-D8", "-t"}, NibTool::Read).portTestOnly);
    EXPECT_EQ(parseLinuxNibOptions({"-D8", "-T7", "x"}, NibTool::Write).skewMs, 7);
}

TEST_F(LinuxNibtools, ReadKeepsItsOwnLogAndAsksBeforeOverwriting)
{
    ToolRun r = run(nibreadMain, {"-D8", "temp.nib"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r, "Passed basic communication test."));
    EXPECT_TRUE(std::filesystem::exists(work("temp.nib")));
    EXPECT_TRUE(std::filesystem::exists(work("temp.log")));
    r = run(nibreadMain, {"-D8", "temp.nib"});
    EXPECT_TRUE(has(r, "Overwrite?"));
}

TEST_F(LinuxNibtools, FailureTextsOfTheLinuxBuild)
{
    ToolRun r = run(nibreadMain, {"-D8", "-l", "x.nib"});
    EXPECT_TRUE(has(r, "usage: nibread [options] <filename>"));
    EXPECT_FALSE(std::filesystem::exists(work("x.nib")));
    r = run(nibreadMain, {"-D8", "-t", "x.nib"});
    EXPECT_FALSE(std::filesystem::exists(work("x.nib"))) << "-t only tests the port";
    set("parallel = no");
    r = run(nibreadMain, {"-D8", "x.nib"});
    EXPECT_TRUE(has(r, "Failed port transfer test. Check cabling.\n"));
    set("connected = no");
    putFile("w.d64", Bytes(174848, 0));
    r = run(nibwriteMain, {"-D8", "w.d64"});
    EXPECT_TRUE(has(r, "Floppy drive initialization failed\n")) << r.out;
}

}  // namespace
}  // namespace nibtools
