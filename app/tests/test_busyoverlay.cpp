// The busy overlay: its time line on a clock the test drives, its end, and the
// abort button during a marker wait.
#include "ui/mainwindow/allforms.h"
#include "ui/mainwindow/busyoverlay.h"
#include "runner/scriptrunner.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

// A clock that moves only when the runner sleeps.
struct DrivenClock {
    QTime now;
    RunnerHooks hooks(std::function<void()> onMessages = {})
    {
        RunnerHooks h;
        h.sleep = [this](int ms) { now = now.addMSecs(ms); };
        h.now = [this] { return now; };
        h.processMessages = onMessages ? onMessages : [] {};
        return h;
    }
};

struct TimeLineCase {
    const char* language;
    QTime start;
    int expectedSeconds;
    QString firstLine;   // after the first tick
    QString lastLine;    // when the wait ends
};

void PrintTo(const TimeLineCase& c, std::ostream* os) { *os << c.language << ' ' << c.start.toString().toStdString(); }

class OverlayTimeLine : public ::testing::TestWithParam<TimeLineCase> {};

TEST_P(OverlayTimeLine, CountsAgainstTheEstimateAndEndsAfterIt)
{
    const TimeLineCase& c = GetParam();
    ProgramFolder folder;
    FormSet forms;
    Form1->Language = QString::fromLatin1(c.language);
    const QString designText = Form1->TransferInfo->text();

    DrivenClock clock{c.start};
    std::vector<QString> lines;
    std::vector<int> positions;
    ScopedRunnerHooks hooks(clock.hooks([&] {
        lines.push_back(Form1->TransferInfo->text());
        positions.push_back(Form1->ProgressBar->value());
    }));

    BusyOverlay overlay(*Form1);
    overlay.begin(QStringLiteral("Copy GAME"));
    EXPECT_FALSE(Form1->TransferInfo->isHidden());
    EXPECT_FALSE(Form1->ProgressBarHintergrund->isHidden());
    EXPECT_TRUE(Form1->TransferOptions->isHidden()) << "no option text: the option line stays hidden";
    EXPECT_TRUE(Form1->SpeedButtonAbbruch->isEnabled());
    EXPECT_EQ(Form1->WasPassiert->text(), QStringLiteral("Copy GAME"));

    EXPECT_EQ(overlay.wait(OverlayEnd::ElapsedTime, c.expectedSeconds), WaitResult::Done);
    EXPECT_EQ(Form1->ProgressBar->maximum(), c.expectedSeconds);
    const QString lastLine = Form1->TransferInfo->text();
    overlay.end();

    ASSERT_GE(lines.size(), 3u);
    if (c.firstLine.isEmpty()) {
        EXPECT_EQ(lastLine, designText) << "another language leaves the time line alone";
    } else {
        // lines[0] is the begin's own message pass; a tick lets messages through
        // before it sets its line, so the first tick's line shows at lines[2].
        EXPECT_EQ(lines[2].toStdString(), c.firstLine.toStdString());
        EXPECT_EQ(lastLine.toStdString(), c.lastLine.toStdString());
    }
    EXPECT_LE(*std::max_element(positions.begin(), positions.end()), c.expectedSeconds);
    EXPECT_TRUE(Form1->ProgressBarHintergrund->isHidden());
    EXPECT_TRUE(Form1->TransferInfo->isHidden());
    EXPECT_FALSE(Form1->SpeedButtonAbbruch->isEnabled());
    EXPECT_EQ(Form1->ProgressBar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OverlayTimeLine,
    ::testing::Values(
        TimeLineCase{"us", QTime(10, 20, 0), 2,
                     "Estimated time: 00:00:02                  Elapsed time: 00:00:00",
                     "Estimated time: 00:00:02                  Elapsed time: 00:00:03"},
        TimeLineCase{"de", QTime(10, 20, 0), 2,
                     "Angenommene Zeit: 00:00:02         Verstrichene Zeit: 00:00:00",
                     "Angenommene Zeit: 00:00:02         Verstrichene Zeit: 00:00:03"},
        // Across a full hour the elapsed time stays right.
        TimeLineCase{"us", QTime(10, 59, 59), 1,
                     "Estimated time: 00:00:01                  Elapsed time: 00:00:00",
                     "Estimated time: 00:00:01                  Elapsed time: 00:00:02"},
        TimeLineCase{"xx", QTime(10, 20, 0), 1, {}, {}}));

TEST(Overlay, StaysUpBetweenTheFilesOfABatch)
{
    ProgramFolder folder;
    FormSet forms;
    DrivenClock clock{QTime(8, 0, 0)};
    ScopedRunnerHooks hooks(clock.hooks());
    Form1->BatchTransfer = 1;
    BusyOverlay overlay(*Form1);
    overlay.begin(QStringLiteral("Copy A"), QStringLiteral("OpenCBM --transfer=serial2"));
    EXPECT_FALSE(Form1->TransferOptions->isHidden());
    overlay.wait(OverlayEnd::ElapsedTime, 1);
    overlay.end();
    EXPECT_FALSE(Form1->ProgressBarHintergrund->isHidden());
    EXPECT_FALSE(Form1->SpeedButtonAbbruch->isEnabled());
}

struct AbortCase {
    const char* name;
    const char* language;
    const char* question;
    PromptAnswer answer;   // Cancel: no question is asked
    bool aborts;
};

void PrintTo(const AbortCase& c, std::ostream* os) { *os << c.name; }

class OverlayAbort : public ::testing::TestWithParam<AbortCase> {};

TEST_P(OverlayAbort, TheAbortButtonEndsAMarkerWait)
{
    const AbortCase& c = GetParam();
    ProgramFolder folder(ProgramFolder::Tools::Startup);
    FormSet forms;
    Form1->Language = QString::fromLatin1(c.language);
    setCurrentFolder(Form1->ToolsFolder);   // as inside every operation

    ScriptedPrompter script;
    if (c.answer != PromptAnswer::Cancel)
        script.expect(ExpectMessage{QString::fromUtf8(c.question), c.answer, QStringLiteral("Diskferry")});

    DrivenClock clock{QTime(9, 0, 0)};
    int messagePasses = 0;
    ScopedRunnerHooks hooks(clock.hooks([&] {
        if (++messagePasses == 5)
            Form1->SpeedButtonAbbruch->click();
    }));
    BusyOverlay overlay(*Form1);
    overlay.begin(QStringLiteral("Copy GAME"));
    // Without an abort nothing ends this wait: a short bound lets the test see that.
    const int boundMs = c.aborts ? kMarkerBoundMs : 3000;
    const WaitResult result = waitWithOverlay(OverlayEnd::Marker, 60, Form1->Language, overlay, boundMs);
    overlay.end();

    EXPECT_EQ(result, c.aborts ? WaitResult::Done : WaitResult::TimedOut);
    EXPECT_EQ(abortRequested(), c.aborts);
    EXPECT_EQ(findProcess(kMarkerProgram), 0) << "the marker wait kills the marker";
    if (c.answer != PromptAnswer::Cancel) {
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].defaultAnswer, PromptAnswer::No);
    }
    deleteFile(kAbortFile);
}

