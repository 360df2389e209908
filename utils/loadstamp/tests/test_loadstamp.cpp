/*
 * Tests loadstamp at two levels: parseLoadAddress is checked directly against a table of address
 * texts, and the built program is run in a temporary folder to check its message, exit code and
 * output file. The RunCase table writes the input, expands the IN and OUT placeholders into paths
 * in that folder, runs the program, and then compares the PRG bytes or checks that no PRG
 * appeared. The LoadstampOutput and LoadstampInput tests cover file-system situations the table
 * cannot express: an existing or shared output file, an output folder that does not exist, a size
 * limit on writes, and a folder given as input.
 */
#include "loadaddress.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using loadstamp::parseLoadAddress;
using toolrun::patternBytes;
using toolrun::readBytes;

namespace {

// One row of the address table: the text as typed, and either the address expected or nullopt when
// the parser must refuse the text.
struct AddressCase {
    std::string text;
    std::optional<std::uint16_t> address; // nullopt: refused
};

// Lets gtest name a failing case by its quoted address text instead of dumping the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LoadAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(LoadAddress, ParsesOrRefuses)
{
    // Comparing optionals checks refusal and value at once, because nullopt equals only nullopt; a
    // parser that returned 0 for a refused text would fail here.
    EXPECT_EQ(parseLoadAddress(GetParam().text), GetParam().address) << "address text '" << GetParam().text << "'";
}

// The table pins the accepted syntax: a "$" or "x" prefix means lower-case hexadecimal and
// anything else means decimal, while a bare prefix or an empty text gives 0. Values above 0xFFFF
// are refused even where they would land in range after wrapping, as "4294969345" and "$100000801"
// show.
INSTANTIATE_TEST_SUITE_P(Syntax, LoadAddress, testing::Values(
    AddressCase{"$0801", 0x0801},
    AddressCase{"2049", 0x0801},
    AddressCase{"x0801", 0x0801},
    AddressCase{"0x0801", std::nullopt},       // "0" makes it decimal, then "x" is no digit
    AddressCase{"$C000", std::nullopt},        // upper-case hex digit
    AddressCase{"X0801", std::nullopt},        // upper-case prefix
    AddressCase{"$c000", 0xC000},
    AddressCase{"65535", 0xFFFF},
    AddressCase{"$ffff", 0xFFFF},
    AddressCase{"65536", std::nullopt},
    AddressCase{"$10000", std::nullopt},
    AddressCase{"$", 0},
    AddressCase{"x", 0},
    AddressCase{"", 0},
    AddressCase{"0", 0},
    AddressCase{"12a", std::nullopt},          // hex digit in a decimal number
    AddressCase{"$g", std::nullopt},
    AddressCase{" 2049", std::nullopt},
    AddressCase{"2049 ", std::nullopt},
    AddressCase{"-1", std::nullopt},
    AddressCase{"+1", std::nullopt},
    AddressCase{"$$0801", std::nullopt},
    AddressCase{"4294969345", std::nullopt},   // 2^32 + 2049: must not wrap round into range
    AddressCase{"$100000801", std::nullopt},
    AddressCase{"000000000000002049", 0x0801}  // leading zeros are just zeros
));

// One run of the program. In `args` and `message`, "IN", "OUT" stand for the paths of
// the input and output file in the test folder.
struct RunCase {
    // The lambda at the end of INSTANTIATE_TEST_SUITE_P turns this into the gtest test name, so it
    // must be unique and a valid identifier.
    std::string name;
    std::vector<std::string> args;
    std::optional<std::vector<std::uint8_t>> input; // nullopt: no input file
    std::string message;
    int exitCode;
    std::optional<std::vector<std::uint8_t>> prg;   // nullopt: no output file may appear
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Builds the expected PRG bytes: the low byte of the load address, then the high byte, then the
// data, so 0x0801 becomes {0x01, 0x08, ...}. `data` is taken by value, so the insertion leaves the
// caller's vector as it was.
std::vector<std::uint8_t> prgOf(std::uint8_t low, std::uint8_t high, std::vector<std::uint8_t> data)
{
    data.insert(data.begin(), {low, high});
    return data;
}

// Must match the program's usage line byte for byte, with no line end, because result.out is
// compared whole.
const std::string usage = "usage : loadstamp [infile] [outfile] [loadadress in (hexa)decimal]";
const std::vector<std::uint8_t> someCode = patternBytes(300);
// 100000 bytes, well past 65536, so that one case shows the input length is not capped at 64K.
const std::vector<std::uint8_t> overSixtyFourK = patternBytes(100000, 7);

class LoadstampRun : public testing::TestWithParam<RunCase> {
protected:
    // One temporary folder per test instance. The input, the output and the working directory of
    // the run all live in it.
    toolrun::TempDir dir;

