// The script runner without real tools: the script writer, the clock
// helpers, and the waits' tick counts under a fake clock and sleep.

#include "runner/scriptrunner.h"
#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace df;

// ------------------------------------------------------------- the script

const QString kHoldMain = QStringLiteral("ECHO. [ Diskferry ist im Haltemodus / Diskferry is on hold ]");
// The only difference from kHoldMain is the missing space after "ECHO."; the lines are compared
// exactly, so this spacing is what tells the secondary-window hold line from the main-window one.
const QString kHoldSecondary = QStringLiteral("ECHO.[ Diskferry ist im Haltemodus / Diskferry is on hold ]");

// One row of the table below: the hold tail, if any, is applied with its console options before
// the completion line, and expected lists only what follows the command line.
struct ScriptCase {
    const char* title;
    std::optional<HoldLine> hold;
    ConsoleOptions console;
    Completion completion;
    QStringList expected;   // after the command line "cmd"
};

TEST(Script, LinesFollowTheConventions)
{
    // In the table, "pause" follows the hold line only with shownHolding, while hiddenHolding with
    // Marker gets the marker line right after the hold line and no pause.
    const ConsoleOptions hidden{0, false}, shown{1, false}, shownHolding{1, true}, hiddenHolding{0, true};
    const ScriptCase cases[] = {
        {"no tail, no completion", std::nullopt, hidden, Completion::None, {}},
        {"marker", std::nullopt, hidden, Completion::Marker, {"DiskferryFlag.com"}},
        {"flag", std::nullopt, hidden, Completion::Flag, {"mem > flag.tmp"}},
        {"main window tail", HoldLine::MainWindow, shown, Completion::Marker,
         {"@ECHO OFF", "ECHO.", "ECHO.", "ECHO.", kHoldMain, "DiskferryFlag.com"}},
        {"secondary window tail", HoldLine::SecondaryWindow, hidden, Completion::Flag,
         {"@ECHO OFF", "ECHO.", "ECHO.", "ECHO.", kHoldSecondary, "mem > flag.tmp"}},
        {"hold mode with a shown console pauses", HoldLine::MainWindow, shownHolding, Completion::None,
         {"@ECHO OFF", "ECHO.", "ECHO.", "ECHO.", kHoldMain, "pause"}},
        {"hold mode with a hidden console never pauses", HoldLine::MainWindow, hiddenHolding, Completion::Marker,
         {"@ECHO OFF", "ECHO.", "ECHO.", "ECHO.", kHoldMain, "DiskferryFlag.com"}},
    };
    // A fresh Script per row keeps lines from one row out of the next; the title names the failing
    // row in the message.
    for (const auto& c : cases) {
        Script script({"cmd"});
        // holdTail is called only when a hold line is given, and those rows alone expect "@ECHO
        // OFF" and the three blank ECHO lines.
        if (c.hold)
            script.holdTail(*c.hold, c.console);
        script.complete(c.completion);
        // The constructor's lines always come first: the flag row, for example, must be exactly
        // {"cmd", "mem > flag.tmp"}.
        EXPECT_EQ(script.lines(), QStringList{"cmd"} + c.expected) << c.title;
    }
}

TEST(Script, HoldLinesLeaveEchoOffToTheCaller)
{
    Script script;
    // The "@ECHO OFF" in the output is the caller's own, kept at its place among the added lines;
    // holdLines puts none in front of its blank lines, and the calls chain on the one script.
    script.add({"d64copy 8 temp.d64", "@ECHO OFF", "rename temp.d71 temp.d64"})
        .holdLines(HoldLine::MainWindow, {1, true})
        .complete(Completion::Marker);
    // The three added lines unchanged, then three blank ECHO lines, the hold line, "pause" for
    // options {1, true}, and the marker last.
    EXPECT_EQ(script.lines(), (QStringList{"d64copy 8 temp.d64", "@ECHO OFF", "rename temp.d71 temp.d64", "ECHO.",
                                           "ECHO.", "ECHO.", kHoldMain, "pause", "DiskferryFlag.com"}));
}

