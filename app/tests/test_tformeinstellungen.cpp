// The settings window: each control writes its line of the settings file, the
// show and activation handlers, the choosers, the colours, and the OpenCBM
// scripts run through the interpreter against small stand-in tools.
#include "ui/mainwindow/allforms.h"
#include "model/colourtext.h"
#include "ui/mainwindow/listcolours.h"
#include "runner/scriptrunner.h"
#include "model/settingsfile.h"
#include "model/settingsstate.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace df;
using namespace df::test;

namespace {

class SettingsWindow : public ::testing::Test {
protected:
    SettingsWindow()
    {
        takeStoredSettings(*Form1, firstRunSettings());
    }

    TFormEinstellungen& window() { return *FormEinstellungen; }
    QString settingsPath() const { return folder.tool(kSettingsFileName); }

    // OK, then the lines of the file it wrote.
    QStringList pressOk()
    {
        window().Button1Click();
        QFile file(settingsPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return settingsFileLines(file.readAll());
    }

    // A small program in the tools folder that stands in for an OpenCBM tool.
    void fakeTool(const QString& name, const QByteArray& body)
    {
        folder.write("bin/" + name, "#!/bin/sh\n" + body);
        QFile::setPermissions(folder.tool(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray toolsFile(const QString& name) const
    {
        QFile file(folder.tool(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ProgramFolder folder{ProgramFolder::Tools::FromBuild};
    FormSet forms;
};

struct ControlCase {
    const char* name;
    std::function<void(TFormEinstellungen&, ScriptedPrompter&)> prepare;  // before the baseline
    std::function<void(TFormEinstellungen&, ScriptedPrompter&)> act;
    std::vector<std::pair<int, QString>> changedLines;
};

void nothing(TFormEinstellungen&, ScriptedPrompter&) {}

// Clicks a path button whose file dialog answers `answer`.
std::function<void(TFormEinstellungen&, ScriptedPrompter&)> chooser(QPushButton* TFormEinstellungen::* button,
                                                                    const char* answer)
{
    return [=](TFormEinstellungen& w, ScriptedPrompter& s) {
        s.expect(ExpectFile{QString(answer)});
        (w.*button)->click();
    };
}

} // namespace

// Each case builds its own windows in its own program folder, one set at a
// time: no fixture's windows stand beside them.
TEST(SettingsWindowControls, EachControlWritesItsLine)
{
    const ControlCase cases[] = {
        {"RadioButtonInitialFolder", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonInitialFolder->click(); }, {{21, "true"}}},
        {"RadioButtonLastFolder",
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonInitialFolder->click(); },
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonLastFolder->click(); }, {{21, "false"}}},
        {"CheckBoxOnlyCBM4Win", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.CheckBoxOnlyCBM4Win->click(); }, {{53, "true"}}},
        {"RadioButtonOriginal", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonOriginal->click(); },
         {{23, "--transfer=original"}}},
        {"RadioButtonSerial1", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonSerial1->click(); },
         {{23, "--transfer=serial1"}}},
        {"RadioButtonSerial2",
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonParallel->click(); },
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonSerial2->click(); },
         {{23, "--transfer=serial2"}}},
        {"RadioButtonParallel", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonParallel->click(); },
         {{23, "--transfer=parallel"}}},
        {"RadioButtonNormal", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonNormal->click(); }, {{25, "--no-warp"}}},
        {"RadioButtonWarp",
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonNormal->click(); },
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.RadioButtonWarp->click(); }, {{25, "--warp"}}},
        {"TrackBar1", nothing, [](TFormEinstellungen& w, ScriptedPrompter&) { w.TrackBar1->setValue(99); },
         {{27, "99"}}},
        {"VersionsPruefung",
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.VersionsPruefung->setChecked(true); },
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.VersionsPruefung->click(); }, {{5, "false"}}},
        {"CheckBox1 (shares the version check's handler)", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.CheckBox1->click(); }, {{5, "false"}}},
        {"ButtonVice", nothing, chooser(&TFormEinstellungen::ButtonVice, "/opt/vice/bin/x64"),
         {{1, "/opt/vice/bin"}}},
        {"ButtonVice128", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter& s) {
             s.expect(ExpectFile{QString("/opt/emu/frodo")});
             w.ButtonVice128Click();   // the button is disabled in the window
         },
         {{3, "/opt/emu/frodo"}}},
        {"ButtonDirMaster", nothing, chooser(&TFormEinstellungen::ButtonDirMaster, "/opt/dm/DirMaster.exe"),
         {{7, "/opt/dm/DirMaster.exe"}}},
        {"ButtonHexEditor", nothing, chooser(&TFormEinstellungen::ButtonHexEditor, "/usr/bin/ghex"),
         {{9, "/usr/bin/ghex"}}},
        {"ButtonTextEditor", nothing, chooser(&TFormEinstellungen::ButtonTextEditor, "/usr/bin/mousepad"),
         {{61, "/usr/bin/mousepad"}}},
        {"Button3", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter& s) {
             s.expect(ExpectFile{QString("/home/c64/disks"), FileDialogKind::Folder});
             w.Button3->click();
         },
         {{19, "/home/c64/disks"}}},
        {"BtnFontColor", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter& s) {
             s.expect(ExpectColour{QColor(1, 2, 3)});
             w.BtnFontColor->click();
         },
         {{57, "$00030201"}}},
        {"BtnBackColor", nothing,
         [](TFormEinstellungen& w, ScriptedPrompter& s) {
             s.expect(ExpectColour{QColor(255, 0, 0)});
             w.BtnBackColor->click();
         },
         {{59, "clRed"}}},
        {"SpeedButton3",
         [](TFormEinstellungen&, ScriptedPrompter&) {
             Form1->FontColour = "clLime";
             Form1->BackColour = "clNavy";
         },
         [](TFormEinstellungen& w, ScriptedPrompter&) { w.SpeedButton3->click(); },
         {{57, "$00D28B80"}, {59, "$00993C22"}}},
        {"CheckBoxSpeedSelector of the main window", nothing,
         [](TFormEinstellungen&, ScriptedPrompter&) { Form1->CheckBoxSpeedSelector->setChecked(true); },
         {{15, "true"}}},
    };

    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder caseFolder{ProgramFolder::Tools::FromBuild};
        FormSet caseForms;
        takeStoredSettings(*Form1, firstRunSettings());
        TFormEinstellungen& w = *FormEinstellungen;
        ScriptedPrompter script;

        c.prepare(w, script);
        QStringList expected = settingsLines(w.settingsToWrite());
        c.act(w, script);
        for (const auto& [line, value] : c.changedLines)
            expected[line] = value;

        w.Button1Click();
        QFile file(caseFolder.tool(kSettingsFileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(settingsFileLines(file.readAll()), expected);
    }
}