    // Replaces IN and OUT in `text` with the full paths of in.bin and out.prg in the test folder.
    // For example, "Can't find IN, aborting." becomes "Can't find <folder>/in.bin, aborting.".
    // Matching is case-sensitive, so the "in" of "find" stays as it is.
    std::string expand(const std::string& text) const
    {
        // One pass from left to right: a temp folder whose name happens to hold
        // "IN" or "OUT" must not be expanded again.
        const std::pair<std::string, std::string> tokens[] = {{"IN", (dir / "in.bin").string()},
                                                              {"OUT", (dir / "out.prg").string()}};
        std::string result;
        for (std::size_t at = 0; at < text.size();) {
            bool replaced = false;
            for (const auto& [token, path] : tokens) {
                // When fewer characters than the token are left, compare uses only what remains,
                // so a partial token at the end of the text simply does not match.
                if (text.compare(at, token.size(), token) == 0) {
                    result += path;
                    at += token.size();
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                result += text[at++];
        }
        return result;
    }
};

TEST_P(LoadstampRun, PrintsWritesAndExits)
{
    const RunCase& c = GetParam();
    // No input file is written when input is nullopt, so the missing-input cases really find
    // nothing.
    if (c.input)
        toolrun::writeBytes(dir / "in.bin", *c.input);
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(expand(a));

    // The program runs with the test folder as its working directory, which the RelativePaths case
    // relies on.
    const toolrun::Result result = toolrun::run(LOADSTAMP_PROGRAM, args, dir.path());

    // The expected message is expanded as well, because the error texts name the paths as the
    // program received them.
    EXPECT_EQ(result.out, expand(c.message));
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Without an expected PRG, out.prg must not exist at all; a failing run may not leave even an
    // empty file behind.
    if (c.prg) {
        EXPECT_EQ(readBytes(dir / "out.prg"), *c.prg);
    } else {
        EXPECT_FALSE(fs::exists(dir / "out.prg"));
    }
}

// HexAddress and DecimalAddress expect identical bytes because $0801 and 2049 are the same
// address. AddressCheckedBeforeInput has no input file yet expects the address message, so the
// address must be checked before the input is opened. Any argument count other than three gives
// the usage text, even when a valid input is present.
INSTANTIATE_TEST_SUITE_P(Cases, LoadstampRun, testing::Values(
    RunCase{"HexAddress", {"IN", "OUT", "$0801"}, someCode, "", 0, prgOf(0x01, 0x08, someCode)},
    RunCase{"DecimalAddress", {"IN", "OUT", "2049"}, someCode, "", 0, prgOf(0x01, 0x08, someCode)},
    RunCase{"LowerCaseHexDigits", {"IN", "OUT", "$c000"}, someCode, "", 0, prgOf(0x00, 0xC0, someCode)},
    RunCase{"HighestAddress", {"IN", "OUT", "65535"}, someCode, "", 0, prgOf(0xFF, 0xFF, someCode)},
    RunCase{"LoneDollar", {"IN", "OUT", "$"}, someCode, "", 0, prgOf(0x00, 0x00, someCode)},
    RunCase{"EmptyInput", {"IN", "OUT", "$0801"}, std::vector<std::uint8_t>{}, "", 0, prgOf(0x01, 0x08, {})},
    RunCase{"InputOver64K", {"IN", "OUT", "$0801"}, overSixtyFourK, "", 0, prgOf(0x01, 0x08, overSixtyFourK)},
    RunCase{"RelativePaths", {"in.bin", "out.prg", "x1000"}, someCode, "", 0, prgOf(0x00, 0x10, someCode)},
    RunCase{"UpperCaseHex", {"IN", "OUT", "$C000"}, someCode, "startadress not valid", 1, std::nullopt},
    RunCase{"CStylePrefix", {"IN", "OUT", "0x0801"}, someCode, "startadress not valid", 1, std::nullopt},
    RunCase{"AddressTooHigh", {"IN", "OUT", "65536"}, someCode, "startadress not valid", 1, std::nullopt},
    RunCase{"AddressCheckedBeforeInput", {"IN", "OUT", "65536"}, std::nullopt, "startadress not valid", 1, std::nullopt},
    RunCase{"MissingInput", {"IN", "OUT", "$0801"}, std::nullopt, "Can't find IN, aborting.", 1, std::nullopt},
    RunCase{"NoArguments", {}, someCode, usage, 1, std::nullopt},
    RunCase{"TwoArguments", {"IN", "OUT"}, someCode, usage, 1, std::nullopt},
    RunCase{"FourArguments", {"IN", "OUT", "$0801", "extra"}, someCode, usage, 1, std::nullopt}
), [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// The old 5000-byte out.prg must end up as exactly the four new bytes, so the output has to be
// truncated, not overwritten in place.
TEST(LoadstampOutput, ReplacesALongerExistingFile)
{
    toolrun::TempDir dir;
    toolrun::writeBytes(dir / "in.bin", {0xA9, 0x00});
    toolrun::writeBytes(dir / "out.prg", patternBytes(5000));
    const auto result = toolrun::run(LOADSTAMP_PROGRAM, {"in.bin", "out.prg", "$0801"}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readBytes(dir / "out.prg"), (std::vector<std::uint8_t>{0x01, 0x08, 0xA9, 0x00}));
}

// Input and output are the same file. The expected result, the address in front of the unchanged
// code, holds only if the input is read in full before the output is truncated.
TEST(LoadstampOutput, SameFileInAndOut)
{
    toolrun::TempDir dir;
    toolrun::writeBytes(dir / "code", someCode);
    const auto result = toolrun::run(LOADSTAMP_PROGRAM, {"code", "code", "$0801"}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readBytes(dir / "code"), prgOf(0x01, 0x08, someCode));
}

// The output folder does not exist. The program must report the path as it was given and must not
// create the folder.
TEST(LoadstampOutput, UncreatableOutputIsReported)
{
    toolrun::TempDir dir;
    toolrun::writeBytes(dir / "in.bin", someCode);
    const auto result = toolrun::run(LOADSTAMP_PROGRAM, {"in.bin", "nowhere/out.prg", "$0801"}, dir.path());
    EXPECT_EQ(result.out, "Can't write nowhere/out.prg, aborting.");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// With writes limited to 4096 bytes, the 100002-byte PRG cannot be written. The run must fail with
// the write message, and no partial out.prg may remain.
TEST(LoadstampOutput, FailedWriteLeavesNoPartialPrg)
{
    toolrun::TempDir dir;
    toolrun::writeBytes(dir / "in.bin", overSixtyFourK);
    const auto result = toolrun::run(LOADSTAMP_PROGRAM, {"in.bin", "out.prg", "$0801"}, dir.path(),
                                     toolrun::Limits{.fileSize = 4096});
    EXPECT_EQ(result.out, "Can't write out.prg, aborting.");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "out.prg"));
}

// The folder exists but cannot be read as a file, so the expected message is "Can't read" rather
// than the "Can't find" given for a missing input.
TEST(LoadstampInput, FolderAsInputIsReported)
{
    toolrun::TempDir dir;
    fs::create_directory(dir / "folder");
    const auto result = toolrun::run(LOADSTAMP_PROGRAM, {"folder", "out.prg", "$0801"}, dir.path());
    EXPECT_EQ(result.out, "Can't read folder, aborting.");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "out.prg"));
}

} // namespace
