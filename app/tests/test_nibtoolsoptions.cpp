// The nibtools options window: the option string on OK, the edits' rules,
// the enabling by direction, the defaults, and the help mode.
#include "support/programfolder.h"
#include "support/scriptedprompter.h"
#include "support/mainwindowstandin.h"
#include "tools/drivetools/dialect.h"
#include "ui/windows/windowheaders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace df;
using namespace df::test;

namespace {

class NibtoolsOptions : public ::testing::Test {
protected:
    NibtoolsOptions()
    {
        state().DriveNumber = QStringLiteral(" 8");
        state().Language = QStringLiteral("us");
        window().showHelpTopic = [this](const QString& topic) {
            topics.append(topic);
            return helpAvailable;
        };
    }
    ~NibtoolsOptions() override { window().hide(); }

    TFormNibtoolsOptionen& window() { return *FormNibtoolsOptionen; }
    void showFor(const char* mode)
    {
        state().NibtoolsMode = QString::fromLatin1(mode);
        window().show();
    }
    QString ok()
    {
        window().SpeedButton1Click();
        return window().NibOptions;
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); }

    ProgramFolder folder{ProgramFolder::Tools::Startup};
    // The dialogs without a main window: a state record and the link's stand-in.
    StandaloneWindows windows;
    MainState& state() { return windows.state; }
    QStringList topics;
    bool helpAvailable = true;
};

TEST_F(NibtoolsOptions, OkBuildsTheStringFromTheControls)
{
    showFor("read");
    EXPECT_TRUE(window().NibOptions.isEmpty());
    EXPECT_EQ(ok(), " -D8");

    window().EditStartTrack->setText("3");
    window().EditEndTrack->setText("35");
    window().EditSkew->setText("5");
    window().CheckBoxHalfTracks->setChecked(true);
    window().EditRetries->setText("20");
    EXPECT_EQ(ok(), " -D8 -S3 -E35 -s5 -h -e20");
    EXPECT_EQ(state().DialogCancelled, 0);

    showFor("write");
    window().SpeedButton3Click();
    window().CheckBoxAdvanced->click();
    window().ComboBox1->setCurrentIndex(2);
    window().ComboBox2->setCurrentIndex(3);
    EXPECT_EQ(ok(), " -D8 -ag -pr");
}

TEST_F(NibtoolsOptions, EditStillFocusedOrPastedIntoIsClampedAtOk)
{
    showFor("read");
    // Set as a paste or a program would, without leaving the edit.
    const struct {
        QLineEdit* TFormNibtoolsOptionen::*edit;
        const char* text;
        const char* shown;
        const char* options;
    } cases[] = {
        {&TFormNibtoolsOptionen::EditEndTrack, "", "41", " -D8"},
        {&TFormNibtoolsOptionen::EditEndTrack, "0", "1", " -D8 -E1"},
        {&TFormNibtoolsOptionen::EditEndTrack, "99", "41", " -D8"},
        {&TFormNibtoolsOptionen::EditStartTrack, "x7y", "7", " -D8 -S7"},
        {&TFormNibtoolsOptionen::EditRetries, "", "0", " -D8 -e0"},
        {&TFormNibtoolsOptionen::EditSkew, "300", "25", " -D8 -s25"},
    };
    for (const auto& c : cases) {
        window().SpeedButton3Click();
        QLineEdit* edit = window().*c.edit;
        edit->setFocus();
        edit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(ok(), QString::fromLatin1(c.options)) << c.text;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.text;
    }
}

TEST_F(NibtoolsOptions, LeavingAnEditClampsItsText)
{
    showFor("read");
    window().EditEndTrack->setText("");
    emit window().EditEndTrack->editingFinished();
    EXPECT_EQ(window().EditEndTrack->text(), "41");
    EXPECT_EQ(window().UpDown2->value(), 41);
    window().EditStartTrack->setText("0");
    emit window().EditStartTrack->editingFinished();
    EXPECT_EQ(window().EditStartTrack->text(), "1");
}

// The Linux builds' interactive mode would wait for ever and their nibread
// has no track alignment: neither box is offered for a read there.
TEST_F(NibtoolsOptions, LinuxReadsOfferNoInteractiveModeNorAlignment)
{
    for (const auto dialect : {drivetools::Dialect::Classic, drivetools::Dialect::Linux}) {
        drivetools::ScopedDialect shapes(dialect);
        const bool classic = dialect == drivetools::Dialect::Classic;
        showFor("read");
        EXPECT_EQ(window().CheckBoxInteractiveMode->isEnabled(), classic);
        EXPECT_EQ(window().CheckBoxTrackAlignment->isEnabled(), classic);
        window().hide();
        showFor("write");
        EXPECT_TRUE(window().CheckBoxTrackAlignment->isEnabled());
        window().hide();
    }
}