// The options kept in other windows' controls are written from those
// controls, as far as the windows have them.
TEST_F(SettingsWindow, ControlsOfOtherWindowsWriteTheirLines)
{
    // Every row is checked: through its control where the window has it,
    // otherwise through the main window's field, which is then written.
    struct Case {
        QWidget* (*window)();
        const char* control;
        QString MainState::* field;
        int line;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {[]() -> QWidget* { return Form1; }, "CheckBoxSpeedSelector", &MainState::SpeedSelectorOpen, 15, "true", "false"},
        {[]() -> QWidget* { return Form1; }, "MauscursoralsHand1", &MainState::HandCursor, 17, "true", "false"},
        {[]() -> QWidget* { return FormWarnung; }, "CheckBoxFormatieren", &MainState::FormatBeforeWrite, 29, "true",
         "false"},
        {[]() -> QWidget* { return FormWarnung; }, "CheckBoxLogFile", &MainState::ShowWriteLog, 31, "true", "false"},
        {[]() -> QWidget* { return FormTransferWahl; }, "CheckBoxLogFile", &MainState::ShowReadLog, 33, "true",
         "false"},
        {[]() -> QWidget* { return FormWarnung; }, "RadioButtonCBM4Win", &MainState::WriteTool, 35, "CBM4Win",
         "NibTool"},
        {[]() -> QWidget* { return FormTransferWahl; }, "RadioButtonCBM4Win", &MainState::ReadTool, 37, "CBM4Win",
         "NibTool"},
        {[]() -> QWidget* { return FormCBMFormat; }, "RadioButton40", &MainState::FormatTracks, 39, "extended",
         "normal"},
        {[]() -> QWidget* { return FormCBMFormat; }, "CheckBoxLogFile", &MainState::FormatShowLog, 41, "true",
         "false"},
        {[]() -> QWidget* { return FormCBMFormat; }, "CheckBox2", &MainState::FormatOriginalPattern, 43, "true",
         "false"},
        {[]() -> QWidget* { return FormCBMFormat; }, "CheckBox3", &MainState::FormatDemagnetize, 45, "true", "false"},
        {[]() -> QWidget* { return FormCBMFormat; }, "CheckBox4", &MainState::FormatNoBump, 47, "true", "false"},
        {[]() -> QWidget* { return FormCBMFormat; }, "CheckBox1", &MainState::FormatVerify, 49, "true", "false"},
        {[]() -> QWidget* { return FormBASICEditor; }, "CheckBoxSyntax", &MainState::BasicSyntaxHighlight, 55, "true",
         "false"},
    };
    int throughControls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* window = c.window();
        auto* button = window->findChild<QAbstractButton*>(c.control);
        auto* action = window->findChild<QAction*>(c.control);
        if (button || action)
            ++throughControls;
        for (const bool checked : {true, false}) {
            if (button) {
                button->setAutoExclusive(false);
                button->setCheckable(true);
                button->setChecked(checked);
            } else if (action) {
                action->setCheckable(true);
                action->setChecked(checked);
            } else {
                (*Form1).*c.field = QLatin1String(checked ? c.on : c.off);
            }
            EXPECT_EQ(pressOk()[c.line], checked ? c.on : c.off);
        }
    }
    EXPECT_GE(throughControls, 5);

    // The format retries: the format window's field where it has one, else the main window's.
    for (const char* count : {"4", "7"}) {
        if (auto* retries = FormCBMFormat->findChild<QLineEdit*>("AnzahlWiederhol"))
            retries->setText(QLatin1String(count));
        else if (auto* spin = FormCBMFormat->findChild<QSpinBox*>("AnzahlWiederhol"))
            spin->setValue(QByteArray(count).toInt());
        else
            Form1->FormatRetries = QLatin1String(count);
        EXPECT_EQ(pressOk()[51], count);
    }
}

