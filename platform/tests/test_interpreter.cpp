// The command interpreter, run as the real program on real scripts.

#include "platform/files.h"
#include "platform/process.h"
#include "tempfolder.h"

#include <gtest/gtest.h>
#include <functional>

#include <map>
#include <optional>

namespace {

using df::platform::test::RunOutput;
using df::platform::test::TempFolder;
using df::platform::test::runToEnd;

// A program that writes each argument it received on a line of args.txt.
constexpr const char* kArgsWriter = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n";

struct LineCase {
    const char* title;
    std::map<std::string, std::string> before;   // files laid out first
    std::vector<std::string> lines;              // the script, after "@ECHO OFF"
    std::map<std::string, std::optional<std::string>> after;   // expected content; nullopt: absent
    std::string stdoutHas;                       // expected piece of the console output
    std::string stderrHas;
};

std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.title; }

const LineCase kLines[] = {
    {"echo into a file", {}, {"ECHO hello world > out.txt"}, {{"out.txt", "hello world\r\n"}}, "", ""},
    {"echo dot forms", {}, {"ECHO.", "ECHO. [ hold ]", "ECHO.[ hold ]"}, {}, "\r\n [ hold ]\r\n[ hold ]\r\n", ""},
    {"echo keeps ANSI bytes", {}, {"ECHO Laufwerk wurde Zur\xFC" "ckgesetzt > status.tmp"},
     {{"status.tmp", "Laufwerk wurde Zur\xFC" "ckgesetzt\r\n"}}, "", ""},
    {"ampersand stays literal", {}, {"ECHO x&whoami > out.txt"}, {{"out.txt", "x&whoami\r\n"}}, "", ""},
    {"pipe stays literal", {{"b.d64", "B"}}, {"ECHO a | del b.d64"}, {{"b.d64", "B"}}, "a | del b.d64\r\n", ""},
    {"percent, caret, dollar, backquote, less-than stay literal", {},
     {"ECHO %PATH% ^& $(id) `id` <x > out.txt"}, {{"out.txt", "%PATH% ^& $(id) `id` <x\r\n"}}, "", ""},
    {"hostile name is one argument", {{"a.d64", "A"}, {"b.d64", "B"}}, {"rename a.d64 \"x&del *.d64\""},
     {{"a.d64", std::nullopt}, {"b.d64", "B"}, {"x&del *.d64", "A"}}, "", ""},
    {"unquoted hostile name is no command either", {{"a.d64", "A"}, {"b.d64", "B"}}, {"rename a.d64 x&del *.d64"},
     {{"a.d64", "A"}, {"b.d64", "B"}}, "", "syntax"},
    {"stdout and stderr to two files, missing program", {}, {"noprogram arg 1> temp.log 2> error.tmp"},
     {{"temp.log", ""}, {"error.tmp", "'noprogram' is not recognized as an internal or external command,\r\n"
                                        "operable program or batch file.\r\n"}}, "", ""},
    {"redirection target is created although the command fails", {}, {"del nothing.prg > aus.txt"},
     {{"aus.txt", ""}}, "", "Could Not Find"},
    {"quoted redirection target", {}, {"ECHO hi > \"my out.txt\""}, {{"my out.txt", "hi\r\n"}}, "", ""},
    {"redirection replaces a longer file", {{"out.txt", "an old and much longer content\r\n"}}, {"ECHO new > out.txt"},
     {{"out.txt", "new\r\n"}}, "", ""},
    {"program output replaces a longer file", {{"writer", "#!/bin/sh\necho out; echo err >&2\n"},
                                              {"o.txt", "an old and much longer content\n"},
                                              {"e.txt", "an old and much longer content\n"}},
     {"writer > o.txt 2> e.txt"}, {{"o.txt", "out\n"}, {"e.txt", "err\n"}}, "", ""},
    {"quoted greater-than is text", {}, {"ECHO \"a>b\" > out.txt"}, {{"out.txt", "\"a>b\"\r\n"}, {"b\"", std::nullopt}}, "", ""},
    {"rename a wildcard source", {{"Game.PRG", "P"}}, {"rename *.prg temp.prg"},
     {{"Game.PRG", std::nullopt}, {"temp.prg", "P"}}, "", ""},
    {"rename quoted operands", {{"my file.prg", "P"}}, {"rename \"my file.prg\" \"new name.prg\""},
     {{"my file.prg", std::nullopt}, {"new name.prg", "P"}}, "", ""},
    {"rename refuses an existing target", {{"temp.d71", "7"}, {"temp.d64", "6"}}, {"rename temp.d71 TEMP.D64"},
     {{"temp.d71", "7"}, {"temp.d64", "6"}}, "", "duplicate file name"},
    {"rename a missing file", {}, {"rename gone.prg x.prg"}, {{"x.prg", std::nullopt}}, "", "cannot find the file"},
    {"del ignores letter case", {{"temp.prg", "P"}, {"keep.prg", "K"}}, {"del TEMP.PRG"},
     {{"temp.prg", std::nullopt}, {"keep.prg", "K"}}, "", ""},
    {"copy overwrites", {{"imgt64", "template"}, {"temp.t64", "old"}}, {"copy imgt64 temp.t64"},
     {{"temp.t64", "template"}, {"imgt64", "template"}}, "1 file(s) copied.", ""},
    {"copy of a missing file", {}, {"copy none temp.t64"}, {{"temp.t64", std::nullopt}}, "0 file(s) copied.", ""},
    {"program found with letter case ignored and a Windows suffix", {{"Writer.exe", kArgsWriter}},
     {"writer \"a b\" c&d \"e\\\"f\" g\\h"}, {{"args.txt", "a b\nc&d\ne\"f\ng\\h\n"}}, "", ""},
    {"program asked for with a suffix it lacks", {{"writer", kArgsWriter}}, {"WRITER.EXE one"},
     {{"args.txt", "one\n"}}, "", ""},
    {"program on PATH", {}, {"touch made.txt"}, {{"made.txt", ""}}, "", ""},
    {"current folder before PATH", {{"Touch.com", "#!/bin/sh\necho mine > made.txt\n"}}, {"touch made.txt"},
     {{"made.txt", "mine\n"}}, "", ""},
    {"program output redirected", {{"writer", "#!/bin/sh\necho out; echo err >&2\n"}}, {"writer > o.txt 2> e.txt"},
     {{"o.txt", "out\n"}, {"e.txt", "err\n"}}, "", ""},
    {"a line it cannot run does not stop the script", {}, {"bogus", "ECHO after > after.txt"},
     {{"after.txt", "after\r\n"}}, "", "'bogus' is not recognized"},
    {"exit codes do not stop the script", {{"fails", "#!/bin/sh\nexit 3\n"}}, {"fails", "ECHO after > after.txt"},
     {{"after.txt", "after\r\n"}}, "", ""},
    {"pause without a console goes on", {}, {"pause", "ECHO after > after.txt"},
     {{"after.txt", "after\r\n"}}, "Press any key to continue . . . ", ""},
};

class InterpreterLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(InterpreterLine, RunsAsWritten)
{
    const LineCase& c = GetParam();
    TempFolder folder;
    for (const auto& [name, content] : c.before)
        folder.write(name, content, content.rfind("#!", 0) == 0);
    std::string script = "@ECHO OFF\r\n";
    for (const auto& line : c.lines)
        script += line + "\r\n";
    folder.write("doit.bat", script);

    const RunOutput run = runToEnd({DFCMD_PATH, "doit.bat"});

    EXPECT_EQ(run.exitCode, 0);
    for (const auto& [name, expected] : c.after) {
        if (expected)
            EXPECT_EQ(folder.read(name).value_or("<missing>"), *expected) << name;
        else
            EXPECT_FALSE(folder.exists(name)) << name << " should not exist";
    }
    EXPECT_NE(run.out.find(c.stdoutHas), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Lines, InterpreterLine, ::testing::ValuesIn(kLines));

// Backslashes and quotes: the words a program gets and the redirections agree,
// so a name ending in a backslash or holding a quote never moves a ">" in or
// out of the quotes.
const LineCase kBackslashLines[] = {
    {"doubled trailing backslash closes the quotes", {{"writer", kArgsWriter}}, {R"(writer "ab\\" "cd" > out.txt)"},
     {{"args.txt", "ab\\\ncd\n"}, {"out.txt", ""}}, "", ""},
    {"escaped quote keeps a > inside the quotes", {{"writer", kArgsWriter}}, {R"(writer "a\"b > c" d > out.txt)"},
     {{"args.txt", "a\"b > c\nd\n"}, {"c", std::nullopt}, {"c\"", std::nullopt}, {"out.txt", ""}}, "", ""},
    {"single trailing backslash leaves the quotes open", {{"writer", kArgsWriter}}, {R"(writer "ab\" > out.txt)"},
     {{"args.txt", "ab\" > out.txt\n"}, {"out.txt", std::nullopt}}, "", ""},
    {"backslashes before no quote are literal", {{"writer", kArgsWriter}}, {R"(writer a\\b "c\\\\" > out.txt)"},
     {{"args.txt", "a\\\\b\nc\\\\\n"}, {"out.txt", ""}}, "", ""},
    {"three backslashes and a quote", {{"writer", kArgsWriter}}, {R"(writer "a\\\"b" > out.txt)"},
     {{"args.txt", "a\\\"b\n"}, {"out.txt", ""}}, "", ""},
    {"doubled quote inside quotes", {{"writer", kArgsWriter}}, {R"(writer "x"">y" > out.txt)"},
     {{"args.txt", "x\">y\n"}, {"out.txt", ""}, {"y", std::nullopt}, {"y\"", std::nullopt}}, "", ""},
    {"names of a copy line stay names", {{"writer", kArgsWriter}},
     {R"(writer -copy "abc" "x\\" "-delete" "@9:" @9: 2> error.tmp)"},
     {{"args.txt", "-copy\nabc\nx\\\n-delete\n@9:\n@9:\n"}, {"error.tmp", ""}}, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Backslashes, InterpreterLine, ::testing::ValuesIn(kBackslashLines));

TEST(Interpreter, MemLeavesANonEmptyFlagFile)
{
    TempFolder folder;
    runToEnd({DFCMD_PATH, "/c mem > flag.tmp"});
    EXPECT_FALSE(folder.read("flag.tmp").value_or("").empty());
}

TEST(Interpreter, CommandFormTakesOneTextOrWords)
{
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{DFCMD_PATH, " /c ECHO one&two > out.txt"},
          std::vector<std::string>{DFCMD_PATH, "/C", "ECHO", "one&two", ">", "out.txt"}}) {
        TempFolder folder;
        runToEnd(argv);
        EXPECT_EQ(folder.read("out.txt").value_or("<missing>"), "one&two\r\n") << argv[1];
    }
}

