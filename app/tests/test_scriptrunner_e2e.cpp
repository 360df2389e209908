// End to end: real scripts through the real interpreter and marker program,
// in a temporary tools folder.

#include "runner/scriptrunner.h"
#include "support/toolsfolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace df;

constexpr int kTestBoundMs = 20000;   // a failing wait ends the test instead of hanging it

class ScriptRunnerE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
    }
    // Every test ends by killing any marker program still running, so none is left over for the
    // next test.
    void TearDown() override { killAll(kMarkerProgram); }

    // "<missing>" for a file that cannot be opened makes a failed comparison show a readable value
    // instead of an empty one.
    static QByteArray contents(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    test::ToolsFolder tools;
};

// A program that stays until killed, under a name that is not the marker's.
void installSleeper(const test::ToolsFolder& tools, const QString& name)
{
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(tools.path(name));
    // A copy of the marker program, so it stays until killed but runs under another name.
    ASSERT_TRUE(QFile::copy(tools.path(kMarkerProgram), tools.path(name)));
}

// Polls (bounded) until a process of `name` runs; does not kill it.
bool runs(const QString& name)
{
    // Up to 4000 polls of 5 ms, about 20 s of sleep; one last lookup decides the result.
    for (int i = 0; i < 4000 && findProcess(name) == 0; ++i)
        runnerSleep(5);
    return findProcess(name) != 0;
}