TEST_F(SettingsWindow, WrittenFileRestoresTheSettingsAtTheNextStart)
{
    StoredSettings changed = firstRunSettings();
    changed.ViceFolder = "/opt/vice";
    changed.HexEditorPath = "";
    changed.TransferMode = "--transfer=serial1";
    changed.WarpOption = "--no-warp";
    changed.SerialD64Seconds = 101;
    changed.Language = "de";
    changed.FontColour = "clYellow";
    takeStoredSettings(*Form1, changed);
    window().FormShow();   // the controls show the fields, and OK writes them back

    pressOk();
    const SettingsReadResult read = readSettingsFile(settingsPath());
    EXPECT_EQ(read.status, SettingsReadStatus::Ok);
    EXPECT_EQ(read.values, changed);
}

TEST_F(SettingsWindow, OkLeavesTheCurrentFolderAndRemovesTheFlagFile)
{
    folder.write("bin/flag.tmp", "x");
    const QString before = QDir::currentPath();
    pressOk();
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(QFile::exists(folder.tool("flag.tmp")));
}

TEST_F(SettingsWindow, FailedWriteIsReportedAndKeepsTheOldFile)
{
    // A folder where the file should be: nothing can be written in its place.
    QDir(folder.toolsPath()).remove(kSettingsFileName);
    QDir(folder.toolsPath()).mkdir(kSettingsFileName);
    ScriptedPrompter script;
    script.expect(ExpectMessage{"diskferry.ini", PromptAnswer::Ok, "Error!"});
    window().Button1Click();
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

TEST_F(SettingsWindow, ShowChecksTheStoredOptionsAndKeepsTheDurationInRange)
{
    struct Case {
        QString transferMode;
        QString warpOption;
        int seconds;
        QRadioButton* TFormEinstellungen::* transferRadio;   // nullptr: the design choice stays
        QRadioButton* TFormEinstellungen::* warpRadio;
        int storedSeconds;
        QString timeText;
    };
    const Case cases[] = {
        {"--transfer=original", "--no-warp", 70, &TFormEinstellungen::RadioButtonOriginal,
         &TFormEinstellungen::RadioButtonNormal, 70, "00:01:10"},
        {"--transfer=parallel", "--warp", 130, &TFormEinstellungen::RadioButtonParallel,
         &TFormEinstellungen::RadioButtonWarp, 130, "00:02:10"},
        {"--transfer=serial1", "--warp", 200, &TFormEinstellungen::RadioButtonSerial1,
         &TFormEinstellungen::RadioButtonWarp, 130, "00:02:10"},
        {"--transfer=turbo", "", 10, &TFormEinstellungen::RadioButtonSerial2, &TFormEinstellungen::RadioButtonWarp,
         70, "00:01:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transferMode.toStdString());
        Form1->TransferMode = c.transferMode;
        Form1->WarpOption = c.warpOption;
        Form1->SerialD64Seconds = c.seconds;
        TFormEinstellungen w(WindowContext{*Form1, *Form1});   // a fresh window with the design choices
        w.FormShow();
        EXPECT_TRUE((w.*c.transferRadio)->isChecked());
        EXPECT_TRUE((w.*c.warpRadio)->isChecked());
        EXPECT_EQ(Form1->TransferMode, c.transferMode);   // no radio button stands for an unknown value
        EXPECT_EQ(Form1->SerialD64Seconds, c.storedSeconds);
        EXPECT_EQ(w.TrackBar1->value(), c.storedSeconds);
        EXPECT_EQ(w.StaticText7->text(), c.timeText);
    }
}

TEST_F(SettingsWindow, ActivationFillsTheEditsAndSettlesTheDrive)
{
    int detections = 0;
    QObject::connect(Form1->item("CBMStatusButton"), &QAction::triggered, [&] {
        ++detections;
        Form1->DriveType = "1541 (XP1541)";
        Form1->DriveNumber = "9";
    });
    Form1->ViceFolder = "/opt/vice";
    Form1->DirMasterPath = "/opt/dm/DirMaster.exe";
    Form1->HexEditorPath = "/usr/bin/ghex";
    Form1->InitialImageFolder = "/home/c64";
    Form1->UseInitialFolder = "true";
    Form1->CheckOpenCbmAtStart = "true";

    window().CheckBoxLaufwerkserkennungClick();
    EXPECT_EQ(detections, 1);
    EXPECT_EQ(Form1->DriveDetection, "auto");
    EXPECT_EQ(window().EditVice->text(), "/opt/vice");
    EXPECT_EQ(window().EditDirMasterPfad->text(), "/opt/dm/DirMaster.exe");
    EXPECT_EQ(window().EditHexEditor->text(), "/usr/bin/ghex");
    EXPECT_EQ(window().EditInitialFolder->text(), "/home/c64");
    EXPECT_TRUE(window().RadioButtonInitialFolder->isChecked());
    EXPECT_TRUE(window().VersionsPruefung->isChecked());
    EXPECT_EQ(window().ComboBoxLaufwerkTyp->currentText(), "1541 (XP1541)");
    EXPECT_EQ(window().ComboBoxLaufwerkNr->currentText(), "9");
    EXPECT_FALSE(window().ComboBoxLaufwerkTyp->isEnabled());
    EXPECT_FALSE(window().ComboBoxLaufwerkNr->isEnabled());
    EXPECT_EQ(Form1->GroupBox2->title(), " 1541 (XP1541) Device 9 ");

    // Manual mode: no detection, the user picks model and number.
    window().CheckBoxLaufwerkserkennung->click();
    EXPECT_EQ(detections, 1);
    EXPECT_EQ(Form1->DriveDetection, "manu");
    EXPECT_TRUE(window().ComboBoxLaufwerkTyp->isEnabled());
    EXPECT_TRUE(window().ComboBoxLaufwerkNr->isEnabled());

    // Back to automatic: the detection runs again.
    window().CheckBoxLaufwerkserkennung->click();
    EXPECT_EQ(detections, 2);
    EXPECT_EQ(Form1->DriveDetection, "auto");
}

TEST_F(SettingsWindow, CancelledChoosersChangeNothing)
{
    struct Case {
        QPushButton* TFormEinstellungen::* button;
        QLineEdit* TFormEinstellungen::* edit;
        QString MainState::* field;
        bool editShowsField;   // the last three refresh their edit from the field
    };
    const Case cases[] = {
        {&TFormEinstellungen::ButtonVice, &TFormEinstellungen::EditVice, &MainState::ViceFolder, false},
        {&TFormEinstellungen::ButtonDirMaster, &TFormEinstellungen::EditDirMasterPfad, &MainState::DirMasterPath,
         true},
        {&TFormEinstellungen::ButtonHexEditor, &TFormEinstellungen::EditHexEditor, &MainState::HexEditorPath, true},
        {&TFormEinstellungen::ButtonTextEditor, &TFormEinstellungen::EditTextEditor, &MainState::TextEditorPath,
         true},
    };
    for (const Case& c : cases) {
        Form1->*c.field = "/the/field";
        (window().*c.edit)->setText("shown before");
        ScriptedPrompter script;
        script.expect(ExpectFile{std::nullopt});
        (window().*c.button)->click();
        EXPECT_EQ(Form1->*c.field, "/the/field");
        EXPECT_EQ((window().*c.edit)->text(), c.editShowsField ? "/the/field" : "shown before");
    }

    Form1->InitialImageFolder = "/kept";
    ScriptedPrompter script;
    script.expect(ExpectFile{std::nullopt, FileDialogKind::Folder}).expect(ExpectColour{}).expect(ExpectColour{});
    window().Button3->click();
    window().BtnFontColor->click();
    window().BtnBackColor->click();
    EXPECT_EQ(Form1->InitialImageFolder, "/kept");
    EXPECT_EQ(Form1->FontColour, firstRunSettings().FontColour);
    EXPECT_EQ(Form1->BackColour, firstRunSettings().BackColour);
}

TEST_F(SettingsWindow, ViceChoiceDerivesTheEmulatorPaths)
{
    ScriptedPrompter script;
    script.expect(ExpectFile{QString("/opt/vice/x128")});
    window().ButtonVice->click();
    EXPECT_EQ(Form1->ViceFolder, "/opt/vice");
    EXPECT_EQ(window().EditVice->text(), "/opt/vice");
    EXPECT_EQ(Form1->X64Path, "/opt/vice/x64");
    EXPECT_EQ(Form1->Xplus4Path, "/opt/vice/xplus4");
}

TEST_F(SettingsWindow, ColoursPaintListsAndReverseFields)
{
    const auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
    const auto text = [](QWidget* w) { return w->palette().color(QPalette::Text); };
    const QColor font(0x80, 0x8B, 0xD2);
    const QColor back(0x22, 0x3C, 0x99);

    window().SpeedButton3->click();
    for (QWidget* list : {static_cast<QWidget*>(Form1->ListBox1), static_cast<QWidget*>(Form1->ListBox2)}) {
        EXPECT_EQ(base(list), back);
        EXPECT_EQ(text(list), font);
    }
    for (QWidget* field : {Form1->DiskName, Form1->DiskName2, Form1->BlockFree, Form1->BlockFree2}) {
        EXPECT_EQ(base(field), font);
        EXPECT_EQ(text(field), back);
    }

    ScriptedPrompter script;
    script.expect(ExpectColour{QColor(Qt::yellow)}).expect(ExpectColour{QColor(Qt::black)});
    window().BtnFontColor->click();
    window().BtnBackColor->click();
    EXPECT_EQ(text(Form1->ListBox1), QColor(Qt::yellow));
    EXPECT_EQ(base(Form1->ListBox2), QColor(Qt::black));
    EXPECT_EQ(base(Form1->BlockFree), QColor(Qt::yellow));
    EXPECT_EQ(text(Form1->DiskName2), QColor(Qt::black));
    EXPECT_EQ(Form1->FontColour, "clYellow");
    EXPECT_EQ(Form1->BackColour, "clBlack");
}

// Options written from this window's controls used to be lost at close when
// the window had not been opened in that run.
TEST_F(SettingsWindow, StoredOptionsSurviveARunWithoutTheWindow)
{
    Form1->UseInitialFolder = "true";
    Form1->OnlyOpenCbm = "true";
    Form1->TextEditorPath = "/usr/bin/mousepad";
    TFormEinstellungen w(WindowContext{*Form1, *Form1});
    EXPECT_TRUE(w.RadioButtonInitialFolder->isChecked());
    EXPECT_FALSE(w.RadioButtonLastFolder->isChecked());
    EXPECT_TRUE(w.EditInitialFolder->isEnabled());
    EXPECT_TRUE(w.CheckBoxOnlyCBM4Win->isChecked());
    EXPECT_EQ(w.EditTextEditor->text(), "/usr/bin/mousepad");
    const StoredSettings written = w.settingsToWrite();
    EXPECT_EQ(written.UseInitialFolder, "true");
    EXPECT_EQ(written.OnlyOpenCbm, "true");
}

// ------------------------------------------------------------ OpenCBM scripts

TEST_F(SettingsWindow, InstallRunsInstcbmOnTheChosenPortAndAsksForARestart)
{
    struct Case {
        QRadioButton* TFormEinstellungen::* port;
        QString language;
        QByteArray arguments;
        QString note;
    };
    const Case cases[] = {
        {&TFormEinstellungen::LPT1, "us", "--lpt=1\n", "Please check installation by using button [OpenCBM Info]"},
        {&TFormEinstellungen::LPT2, "de", "--lpt=2\n", "Bitte überprüfe die Installation mit dem Button"},
    };
    fakeTool("instcbm", "echo \"$@\" >> args.txt\n");
    for (const Case& c : cases) {
        QFile::remove(folder.tool("args.txt"));
        Form1->Language = c.language;
        Form1->RestartRequired = 0;
        (window().*c.port)->click();
        const QString before = QDir::currentPath();

        ScriptedPrompter script;
        script.expect(ExpectMessage{c.note, PromptAnswer::Ok, "Note!"});
        window().ButtonCBMInst->click();

        EXPECT_EQ(toolsFile("args.txt"), c.arguments);
        EXPECT_EQ(Form1->RestartRequired, 1);
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(QDir::currentPath(), before);
        EXPECT_FALSE(QFile::exists(folder.tool("flag.tmp")));
        EXPECT_FALSE(QFile::exists(folder.tool("doit.bat")));
    }
}

TEST_F(SettingsWindow, RemoveRunsInstcbmAndBlocksEveryOperation)
{
    fakeTool("instcbm", "echo \"$@\" >> args.txt\n");
    ScriptedPrompter script;
    script.expect(ExpectMessage{"CBM4Win was removed from the system.", PromptAnswer::Ok, "Note!"});
    window().ButtonCBMDeInst->click();

    EXPECT_EQ(toolsFile("args.txt"), "-r\n");
    EXPECT_EQ(Form1->Busy, 1);
    EXPECT_EQ(Form1->RestartRequired, 1);
    EXPECT_FALSE(QFile::exists(folder.tool("flag.tmp")));
}

TEST_F(SettingsWindow, InfoShowsTheCheckAndTheToolVersions)
{
    fakeTool("cbmcopy", "echo \"cbmcopy version 0.4.2 $1\"\n");
    fakeTool("cbmformat", "echo \"cbmformat version 0.4.2 $1\"\n");
    fakeTool("d64copy", "echo \"d64copy version 0.4.2 $1\"\n");
    fakeTool("instcbm", "printf 'head 1\\nhead 2\\nhead 3\\nDriver ok\\nPort LPT1\\n'\n");
    Form1->Language = "de";
    const QString before = QDir::currentPath();

    QStringList shown[4];
    QString title;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!Formcbm4winInfo->isVisible())
            return;
        TFormcbm4winInfo& info = *Formcbm4winInfo;
        int i = 0;
        for (QPlainTextEdit* memo : {info.Memo1, info.Memo2, info.Memo3, info.Memo4})
            shown[i++] = memo->toPlainText().split('\n');
        title = info.StaticText1->text();
        info.Button1->click();
    });
    closer.start(10);
    window().Button2->click();
    closer.stop();

    EXPECT_EQ(shown[0], QStringList({"Driver ok", "Port LPT1"}));
    EXPECT_EQ(shown[1], QStringList{"cbmcopy version 0.4.2 -V"});
    EXPECT_EQ(shown[2], QStringList{"cbmformat version 0.4.2 -V"});
    EXPECT_EQ(shown[3], QStringList{"d64copy version 0.4.2 -V"});
    EXPECT_EQ(title, "Komponenten");
    EXPECT_EQ(QDir::currentPath(), before);
    for (const char* name : {"doit.bat", "flag.tmp", "aus1.txt", "aus2.txt", "aus3.txt", "aus5.txt"})
        EXPECT_FALSE(QFile::exists(folder.tool(name))) << name;
}