TEST(Interpreter, CommandFormKeepsWordsWithBlanksTogether)
{
    // A blank and a tab both split words: a word holding either stays one.
    for (const std::string word : {"a b", "a\tb", "a \t b"}) {
        TempFolder folder;
        folder.write("writer", kArgsWriter, true);
        runToEnd({DFCMD_PATH, "/c", "writer", word, "c"});
        EXPECT_EQ(folder.read("args.txt").value_or("<missing>"), word + "\nc\n") << word;
    }
}

// A command given as UTF-8 reaches the script's code page; a character it
// lacks never becomes a '?', which would match other files: the line is refused.
TEST(Interpreter, CommandFormRefusesACharacterTheCodePageLacks)
{
    struct Case {
        const char* title;
        std::string command;
        std::vector<std::string> before;   // files laid out first
        std::vector<std::string> after;    // the folder's files afterwards
        int exitCode;
        std::string stderrHas;
    };
    const std::vector<std::string> three{"xaz", "xbz", "xyz"};
    const Case cases[] = {
        {"a letter the code page lacks", "del \"x\xC5\x82z\"", three, three, 1, "no character \"\xC5\x82\""},
        {"a stray byte", "del \"x\x85z\"", three, three, 1, "no character \"\\x85\""},
        {"in a redirection target", "ECHO hi > \"\xC5\x82.txt\"", {}, {}, 1, "no character"},
        {"a letter it has stays itself", "del \"x\xC3\xA4z\"", {"xaz", "x\xC3\xA4z"}, {"xaz"}, 0, ""},
        {"a euro sign in a redirection target", "ECHO hi > \"\xE2\x82\xAC.txt\"", {}, {"\xE2\x82\xAC.txt"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder;
        for (const auto& name : c.before)
            folder.write(name, name);
        const RunOutput run = runToEnd({DFCMD_PATH, "/c " + c.command});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(folder.names(), c.after);
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
    }
}

TEST(Interpreter, EchoStateDecidesWhetherLinesAreShown)
{
    TempFolder folder;
    folder.write("doit.bat", "ECHO shown-line\r\n@ECHO OFF\r\nECHO quiet-line\r\n@ECHO ON\r\nECHO again\r\n");
    const RunOutput run = runToEnd({DFCMD_PATH, "doit.bat"});
    EXPECT_NE(run.out.find(">ECHO shown-line\r\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(">ECHO quiet-line"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("@ECHO"), std::string::npos) << "lines with @ are never shown";
    EXPECT_NE(run.out.find(">ECHO again\r\n"), std::string::npos) << run.out;
}

TEST(Interpreter, ScriptWithoutFinalLineBreakRunsItsLastLine)
{
    TempFolder folder;
    folder.write("doit.bat", "@ECHO OFF\r\nECHO last > last.txt");
    runToEnd({DFCMD_PATH, "doit.bat"});
    EXPECT_EQ(folder.read("last.txt").value_or("<missing>"), "last\r\n");
}

TEST(Interpreter, AnsiNamesBecomeUtf8FileNames)
{
    TempFolder folder;
    folder.write("temp.prg", "P");
    folder.write("doit.bat", "rename temp.prg \"M\xDC" "LL.prg\"\r\n");
    runToEnd({DFCMD_PATH, "doit.bat"});
    EXPECT_TRUE(folder.exists("M\xC3\x9CLL.prg"));
}

TEST(Interpreter, CommandFormEndsWithTheExitCodeOfItsProgram)
{
    struct Case {
        const char* title;
        const char* program;
        int exitCode;
    };
    const Case cases[] = {
        {"success", "#!/bin/sh\nexit 0\n", 0},
        {"failure code passes through", "#!/bin/sh\nexit 3\n", 3},
        {"killed by a signal", "#!/bin/sh\nkill -9 $$\n", 1},
        {"ends after a slow start", "#!/bin/sh\nsleep 0.2\nexit 5\n", 5},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("tool", c.program, true);
        EXPECT_EQ(runToEnd({DFCMD_PATH, "/c tool"}).exitCode, c.exitCode) << c.title;
    }
}

// Polls `done` every 5 ms for at most five seconds.
bool within5s(const std::function<bool()>& done)
{
    using df::platform::FileResult;
    return bool(df::platform::retry([&] { return done() ? FileResult::success() : FileResult::failure("not yet"); }, 5, 1000));
}

TEST(Interpreter, AbortDuringAToolFreesTheScriptAtOnceAndSkipsTheMarker)
{
    namespace pf = df::platform;
    TempFolder folder;
    folder.install(MARKER_PATH, "DiskferryFlag.com");
    // Runs until the test lets it go (or ten seconds have passed).
    folder.write("waiter", "#!/bin/sh\necho > started.txt\nn=0\n"
                           "while [ ! -e release.txt ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n", true);
    folder.write("doit.bat", "@ECHO OFF\r\nwaiter\r\nDiskferryFlag.com\r\nECHO done > flag.tmp\r\n");
    ASSERT_TRUE(pf::startScript("doit.bat", pf::WindowMode::Hidden));
    ASSERT_TRUE(within5s([&] { return folder.exists("started.txt"); }));
    EXPECT_TRUE(pf::isLockedByInterpreter("doit.bat"));

    folder.write("abort.tmp", "");
    // The tool still runs: only the abort can have given the script up.
    EXPECT_TRUE(within5s([&] { return !pf::isLockedByInterpreter("doit.bat"); }));
    EXPECT_FALSE(folder.exists("flag.tmp"));

    folder.write("release.txt", "");
    EXPECT_TRUE(within5s([&] { return folder.exists("flag.tmp"); }));
    EXPECT_EQ(pf::findProcess("DiskferryFlag.com"), 0);
    pf::killAll("DiskferryFlag.com");
}

} // namespace

// The drive tools in the tools folder stand in for a real drive; once the
// program names where the installed ones are, those run, whatever lies in
// the current folder.
TEST(Interpreter, DriveToolsComeFromTheChosenPlace)
{
    TempFolder installed;
    installed.write("cbmctrl", "#!/bin/sh\necho installed > which.txt\n", true);
    TempFolder folder;
    folder.write("cbmctrl", "#!/bin/sh\necho stand-in > which.txt\n", true);
    folder.write("other", "#!/bin/sh\necho here > other.txt\n", true);
    struct Case {
        const char* chosen;   // nullptr: nothing chosen
        const char* expected;
    } const cases[] = {{nullptr, "stand-in\n"}, {"", "stand-in\n"}, {"folder", "installed\n"}};
    for (const Case& c : cases) {
        if (c.chosen)
            ::setenv("DISKFERRY_DRIVE_TOOLS", *c.chosen ? installed.path().c_str() : "", 1);
        else
            ::unsetenv("DISKFERRY_DRIVE_TOOLS");
        runToEnd({DFCMD_PATH, "/c cbmctrl detect"});
        EXPECT_EQ(folder.read("which.txt").value_or("<missing>"), c.expected) << (c.chosen ? c.chosen : "none");
        // the other programs still come from the current folder
        runToEnd({DFCMD_PATH, "/c other"});
        EXPECT_EQ(folder.read("other.txt").value_or("<missing>"), "here\n");
    }
    // "PATH": an installed tool the PATH does not hold is not found, and the
    // stand-in does not run in its place.
    ::setenv("DISKFERRY_DRIVE_TOOLS", "PATH", 1);
    folder.write("which.txt", "none\n");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", installed.path().c_str(), 1);
    runToEnd({DFCMD_PATH, "/c cbmctrl detect"});
    EXPECT_EQ(folder.read("which.txt").value_or("<missing>"), "installed\n");
    ::setenv("PATH", "/nonexistent", 1);
    folder.write("which.txt", "none\n");
    runToEnd({DFCMD_PATH, "/c cbmctrl detect"});
    EXPECT_EQ(folder.read("which.txt").value_or("<missing>"), "none\n");
    ::setenv("PATH", path.c_str(), 1);
    ::unsetenv("DISKFERRY_DRIVE_TOOLS");
}

// An installed program puts its own stand-ins on the PATH, ahead of what the
// user installed: once the user chose the installed tools, they are passed
// over, for the PATH and for a named folder that lacks a tool alike.
TEST(Interpreter, InstalledToolsOnThePathAreNotOurStandIns)
{
    TempFolder own;
    own.write("cbmctrl", "#!/bin/sh\necho stand-in > which.txt\n", true);
    own.write("other", "#!/bin/sh\necho here > other.txt\n", true);
    TempFolder installed;
    installed.write("cbmctrl", "#!/bin/sh\necho installed > which.txt\n", true);
    TempFolder named;   // a folder the user named, without the tool
    TempFolder folder;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("DISKFERRY_STANDINS", own.path().c_str(), 1);
    struct Case {
        const char* chosen;
        std::string searched;
        const char* expected;
    } const cases[] = {
        {"PATH", own.path() + ":" + installed.path(), "installed\n"},
        {"PATH", own.path() + "/:" + installed.path(), "installed\n"},
        {"PATH", own.path(), "none\n"},
        {named.path().c_str(), own.path() + ":" + installed.path(), "installed\n"},
    };
    for (const Case& c : cases) {
        ::setenv("DISKFERRY_DRIVE_TOOLS", c.chosen, 1);
        ::setenv("PATH", c.searched.c_str(), 1);
        folder.write("which.txt", "none\n");
        runToEnd({DFCMD_PATH, "/c cbmctrl detect"});
        EXPECT_EQ(folder.read("which.txt").value_or("<missing>"), c.expected) << c.searched;
    }
    // Our other tools on the PATH are still found.
    ::setenv("PATH", own.path().c_str(), 1);
    runToEnd({DFCMD_PATH, "/c other"});
    EXPECT_EQ(folder.read("other.txt").value_or("<missing>"), "here\n");
    ::setenv("PATH", path.c_str(), 1);
    ::unsetenv("DISKFERRY_DRIVE_TOOLS");
    ::unsetenv("DISKFERRY_STANDINS");
}