TEST_F(NibtoolsOptions, EachDirectionOffersItsOwnControls)
{
    showFor("read");
    EXPECT_TRUE(window().CheckBoxHalfTracks->isEnabled());
    EXPECT_TRUE(window().CheckBoxLimitToTrack40->isEnabled());
    EXPECT_TRUE(window().EditRetries->isEnabled());
    EXPECT_FALSE(window().CheckBoxUnformatDisk->isEnabled());
    EXPECT_FALSE(window().CheckBoxReduceGaps->isEnabled());
    EXPECT_FALSE(window().EditPattern->isEnabled());
    window().CheckBoxAdvanced->click();
    EXPECT_TRUE(window().EditPattern->isEnabled());
    EXPECT_FALSE(window().ComboBox1->isEnabled());
    window().CheckBoxAdvanced->click();
    EXPECT_FALSE(window().EditPattern->isEnabled());

    // A box checked while reading does not reach the writer, and back.
    window().CheckBoxHalfTracks->setChecked(true);
    window().hide();
    showFor("write");
    EXPECT_FALSE(window().CheckBoxHalfTracks->isEnabled());
    EXPECT_TRUE(window().CheckBoxUnformatDisk->isEnabled());
    EXPECT_TRUE(window().EditPattern->isEnabled());
    EXPECT_FALSE(window().EditRetries->isEnabled());
    EXPECT_FALSE(window().ComboBox2->isEnabled());
    window().CheckBoxAdvanced->click();
    EXPECT_TRUE(window().ComboBox2->isEnabled());
    window().CheckBoxUnformatDisk->setChecked(true);
    window().CheckBoxReduceSyncs->setChecked(true);
    EXPECT_EQ(ok(), " -D8 -r");
    EXPECT_TRUE(window().unformatDisk());

    showFor("read");
    EXPECT_EQ(ok(), " -D8 -h");
    EXPECT_FALSE(window().unformatDisk());
}

TEST_F(NibtoolsOptions, CancelKeepsTheLastStringAndSaysSo)
{
    showFor("read");
    window().CheckBoxInteractiveMode->setChecked(true);
    EXPECT_EQ(ok(), " -D8 -i");
    window().show();
    window().CheckBoxDefaultDensities->setChecked(true);
    window().SpeedButton2Click();
    EXPECT_EQ(state().DialogCancelled, 1);
    EXPECT_EQ(window().NibOptions, " -D8 -i");
    state().DialogCancelled = 0;
    window().show();
    window().reject();   // Escape
    EXPECT_EQ(state().DialogCancelled, 1);
}

TEST_F(NibtoolsOptions, DefaultsResetEverythingButAdvanced)
{
    showFor("write");
    window().CheckBoxAdvanced->click();
    window().EditSkew->setText("9");
    window().EditPattern->setText("3");
    window().CheckBoxTrackAlignment->setChecked(true);
    window().CheckBoxDisableBadGCR->setChecked(true);
    window().ComboBox1->setCurrentIndex(4);
    window().SpeedButton3Click();
    EXPECT_EQ(window().EditSkew->text(), "0");
    EXPECT_EQ(window().EditPattern->text(), "7");
    EXPECT_EQ(window().UpDown5->value(), 7);
    EXPECT_EQ(window().ComboBox1->currentIndex(), 0);
    EXPECT_TRUE(window().CheckBoxAdvanced->isChecked());
    EXPECT_EQ(ok(), " -D8");
}

TEST_F(NibtoolsOptions, CaptionsFollowTheLanguage)
{
    state().Language = QStringLiteral("de");
    showFor("read");
    EXPECT_EQ(window().SpeedButton2->text(), "Abbrechen");
    EXPECT_EQ(window().SpeedButton3->text(), "Zurücksetzen");
    window().hide();
    state().Language = QStringLiteral("us");
    showFor("read");
    EXPECT_EQ(window().SpeedButton2->text(), " Cancel");
    EXPECT_EQ(window().SpeedButton3->text(), "Set Default");
}

TEST_F(NibtoolsOptions, HelpClickShowsTheTopicAndLeavesTheBoxAsItWas)
{
    showFor("read");
    window().SpeedButton4Click();
    EXPECT_EQ(window().HelpMode, 1);
    EXPECT_FALSE(window().EditStartTrack->isEnabled());
    click(window().CheckBoxHalfTracks);
    EXPECT_EQ(topics, QStringList{"halftracks.txt"});
    EXPECT_FALSE(window().CheckBoxHalfTracks->isChecked());
    EXPECT_EQ(window().HelpMode, 0);
    EXPECT_TRUE(window().EditStartTrack->isEnabled());
    EXPECT_TRUE(window().EditRetries->isEnabled());
    EXPECT_FALSE(window().ComboBox1->isEnabled());   // read mode keeps the lists off

    // Outside help mode the box simply toggles.
    click(window().CheckBoxHalfTracks);
    EXPECT_TRUE(window().CheckBoxHalfTracks->isChecked());
    EXPECT_EQ(topics.size(), 1);

    window().SpeedButton4Click();
    click(window().StaticText5);
    EXPECT_EQ(topics.last(), "read_retries.txt");
}

