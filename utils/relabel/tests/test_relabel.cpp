/*
 * Tests relabel at three levels: findPrgEntry and nameField directly, the D64Layout offsets, and
 * the built program run on image files in a temporary folder. TestImage builds an image in memory
 * from filler bytes. It clears and chains the directory sectors a case names, places entries in
 * them, and reports where a slot's name field lies, so each expectation is written as a slot
 * rather than an offset. The program tests compare the whole image file afterwards with the
 * original, changed only in the expected name field, to catch any stray write.
 */
#include "relabel.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace relabel;
using toolrun::readBytes;

namespace {

// Entry type bytes as they are stored. Under the search's mask 0x83, LOCKED_PRG 0xC2 becomes 0x82
// like PRG, while SEQ 0x81 and OPEN_PRG 0x02 do not.
constexpr std::uint8_t SCRATCHED = 0x00, OPEN_PRG = 0x02, SEQ = 0x81, PRG = 0x82, LOCKED_PRG = 0xC2;

// Each size is the sector count from sectorsPerTrack times 256, optionally plus one error byte per
// sector. 35 tracks hold 683 sectors: 683 * 256 = 174848, and 174848 + 683 = 175531. 40 tracks
// hold 768 sectors and 42 tracks hold 802.
constexpr std::size_t D64_35 = 174848, D64_35_ERRORS = 175531, D64_40 = 196608, D64_40_ERRORS = 197376,
                      D64_42 = 205312, D64_42_ERRORS = 206114;

// A directory entry position: track, sector and slot 0 to 7, each slot 32 bytes long.
struct Slot {
    int track, sector, slot;
    bool operator==(const Slot&) const = default;
};

struct Entry {
    Slot at;
    std::uint8_t type;
    std::string name; // as stored, ASCII letters standing for their PETSCII codes
};

// Sets the two link bytes of a directory sector; a nextTrack of 0 ends the chain.
struct Link {
    int track, sector, nextTrack, nextSector;
};

// A D64 image in memory. Every byte starts as filler, so a stray write shows; the
// directory sectors are cleared and chained as the test says.
class TestImage {
public:
    // Every image starts with 18/1 cleared and marked as the last sector, so a case only lists the
    // links it adds.
    explicit TestImage(std::size_t size = D64_35) : bytes_(toolrun::patternBytes(size, 0x5A))
    {
        clearSector(18, 1);
        link({18, 1, 0, 0xFF});
    }

    // A sector is cleared only the first time it is linked, so relinking 18/1 keeps whatever was
    // already placed in it.
    TestImage& link(const Link& l)
    {
        if (!cleared_.contains({l.track, l.sector}))
            clearSector(l.track, l.sector);
        bytes_[offset(l.track, l.sector)] = static_cast<std::uint8_t>(l.nextTrack);
        bytes_[offset(l.track, l.sector) + 1] = static_cast<std::uint8_t>(l.nextSector);
        return *this;
    }

    // Fills the 16-byte name field with 0xA0 before copying, so a short name is followed by
    // padding, just as nameField produces.
    TestImage& add(const Entry& e)
    {
        const std::size_t entry = offset(e.at.track, e.at.sector) + 32 * e.at.slot;
        bytes_[entry + 2] = e.type;
        std::fill_n(bytes_.begin() + entry + 5, nameLength, 0xA0);
        std::copy(e.name.begin(), e.name.end(), bytes_.begin() + entry + 5);
        return *this;
    }

