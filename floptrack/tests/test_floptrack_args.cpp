// The command line: how it is split, and what the arguments ask for.
#include "commandline.h"

#include <gtest/gtest.h>

#include <vector>

using namespace floptrack;
using Words = std::vector<std::string>;

namespace {

struct SplitCase {
    const char *line;
    Words parts;
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << '\'' << c.line << '\''; }

class FloptrackCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(FloptrackCommandLine, GivesProgramAndArguments)
{
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Lines, FloptrackCommandLine, testing::Values(
    SplitCase{"", {}},
    SplitCase{"floptrack", {"floptrack"}},
    SplitCase{"floptrack  a: temp.d81", {"floptrack", "a:", "temp.d81"}},
    SplitCase{"floptrack\ttemp.d81\t /n  /v a:  ", {"floptrack", "temp.d81", "/n", "/v", "a:"}},
    SplitCase{"\"C:\\Program Files\\floptrack.exe\" a: x.d81", {"C:\\Program Files\\floptrack.exe", "a:", "x.d81"}},
    SplitCase{"\"my tools\\floptrack\"a: x", {"my tools\\floptrack", "a:", "x"}},
    SplitCase{"floptrack \"my disk.d81\" a:", {"floptrack", "my disk.d81", "a:"}},
    SplitCase{"floptrack \"\" a:", {"floptrack", "", "a:"}},
    // no escapes: a backslash is a backslash, a quote inside a word is a quote
    SplitCase{"floptrack \"dir\\\" a:", {"floptrack", "dir\\", "a:"}},
    SplitCase{"floptrack ab\"c d", {"floptrack", "ab\"c", "d"}},
    // a quoted argument ends at its closing quote, the next one starts right after
    SplitCase{"floptrack \"a\"b: c", {"floptrack", "a", "b:", "c"}},
    SplitCase{"floptrack \"unclosed name a:", {"floptrack", "unclosed name a:"}}));

TEST(FloptrackCommandLine, TakesAtMost127Arguments)
{
    std::string line = "floptrack";
    for (int i = 0; i < 130; ++i)
        line += " x" + std::to_string(i);
    const Words parts = splitCommandLine(line);
    ASSERT_EQ(parts.size(), 128u);
    EXPECT_EQ(parts.back(), "x126");
}

TEST(FloptrackCommandLine, ArgumentsComeBackFromTheirCommandLine)
{
    const Words argv{"floptrack", "my disk.d81", "", "a:", "/v", "tab\there"};
    EXPECT_EQ(commandLineOf(argv), "floptrack \"my disk.d81\" \"\" a: /v \"tab\there\"");
    EXPECT_EQ(splitCommandLine(commandLineOf(argv)), argv);
}

struct ArgsCase {
    const char *name;
    Words args;
    std::optional<Request> request;  // nullopt: the usage text
};

void PrintTo(const ArgsCase &c, std::ostream *os) { *os << c.name; }

Request req(Mode mode, unsigned drive, std::optional<std::string> image = std::nullopt, bool noFormat = false,
            bool verify = false)
{
    return {mode, drive, std::move(image), noFormat, verify};
}

class FloptrackArguments : public testing::TestWithParam<ArgsCase> {};

TEST_P(FloptrackArguments, AskForTheRun)
{
    EXPECT_EQ(parseArguments(GetParam().args), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Table, FloptrackArguments, testing::Values(
    ArgsCase{"none", {}, std::nullopt},
    ArgsCase{"driveAlone", {"a:"}, std::nullopt},
    ArgsCase{"imageAlone", {"x.d81"}, std::nullopt},
    ArgsCase{"driveThenImageReads", {"a:", "x.d81"}, req(Mode::Read, 0, "x.d81")},
    ArgsCase{"imageThenDriveWrites", {"x.d81", "b:"}, req(Mode::Write, 1, "x.d81")},
    ArgsCase{"upperCaseDriveC", {"C:", "x.d81"}, req(Mode::Read, 2, "x.d81")},
    ArgsCase{"driveZ", {"z:", "x.d81"}, req(Mode::Read, 25, "x.d81")},
    ArgsCase{"writeOptions", {"x.d81", "/n", "/v", "a:"}, req(Mode::Write, 0, "x.d81", true, true)},
    ArgsCase{"optionsAnyCase", {"/N", "x.d81", "a:", "/V"}, req(Mode::Write, 0, "x.d81", true, true)},
    ArgsCase{"dashNIgnored", {"disk.d81", "-n", "a:"}, req(Mode::Write, 0, "disk.d81")},
    ArgsCase{"verifyDrive", {"/verify", "a:"}, req(Mode::Verify, 0)},
    ArgsCase{"verifyAnyCase", {"/VeRiFy", "b:"}, req(Mode::Verify, 1)},
    ArgsCase{"verifyWithImage", {"/verify", "a:", "x.d81"}, req(Mode::Verify, 0, "x.d81")},
    ArgsCase{"verifyAfterDrive", {"a:", "/verify"}, std::nullopt},
    ArgsCase{"verifyAfterImage", {"x.d81", "/verify", "a:"}, std::nullopt},
    ArgsCase{"unknownOption", {"a:", "x.d81", "/x"}, std::nullopt},
    ArgsCase{"unknownOptionFirst", {"/format", "a:", "x.d81"}, std::nullopt},
    ArgsCase{"secondImageIgnored", {"a:", "x.d81", "y.d81"}, req(Mode::Read, 0, "x.d81")},
    // a second drive is refused, never taken for the image's name
    ArgsCase{"secondDriveRefused", {"a:", "x.d81", "b:"}, std::nullopt},
    ArgsCase{"secondDriveBeforeImage", {"a:", "b:"}, std::nullopt},
    ArgsCase{"notADriveIsAnImage", {"ab:", "a:"}, req(Mode::Write, 0, "ab:")},
    ArgsCase{"digitIsNoDrive", {"1:", "a:"}, req(Mode::Write, 0, "1:")},
    // an absolute path is a name, not an option
    ArgsCase{"absolutePathReads", {"a:", "/home/me/disk.d81"}, req(Mode::Read, 0, "/home/me/disk.d81")},
    ArgsCase{"absolutePathWrites", {"/tmp/x.d81", "a:", "/n"}, req(Mode::Write, 0, "/tmp/x.d81", true)},
    ArgsCase{"verifyWithAbsolutePath", {"/verify", "a:", "/tmp/x.d81"}, req(Mode::Verify, 0, "/tmp/x.d81")},
    ArgsCase{"slashWordStaysAnOption", {"a:", "/x.d81"}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct ProblemCase {
    const char *name;
    Words args;
    std::string problem;  // the line above the usage text
};

void PrintTo(const ProblemCase &c, std::ostream *os) { *os << c.name; }

class FloptrackProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(FloptrackProblems, NameWhatIsWrong)
{
    const Parsed parsed = readArguments(GetParam().args);
    EXPECT_EQ(parsed.request, std::nullopt);
    EXPECT_EQ(parsed.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Table, FloptrackProblems, testing::Values(
    ProblemCase{"nothingGiven", {}, ""},
    ProblemCase{"driveAlone", {"a:"}, "No image is named"},
    ProblemCase{"driveCAlone", {"C:"}, "No image is named"},
    ProblemCase{"imageAlone", {"x.d81"}, "No floppy drive is named (A: or B:)"},
    ProblemCase{"verifyAlone", {"/verify"}, "No floppy drive is named (A: or B:)"},
    ProblemCase{"twoDrives", {"a:", "b:"}, "Two drives are named (a: and b:): name one floppy drive"},
    ProblemCase{"twoDrivesAfterImage", {"x.d81", "a:", "B:"}, "Two drives are named (a: and B:): name one floppy drive"},
    ProblemCase{"unknownOption", {"a:", "x.d81", "/x"}, "Unknown option \"/x\" (known: /n, /v, /verify)"},
    ProblemCase{"verifyLate", {"a:", "/verify"}, "\"/verify\" must come first: floptrack /verify <drive>"},
    // a file right under the root reads as an option; a longer path is a name
    ProblemCase{"imageUnderTheRoot", {"a:", "/x.d81"}, "Unknown option \"/x.d81\" (known: /n, /v, /verify)"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
