// Drive detection, status, reset and the floppy directory of the main window,
// end to end: real scripts through the interpreter and the drive tools on the
// virtual drive, in a temporary program folder.
#include "ui/mainwindow/formset.h"
#include "runner/scriptrunner.h"
#include "ui/mainwindow/tform1.h"
#include "ui/windows/tformeinstellungen.h"
#include "support/drivesettings.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QRadioButton>
#include <QProcess>
#include <QProgressBar>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace df;
using test::ExpectMessage;
using test::ScriptedPrompter;

const QString kSerial2 = QStringLiteral("--transfer=serial2");
const QString kParallel = QStringLiteral("--transfer=parallel");

const QStringList kDemoDiskLines = {QStringLiteral("1    \"hello\"            prg"),
                                    QStringLiteral("4    \"counting bytes\"   prg"),
                                    QStringLiteral("1    \"readme\"           seq")};

class DriveE2E : public test::WindowE2E {
protected:
    bool toolsFileExists(const char* name) const { return QFile::exists(tools.path(QString::fromLatin1(name))); }

    QStringList rightLines() const
    {
        QStringList lines;
        for (int i = 0; i < Form1->ListBox2->count(); ++i)
            lines << Form1->ListBox2->item(i)->text();
        return lines;
    }

};

// ------------------------------------------------------------- detection

struct DetectCase {
    const char* name;
    std::map<QString, QString> drive;
    const char* caption;
    bool formatEnabled;
    bool writeEnabled;
    QString transferModeAfter;   // with the parallel mode chosen before
    bool parallelUsable;
    const char* linuxCaption = nullptr;   // the Linux tools' caption where it differs
};

void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class Detection : public DriveE2E, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(Detection, CaptionCommandsCableAndStatus)
{
    const DetectCase& c = GetParam();
    setDrive(c.drive);
    Form1->TransferMode = kParallel;
    Form1->setCommandEnabled(QStringLiteral("CBMFormat"), false);
    Form1->setCommandEnabled(QStringLiteral("win2cbm"), true);

    Form1->CBMStatusButtonClick();

    EXPECT_EQ(Form1->GroupBox2->title(), test::byShapes(c.caption, c.linuxCaption));
    EXPECT_EQ(Form1->commandEnabled(QStringLiteral("CBMFormat")), c.formatEnabled);
    EXPECT_EQ(Form1->commandEnabled(QStringLiteral("win2cbm")), c.writeEnabled);
    EXPECT_EQ(Form1->TransferMode, c.transferModeAfter);
    EXPECT_EQ(FormEinstellungen->RadioButtonParallel->isEnabled(), c.parallelUsable);
    EXPECT_EQ(FormEinstellungen->ComboBoxLaufwerkTyp->currentText(), Form1->DriveType);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_TRUE(Form1->StatusCBM->text().startsWith(QStringLiteral("73, "))) << Form1->StatusCBM->text().toStdString();
    for (const char* left : {"doit.bat", "DIR.TXT", "flag.tmp", "status.tmp"})
        EXPECT_FALSE(toolsFileExists(left)) << left;
}

