// The secondary windows without a main window: each is made with a state
// record and a stand-in of the main window's link. What a dialog decides
// comes back through the state record; what it needs of the main window it
// asks through the link; Busy stays the main window's.
#include "support/mainwindowstandin.h"
#include "model/colourtext.h"
#include "support/scriptedprompter.h"
#include "ui/windows/tformcbmformat.h"
#include "ui/windows/tformcbmprgrename.h"
#include "ui/windows/tformd64prgrename.h"
#include "ui/windows/tformdiskname.h"
#include "ui/windows/tformeinstellungen.h"
#include "ui/windows/tformsaveas.h"
#include "ui/windows/tformwarnung.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace df;
using namespace df::test;

namespace {

const QString kListed = QStringLiteral("12   \"game\"             prg");

// A new name must not repeat one of its own pane: the image's for the image
// dialogs, the floppy's for the floppy rename. The other pane does not count.
TEST(StandaloneDialogs, NameDialogsCheckTheirOwnPane)
{
    struct Case {
        const char* title;
        PaneSide pane;
        std::function<bool(MainWindowStandIn&, MainState&, const QString&)> tryName;   // true: taken
    } const cases[] = {
        {"save as", PaneSide::Left,
         [](MainWindowStandIn& main, MainState& state, const QString& name) {
             TFormSaveAs w({state, main});
             w.Edit1->setText(name);
             w.Button2Click();
             return w.result() == QDialog::Accepted && state.SelectedName == name;
         }},
        {"image rename", PaneSide::Left,
         [](MainWindowStandIn& main, MainState& state, const QString& name) {
             TFormD64PRGRename w({state, main});
             w.Edit1->setText(name);
             w.Button2Click();
             return w.newName() == name;
         }},
        {"floppy rename", PaneSide::Right,
         [](MainWindowStandIn& main, MainState& state, const QString& name) {
             TFormCBMPRGRename w({state, main});
             w.Edit1->setText(name);
             w.Button2Click();
             return w.newName() == name;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        for (const PaneSide listedIn : {PaneSide::Left, PaneSide::Right}) {
            MainState state;
            state.Language = QStringLiteral("us");
            MainWindowStandIn main;
            (listedIn == PaneSide::Left ? main.left : main.right) = QStringList{kListed};
            ScriptedPrompter prompts;
            const bool refused = listedIn == c.pane;
            if (refused)
                prompts.expect(ExpectMessage{QStringLiteral("File name already exists!")});
            EXPECT_EQ(c.tryName(main, state, QStringLiteral("game")), !refused);
            EXPECT_EQ(prompts.messages().size(), refused ? 1u : 0u);
        }
    }
}

TEST(StandaloneDialogs, SaveAsCancelIsTheStatesDialogCancelled)
{
    StandaloneWindow<TFormSaveAs> w;
    w.state.SelectedName = QStringLiteral("hello");
    w->show();
    EXPECT_EQ(w->Edit1->text(), "hello");
    w->Button1Click();
    EXPECT_EQ(w.state.DialogCancelled, 1);
    EXPECT_EQ(w.state.SelectedName, "hello");
}

TEST(StandaloneDialogs, DiskNameDialogReadsTheMainWindowsDiskNameLine)
{
    StandaloneWindow<TFormDiskName> w;
    w.main.diskName = QStringLiteral("0  \"games           \" 01 2a");
    w->show();
    EXPECT_EQ(w->Edit1->text(), "games");
    EXPECT_EQ(w->Edit2->text(), "01 2a");
}

// OK and Cancel of the write warning and of the format dialog are their
// outcome; Busy is left as the main window's frame has it.
TEST(StandaloneDialogs, OkAndCancelLeaveBusyToTheMainWindow)
{
    struct Case {
        const char* title;
        std::function<int(const WindowContext&, bool ok)> answer;   // the dialog's result
    } const cases[] = {
        {"write warning",
         [](const WindowContext& context, bool ok) {
             TFormWarnung w(context);
             ok ? w.Button2Click() : w.Button1Click();
             return w.result();
         }},
        {"format",
         [](const WindowContext& context, bool ok) {
             TFormCBMFormat w(context);
             ok ? w.Button2Click() : w.Button1Click();
             return w.result();
         }},
    };
    for (const Case& c : cases) {
        for (const int busy : {0, 1}) {
            for (const bool ok : {true, false}) {
                SCOPED_TRACE(std::string(c.title) + (ok ? " OK" : " cancel") + " busy " + std::to_string(busy));
                MainState state;
                state.Busy = busy;
                MainWindowStandIn main;
                EXPECT_EQ(c.answer({state, main}, ok), ok ? QDialog::Accepted : QDialog::Rejected);
                EXPECT_EQ(state.Busy, busy);
                EXPECT_TRUE(main.calls.isEmpty()) << main.calls.join(", ").toStdString();
            }
        }
    }
}

// The format's OK no longer starts anything itself: the main window starts
// the format with the dialog's choices. An emptied retry box means none.
TEST(StandaloneDialogs, FormatOkLeavesItsChoicesForTheCaller)
{
    StandaloneWindow<TFormCBMFormat> w;
    w->Edit1->setText(QStringLiteral("games"));
    w->AnzahlWiederhol->clear();
    w->Button2Click();
    EXPECT_EQ(w->choices().name, "games");
    EXPECT_EQ(w->choices().retries, 0);
    EXPECT_EQ(w->AnzahlWiederhol->text(), "0");
}

TEST(StandaloneDialogs, SettingsWindowAsksTheMainWindowForWhatItShows)
{
    StandaloneWindow<TFormEinstellungen> w;
    w.state.Language = QStringLiteral("us");
    w.state.DriveType = QStringLiteral("1541");
    w.state.DriveNumber = QStringLiteral(" 8");

    // The default colours are stored and the panes shown in them.
    w.state.FontColour = QStringLiteral("clYellow");
    w->SpeedButton3Click();
    EXPECT_EQ(w.state.FontColour, kDefaultFontColour);
    EXPECT_EQ(w.main.calls, QStringList{"applyColours"});

    // Automatic detection asks the drive again and titles the drive's box.
    w.main.calls.clear();
    w->CheckBoxLaufwerkserkennung->setChecked(true);
    w->CheckBoxLaufwerkserkennungClick();
    EXPECT_EQ(w.state.DriveDetection, "auto");
    EXPECT_EQ(w.main.calls, (QStringList{"refreshDriveStatus", "showDriveTitle"}));
}

}   // namespace
