// "Zeige CMD" and "Halte CMD offen": the warnings, the log-file boxes of the
// transfer dialogs, and hold mode only while the console is shown.
#include "ui/mainwindow/allforms.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

std::vector<QCheckBox*> logFileBoxes()
{
    return {FormTransferWahl->CheckBoxLogFile, FormWarnung->CheckBoxLogFile, FormCBMFormat->CheckBoxLogFile};
}

TEST(ConsoleOptions, ShowingTheConsoleWarnsAndTakesTheLogFilesAway)
{
    struct Row { PromptAnswer answer; bool shown; };
    for (const Row& r : {Row{PromptAnswer::Ok, true}, Row{PromptAnswer::Cancel, false}}) {
        ProgramFolder folder;
        FormSet forms;
        Form1->Language = QStringLiteral("us");
        for (QCheckBox* box : logFileBoxes())
            box->setChecked(true);
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Do never close CMD while a process is running !!!"), r.answer,
                                    QStringLiteral("Diskferry!")});
        Form1->CheckBoxCMD->click();
        EXPECT_EQ(Form1->ConsoleShowMode, r.shown ? 1 : 0);
        EXPECT_EQ(Form1->CheckBoxCMD->isChecked(), r.shown);
        EXPECT_EQ(Form1->commandChecked(QStringLiteral("zeigeCMD1")), r.shown);
        EXPECT_EQ(Form1->CheckBoxHalteCMD->isEnabled(), r.shown);
        EXPECT_EQ(Form1->commandEnabled(QStringLiteral("HalteCMDoffen1")), r.shown);
        for (QCheckBox* box : logFileBoxes()) {
            EXPECT_EQ(box->isEnabled(), !r.shown);
            EXPECT_EQ(box->isChecked(), !r.shown) << "Cancel leaves the log boxes as they were";
        }
    }
}

TEST(ConsoleOptions, HoldModeNeedsConfirmationAndAShownConsole)
{
    ProgramFolder folder;
    FormSet forms;
    Form1->Language = QStringLiteral("de");
    ScriptedPrompter script;
    script.expect(ExpectMessage{QStringLiteral("CMD niemals"), PromptAnswer::Ok, {}});
    Form1->CheckBoxCMD->click();

    script.expect(ExpectMessage{QStringLiteral("Soll diese Option wirklich gesetzt werden?"), PromptAnswer::No,
                                QStringLiteral("Warning!")});
    Form1->CheckBoxHalteCMD->click();
    EXPECT_FALSE(Form1->CheckBoxHalteCMD->isChecked());
    EXPECT_FALSE(Form1->holdConsoleOpen());

    script.expect(ExpectMessage{QStringLiteral("Soll diese Option wirklich gesetzt werden?"), PromptAnswer::Yes, {}});
    Form1->CheckBoxHalteCMD->click();
    EXPECT_TRUE(Form1->CheckBoxHalteCMD->isChecked());
    EXPECT_TRUE(Form1->commandChecked(QStringLiteral("HalteCMDoffen1")));
    EXPECT_TRUE(Form1->holdConsoleOpen());

    // Hiding the console again disables the box without clearing it; hold
    // mode must not outlive the console.
    Form1->CheckBoxCMD->click();
    EXPECT_TRUE(Form1->CheckBoxHalteCMD->isChecked());
    EXPECT_FALSE(Form1->CheckBoxHalteCMD->isEnabled());
    EXPECT_FALSE(Form1->holdConsoleOpen());
}

} // namespace
