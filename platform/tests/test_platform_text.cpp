// Command-line splitting, redirections, the ANSI code page and the Windows names.

#include "platform/cmdline.h"
#include "platform/codepage.h"
#include "platform/winnames.h"

#include <gtest/gtest.h>

namespace {

using namespace df::platform;
using Args = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Args args;
};

TEST(SplitArguments, FollowsTheCRunTimeRules)
{
    const SplitCase cases[] = {
        {"cbmctrl  reset", {"cbmctrl", "reset"}},
        {"\t a \t b ", {"a", "b"}},
        {"rename \"my file.prg\" new.prg", {"rename", "my file.prg", "new.prg"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a\\\\\"b c\"", {"a\\b c"}},          // 2 backslashes + quote: one backslash, quote groups
        {"a\\\"b", {"a\"b"}},                  // 1 backslash + quote: literal quote
        {"c:\\tools\\x.exe", {"c:\\tools\\x.exe"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"x&del *.d64", {"x&del", "*.d64"}},
        {"%PATH% ^ | < $HOME", {"%PATH%", "^", "|", "<", "$HOME"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitArguments(c.line), c.args) << c.line;
}

TEST(SplitArguments, QuoteArgumentRoundTrips)
{
    for (const std::string arg : {"plain", "with blank", "with\ttab", "", "quote\"inside", "trail\\", "both \\\" and \\"})
        EXPECT_EQ(splitArguments(quoteArgument(arg)), Args{arg}) << arg;
}

TEST(SplitArguments, QuotedArgumentsRoundTripInALineWithRedirections)
{
    const std::string names[] = {"plain", "ab\\", "a\\\\", "x > y", "q\"uote", "\\\"> z", "-delete", "@9:", ""};
    std::string line = "c1541 temp_re.d64 temp.d64 -copy";
    Args expected{"c1541", "temp_re.d64", "temp.d64", "-copy"};
    for (const std::string name : names) {
        const std::string quoted = quotedArgument(name);
        EXPECT_EQ(quoted.front(), '"') << name;
        EXPECT_EQ(splitArguments(quoted), Args{name}) << name;
        line += " " + quoted;
        expected.push_back(name);
    }
    line += " @9: > out.txt";
    expected.push_back("@9:");
    const CommandLine parsed = parseRedirections(line);
    ASSERT_EQ(parsed.redirections.size(), 1u) << line;
    EXPECT_EQ(parsed.redirections.front().target, "out.txt");
    EXPECT_EQ(splitArguments(parsed.text), expected) << line;
}

struct RedirectionCase {
    const char* line;
    const char* text;
    std::vector<std::pair<int, std::string>> targets;
};

TEST(ParseRedirections, TakesTargetsOut)
{
    const RedirectionCase cases[] = {
        {"c1541 -attach temp.d64 -list > DIR.TXT", "c1541 -attach temp.d64 -list", {{1, "DIR.TXT"}}},
        {"cbmctrl status 8 > status.tmp", "cbmctrl status 8", {{1, "status.tmp"}}},
        {"d64copy 8 temp.d64 1> temp.log 2> error.tmp", "d64copy 8 temp.d64", {{1, "temp.log"}, {2, "error.tmp"}}},
        {"tool 2> aus.txt", "tool", {{2, "aus.txt"}}},
        {"tool >out.txt", "tool", {{1, "out.txt"}}},
        {"ECHO \"a>b\" > \"my out.txt\"", "ECHO \"a>b\"", {{1, "my out.txt"}}},
        {"d64copy 8 21> x", "d64copy 8 21", {{1, "x"}}},      // "1>" inside a word is not a stream number
        {"ECHO no redirection", "ECHO no redirection", {}},
        {"mem>flag.tmp", "mem", {{1, "flag.tmp"}}},
        // quotes group as the argument splitter groups them
        {"tool \"a\\\"b > c\" > o", "tool \"a\\\"b > c\"", {{1, "o"}}},
        {"tool \"ab\\\\\" > o", "tool \"ab\\\\\"", {{1, "o"}}},
        {"tool \"ab\\\" > o", "tool \"ab\\\" > o", {}},
        {"tool \"x\"\">y\" > o", "tool \"x\"\">y\"", {{1, "o"}}},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = parseRedirections(c.line);
        EXPECT_EQ(parsed.text, c.text) << c.line;
        std::vector<std::pair<int, std::string>> got;
        for (const auto& r : parsed.redirections)
            got.emplace_back(r.stream, r.target);
        EXPECT_EQ(got, c.targets) << c.line;
    }
}

TEST(AnsiCodePage, MapsBothWays)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"Zur\xC3\xBC" "ckgesetzt", "Zur\xFC" "ckgesetzt"},
        {"\xE2\x82\xAC 5", "\x80 5"},                   // euro sign
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\xC4\xD6\xDC\xDF"},
        {"\xE2\x80\x9Equote\xE2\x80\x9C", "\x84quote\x93"},
    };
    for (const auto& [utf8, ansi] : cases) {
        EXPECT_EQ(toAnsi(utf8), ansi) << utf8;
        EXPECT_EQ(toAnsiExactly(utf8), ansi) << utf8;
        EXPECT_EQ(fromAnsi(ansi), utf8) << utf8;
    }
    EXPECT_EQ(toAnsi("\xE4\xB8\xAD"), "?") << "a character the code page lacks";
    std::string missing;
    EXPECT_EQ(toAnsiExactly("a\xE4\xB8\xAD?", &missing), std::nullopt);
    EXPECT_EQ(missing, "\xE4\xB8\xAD");
    EXPECT_EQ(toAnsiExactly("x\x85z", &missing), std::nullopt) << "a stray byte has no character";
    EXPECT_EQ(missing, "\\x85");
    EXPECT_EQ(toAnsiExactly("x\xE4z"), "x\xE4z") << "a stray Latin-1 letter is read as itself";
    // Overlong forms of '"', '*' and '?' are stray bytes, never the characters themselves.
    for (const char* overlong : {"a\xC0\xA2" "b", "a\xC0\xAA" "b", "a\xE0\x80\xBF" "b"}) {
        const auto exactly = toAnsiExactly(overlong);
        EXPECT_TRUE(!exactly || exactly->find_first_of("\"*?") == std::string::npos) << overlong;
    }
    EXPECT_EQ(toAnsi("a\xC0\xA2" "b"), "a\xC0\xA2" "b");
}

TEST(AnsiCodePage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(WindowsNames, ExecutableSuffixesMapToTheBareName)
{
    EXPECT_EQ(withoutExecutableSuffix("cbmctrl.exe"), "cbmctrl");
    EXPECT_EQ(withoutExecutableSuffix("c1541.COM"), "c1541");
    EXPECT_EQ(withoutExecutableSuffix("doit.bat"), "doit.bat");
    EXPECT_EQ(executableCandidates("c1541"), (Args{"c1541", "c1541.com", "c1541.exe"}));
    EXPECT_EQ(executableCandidates("cbmctrl.exe"), (Args{"cbmctrl.exe", "cbmctrl"}));
    EXPECT_EQ(processNameNeedles("DiskferryFlag.com"), (Args{"DiskferryFlag.com", "DiskferryFlag"}));
    EXPECT_EQ(nativePath("..\\bin\\doit.bat"), "../bin/doit.bat");
    EXPECT_TRUE(isScriptName("DOIT.BAT"));
    EXPECT_TRUE(isInterpreterName("CMD"));
    EXPECT_TRUE(isInterpreterBuiltin("mem"));
    EXPECT_FALSE(isInterpreterBuiltin("memo"));
}

} // namespace