INSTANTIATE_TEST_SUITE_P(
    Drives, Detection,
    ::testing::Values(
        DetectCase{"serial1541", {}, " 1541  Device  8 ", true, true, kSerial2, false, " 1540 or 1541  Device  8 "},
        DetectCase{"parallel1571Device10", {{"model", "1571"}, {"device", "10"}, {"parallel", "yes"}},
                   " 1571 (XP1541) Device 10 ", true, true, kParallel, true},
        DetectCase{"ii1541Device9", {{"model", "1541-II"}, {"device", "9"}}, " 1541-II  Device  9 ", true, true,
                   kSerial2, false},
        DetectCase{"serial1581", {{"model", "1581"}, {"disk", "none"}}, " 1581  Device  8 ", false, false, kSerial2,
                   false},
        // Only a plain "1581 " counts as a 1581: with the cable marker the
        // whole-disk commands stay as they are (formatting enabled).
        DetectCase{"parallel1581", {{"model", "1581"}, {"parallel", "yes"}, {"disk", "none"}},
                   " 1581 (XP1541) Device  8 ", true, true, kParallel, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoDriveCase {
    const char* name;
    std::map<QString, QString> drive;
};

void PrintTo(const NoDriveCase& c, std::ostream* os) { *os << c.name; }

class NoDrive : public DriveE2E, public ::testing::WithParamInterface<NoDriveCase> {};

TEST_P(NoDrive, SaysSoAndStaysUsable)
{
    Form1->CBMStatusButtonClick();   // a drive found before keeps its fields
    ASSERT_EQ(Form1->DriveType, test::byShapes("1541 ", "1540 or 1541 "));
    Form1->ListBox2->addItem(QStringLiteral("old line"));
    Form1->DiskName2->setText(QStringLiteral("old name"));
    setDrive(GetParam().drive);
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{QStringLiteral("Floppy disk drive detection false. Please check cableling. "
                                                    "Cable type must be XM or XA-1541!  "),
                                     PromptAnswer::Ok, QStringLiteral("Diskferry!")});
        Form1->CBMStatusButtonClick();
    }
    EXPECT_EQ(Form1->DialogCancelled, 1);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->GroupBox2->title(), " no floppy disk drive detected ");
    EXPECT_EQ(Form1->DriveType, test::byShapes("1541 ", "1540 or 1541 "));
    EXPECT_EQ(Form1->DriveNumber, " 8");
    EXPECT_EQ(Form1->ListBox2->count(), 0);
    EXPECT_TRUE(Form1->DiskName2->text().isEmpty());
    EXPECT_EQ(findProcess(QStringLiteral("cbmctrl.exe")), 0) << "a hanging detection is killed";
    for (const char* left : {"doit.bat", "DIR.TXT", "flag.tmp", "status.tmp"})
        EXPECT_FALSE(toolsFileExists(left)) << left;

    // The directory command then stops after the same message; nothing else happens.
    Form1->DialogCancelled = 0;
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{QStringLiteral("Floppy disk drive detection false"), PromptAnswer::Ok, {}});
        Form1->cbmDIRClick();
    }
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_EQ(Form1->Busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, NoDrive,
                         ::testing::Values(NoDriveCase{"notConnected", {{"connected", "no"}}},
                                           NoDriveCase{"hangingTool", {{"hang", "cbmctrl"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveE2E, GermanNoDriveTexts)
{
    setDrive({{"connected", "no"}});
    Form1->Language = QStringLiteral("de");
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{QStringLiteral("Es konnte kein Commodore-Laufwerk gefunden werden, bitte "
                                                "Kabelverbindung prüfen. Kabeltyp muss XM oder XA-1541 sein."),
                                 PromptAnswer::Ok, QStringLiteral("Diskferry!")});
    Form1->CBMStatusButtonClick();
    EXPECT_EQ(Form1->GroupBox2->title(), " kein Laufwerk erkannt ");
}

TEST_F(DriveE2E, BusyOrBrokenInstallationSkipsDetection)
{
    setDrive({{"connected", "no"}});   // a detection that ran would show its message
    Form1->DialogCancelled = 0;
    const QString caption = Form1->GroupBox2->title();
    for (auto block : {&TForm1::Busy, &TForm1::OpenCbmConfigError}) {
        Form1->*block = 1;
        Form1->CBMStatusButtonClick();
        Form1->*block = 0;
    }
    EXPECT_EQ(Form1->GroupBox2->title(), caption);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_TRUE(Form1->DriveType.isEmpty());
    EXPECT_FALSE(toolsFileExists("doit.bat"));
}

struct ManualCase {
    const char* name;
    int typeIndex;    // -1: nothing chosen
    int numberIndex;
    const char* caption;
    bool formatEnabled;
};

void PrintTo(const ManualCase& c, std::ostream* os) { *os << c.name; }

class ManualMode : public DriveE2E, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualMode, TakesTheSettingsWindowsChoice)
{
    const ManualCase& c = GetParam();
    setDrive({{"connected", "no"}});   // manual mode asks no tool
    Form1->DriveDetection = QStringLiteral("manu");
    Form1->DriveType = QStringLiteral("1541 ");
    Form1->DriveNumber = QStringLiteral(" 9");
    Form1->setCommandEnabled(QStringLiteral("CBMFormat"), !c.formatEnabled);
    FormEinstellungen->ComboBoxLaufwerkTyp->setCurrentIndex(c.typeIndex);
    FormEinstellungen->ComboBoxLaufwerkNr->setCurrentIndex(c.numberIndex);
    Form1->CBMStatusButtonClick();
    EXPECT_EQ(Form1->GroupBox2->title(), QString::fromLatin1(c.caption));
    EXPECT_EQ(Form1->commandEnabled(QStringLiteral("CBMFormat")), c.formatEnabled);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_FALSE(toolsFileExists("doit.bat"));
}

INSTANTIATE_TEST_SUITE_P(Choices, ManualMode,
                         ::testing::Values(ManualCase{"d1571Device10", 4, 2, " 1571 Device 10 ", true},
                                           ManualCase{"d1581Device8", 5, 0, " 1581 Device 8 ", false},
                                           ManualCase{"noModel", -1, 3, " 1541  Device 11 ", true},
                                           ManualCase{"noNumberKeepsTheNumber", 1, -1, " 1541 Device  9 ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveE2E, ManualModeWithNothingChosenInventsNothing)
{
    setDrive({{"connected", "no"}});   // manual mode asks no tool
    Form1->DriveDetection = QStringLiteral("manu");
    Form1->DriveType = QStringLiteral("1581");
    Form1->DriveNumber = QStringLiteral("9");
    Form1->setCommandEnabled(QStringLiteral("CBMFormat"), true);
    Form1->CBMStatusButtonClick();
    EXPECT_EQ(Form1->DriveType, "1581");
    EXPECT_EQ(Form1->DriveNumber, "9");
    EXPECT_EQ(Form1->GroupBox2->title(), " 1581 Device 9 ");
    EXPECT_FALSE(Form1->commandEnabled(QStringLiteral("CBMFormat")));
    EXPECT_EQ(Form1->DialogCancelled, 0);
}

// ---------------------------------------------------------------- status

TEST_F(DriveE2E, StatusLineShowsTheDriveOrTheFallback)
{
    Form1->DriveNumber = QStringLiteral(" 8");
    Form1->ZeigeStatusClick();
    EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("73, CBM DOS V2.6 1541,00,00"));
    EXPECT_FALSE(toolsFileExists("status.tmp"));

    Form1->DriveNumber = QStringLiteral("12");   // no drive can answer there: nothing is printed
    Form1->ZeigeStatusClick();
    EXPECT_EQ(Form1->StatusCBM->text(), QStringLiteral("Status not automatically detected !"));
    EXPECT_FALSE(toolsFileExists("status.tmp"));
}

// ----------------------------------------------------------------- reset

TEST_F(DriveE2E, ResetRestartsTheDriveWithoutFreezingTheWindow)
{
    Form1->DriveNumber = QStringLiteral(" 8");
    Form1->cbmDIRClick();   // leaves the drive at "00, OK,00,00"
    ASSERT_EQ(Form1->StatusCBM->text(), test::statusText("00, OK,00,00"));

    int busyWhileHandled = -1;
    QTimer::singleShot(0, Form1, [&] { busyWhileHandled = Form1->Busy; });
    Form1->SpeedButtonResetClick();

    EXPECT_EQ(busyWhileHandled, 1) << "window messages are handled while the reset waits";
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("73, CBM DOS V2.6 1541,00,00"));
    EXPECT_FALSE(Form1->StaticTextKill->isVisibleTo(Form1));
    EXPECT_EQ(Form1->StaticTextKill->text(), "Prozesse werden gestoppt. Bitte Warten...");
    EXPECT_EQ(Form1->ProgressBarHintergrund->y(), 144);
    EXPECT_EQ(Form1->ProgressBarHintergrund->height(), 82);
    EXPECT_FALSE(toolsFileExists("doit.bat"));
}

// The bottom bar's button, not only the menu item, resets the drive.
TEST_F(DriveE2E, TheResetButtonResetsTheDrive)
{
    Form1->DriveNumber = QStringLiteral(" 8");
    Form1->cbmDIRClick();
    ASSERT_EQ(Form1->StatusCBM->text(), test::statusText("00, OK,00,00"));
    QTest::mouseClick(Form1->SpeedButtonReset, Qt::LeftButton);
    EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("73, CBM DOS V2.6 1541,00,00"));
}

TEST_F(DriveE2E, ClosingWhileTheResetRunsIsRefusedUntilItHasEnded)
{
    const QString workingCopy = tools.path(QStringLiteral("temp.d64"));
    const QString settings = tools.path(QStringLiteral("diskferry.ini"));
    QFile copy(workingCopy);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("changed image");
    copy.close();
    Form1->show();
    Form1->DriveNumber = QStringLiteral(" 8");
    ASSERT_TRUE(QFile::remove(settings));   // written again only by a close that goes through

    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{QStringLiteral("Please wait until the current operation has finished"),
                                 PromptAnswer::Ok, QStringLiteral("Diskferry!")});
    bool visibleAfterClose = false;
    QTimer::singleShot(0, Form1, [&] {
        Form1->close();
        visibleAfterClose = Form1->isVisible();
    });
    Form1->SpeedButtonResetClick();

    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(QFile::exists(workingCopy)) << "the working copy stays while the tools run";
    EXPECT_FALSE(QFile::exists(settings)) << "the settings are written when the window really closes";
    EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("73, CBM DOS V2.6 1541,00,00")) << "the reset ran to its end";

    Form1->close();   // now nothing runs: the window closes as usual
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(QFile::exists(workingCopy));
    EXPECT_TRUE(QFile::exists(settings));
}

