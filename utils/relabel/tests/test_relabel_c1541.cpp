// An image renamed by relabel, read back with our image tool c1541 the way the program
// reads its working copies.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The file lines of "c1541 <image> -list": those between the disk header and the
// blocks-free line.
std::vector<std::string> fileLines(const std::string& listing)
{
    std::vector<std::string> lines;
    std::istringstream in(listing);
    bool inDirectory = false;
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with("blocks free."))
            break;
        if (inDirectory)
            lines.push_back(line);
        else if (line.starts_with("0 \""))
            inDirectory = true;
    }
    return lines;
}

TEST(RelabelWithC1541, RenamedFileListsAndReadsUnderItsNewName)
{
    toolrun::TempDir dir;
    const auto first = toolrun::patternBytes(500, 3), second = toolrun::patternBytes(700, 4);
    toolrun::writeBytes(dir / "first.prg", first);
    toolrun::writeBytes(dir / "second.prg", second);
    const auto c1541 = [&](std::vector<std::string> args) {
        return toolrun::run(C1541_PROGRAM, args, dir.path());
    };
    c1541({"-format", "disk,id", "d64", "disk.d64"});
    c1541({"disk.d64", "-write", "first.prg", "games"});
    c1541({"disk.d64", "-write", "second.prg", "my game"});
    const std::vector<std::string> before = fileLines(c1541({"disk.d64", "-list"}).out);
    ASSERT_EQ(before.size(), 2u);

    const auto relabel = toolrun::run(RELABEL_PROGRAM, {"disk.d64", "game", "NEW_ONE"}, dir.path());
    ASSERT_EQ(relabel.out, "File name changed.\n");

    std::vector<std::string> expected = before;
    const std::size_t at = expected[0].find("\"games\"  ");
    ASSERT_NE(at, std::string::npos) << expected[0];
    expected[0].replace(at, 9, "\"new one\"");
    EXPECT_EQ(fileLines(c1541({"disk.d64", "-list"}).out), expected);

    c1541({"disk.d64", "-read", "new one", "back.prg"});
    EXPECT_EQ(toolrun::readBytes(dir / "back.prg"), first);
    c1541({"disk.d64", "-read", "my game", "other.prg"});
    EXPECT_EQ(toolrun::readBytes(dir / "other.prg"), second);
}

} // namespace