// An editor path can be emptied: the field, its edit and the line OK writes.
TEST_F(SettingsWindow, ClearButtonsEmptyTheEditorPaths)
{
    const struct {
        QToolButton* TFormEinstellungen::*clear;
        QLineEdit* TFormEinstellungen::*edit;
        QString MainState::*field;
        int line;
    } cases[] = {
        {&TFormEinstellungen::ClearDirMaster, &TFormEinstellungen::EditDirMasterPfad, &MainState::DirMasterPath, 7},
        {&TFormEinstellungen::ClearHexEditor, &TFormEinstellungen::EditHexEditor, &MainState::HexEditorPath, 9},
        {&TFormEinstellungen::ClearTextEditor, &TFormEinstellungen::EditTextEditor, &MainState::TextEditorPath, 61},
    };
    for (const auto& c : cases) {
        Form1->*c.field = "/usr/bin/some-editor";
        (window().*c.edit)->setText(Form1->*c.field);
        ASSERT_EQ(pressOk()[c.line], "/usr/bin/some-editor");
        (window().*c.clear)->click();
        EXPECT_TRUE((Form1->*c.field).isEmpty()) << c.line;
        EXPECT_TRUE((window().*c.edit)->text().isEmpty()) << c.line;
        EXPECT_EQ(pressOk()[c.line], QString()) << c.line;
    }
}

// The pickers list programs, whatever they are named; the image editor's no
// longer only files named like the Windows program.
TEST_F(SettingsWindow, PathPickersListPrograms)
{
    const struct {
        QPushButton* TFormEinstellungen::*button;
        const char* filter;
    } cases[] = {
        {&TFormEinstellungen::ButtonVice, "Vice (x*.exe x*)"},
        {&TFormEinstellungen::ButtonDirMaster, "DirMaster (*.exe *)"},
        {&TFormEinstellungen::ButtonHexEditor, "Hex-Editor (*.exe *)"},
        {&TFormEinstellungen::ButtonTextEditor, "Hex-Editor (*.exe *)"},
    };
    for (const auto& c : cases) {
        ScriptedPrompter script;
        script.expect(ExpectFile{std::nullopt});
        (window().*c.button)->click();
        ASSERT_EQ(script.fileRequests().size(), 1u) << c.filter;
        EXPECT_EQ(script.fileRequests().back().filter, QString::fromLatin1(c.filter));
        EXPECT_TRUE(script.fileRequests().back().executablesOnly) << c.filter;
    }
}