INSTANTIATE_TEST_SUITE_P(Answers, OverlayAbort,
                         ::testing::Values(AbortCase{"Yes", "us", "Sure to kill the running process?", PromptAnswer::Yes, true},
                                           AbortCase{"JaGerman", "de", "Soll der laufende Prozess wirklich angehalten werden?",
                                                     PromptAnswer::Yes, true},
                                           AbortCase{"No", "us", "Sure to kill the running process?", PromptAnswer::No, false},
                                           AbortCase{"OtherLanguageAsksNothing", "xx", "", PromptAnswer::Cancel, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tool far past its estimate: the bar (or "Please wait..." standing in
// for it) says so until the overlay ends.
TEST(Overlay, AToolFarPastItsEstimateIsNamedOnTheBar)
{
    ProgramFolder folder(ProgramFolder::Tools::Startup);
    FormSet forms;
    Form1->show();
    for (const bool noProgress : {false, true}) {
        for (const char* language : {"us", "de"}) {
            Form1->Language = QString::fromLatin1(language);
            setCurrentFolder(Form1->ToolsFolder);
            DrivenClock clock{QTime(9, 0, 0)};
            ScopedRunnerHooks hooks(clock.hooks());
            BusyOverlay overlay(*Form1);
            overlay.begin(QStringLiteral("Writing disk image"));
            if (noProgress)
                overlay.showNoProgress();
            // Nothing ends the wait: past 2 x 40 s the hint is there.
            EXPECT_EQ(waitWithOverlay(OverlayEnd::Marker, 40, Form1->Language, overlay, 90000), WaitResult::TimedOut);
            const QString hint = *overdueHint(Form1->Language, 40, 81);
            if (noProgress) {
                EXPECT_EQ(Form1->StaticTextNoProcessBar->text(), hint) << language;
            } else {
                EXPECT_TRUE(Form1->ProgressBar->isTextVisible()) << language;
                EXPECT_EQ(Form1->ProgressBar->text(), hint) << language;
            }
            overlay.end();
            EXPECT_FALSE(Form1->ProgressBar->isTextVisible()) << "the next operation starts without it";
        }
    }
}

TEST(Overlay, AbortCleanUpShowsTheKillTextOnTheShrunkPanel)
{
    ProgramFolder folder;
    FormSet forms;
    Form1->Language = QStringLiteral("us");
    DrivenClock clock{QTime(9, 0, 0)};
    ScopedRunnerHooks hooks(clock.hooks());
    BusyOverlay overlay(*Form1);
    overlay.begin(QStringLiteral("Copy"));
    overlay.beginAbortCleanup();
    EXPECT_FALSE(Form1->StaticTextKill->isHidden());
    EXPECT_EQ(Form1->StaticTextKill->text(), QStringLiteral("Please wait while kill process..."));
    EXPECT_TRUE(Form1->TransferInfo->isHidden());
    EXPECT_EQ(Form1->ProgressBarHintergrund->geometry(), QRect(152, 187, 473, 39));
    overlay.endAbortCleanup();
    EXPECT_TRUE(Form1->StaticTextKill->isHidden());
    EXPECT_TRUE(Form1->ProgressBarHintergrund->isHidden());
    EXPECT_EQ(Form1->ProgressBarHintergrund->geometry(), QRect(152, 144, 473, 82));
}

} // namespace
