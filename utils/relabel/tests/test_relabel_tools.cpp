// Images made and read by Debian's disk image tools: a renamed image must still read
// correctly, with the file's data under its new name.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using toolrun::patternBytes;
using toolrun::readBytes;

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

struct ToolCase {
    std::string name;
    std::vector<std::string> formatFlags; // cc1541 flags choosing the image's shape
    std::size_t imageSize;
    bool extractable;                     // cbmconvert reads 35-track images only
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class RelabelWithImageTools : public testing::TestWithParam<ToolCase> {
protected:
    void SetUp() override
    {
        cc1541 = toolrun::findOnPath("cc1541");
        cbmconvert = toolrun::findOnPath("cbmconvert");
        ASSERT_FALSE(cc1541.empty()) << "cc1541 is missing (scripts/setup.sh installs it)";
        ASSERT_FALSE(cbmconvert.empty()) << "cbmconvert is missing (scripts/setup.sh installs it)";
    }

    std::string listing(const fs::path& image)
    {
        const auto result = toolrun::run(cc1541, {image.string()}, dir.path());
        EXPECT_EQ(result.exitCode, 0);
        return result.out;
    }

    toolrun::TempDir dir;
    fs::path cc1541, cbmconvert;
};

TEST_P(RelabelWithImageTools, RenamedFileReadsUnderItsNewName)
{
    const std::vector<std::uint8_t> first = patternBytes(3000, 1), second = patternBytes(2000, 2);
    toolrun::writeBytes(dir / "first.bin", first);
    toolrun::writeBytes(dir / "second.bin", second);
    // cc1541 stores lower-case ASCII names as PETSCII capitals.
    std::vector<std::string> make = GetParam().formatFlags;
    make.insert(make.end(), {"-q", "-m", "-T", "SEQ", "-f", "game", "-w", "first.bin", "-f", "games", "-w",
                             "second.bin", "-N", "-f", "my game", "-w", "first.bin", "disk.d64"});
    ASSERT_EQ(toolrun::run(cc1541, make, dir.path()).exitCode, 0);
    ASSERT_EQ(fs::file_size(dir / "disk.d64"), GetParam().imageSize);
    const std::vector<std::string> before = lines(listing(dir / "disk.d64"));

    const auto relabel = toolrun::run(RELABEL_PROGRAM, {"disk.d64", "game", "NEW_ONE"}, dir.path());
    ASSERT_EQ(relabel.out, "File name changed.\n");
    ASSERT_EQ(relabel.exitCode, 0);
    EXPECT_EQ(fs::file_size(dir / "disk.d64"), GetParam().imageSize);

    // The SEQ "game" is passed over; "games" is the first PRG beginning with "game".
    std::vector<std::string> expected = before;
    int renamedLines = 0;
    for (std::string& line : expected) {
        if (const std::size_t at = line.find("\"games\"  "); at != std::string::npos) {
            line.replace(at, 9, "\"new one\"");
            ++renamedLines;
        }
    }
    ASSERT_EQ(renamedLines, 1) << "listing before: " << testing::PrintToString(before);
    EXPECT_EQ(lines(listing(dir / "disk.d64")), expected);

    if (!GetParam().extractable)
        return;
    fs::create_directory(dir / "out");
    ASSERT_EQ(toolrun::run(cbmconvert, {"-N", "-d", "../disk.d64"}, dir / "out").exitCode, 0);
    EXPECT_EQ(readBytes(dir / "out" / "new one.prg"), second);
    EXPECT_EQ(readBytes(dir / "out" / "game.seq"), first);
    EXPECT_EQ(readBytes(dir / "out" / "my game.prg"), first);
    EXPECT_FALSE(fs::exists(dir / "out" / "games.prg"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RelabelWithImageTools, testing::Values(
    ToolCase{"ThirtyFiveTracks", {}, 174848, true},
    ToolCase{"FortyTracks", {"-4"}, 196608, false}
), [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

} // namespace