TEST_F(ScriptRunnerE2E, MarkerLineEndsMarkerWait)
{
    // The marker line ends the wait; by then the echo before it has run and left its line with CR
    // LF.
    ASSERT_TRUE(Script({"ECHO done > out.txt"}).complete(Completion::Marker).write());
    ASSERT_TRUE(startScript());
    EXPECT_EQ(waitForMarker(25, {}, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(contents("out.txt"), "done\r\n");
    EXPECT_EQ(findProcess(kMarkerProgram), 0) << "the wait kills every marker instance";
    // The release wait still runs, since the interpreter may be busy after the marker is killed.
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
}

TEST_F(ScriptRunnerE2E, HostileEchoStaysLiteral)
{
    // The & must reach out.txt as text and not split the line into a second command.
    ASSERT_TRUE(Script({"ECHO x&whoami > out.txt"}).write());
    ASSERT_TRUE(startScript());
    ASSERT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(contents("out.txt"), "x&whoami\r\n");
}

TEST_F(ScriptRunnerE2E, MemLineEndsFlagWait)
{
    // A hidden console on hold gets no pause, so the script reaches its flag line without input.
    ASSERT_TRUE(Script({"ECHO first > first.txt"}).holdTail(HoldLine::SecondaryWindow, {0, true})
                    .complete(Completion::Flag).write());
    ASSERT_TRUE(startScript(kScriptName, Window::Hidden));
    EXPECT_EQ(waitForFlag(25, {}, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(contents("first.txt"), "first\r\n");
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
}

TEST_F(ScriptRunnerE2E, ReleaseWaitEndsWhenTheInterpreterEndsNotBefore)
{
    // The marker blocks the script until it is killed; the line after it is
    // the proof that the interpreter ran to its end.
    ASSERT_TRUE(Script({kMarkerProgram, "ECHO end > end.txt"}).write());
    ASSERT_TRUE(startScript());
    ASSERT_TRUE(runs(kMarkerProgram));
    // While the marker blocks the script, a 250 ms release wait times out and leaves both the
    // script and no end.txt.
    EXPECT_EQ(waitForRelease(25, kScriptName, 250), WaitResult::TimedOut);
    EXPECT_TRUE(fileExists(kScriptName));
    EXPECT_FALSE(fileExists("end.txt"));

    // Killing the marker lets the script run on to its last line, which the next wait then sees.
    killAll(kMarkerProgram);
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
    EXPECT_FALSE(fileExists(kScriptName));
    EXPECT_EQ(contents("end.txt"), "end\r\n");
}

TEST_F(ScriptRunnerE2E, AbortEndsAMarkerWait)
{
    installSleeper(tools, "hangingtool");
    ASSERT_TRUE(Script({"hangingtool"}).complete(Completion::Marker).write());
    ASSERT_TRUE(startScript());
    ASSERT_TRUE(runs("hangingtool"));
    EXPECT_FALSE(abortRequested());
    // An abort asked for at tick 2 ends the marker wait as Done, though the tool still hangs and
    // no marker started.
    const auto result = waitForMarker(25, [](int tick) {
        if (tick == 2)
            requestAbort();
    }, kTestBoundMs);
    EXPECT_EQ(result, WaitResult::Done);
    EXPECT_TRUE(abortRequested());
    EXPECT_NE(findProcess("hangingtool"), 0) << "the script is still at its hanging tool";

    // The clean-up deletes the script before it kills the tools.
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
    // The abort leaves kAbortFile behind, which the clean-up deletes with retries.
    EXPECT_TRUE(deleteRetrying(kAbortFile, 25));
    EXPECT_TRUE(killAll("hangingtool"));
    EXPECT_EQ(waitForToolExit("dfcmd", 25, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(findProcess(kMarkerProgram), 0) << "after an abort the script starts no marker of its own";
}

TEST_F(ScriptRunnerE2E, AbortDoesNotShortenAFlagWait)
{
    installSleeper(tools, "hangingtool");
    ASSERT_TRUE(Script({"hangingtool"}).complete(Completion::Flag).write());
    ASSERT_TRUE(startScript());
    ASSERT_TRUE(runs("hangingtool"));
    requestAbort();
    // An abort does not end a flag wait: with the tool still hanging, the 250 ms bound runs out.
    EXPECT_EQ(waitForFlag(25, {}, 250), WaitResult::TimedOut);
    killAll(kMarkerProgram);
    killAll("hangingtool");
    // Once the hanging tool is killed, the script reaches its flag line.
    EXPECT_EQ(waitForFlag(25, {}, kTestBoundMs), WaitResult::Done) << "the script still runs to its end";
    EXPECT_TRUE(abortRequested());
}

TEST_F(ScriptRunnerE2E, ProcessWhoseNameContainsTheMarkersCounts)
{
    // A program whose name has the marker's name inside it, with text before and after, counts as
    // the marker.
    installSleeper(tools, "oldDiskferryFlag.com.bak");
    ASSERT_TRUE(Script({"oldDiskferryFlag.com.bak"}).write());
    ASSERT_TRUE(startScript());
    EXPECT_EQ(waitForMarker(25, {}, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(findProcess("oldDiskferryFlag.com.bak"), 0) << "every instance is killed";
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
}

TEST_F(ScriptRunnerE2E, ToolExitWaitLastsWhileTheToolRuns)
{
    installSleeper(tools, "c1541");
    ASSERT_TRUE(shellOpen("c1541.exe", "-attach temp.d64", Window::Hidden));
    ASSERT_TRUE(runs("c1541.com"));
    // While the copied program runs, a 250 ms wait for it to exit times out; after killAll the
    // same wait ends as Done.
    EXPECT_EQ(waitForToolExit("c1541.com", 25, 250), WaitResult::TimedOut);
    killAll("c1541");
    EXPECT_EQ(waitForToolExit("c1541.com", 25, kTestBoundMs), WaitResult::Done);
}

TEST_F(ScriptRunnerE2E, DirectRunLeavesItsOutputFile)
{
    // Up to 4000 polls of 5 ms for the output file to hold its last part before its contents are
    // checked.
    ASSERT_TRUE(runHidden(" /c mem > aus.txt"));
    for (int i = 0; i < 4000 && !contents("aus.txt").contains("bytes"); ++i)
        runnerSleep(5);
    EXPECT_TRUE(contents("aus.txt").contains("conventional memory"));
}

TEST_F(ScriptRunnerE2E, ALeftoverInterpreterDoesNotHoldTheNextScript)
{
    installSleeper(tools, "hangingtool");
    // This script hangs at its tool, leaving its interpreter running.
    ASSERT_TRUE(Script({"hangingtool"}).write());
    ASSERT_TRUE(startScript());
    ASSERT_TRUE(runs("hangingtool"));

    ASSERT_TRUE(Script({"ECHO next > next.txt"}).write());
    ASSERT_TRUE(startScript());
    // The second script still runs to its end and is released, while the first one's tool keeps
    // running.
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(contents("next.txt"), "next\r\n");
    EXPECT_NE(findProcess("hangingtool"), 0);
    killAll("hangingtool");
}

TEST_F(ScriptRunnerE2E, AnAbortIsNoticedEvenOverALeftoverAbortFile)
{
    // A file left from an earlier run is there before the script starts.
    ASSERT_TRUE(writeAnsiLines(kAbortFile, {"left over"}));
    installSleeper(tools, "hangingtool");
    ASSERT_TRUE(Script({"hangingtool"}).complete(Completion::Marker).write());
    ASSERT_TRUE(startScript());
    ASSERT_TRUE(runs("hangingtool"));
    EXPECT_EQ(waitForRelease(25, kScriptName, 250), WaitResult::TimedOut) << "a leftover abort file is no abort";
    // Asked for after the leftover file was in place, the abort still ends the marker wait.
    requestAbort();
    EXPECT_EQ(waitForMarker(25, {}, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
    killAll("hangingtool");
}

// The direct run's tick is a sign of life, not the wait's grain: the wait
// ends with the interpreter, however long a tick is. (A tick of an hour would
// outlast the test's time limit if the wait sat the tick out.)
TEST_F(ScriptRunnerE2E, DirectRunEndsWhenTheInterpreterEndsNotAtTheTick)
{
    constexpr int kHourMs = 60 * 60 * 1000;
    int ticks = 0;
    EXPECT_EQ(runAndWait(
                  hiddenParameters(QStringLiteral("mem"), QStringLiteral("aus.txt")), kHourMs, [&](int) { ++ticks; },
                  2 * kHourMs),
              RunResult::Done);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(contents("aus.txt").contains("conventional memory")) << "the output is complete when the wait ends";
}

// Every wait ends with its event, not at its next tick: a tick of an hour
// would outlast the test's time limit if the wait sat it out.
constexpr int kHourMs = 60 * 60 * 1000;

TEST_F(ScriptRunnerE2E, MarkerWaitEndsWhenTheMarkerStartsNotAtTheTick)
{
    ASSERT_TRUE(Script({"ECHO done > out.txt"}).complete(Completion::Marker).write());
    ASSERT_TRUE(startScript());
    int ticks = 0;
    // The marker can be found before the first tick is over, so zero ticks are allowed.
    EXPECT_EQ(waitForMarker(kHourMs, [&](int) { ++ticks; }, 2 * kHourMs), WaitResult::Done);
    EXPECT_LE(ticks, 1);
    EXPECT_EQ(contents("out.txt"), "done\r\n") << "the script's lines before the marker have run";
    EXPECT_EQ(findProcess(kMarkerProgram), 0);
    EXPECT_EQ(waitForRelease(kHourMs, kScriptName, 2 * kHourMs), WaitResult::Done)
        << "the release ends when the interpreter does";
}

TEST_F(ScriptRunnerE2E, FlagWaitEndsWhenTheFlagAppearsNotAtTheTick)
{
    ASSERT_TRUE(Script({"ECHO first > first.txt"}).complete(Completion::Flag).write());
    ASSERT_TRUE(startScript());
    int ticks = 0;
    // As with the marker, zero ticks are allowed if the flag is there before the first tick ends.
    EXPECT_EQ(waitForFlag(kHourMs, [&](int) { ++ticks; }, 2 * kHourMs), WaitResult::Done);
    EXPECT_LE(ticks, 1);
    EXPECT_EQ(contents("first.txt"), "first\r\n");
    EXPECT_EQ(waitForRelease(kHourMs, kScriptName, 2 * kHourMs), WaitResult::Done);
}

TEST_F(ScriptRunnerE2E, ReleaseWaitEndsWhenTheInterpreterEndsNotAtTheTick)
{
    ASSERT_TRUE(Script({kMarkerProgram, "ECHO end > end.txt"}).write());
    ASSERT_TRUE(startScript());
    ASSERT_TRUE(runs(kMarkerProgram));
    // The marker is still blocking, so the short wait must time out before the long one is
    // started.
    EXPECT_EQ(waitForRelease(25, kScriptName, 250), WaitResult::TimedOut);
    killAll(kMarkerProgram);
    EXPECT_EQ(waitForRelease(kHourMs, kScriptName, 2 * kHourMs), WaitResult::Done);
    EXPECT_EQ(contents("end.txt"), "end\r\n");
}

// The overlay as the main window shows it, counting its ticks.
struct CountingView : ProgressView {
    int ticks = 0;
    std::function<void(int)> onTick;
    void setBarMaximum(int) override {}
    void setBarPosition(int) override {}
    // Counts each time line as one tick and passes the count to onTick.
    void setTimeLine(const QString&) override
    {
        ++ticks;
        if (onTick)
            onTick(ticks);
    }
};

struct OverlayEventCase {
    const char* name;
    Completion completion;
    OverlayEnd end;
    bool hangs;   // the script hangs: only the abort's marker ends the wait
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const OverlayEventCase& c, std::ostream* os) { *os << c.name; }

class OverlayEvents : public ScriptRunnerE2E, public ::testing::WithParamInterface<OverlayEventCase> {};

// The overlay's test after every tenth tick would end these waits after a
// second at the earliest; the event ends them at once.
TEST_P(OverlayEvents, EndBeforeTheTenthTick)
{
    const OverlayEventCase& c = GetParam();
    installSleeper(tools, "hangingtool");
    // The hanging case waits on a script stuck at its tool; the others run one echo line before
    // their completion line.
    ASSERT_TRUE(Script({c.hangs ? "hangingtool" : "ECHO done > out.txt"}).complete(c.completion).write());
    ASSERT_TRUE(startScript());
    CountingView view;
    if (c.hangs)
        view.onTick = [](int tick) {
            if (tick == 2)
                requestAbort();
        };
    EXPECT_EQ(waitWithOverlay(c.end, 60, QStringLiteral("us"), view, kTestBoundMs), WaitResult::Done);
    // Fewer than ten time lines shows the wait ended before its tenth-tick check.
    EXPECT_LT(view.ticks, 10);
    EXPECT_EQ(abortRequested(), c.hangs);
    EXPECT_EQ(findProcess(kMarkerProgram), 0);
    killAll("hangingtool");
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
    // The result is not checked: the abort file exists only after the abort case.
    deleteRetrying(kAbortFile, 25);
}

INSTANTIATE_TEST_SUITE_P(Ends, OverlayEvents,
                         ::testing::Values(OverlayEventCase{"marker", Completion::Marker, OverlayEnd::Marker, false},
                                           OverlayEventCase{"flag", Completion::Flag, OverlayEnd::Flag, false},
                                           OverlayEventCase{"abort", Completion::Marker, OverlayEnd::Marker, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptRunnerE2E, DirectRunTicksWhileTheCommandRuns)
{
    installSleeper(tools, "hangingtool");
    int ticks = 0;
    const RunResult result = runAndWait(
        hiddenParameters(QStringLiteral("hangingtool"), QStringLiteral("aus.txt")), 25,
        [&](int tick) {
            // The highest tick seen; the tool is killed from the fourth tick on, which ends the
            // command and so the wait.
            ticks = tick;
            if (tick >= 4)
                killAll("hangingtool");
        },
        kTestBoundMs);
    EXPECT_EQ(result, RunResult::Done);
    EXPECT_GE(ticks, 4) << "the command ran for several ticks, each one reported";
}

} // namespace