TEST(Script, BytesAreAnsiWithCrLfAfterEveryLine)
{
    // QStringLiteral keeps the umlaut as one Unicode character, which bytes() must turn into the
    // single byte \xFC rather than a multi-byte form.
    const Script script({QStringLiteral("ECHO Laufwerk wurde Zurückgesetzt > status.tmp"), "cbmctrl reset"});
    // Every line, the last included, ends in CR LF; the literal is split after \xFC so the
    // following "c" is not read as a further hex digit of the escape.
    EXPECT_EQ(script.bytes(), QByteArray("ECHO Laufwerk wurde Zur\xFC" "ckgesetzt > status.tmp\r\ncbmctrl reset\r\n"));
}

TEST(Script, WriteReplacesAnOlderScript)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doit.bat");
    ASSERT_TRUE(Script({"a long old line", "another"}).write(path));
    // The second script is shorter than the first, so any bytes of the old file left behind would
    // show up after "new\r\n".
    ASSERT_TRUE(Script({"new"}).write(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new\r\n");
}

// A script that cannot be written leaves no older script behind to be
// started in its place (here a folder blocks the file written beside it).
TEST(Script, FailedWriteLeavesNoOlderScript)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doit.bat");
    ASSERT_TRUE(Script({"cbmformat 8 \"old,01\""}).write(path));
    // A folder named doit.bat.new takes the name beside the target, so the write cannot create its
    // file there; the write must then report false and leave no doit.bat, not the earlier format
    // script.
    ASSERT_TRUE(QDir(dir.path()).mkdir("doit.bat.new"));
    EXPECT_FALSE(Script({"cbmctrl dir 8"}).write(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// -------------------------------------------------------------- the clock

TEST(Clock, SecondsIgnoreTheHour)
{
    // Only minutes and seconds count: 13:02:15 gives 2 * 60 + 15 = 135, and 23:00:00 gives 0.
    EXPECT_EQ(clockSeconds(QTime(13, 2, 15)), 135);
    EXPECT_EQ(clockSeconds(QTime(0, 59, 59)), 3599);
    EXPECT_EQ(clockSeconds(QTime(23, 0, 0)), 0);
}

TEST(Clock, ElapsedSecondsCrossTheHour)
{
    // The count wraps at the hour: from 3590 to 5 it passes 3599 and 0, giving 10 + 5 = 15; equal
    // values give 0, not 3600.
    const std::tuple<int, int, int> cases[] = {{100, 135, 35}, {3590, 5, 15}, {0, 3599, 3599}, {42, 42, 0}};
    for (const auto& [start, now, elapsed] : cases)
        EXPECT_EQ(elapsedSeconds(start, now), elapsed) << start << " -> " << now;
}

TEST(Clock, SecondsAsText)
{
    // Two digits each for hours, minutes and seconds: 3725 = 1 * 3600 + 2 * 60 + 5 gives
    // "01:02:05", and 86399 is the last second of a day.
    const std::pair<int, const char*> cases[] = {{0, "00:00:00"}, {135, "00:02:15"}, {3725, "01:02:05"}, {86399, "23:59:59"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(secondsText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(Clock, TimeLineInBothLanguagesOnly)
{
    // "us" and "de" give fixed-width lines, estimate first, elapsed second; any other code, "en"
    // and the empty string included, gives no value.
    EXPECT_EQ(timeLine("us", 135, 7), QStringLiteral("Estimated time: 00:02:15                  Elapsed time: 00:00:07"));
    EXPECT_EQ(timeLine("de", 135, 7), QStringLiteral("Angenommene Zeit: 00:02:15         Verstrichene Zeit: 00:00:07"));
    EXPECT_FALSE(timeLine("en", 135, 7).has_value());
    EXPECT_FALSE(timeLine("", 135, 7).has_value());
}

TEST(Clock, RoundsHalvesToEven)
{
    // Exact halves go to the even neighbour on both sides of zero (2.5 to 2, 3.5 to 4, -0.5 to 0,
    // -1.5 to -2); other values go to the nearest whole number (2.51 to 3, -2.6 to -3).
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.49, 2}, {2.51, 3},
                                            {7.0, 7}, {-0.5, 0}, {-1.5, -2}, {-2.6, -3}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(roundHalfEven(value), rounded) << value;
}

// -------------------------------------------------------------- the waits

// A clock that moves only when the runner sleeps; records every sleep.
struct FakeTime {
    // The fake clock's starting time; OverlayAcrossTheFullHour moves it to just before an hour.
    QTime start{12, 0, 0};
    // Total of all sleeps; the only thing that moves the fake clock forward, and tests reset it to
    // measure one wait alone.
    int sleptMs = 0;
    std::vector<int> sleeps;
    // Counts calls of the second hook, so a test can check that each tick pumped messages once.
    int messagePumps = 0;

    // Hooks in order: sleep, message pump, current time. The time is start plus the sleeps so far,
    // so no wall time passes and every tick count is exact.
    RunnerHooks hooks()
    {
        return {[this](int ms) { sleeps.push_back(ms); sleptMs += ms; },
                [this] { ++messagePumps; },
                [this] { return start.addMSecs(sleptMs); }};
    }
};

class Waits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = QDir::currentPath();
        // The waits are given files by relative name (flag.tmp, doit.bat), so the temporary folder
        // becomes the current one; TearDown sets the old one back.
        QDir::setCurrent(dir.path());
        // Nothing this test starts is running: no marker is to be found.
        savedScope = df::platform::processScope();
        // The scope is built from the temporary path, so it differs from run to run; the previous
        // scope is kept and restored in TearDown.
        df::platform::setProcessScope("scriptrunner-unit-" + dir.path().toStdString());
    }
    void TearDown() override
    {
        QDir::setCurrent(saved);
        df::platform::setProcessScope(savedScope);
    }
    // Creates an empty file, or empties an existing one, relative to the current folder.
    static void touch(const QString& name)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString saved;
    std::string savedScope;
    FakeTime time;
    // Declared after time, so time exists before its hooks are taken and the hooks capture a live
    // object.
    ScopedRunnerHooks scoped{time.hooks()};
};

TEST_F(Waits, FlagWaitPollsEveryTickAndProcessesMessages)
{
    std::vector<int> ticks;
    // The callback gets the tick number, counted from 1, after each sleep; the flag made at tick 3
    // is found at the check after that tick, hence three sleeps of 25 ms and three pumps.
    const auto result = waitForFlag(25, [&](int tick) {
        ticks.push_back(tick);
        if (tick == 3)
            touch("flag.tmp");
    });
    EXPECT_EQ(result, WaitResult::Done);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(time.sleeps, (std::vector<int>{25, 25, 25}));
    EXPECT_EQ(time.messagePumps, 3);
}

TEST_F(Waits, FlagAlreadyThereEndsAtOnce)
{
    touch("flag.tmp");
    // With the flag already present the wait returns before its first sleep.
    EXPECT_EQ(waitForFlag(5), WaitResult::Done);
    EXPECT_TRUE(time.sleeps.empty());
}

TEST_F(Waits, UnboundedWaitsRunIntoTheirBound)
{
    // An empty callback is allowed; with no flag the wait sleeps until its bound of 1000 ms is
    // used up, 40 ticks of 25 ms.
    EXPECT_EQ(waitForFlag(25, {}, 1000), WaitResult::TimedOut);
    EXPECT_EQ(time.sleptMs, 1000);
    time.sleptMs = 0;
    int lastTick = 0;
    // The bound of 2000 ms at 250 ms a tick is 8 ticks, so the last tick the callback sees is 8.
    EXPECT_EQ(waitForMarker(250, [&](int tick) { lastTick = tick; }, 2000), WaitResult::TimedOut);
    EXPECT_EQ(lastTick, 8) << "the start-up check warns after the 8th tick of 250 ms";
    EXPECT_EQ(time.sleptMs, 2000);
}

TEST_F(Waits, DefaultBoundsAreGenerous)
{
    // Each default bound is at least one hour (60 * 60 * 1000 ms).
    EXPECT_GE(kMarkerBoundMs, 60 * 60 * 1000);
    EXPECT_GE(kFlagBoundMs, 60 * 60 * 1000);
    EXPECT_GE(kReleaseBoundMs, 60 * 60 * 1000);
}

TEST_F(Waits, ToolExitEndsAfterOneTickWhenTheToolIsNotRunning)
{
    // No such tool runs in this process scope, yet one tick of 75 ms is slept before Done: the
    // wait checks only after sleeping.
    EXPECT_EQ(waitForToolExit("c1541.exe", 75), WaitResult::Done);
    EXPECT_EQ(time.sleeps, std::vector<int>{75});
}

TEST_F(Waits, ReleaseOfAMissingOrFreeScript)
{
    // Done without a single sleep both for a missing script and for one that exists unused; in the
    // second case the file is deleted.
    EXPECT_EQ(waitForRelease(25), WaitResult::Done);
    touch("doit.bat");
    EXPECT_EQ(waitForRelease(25), WaitResult::Done);
    EXPECT_FALSE(QFile::exists("doit.bat"));
    EXPECT_TRUE(time.sleeps.empty());
}

TEST_F(Waits, FixedPauseSleepsHalfASecondAndDeletesTheScript)
{
    // Made under the upper-case name; the single 500 ms sleep happens regardless and the file is
    // gone afterwards.
    touch("DOIT.BAT");
    fixedPause();
    EXPECT_EQ(time.sleeps, std::vector<int>{500});
    EXPECT_FALSE(QFile::exists("DOIT.BAT"));
}

// The overlay as the main window would show it, recorded.
struct RecordingView : ProgressView {
    // -1 means setBarMaximum was never called.
    int maximum = -1;
    std::vector<int> positions;
    QStringList lines;
    void setBarMaximum(int m) override { maximum = m; }
    void setBarPosition(int p) override { positions.push_back(p); }
    void setTimeLine(const QString& l) override { lines << l; }
    void showHint(const QString& h) override { hints << h; }
    QStringList hints;
};

// Twice the estimate, at least a minute: then the overlay says the tool may hang.
TEST(OverdueHint, FromTwiceTheEstimateAndAtLeastAMinute)
{
    // Each row: language, estimate and elapsed time in seconds, and the expected hint, null for
    // none. A hint needs elapsed above both twice the estimate and 60: estimate 10 needs 61,
    // estimate 100 needs 201, estimate 51 needs 103, estimate 0 needs 61; "fr" gets none even at
    // 3000.
    struct Case { const char* language; int expected; int elapsed; const char* hint; } const cases[] = {
        {"us", 10, 60, nullptr},    // a minute at least
        {"us", 10, 61, "The tool has not finished yet. If it hangs, Cancel stops it."},
        {"us", 100, 200, nullptr},
        {"us", 100, 201, "The tool has not finished yet. If it hangs, Cancel stops it."},
        {"us", 0, 61, "The tool has not finished yet. If it hangs, Cancel stops it."},   // no estimate (nibtools)
        {"de", 51, 103, "Das Programm ist noch nicht fertig. Hängt es, beendet Abbrechen es."},
        {"de", 51, 102, nullptr},
        {"fr", 0, 3000, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> hint = overdueHint(QString::fromLatin1(c.language), c.expected, c.elapsed);
        EXPECT_EQ(hint.has_value(), c.hint != nullptr) << c.language << " " << c.expected << "/" << c.elapsed;
        // The texts are compared only when both sides have a hint, so a missing hint is reported
        // once, by the check above; fromUtf8 keeps the umlaut in the German hint.
        if (hint && c.hint)
            EXPECT_EQ(*hint, QString::fromUtf8(c.hint));
    }
}

TEST_F(Waits, OverlayTestsTheEndEveryTenTicksAndKeepsTheBarFull)
{
    RecordingView view;
    // Each tick sleeps 100 ms and pumps once, but the end is tested only every tenth tick: at tick
    // 20 elapsed is 2 s, not above 2, so the wait runs on to tick 30.
    EXPECT_EQ(waitWithOverlay(OverlayEnd::ElapsedTime, 2, "us", view), WaitResult::Done);
    // Elapsed 3 s > 2 s is first seen at the test after tick 30.
    EXPECT_EQ(time.sleeps.size(), 30u);
    EXPECT_TRUE(std::all_of(time.sleeps.begin(), time.sleeps.end(), [](int ms) { return ms == 100; }));
    EXPECT_EQ(time.messagePumps, 30);
    // The bar's maximum is the estimate in seconds; the bar starts at 0 and never passes 2, though
    // elapsed reaches 3 s.
    EXPECT_EQ(view.maximum, 2);
    EXPECT_EQ(view.positions.front(), 0);
    EXPECT_EQ(*std::max_element(view.positions.begin(), view.positions.end()), 2);
    // One time line per tick, 30 in all.
    ASSERT_EQ(view.lines.size(), 30);
    EXPECT_EQ(view.lines.last(), QStringLiteral("Estimated time: 00:00:02                  Elapsed time: 00:00:03"));
}

TEST_F(Waits, OverlayFlagIsSeenOnlyAtTheTenthTick)
{
    RecordingView view;
    int polls = 0;
    // These hooks take the place of the fixture's: sleeps still go to time, the pump does nothing,
    // and the third sleep makes flag.tmp, which the overlay sees only at its check after tick 10.
    ScopedRunnerHooks hooks({[&](int ms) { time.sleeps.push_back(ms); time.sleptMs += ms; if (++polls == 3) touch("flag.tmp"); },
                             {}, [&] { return time.start.addMSecs(time.sleptMs); }});
    EXPECT_EQ(waitWithOverlay(OverlayEnd::Flag, 60, "de", view), WaitResult::Done);
    EXPECT_EQ(time.sleeps.size(), 10u);
    // The estimate of 60 s shows as 00:01:00 in the German line.
    EXPECT_TRUE(view.lines.last().startsWith("Angenommene Zeit: 00:01:00"));
}

TEST_F(Waits, OverlaySaysOnceThatAToolTakesTooLong)
{
    RecordingView view;
    int polls = 0;
    // The flag comes after 130 s: the hint is due after 2 x 60 s.
    ScopedRunnerHooks hooks({[&](int ms) { time.sleeps.push_back(ms); time.sleptMs += ms; if (++polls == 1300) touch("flag.tmp"); },
                             {}, [&] { return time.start.addMSecs(time.sleptMs); }});
    // 1300 ticks of 100 ms are 130 s; the hint is due past 2 * 60 = 120 s, and many ticks after
    // that would also qualify.
    EXPECT_EQ(waitWithOverlay(OverlayEnd::Flag, 60, "us", view), WaitResult::Done);
    ASSERT_EQ(view.hints.size(), 1);
    EXPECT_EQ(view.hints[0], QStringLiteral("The tool has not finished yet. If it hangs, Cancel stops it."));
    EXPECT_TRUE(view.lines.last().endsWith("Elapsed time: 00:02:10")) << view.lines.last().toStdString();
}

TEST_F(Waits, OverlayLeavesTheTimeLineAloneInAnotherLanguage)
{
    RecordingView view;
    // With "fr" no time line is ever set, though the wait still ends as Done.
    EXPECT_EQ(waitWithOverlay(OverlayEnd::ElapsedTime, 0, "fr", view), WaitResult::Done);
    EXPECT_TRUE(view.lines.isEmpty());
}

TEST_F(Waits, OverlayAcrossTheFullHour)
{
    // Starting 2 s before 13:00 makes the clock's minute-and-second count wrap from 3599 to 0
    // during the wait.
    time.start = QTime(12, 59, 58);
    RecordingView view;
    EXPECT_EQ(waitWithOverlay(OverlayEnd::ElapsedTime, 4, "us", view), WaitResult::Done);
    // Elapsed must exceed the 4 s estimate: 5 s is first seen at the tenth-tick check after tick
    // 50, so exactly 50 sleeps.
    EXPECT_EQ(time.sleeps.size(), 50u);
    EXPECT_TRUE(view.lines.last().endsWith("Elapsed time: 00:00:05")) << view.lines.last().toStdString();
}

TEST_F(Waits, DeleteRetryingReportsAFileThatStaysBehind)
{
    QDir().mkdir("busy.tmp");   // a folder cannot be deleted as a file
    EXPECT_FALSE(deleteRetrying("busy.tmp", 25));
    // Retries every 25 ms and gives up after sleeping kDeleteRetryBoundMs - 25 in total, so no
    // sleep follows the last try.
    EXPECT_EQ(time.sleptMs, kDeleteRetryBoundMs - 25);
    // A file that does not exist counts as deleted.
    EXPECT_TRUE(deleteRetrying("gone.tmp", 25));
}

TEST_F(Waits, AnsiFilesReadBackAsLines)
{
    ASSERT_TRUE(writeAnsiLines("aus.txt", {QStringLiteral("Zurück"), "", "end"}));
    QFile f("aus.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line gets CR LF, the empty one too, and the umlaut is written as the single byte \xFC.
    EXPECT_EQ(f.readAll(), QByteArray("Zur\xFC" "ck\r\n\r\nend\r\n"));
    // Read back under the upper-case name, the list comes back unchanged, empty line included.
    EXPECT_EQ(readAnsiLines("AUS.TXT"), (QStringList{QStringLiteral("Zurück"), "", "end"}));
    // A missing file gives no value rather than an empty list.
    EXPECT_FALSE(readAnsiLines("none.txt").has_value());
}

} // namespace