TEST_F(NibtoolsOptions, MissingHelpFileGivesTheControlsBack)
{
    helpAvailable = false;
    showFor("write");
    window().CheckBoxAdvanced->click();
    window().SpeedButton4Click();
    EXPECT_FALSE(window().ComboBox1->isEnabled());
    click(window().StaticText4);
    EXPECT_EQ(topics, QStringList{"aligne_all_tracks_to.txt"});
    EXPECT_EQ(window().HelpMode, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{window().EditStartTrack, window().UpDown1, window().EditPattern,
                                                      window().ComboBox1, window().ComboBox2, window().StaticText1})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(NibtoolsOptions, RealHelpWindowReportsAMissingFileAndReturns)
{
    // The default help shower, against a program folder without help files.
    window().showHelpTopic = TFormNibtoolsOptionen(WindowContext{state(), windows.main}).showHelpTopic;
    state().ToolsFolder = folder.toolsPath();
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{QStringLiteral("track_skew.txt")});
    showFor("read");
    window().SpeedButton4Click();
    click(window().StaticText3);
    EXPECT_EQ(window().HelpMode, 0);
    EXPECT_TRUE(window().EditSkew->isEnabled());
}

// Every option control explains itself in help mode, the track fields and
// the advanced box included, also those the help mode disables; afterwards
// the controls are back.
TEST_F(NibtoolsOptions, EveryOptionControlExplainsItselfAndGivesTheControlsBack)
{
    TFormNibtoolsOptionen& w = window();
    const std::pair<QWidget*, const char*> cases[] = {
        {w.StaticText1, "starting_track.txt"},
        {w.EditStartTrack, "starting_track.txt"},
        {w.UpDown1, "starting_track.txt"},
        {w.StaticText2, "ending_track.txt"},
        {w.EditEndTrack, "ending_track.txt"},
        {w.EditSkew, "track_skew.txt"},
        {w.EditRetries, "read_retries.txt"},
        {w.UpDown4, "read_retries.txt"},
        {w.EditPattern, "match_track_gap.txt"},
        {w.ComboBox1, "aligne_all_tracks_to.txt"},
        {w.ComboBox2, "custom_protection.txt"},
        {w.CheckBoxAdvanced, "advanced_settings.txt"},
        {w.CheckBoxInteractiveMode, "interactive_mode.txt"},
    };
    showFor("write");
    window().CheckBoxAdvanced->click();
    for (const auto& [control, topic] : cases) {
        const QString name = control->objectName();
        topics.clear();
        window().SpeedButton4Click();
        ASSERT_EQ(window().HelpMode, 1);
        click(control);
        EXPECT_EQ(topics, QStringList{QString::fromLatin1(topic)}) << name.toStdString();
        EXPECT_EQ(window().HelpMode, 0) << name.toStdString();
        EXPECT_TRUE(window().CheckBoxAdvanced->isChecked()) << name.toStdString();   // not toggled by the help click
        for (QWidget* back : std::initializer_list<QWidget*>{w.EditStartTrack, w.UpDown1, w.EditEndTrack, w.EditSkew,
                                                             w.EditPattern, w.ComboBox1, w.ComboBox2, w.StaticText1})
            EXPECT_TRUE(back->isEnabled()) << name.toStdString() << " left " << back->objectName().toStdString()
                                           << " off";
    }
}

// However the help mode is left, the controls come back: a click beside the
// options, "?" again, Escape, "Set Default".
TEST_F(NibtoolsOptions, LeavingTheHelpModeAnyWayGivesTheControlsBack)
{
    const std::pair<const char*, std::function<void(TFormNibtoolsOptionen&)>> ways[] = {
        {"click beside the options", [](TFormNibtoolsOptionen& w) {
             QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(w.width() - 4, w.height() - 4));
         }},
        {"? again", [](TFormNibtoolsOptionen& w) { w.SpeedButton4->click(); }},
        {"Escape", [](TFormNibtoolsOptionen& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Set Default", [](TFormNibtoolsOptionen& w) { w.SpeedButton3->click(); }},
    };
    showFor("read");
    for (const auto& [way, leave] : ways) {
        window().SpeedButton4->click();
        ASSERT_EQ(window().HelpMode, 1) << way;
        ASSERT_FALSE(window().EditStartTrack->isEnabled()) << way;
        leave(window());
        EXPECT_EQ(window().HelpMode, 0) << way;
        EXPECT_TRUE(window().EditStartTrack->isEnabled()) << way;
        EXPECT_TRUE(window().EditRetries->isEnabled()) << way;
        EXPECT_TRUE(window().isVisible()) << way << " closed the window";
        EXPECT_TRUE(topics.isEmpty()) << way;
    }
    EXPECT_EQ(state().DialogCancelled, 0);
}

}   // namespace