TEST_F(DriveE2E, ResetWhileBusyDoesNothing)
{
    Form1->Busy = 1;
    Form1->StatusCBM->setText(QStringLiteral("unchanged"));
    Form1->SpeedButtonResetClick();
    EXPECT_EQ(Form1->StatusCBM->text(), QStringLiteral("unchanged"));
    EXPECT_EQ(Form1->Busy, 1);
    EXPECT_FALSE(toolsFileExists("doit.bat"));
}

// ------------------------------------------------------ floppy directory

struct DirectoryCase {
    const char* name;
    const char* disk;          // file in vdrive/, made empty by the image tool when not the demo
    QString diskName;
    QStringList lines;
    QString blocksFree;
};

void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.name; }

class Directory : public DriveE2E, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(Directory, ListedIntoTheRightPane)
{
    const DirectoryCase& c = GetParam();
    if (QString::fromLatin1(c.disk) != QLatin1String("disk.d64")) {
        QProcess c1541;
        c1541.start(tools.path(QStringLiteral("c1541")),
                    {QStringLiteral("-format"), QStringLiteral("empty,xx"), QStringLiteral("d64"),
                     tools.path(QStringLiteral("vdrive/")) + QString::fromLatin1(c.disk)});
        ASSERT_TRUE(c1541.waitForFinished(20000));
        setDrive({{"disk", QString::fromLatin1(c.disk)}});
    }
    Form1->RightHoldsImage = QStringLiteral("ja");
    for (const char* name : {"Floppy1", "win2cbm", "cbm2win", "ImportPRGCBM", "CBMFormat", "SendePRGanCBMLaufwerk1"})
        Form1->setCommandEnabled(QString::fromLatin1(name), false);
    Form1->setCommandVisible(QStringLiteral("Lschen2"), false);

