// The settings as a user meets them: changed in the settings window, kept
// over a restart of the program, and the OpenCBM functions run against the
// stand-in tools and their virtual drive.
#include "ui/mainwindow/allforms.h"
#include "model/settingsfile.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

// Runs "OpenCBM Info" and returns what its window showed in Memo1.
QStringList openCbmInfoCheck()
{
    QStringList check;
    // The timer fires only while an event loop runs, so the lines are read only if the click below
    // runs one, as a modal window does; check stays empty if the window never shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!Formcbm4winInfo->isVisible())
            return;
        check = Formcbm4winInfo->Memo1->toPlainText().split('\n');
        // Closing the window lets the click below return.
        Formcbm4winInfo->Button1->click();
    });
    closer.start(10);
    FormEinstellungen->Button2->click();
    return check;
}

} // namespace

TEST(SettingsAcrossRuns, ChangedSettingsAreThereAfterARestart)
{
    ProgramFolder folder{ProgramFolder::Tools::FromBuild};
    // Kept from the first run, since the restart must show the same path.
    QString hexEditorOfTheFirstRun;   // proposed at start where xterm and hexedit are installed
    {
        // The forms in this block are the first run; the FormSet after the block is the restart.
        FormSet forms;
        TFormEinstellungen& w = *FormEinstellungen;
        hexEditorOfTheFirstRun = Form1->HexEditorPath;
        w.FormShow();
        ScriptedPrompter script;
        // Answers the two file prompts in the order they come: the program file first, then the
        // folder.
        script.expect(ExpectFile{QString("/opt/tools/DirMaster.exe")})
            .expect(ExpectFile{folder.path(), FileDialogKind::Folder});
        w.RadioButtonOriginal->click();
        w.RadioButtonNormal->click();
        w.TrackBar1->setValue(95);
        w.ButtonDirMaster->click();
        w.RadioButtonInitialFolder->click();
        w.Button3->click();
        w.SpeedButton3->click();
        w.CheckBoxOnlyCBM4Win->click();
        // The checks after the restart depend on this close succeeding.
        ASSERT_TRUE(Form1->FormClose());
    }
    FormSet forms;
    // The settings are kept as text, so the check boxes come back as "true".
    EXPECT_EQ(Form1->TransferMode, "--transfer=original");
    EXPECT_EQ(Form1->WarpOption, "--no-warp");
    EXPECT_EQ(Form1->SerialD64Seconds, 95);
    EXPECT_EQ(Form1->DirMasterPath, "/opt/tools/DirMaster.exe");
    EXPECT_EQ(Form1->UseInitialFolder, "true");
    EXPECT_EQ(Form1->InitialImageFolder, folder.path());
    EXPECT_EQ(Form1->HexEditorPath, hexEditorOfTheFirstRun);
    EXPECT_EQ(Form1->OnlyOpenCbm, "true");
    // These two are checked right after the restart; the radio buttons and slider below only after
    // FormShow.
    EXPECT_TRUE(FormEinstellungen->RadioButtonInitialFolder->isChecked());
    EXPECT_TRUE(FormEinstellungen->CheckBoxOnlyCBM4Win->isChecked());
    FormEinstellungen->FormShow();
    EXPECT_TRUE(FormEinstellungen->RadioButtonOriginal->isChecked());
    EXPECT_TRUE(FormEinstellungen->RadioButtonNormal->isChecked());
    EXPECT_EQ(FormEinstellungen->TrackBar1->value(), 95);
}

TEST(OpenCbmFunctions, InstallRemoveAndInfoChangeAndShowTheDriver)
{
    ProgramFolder folder{ProgramFolder::Tools::FromBuild};
    FormSet forms;
    TFormEinstellungen& w = *FormEinstellungen;

    {
        ScriptedPrompter script;
        // The message box titled "Note!" is answered with Ok.
        script.expect(ExpectMessage{"[OpenCBM Info]", PromptAnswer::Ok, "Note!"});
        // The port is chosen before installing, so the info reports LPT2.
        w.LPT2->click();
        w.ButtonCBMInst->click();
    }
    EXPECT_EQ(openCbmInfoCheck(),
              QStringList({"Driver: installed for LPT2", "Cable: XM1541/XA1541 (serial)", "The configuration is OK."}));
    EXPECT_TRUE(Formcbm4winInfo->Memo2->toPlainText().startsWith("cbmcopy Version"));
    EXPECT_TRUE(Formcbm4winInfo->Memo3->toPlainText().startsWith("cbmformat Version"));
    EXPECT_TRUE(Formcbm4winInfo->Memo4->toPlainText().startsWith("d64copy Version"));

    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{"CBM4Win was removed", PromptAnswer::Ok, "Note!"});
        w.ButtonCBMDeInst->click();
    }
    // After the removal the main form's Busy is expected to be 1.
    EXPECT_EQ(Form1->Busy, 1);
    EXPECT_EQ(openCbmInfoCheck(),
              QStringList({"Driver: not installed", "*** There were errors in the current configuration."}));
}

// An editor path the user emptied stays empty at the next start, though an
// editor is installed that a start proposes for an empty path; one chosen
// again is kept.
TEST(SettingsAcrossRuns, EmptiedEditorPathsStayEmptyAfterARestart)
{
    QTemporaryDir installed;
    for (const char* program : {"xterm", "hexedit", "nano"}) {
        const QString path = installed.path() + '/' + program;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        // Owner-only permissions with execute, so the files count as installed programs.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The folder is put before the old PATH, so these programs are found first.
    qputenv("PATH", QFile::encodeName(installed.path()) + ':' + path);
    struct RestorePath {
        QByteArray path;
        // Puts the old PATH back when the test ends, an early return from a failed ASSERT
        // included.
        ~RestorePath() { qputenv("PATH", path); }
    } restore{path};

    ProgramFolder folder{ProgramFolder::Tools::FromBuild};
    {
        FormSet forms;
        ASSERT_FALSE(Form1->HexEditorPath.isEmpty()) << "proposed at the first start";
        ASSERT_FALSE(Form1->TextEditorPath.isEmpty()) << "proposed at the first start";
        // Emptied in the first run; the restart must not propose the installed editors again.
        FormEinstellungen->ClearHexEditor->click();
        FormEinstellungen->ClearTextEditor->click();
        ASSERT_TRUE(Form1->FormClose());
    }
    {
        FormSet forms;
        EXPECT_EQ(Form1->HexEditorPath, QString());
        EXPECT_EQ(Form1->TextEditorPath, QString());
        ScriptedPrompter script;
        // A hex editor chosen again in the second run must survive the third start.
        script.expect(ExpectFile{QString("/opt/hex/hexer")});
        FormEinstellungen->ButtonHexEditor->click();
        ASSERT_TRUE(Form1->FormClose());
    }
    FormSet forms;
    EXPECT_EQ(Form1->HexEditorPath, "/opt/hex/hexer");
    // The text editor, not chosen again, stays empty.
    EXPECT_EQ(Form1->TextEditorPath, QString());
}
