// File services: letter case, the interpreter's hold on its script, copy,
// move, attributes, the bounded retries.

#include "platform/files.h"
#include "platform/process.h"
#include "tempfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace df::platform;
using df::platform::test::TempFolder;

TEST(Files, NamesResolveWithLetterCaseIgnored)
{
    TempFolder folder;
    folder.write("Dir.txt", "listing");
    EXPECT_EQ(resolveCase("DIR.TXT"), "Dir.txt");
    EXPECT_EQ(resolveCase(folder.path() + "/dir.TXT"), folder.path() + "/Dir.txt");
    EXPECT_EQ(resolveCase("missing.txt"), "missing.txt");
    EXPECT_TRUE(fileExists("DIR.TXT"));
    EXPECT_EQ(fileSize("dir.txt"), 7u);
    EXPECT_TRUE(modificationTime("DIR.txt").has_value());
    EXPECT_EQ(readFile("DIR.TXT").value_or(""), "listing");
    EXPECT_TRUE(deleteFile("DIR.TXT"));
    EXPECT_FALSE(folder.exists("Dir.txt"));
}

TEST(Files, ExactSpellingWinsOverOtherCases)
{
    TempFolder folder;
    folder.write("temp.prg", "lower");
    folder.write("TEMP.PRG", "upper");
    EXPECT_EQ(readFile("TEMP.PRG").value_or(""), "upper");
    EXPECT_EQ(readFile("temp.prg").value_or(""), "lower");
}

TEST(Files, DeleteFailsWhileTheInterpreterRunsTheScript)
{
    TempFolder folder;
    folder.install(MARKER_PATH, "DiskferryFlag.com");
    folder.write("doit.bat", "@ECHO OFF\r\nDiskferryFlag.com\r\nECHO end > end.txt\r\n");
    ASSERT_TRUE(startScript("doit.bat", WindowMode::Hidden));
    // The lock is taken before startScript returns, not when the interpreter gets going.
    EXPECT_TRUE(isLockedByInterpreter("doit.bat"));
    EXPECT_FALSE(deleteFile("doit.bat"));
    EXPECT_TRUE(folder.exists("doit.bat"));

    ASSERT_TRUE(retry([] { return findProcess("DiskferryFlag.com") ? FileResult::success() : FileResult::failure("no marker"); },
                      5, 4000));
    EXPECT_FALSE(deleteFile("doit.bat")) << "the marker runs; the script has not ended";
    killAll("DiskferryFlag.com");
    EXPECT_TRUE(deleteIfExistsRetrying("doit.bat", 5, 4000));
    EXPECT_EQ(folder.read("end.txt").value_or("<missing>"), "end\r\n") << "released only after the last line";
}

TEST(Files, CopyOverwritesMoveRefusesAnExistingTarget)
{
    TempFolder folder;
    folder.write("a.txt", "new");
    folder.write("b.txt", "old");
    EXPECT_TRUE(copyFile("A.TXT", "b.txt"));
    EXPECT_EQ(folder.read("b.txt"), "new");

    folder.write("c.txt", "c");
    EXPECT_FALSE(moveFile("c.txt", "B.TXT"));
    EXPECT_EQ(folder.read("c.txt"), "c");
    EXPECT_EQ(folder.read("b.txt"), "new");

    EXPECT_TRUE(moveFile("c.txt", "d.txt"));
    EXPECT_FALSE(folder.exists("c.txt"));
    EXPECT_EQ(folder.read("d.txt"), "c");

    EXPECT_TRUE(moveFile("d.txt", "D.TXT")) << "a change of letter case only";
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"D.TXT", "a.txt", "b.txt"}));
}

TEST(Files, ResetAttributesMakesAReadOnlyFileWritable)
{
    TempFolder folder;
    folder.write("ro.d64", "x");
    ::chmod(folder.file("ro.d64").c_str(), 0444);
    ASSERT_TRUE(resetAttributes("RO.D64"));
    struct stat st {};
    ::stat(folder.file("ro.d64").c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(Files, RetryIsBoundedAndReportsTheLastError)
{
    int attempts = 0;
    int slept = 0;
    const FileResult result = retry([&] { ++attempts; return FileResult::failure("busy " + std::to_string(attempts)); },
                                    25, 4, [&](int ms) { slept += ms; });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "busy 4");
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(slept, 75);

    attempts = 0;
    EXPECT_TRUE(retry([&] { return ++attempts == 3 ? FileResult::success() : FileResult::failure("no"); }, 5, 10,
                      [](int) {}));
    EXPECT_EQ(attempts, 3);
}

TEST(Files, DeleteRetryingSkipsAMissingFile)
{
    TempFolder folder;
    int slept = 0;
    EXPECT_TRUE(deleteIfExistsRetrying("none.tmp", 5, 3, [&](int ms) { slept += ms; }));
    EXPECT_EQ(slept, 0);
}

TEST(Files, CurrentDirectoryCanBeChanged)
{
    TempFolder folder;
    ::mkdir(folder.file("Bin").c_str(), 0755);
    ASSERT_TRUE(setCurrentDirectory("bin"));
    EXPECT_EQ(currentDirectory(), folder.file("Bin"));
}

} // namespace
