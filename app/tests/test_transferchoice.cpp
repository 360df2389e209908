// The choice before a floppy is read: which radios the drive and the
// transfer mode allow, the captions, cancel.
#include "support/programfolder.h"
#include "support/mainwindowstandin.h"
#include "ui/windows/windowheaders.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

class TransferChoice : public ::testing::Test {
protected:
    TransferChoice()
    {
        state().Language = QStringLiteral("us");
        state().DriveType = QStringLiteral("1541");
        state().TransferMode = QStringLiteral("--transfer=serial2");
    }
    ~TransferChoice() override { dialog().hide(); }
    TFormTransferWahl& dialog() { return *FormTransferWahl; }
    void show()
    {
        dialog().hide();
        dialog().show();
    }

    ProgramFolder folder{ProgramFolder::Tools::Startup};
    // The dialogs without a main window: a state record and the link's stand-in.
    StandaloneWindows windows;
    MainState& state() { return windows.state; }
};

TEST_F(TransferChoice, DriveAndModeDecideWhatCanBeChosen)
{
    struct Case {
        const char* title;
        const char* drive;
        const char* mode;
        bool d71Before;
        bool d71Enabled, d71Checked, tracksEnabled;
    } const cases[] = {
        {"1541 serial2", "1541", "--transfer=serial2", false, false, false, true},
        {"1571 serial2", "1571", "--transfer=serial2", false, true, false, true},
        {"1571 D71 chosen", "1571", "--transfer=serial2", true, true, true, false},
        {"1541 original", "1541", "--transfer=original", false, false, false, false},
        // a D71 choice left from a 1571 does not stay checked on a 1541
        {"D71 left on a 1541", "1541", "--transfer=parallel", true, false, false, true},
        {"D71 left on a 1541-II, original", "1541-II", "--transfer=original", true, false, false, false},
    };
    for (const Case& c : cases) {
        state().DriveType = QString::fromLatin1(c.drive);
        state().TransferMode = QString::fromLatin1(c.mode);
        (c.d71Before ? dialog().RadioButtonCBM4WinD71 : dialog().RadioButtonCBM4WinD64)->setChecked(true);
        show();
        EXPECT_EQ(dialog().RadioButtonCBM4WinD71->isEnabled(), c.d71Enabled) << c.title;
        EXPECT_EQ(dialog().RadioButtonCBM4WinD71->isChecked(), c.d71Checked) << c.title;
        EXPECT_EQ(dialog().RadioButtonTrack140->isEnabled(), c.tracksEnabled) << c.title;
        EXPECT_EQ(dialog().RadioButtonTrack135->isEnabled(), c.tracksEnabled) << c.title;
    }
}

TEST_F(TransferChoice, ToolRadiosSwitchTheTargetsAndTheButton)
{
    state().DriveType = QStringLiteral("1571");
    show();
    EXPECT_EQ(dialog().SpeedButton2->text(), "  OK");
    EXPECT_FALSE(dialog().RadioButtonG64->isEnabled());
    dialog().RadioButtonnibtools->click();
    EXPECT_EQ(dialog().SpeedButton2->text(), "Continue");
    EXPECT_TRUE(dialog().RadioButtonG64->isEnabled() && dialog().RadioButtonG64->isChecked());
    EXPECT_TRUE(dialog().RadioButtonD64->isEnabled());
    EXPECT_FALSE(dialog().RadioButtonCBM4WinD64->isEnabled());
    EXPECT_FALSE(dialog().RadioButtonCBM4WinD71->isEnabled());
    EXPECT_FALSE(dialog().RadioButtonTrack140->isEnabled());
    dialog().RadioButtonCBM4Win->click();
    EXPECT_TRUE(dialog().RadioButtonCBM4WinD71->isEnabled());
    EXPECT_TRUE(dialog().RadioButtonTrack140->isEnabled());
    dialog().RadioButtonCBM4WinD71->click();
    EXPECT_FALSE(dialog().RadioButtonTrack140->isEnabled());
    dialog().RadioButtonCBM4WinD64->click();
    EXPECT_TRUE(dialog().RadioButtonTrack140->isEnabled());
}

TEST_F(TransferChoice, ConfigurationErrorLeavesOnlyNibtools)
{
    state().OpenCbmConfigError = 1;
    show();
    EXPECT_TRUE(dialog().RadioButtonnibtools->isChecked());
    EXPECT_FALSE(dialog().RadioButtonCBM4Win->isEnabled());
    EXPECT_TRUE(dialog().RadioButtonG64->isEnabled());
    state().OpenCbmConfigError = 0;
}

TEST_F(TransferChoice, CaptionsAndCancel)
{
    state().Language = QStringLiteral("de");
    show();
    EXPECT_EQ(dialog().SpeedButton1->text(), "Abbrechen");
    EXPECT_EQ(dialog().CheckBoxLogFile->text(), "Zeige Logdatei");
    state().Language = QStringLiteral("us");
    show();
    EXPECT_EQ(dialog().SpeedButton1->text(), " Cancel");
    EXPECT_EQ(dialog().CheckBoxLogFile->text(), "Show log file");
    dialog().SpeedButton1Click();
    EXPECT_EQ(state().DialogCancelled, 1);
    state().DialogCancelled = 0;
    show();
    dialog().SpeedButton2Click();
    EXPECT_EQ(state().DialogCancelled, 0);
}

}   // namespace