    // The same sum findPrgEntry returns: sector offset + 32 * slot + 5.
    std::size_t nameOffset(const Slot& s) const { return offset(s.track, s.sector) + 32 * s.slot + 5; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Dereferences without a check, so the size must be one of the six known image sizes.
    D64Layout layout() const { return *D64Layout::forImageSize(bytes_.size()); }

private:
    std::size_t offset(int track, int sector) const { return layout().offset(track, sector); }

    void clearSector(int track, int sector)
    {
        std::fill_n(bytes_.begin() + offset(track, sector), sectorSize, 0);
        cleared_.insert({track, sector});
    }

    std::vector<std::uint8_t> bytes_;
    std::set<std::pair<int, int>> cleared_;
};

// Links are applied first, so clearing a newly linked sector cannot wipe the entries added
// afterwards.
TestImage imageWith(const std::vector<Entry>& entries, const std::vector<Link>& links = {},
                    std::size_t size = D64_35)
{
    TestImage image(size);
    for (const Link& l : links)
        image.link(l);
    for (const Entry& e : entries)
        image.add(e);
    return image;
}

// Fills all eight slots of 18/1 with PRGs named OTHER, which none of the searched names begins
// with, so any match has to come from a later sector.
std::vector<Entry> eightOthersIn18_1()
{
    std::vector<Entry> entries;
    for (int slot = 0; slot < 8; ++slot)
        entries.push_back({{18, 1, slot}, PRG, "OTHER"});
    return entries;
}

std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- the directory walk ----

struct SearchCase {
    std::string name;
    std::vector<Entry> entries;
    std::vector<Link> links;
    std::string oldName;
    std::optional<Slot> found; // nullopt: no match
    // Defaults to Found, so a case without a match must name NOT_FOUND or BROKEN.
    SearchOutcome outcome = SearchOutcome::Found;
    std::size_t imageSize = D64_35;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class DirectoryWalk : public testing::TestWithParam<SearchCase> {};

TEST_P(DirectoryWalk, FindsTheFirstMatchingPrg)
{
    const SearchCase& c = GetParam();
    const TestImage image = imageWith(c.entries, c.links, c.imageSize);
    const Search search = findPrgEntry(image.bytes(), image.layout(), c.oldName);
    // A set `found` alone means Found. ASSERT keeps the offset from being compared after a wrong
    // outcome.
    const SearchOutcome expected = c.found ? SearchOutcome::Found : c.outcome;
    ASSERT_EQ(search.outcome, expected);
    if (c.found) {
        EXPECT_EQ(search.nameOffset, image.nameOffset(*c.found));
    }
}

const SearchOutcome NOT_FOUND = SearchOutcome::NotFound;
const SearchOutcome BROKEN = SearchOutcome::BrokenChain;

// In SectorOutsideTheChainNotRead, sector 18/4 holds a match, but 18/1 ends the chain, so that
// entry is never read. Track 18 has 19 sectors, 0 to 18, so sector 19 lies outside it. Track 36
// lies outside a 35-track image but is valid in TrackOfFortyTrackImage. MatchBeforeABrokenLink
// finds slot 7 of 18/1 before the link to track 99 is followed.
INSTANTIATE_TEST_SUITE_P(Cases, DirectoryWalk, testing::Values(
    SearchCase{"LetterCaseIgnored", {{{18, 1, 0}, PRG, "GAME"}}, {}, "game", Slot{18, 1, 0}},
    SearchCase{"FirstPrgBeginningWithTheNameWins",
               {{{18, 1, 0}, PRG, "GAMES"}, {{18, 1, 1}, PRG, "GAME"}}, {}, "game", Slot{18, 1, 0}},
    SearchCase{"UnderscoreStandsForBlank", {{{18, 1, 0}, PRG, "MY GAME"}}, {}, "my_game", Slot{18, 1, 0}},
    SearchCase{"UnderscoreDoesNotMatchOtherBytes", {{{18, 1, 0}, PRG, "MY-GAME"}}, {}, "my_game", std::nullopt, NOT_FOUND},
    SearchCase{"SeqIsNoCandidate", {{{18, 1, 0}, SEQ, "GAME"}}, {}, "game", std::nullopt, NOT_FOUND},
    SearchCase{"SeqSkippedForALaterPrg",
               {{{18, 1, 0}, SEQ, "GAME"}, {{18, 1, 3}, PRG, "GAME"}}, {}, "game", Slot{18, 1, 3}},
    SearchCase{"LockedPrgIsACandidate", {{{18, 1, 2}, LOCKED_PRG, "GAME"}}, {}, "GAME", Slot{18, 1, 2}},
    SearchCase{"UnclosedPrgIsNoCandidate", {{{18, 1, 0}, OPEN_PRG, "GAME"}}, {}, "game", std::nullopt, NOT_FOUND},
    SearchCase{"ScratchedEntryIsNoCandidate", {{{18, 1, 0}, SCRATCHED, "GAME"}}, {}, "game", std::nullopt, NOT_FOUND},
    SearchCase{"OldNameLongerThanEntryName", {{{18, 1, 0}, PRG, "GAME"}}, {}, "games", std::nullopt, NOT_FOUND},
    SearchCase{"FullSixteenCharacterName", {{{18, 1, 0}, PRG, "ABCDEFGHIJKLMNOP"}}, {}, "abcdefghijklmnop", Slot{18, 1, 0}},
    SearchCase{"SeventeenCharactersNeverMatch", {{{18, 1, 0}, PRG, "ABCDEFGHIJKLMNOP"}}, {}, "abcdefghijklmnopq", std::nullopt, NOT_FOUND},
    SearchCase{"EmptyOldNameTakesFirstPrg",
               {{{18, 1, 0}, SEQ, "A"}, {{18, 1, 1}, PRG, "B"}}, {}, "", Slot{18, 1, 1}},
    SearchCase{"SecondSectorAfterEightEntries",
               eightOthersIn18_1() + std::vector<Entry>{{{18, 4, 2}, PRG, "GAME"}},
               {{18, 1, 18, 4}, {18, 4, 0, 0xFF}}, "game", Slot{18, 4, 2}},
    SearchCase{"SectorOutsideTheChainNotRead",
               {{{18, 4, 0}, PRG, "GAME"}}, {{18, 4, 0, 0xFF}}, "game", std::nullopt, NOT_FOUND},
    SearchCase{"EndOfChainReached",
               eightOthersIn18_1(), {{18, 1, 18, 4}, {18, 4, 0, 0xFF}}, "game", std::nullopt, NOT_FOUND},
    SearchCase{"ChainLoopingBack", {}, {{18, 1, 18, 4}, {18, 4, 18, 1}}, "game", std::nullopt, BROKEN},
    SearchCase{"SectorLinkingToItself", {}, {{18, 1, 18, 1}}, "game", std::nullopt, BROKEN},
    SearchCase{"TrackBeyondTheImage", {}, {{18, 1, 36, 0}}, "game", std::nullopt, BROKEN},
    SearchCase{"SectorBeyondItsTrack", {}, {{18, 1, 18, 19}}, "game", std::nullopt, BROKEN},
    SearchCase{"TrackOfFortyTrackImage",
               {{{36, 0, 0}, PRG, "GAME"}}, {{18, 1, 36, 0}, {36, 0, 0, 0xFF}}, "game", Slot{36, 0, 0},
               SearchOutcome::Found, D64_40},
    SearchCase{"MatchBeforeABrokenLink", {{{18, 1, 7}, PRG, "GAME"}}, {{18, 1, 99, 0}}, "game", Slot{18, 1, 7}}
), [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// ---- the new name field ----

struct NameCase {
    std::string typed;
    std::string stored; // the first bytes of the field; the rest must be 0xA0
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class NewName : public testing::TestWithParam<NameCase> {};

// The expected field starts as all 0xA0 with the expected prefix laid over it, so each case also
// checks the padding after the name.
TEST_P(NewName, FillsTheSixteenByteField)
{
    std::array<std::uint8_t, nameLength> expected;
    expected.fill(0xA0);
    std::copy(GetParam().stored.begin(), GetParam().stored.end(), expected.begin());
    EXPECT_EQ(nameField(GetParam().typed), expected);
}

// Unlike in the search, letters keep their case here; an empty name gives sixteen bytes of 0xA0.
INSTANTIATE_TEST_SUITE_P(Cases, NewName, testing::Values(
    NameCase{"NEW_ONE", "NEW ONE"},
    NameCase{"new_one", "new one"},             // letter case kept
    NameCase{"HELLO", "HELLO"},                 // five bytes, then eleven 0xA0
    NameCase{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
    NameCase{"", ""},
    NameCase{"__", "  "}
));

// Track 1 starts at offset 0. Sector 18/1 follows 17 tracks of 21 sectors plus one sector: (357 +
// 1) * 256 = 91648. Sector 16 is the last sector of tracks 35, 40 and 42, so it ends exactly at
// the end of each image without error bytes.
TEST(ImageLayout, SectorOffsets)
{
    const D64Layout layout = *D64Layout::forImageSize(D64_35);
    EXPECT_EQ(layout.offset(1, 0), 0u);
    EXPECT_EQ(layout.offset(18, 1), 91648u);
    EXPECT_EQ(layout.offset(35, 16), D64_35 - 256);
    const D64Layout forty = *D64Layout::forImageSize(D64_40);
    EXPECT_EQ(forty.offset(40, 16), D64_40 - 256);
    EXPECT_EQ(D64Layout::forImageSize(D64_42)->offset(42, 16), D64_42 - 256);
}

// ---- the program ----

struct RunCase {
    std::string name;
    std::vector<std::string> args; // "IMG" stands for the image's path
    std::string message;
    int exitCode;
    std::optional<Slot> renamed;   // whose name field changes; nullopt: the image stays as it was
    std::size_t imageSize = D64_35;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Compared whole, line ends included.
const std::string usage = "Usage: relabel <d64 image name> <old name> <new name>\n"
                          "Use _ to represent spaces in the filename.\n";
const std::string changed = "File name changed.\n";

// Two PRGs, the second in the second directory sector; a SEQ in between.
TestImage sampleImage(std::size_t size)
{
    // NOTES is a SEQ in slot 0 of 18/4 and MY GAME is a PRG in slot 1, so "my_game" has to follow
    // the chain and skip the SEQ.
    return imageWith(eightOthersIn18_1() + std::vector<Entry>{{{18, 4, 0}, SEQ, "NOTES"}, {{18, 4, 1}, PRG, "MY GAME"}},
                     {{18, 1, 18, 4}, {18, 4, 0, 0xFF}}, size);
}

class RelabelRun : public testing::TestWithParam<RunCase> {};

TEST_P(RelabelRun, ChangesOnlyTheNameField)
{
    const RunCase& c = GetParam();
    toolrun::TempDir dir;
    const fs::path imagePath = dir / "disk.d64";
    // The entries land at the same offsets whatever the image size, because 18/4 lies at the same
    // place in every layout; any extra tracks or error bytes behind them must survive unchanged.
    const TestImage image = sampleImage(c.imageSize);
    toolrun::writeBytes(imagePath, image.bytes());
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(a == "IMG" ? imagePath.string() : a);

    const toolrun::Result result = toolrun::run(RELABEL_PROGRAM, args, dir.path());

    EXPECT_EQ(result.out, c.message);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // The expected file is the original with only the renamed slot's field replaced by nameField
    // of the third argument; any other difference fails the test.
    std::vector<std::uint8_t> expected = image.bytes();
    if (c.renamed) {
        const auto field = nameField(c.args.at(2));
        std::copy(field.begin(), field.end(), expected.begin() + image.nameOffset(*c.renamed));
    }
    EXPECT_EQ(readBytes(imagePath), expected);
}

// In FurtherArgumentsIgnored, "MY" is a prefix of "MY GAME", and the arguments after the third are
// dropped. DoubleSidedImage is read only up to the largest image size plus one byte, which matches
// no layout. NameTooLong is refused before the image is read, so the file stays as it was written.
INSTANTIATE_TEST_SUITE_P(Cases, RelabelRun, testing::Values(
    RunCase{"Renamed", {"IMG", "my_game", "NEW_ONE"}, changed, 0, Slot{18, 4, 1}},
    RunCase{"FurtherArgumentsIgnored", {"IMG", "MY", "x", "y", "z"}, changed, 0, Slot{18, 4, 1}},
    RunCase{"ErrorBytesKept", {"IMG", "my_game", "NEW_ONE"}, changed, 0, Slot{18, 4, 1}, D64_35_ERRORS},
    RunCase{"FortyTracksKept", {"IMG", "my_game", "NEW_ONE"}, changed, 0, Slot{18, 4, 1}, D64_40},
    RunCase{"FortyTracksWithErrorBytesKept", {"IMG", "my_game", "NEW_ONE"}, changed, 0, Slot{18, 4, 1}, D64_40_ERRORS},
    RunCase{"FortyTwoTracksKept", {"IMG", "my_game", "NEW_ONE"}, changed, 0, Slot{18, 4, 1}, D64_42},
    RunCase{"FortyTwoTracksWithErrorBytesKept", {"IMG", "my_game", "NEW_ONE"}, changed, 0, Slot{18, 4, 1}, D64_42_ERRORS},
    RunCase{"SixteenCharacterName", {"IMG", "my_game", "ABCDEFGHIJKLMNOP"}, changed, 0, Slot{18, 4, 1}},
    RunCase{"NameTooLong", {"IMG", "my_game", "ABCDEFGHIJKLMNOPQ"},
            "New name is longer than 16 characters.\n", 1, std::nullopt},
    RunCase{"SeqNotFound", {"IMG", "notes", "X"}, "File not found.\n", 1, std::nullopt},
    RunCase{"UnknownName", {"IMG", "nothing", "X"}, "File not found.\n", 1, std::nullopt},
    RunCase{"ImageOneByteShort", {"IMG", "my_game", "X"}, "Unknown d64 image size.\n", 1, std::nullopt, D64_35 - 1},
    RunCase{"ImageOneByteLong", {"IMG", "my_game", "X"}, "Unknown d64 image size.\n", 1, std::nullopt, D64_35 + 1},
    RunCase{"DoubleSidedImage", {"IMG", "my_game", "X"}, "Unknown d64 image size.\n", 1, std::nullopt, 2 * D64_35},
    RunCase{"MissingImage", {"nothing.d64", "my_game", "X"}, "Couldn't open d64 image.\n", 1, std::nullopt},
    RunCase{"NoArguments", {}, usage, 1, std::nullopt},
    RunCase{"TwoArguments", {"IMG", "my_game"}, usage, 1, std::nullopt}
), [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// A chain from 18/1 to 18/4 and back must end with the broken-chain message instead of looping,
// and must leave the file unchanged.
TEST(RelabelChain, LoopEndsWithAMessage)
{
    toolrun::TempDir dir;
    const TestImage image = imageWith({}, {{18, 1, 18, 4}, {18, 4, 18, 1}});
    toolrun::writeBytes(dir / "loop.d64", image.bytes());
    const auto result = toolrun::run(RELABEL_PROGRAM, {"loop.d64", "game", "x"}, dir.path());
    EXPECT_EQ(result.out, "Directory chain broken.\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(readBytes(dir / "loop.d64"), image.bytes());
}

TEST(RelabelWrite, FailedWriteLeavesTheImageAndReportsFailure)
{
    toolrun::TempDir dir;
    const TestImage image = sampleImage(D64_35);
    toolrun::writeBytes(dir / "disk.d64", image.bytes());
    // Writes beyond 4 KiB fail, as on a full or broken medium; the directory lies far beyond.
    const auto result = toolrun::run(RELABEL_PROGRAM, {"disk.d64", "my_game", "x"}, dir.path(),
                                     toolrun::Limits{.fileSize = 4096});
    // A failed write prints nothing; only the exit code shows it. The field to change, slot 1 of
    // 18/4, lies at (357 + 4) * 256 + 32 + 5 = 92453.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(readBytes(dir / "disk.d64"), image.bytes());
}

// Whether opening or reading the folder fails, readImage reports CannotOpen, so the message is the
// same as for a missing image.
TEST(RelabelImage, FolderIsNoImage)
{
    toolrun::TempDir dir;
    fs::create_directory(dir / "folder.d64");
    const auto result = toolrun::run(RELABEL_PROGRAM, {"folder.d64", "a", "b"}, dir.path());
    EXPECT_EQ(result.out, "Couldn't open d64 image.\n");
    EXPECT_EQ(result.exitCode, 1);
}

} // namespace