    Form1->cbmDIRClick();

    EXPECT_EQ(Form1->DiskName2->text(), c.diskName);
    EXPECT_EQ(rightLines(), c.lines);
    EXPECT_EQ(Form1->BlockFree2->text(), c.blocksFree);
    EXPECT_EQ(Form1->Pfadangabe2->text(), "READY");
    EXPECT_EQ(Form1->ProgressBar2->value(), 0);
    EXPECT_EQ(Form1->RightHoldsImage, "nein");
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("00, OK,00,00"));
    for (const char* name : {"Floppy1", "win2cbm", "cbm2win", "ImportPRGCBM", "CBMFormat", "SendePRGanCBMLaufwerk1"})
        EXPECT_TRUE(Form1->commandEnabled(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(Form1->findItem(QStringLiteral("Lschen2"))->isVisible());
    EXPECT_FALSE(Form1->findItem(QStringLiteral("N3"))->isVisible());
    EXPECT_TRUE(Form1->ListBox1->dragEnabled());
    EXPECT_FALSE(toolsFileExists("DIR.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    Disks, Directory,
    ::testing::Values(DirectoryCase{"demoDisk", "disk.d64", QStringLiteral("0 \"diskferry demo  \" df 2a"),
                                    kDemoDiskLines, QStringLiteral("658 blocks free.")},
                      DirectoryCase{"emptyDisk", "empty.d64", QStringLiteral("0 \"empty           \" xx 2a"), {},
                                    QStringLiteral("664 blocks free.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveE2E, DirectoryWhileBusyDoesNothing)
{
    Form1->Busy = 1;
    Form1->cbmDIRClick();
    EXPECT_EQ(Form1->ListBox2->count(), 0);
    EXPECT_EQ(Form1->Busy, 1);
    EXPECT_FALSE(toolsFileExists("doit.bat"));
}

TEST_F(DriveE2E, NoDiskOffersToFormat)
{
    setDrive({{"disk", "none"}});
    Form1->ListBox2->addItem(QStringLiteral("old line"));
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{QStringLiteral("No floppy disk present, disk bad or unformatted!\n\r\n\r"
                                                    "Would you like to format disk now?"),
                                     PromptAnswer::No, QStringLiteral("Diskferry!")});
        Form1->cbmDIRClick();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages().front().buttons, PromptButtons::YesNo);
        EXPECT_EQ(prompts.messages().front().icon, PromptIcon::Warning);
    }
    EXPECT_TRUE(Form1->DiskName2->text().startsWith(QStringLiteral("74,"))) << Form1->DiskName2->text().toStdString();
    EXPECT_EQ(Form1->ListBox2->count(), 0);
    EXPECT_TRUE(Form1->BlockFree2->text().isEmpty());
    EXPECT_EQ(Form1->Pfadangabe2->text(), "READY");
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_FALSE(toolsFileExists("DIR.TXT"));
}

// ------------------------------------------------------------------ popup

struct PopupCase {
    const char* name;
    QStringList lines;
    int selected;      // -1: none
    bool prgCommands;
    bool lineCommands;
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

class Popup : public DriveE2E, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(Popup, CommandsFollowTheSelectedLine)
{
    const PopupCase& c = GetParam();
    Form1->ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Form1->ListBox2->addItems(c.lines);
    if (c.selected >= 0)
        Form1->ListBox2->setCurrentRow(c.selected);
    Form1->PopupCBMPopup();
    EXPECT_EQ(Form1->ListBox2->selectionMode(), QAbstractItemView::SingleSelection);
    for (const char* name : {"SendePRGD64Image", "SpeichernalsPRGunter1", "ExtrahierealsBINunter1",
                             "ExtrahiereinT64unter1", "SendePRGanHexEditor2"})
        EXPECT_EQ(Form1->commandEnabled(QString::fromLatin1(name)), c.prgCommands) << name;
    for (const char* name : {"Umbenennen2", "Lschen2", "DirectoryinTexteditorffnen2"})
        EXPECT_EQ(Form1->commandEnabled(QString::fromLatin1(name)), c.lineCommands) << name;
}

INSTANTIATE_TEST_SUITE_P(Selections, Popup,
                         ::testing::Values(PopupCase{"program", kDemoDiskLines, 1, true, true},
                                           PopupCase{"sequential", kDemoDiskLines, 2, false, true},
                                           PopupCase{"noneSelected", kDemoDiskLines, -1, false, true},
                                           PopupCase{"emptyList", {}, -1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
