// Drive detection, the drive's status line and the drive reset.
#include "ui/mainwindow/tform1.h"
#include "model/commontexts.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "model/texts.h"
#include "operations/drive/detectjob.h"
#include "operations/drive/drivestatus.h"
#include "operations/drive/resetjob.h"
#include "runner/drivetime.h"
#include "runner/operationframe.h"
#include "runner/toolwait.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformeinstellungen.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace df;

namespace {

using texts::kStatusUnknown;
// Shown in the kill panel while the drive is being reset; kKillPanelDesignText is put back when
// the panel is hidden.
const Bilingual kResetting{QStringLiteral("Reset floppy disk drive. Please wait..."),
                           QStringLiteral("Laufwerk wird zurückgesetzt. Bitte Warten...")};
const QString kKillPanelDesignText = QStringLiteral("Prozesse werden gestoppt. Bitte Warten...");
const QString kParallelMode = QStringLiteral("--transfer=parallel");

// Poll interval and settle time handed to drivestatus::run when the status line is read.
constexpr int kStatusTickMs = 25;
constexpr int kSettleMs = 500;

// The busy overlay's panel: its design place, and the strip that frames
// only the "please wait" text.
constexpr int kPanelTop = 144, kPanelHeight = 82;
// The strip ends where the panel ends: 187 + 39 = 226 = 144 + 82, so switching between them keeps
// the bottom edge in place.
constexpr int kStripTop = 187, kStripHeight = 39;

void showNoDrive(TForm1& form)
{
    // Emptying BlockFree2 is what SendePRGanCBMLaufwerk1Click reads as "no floppy directory
    // loaded"; the cancel flag set at the end is read by that handler after detection.
    form.ListBox2->clear();
    form.DiskName2->clear();
    form.BlockFree2->clear();
    showNormalCursor();
    showMessage(QStringLiteral("Diskferry!"), detectjob::noDriveText(form.Language), PromptIcon::None,
                PromptButtons::Ok);
    // Uses the translated text when one exists, otherwise the English text from the text table.
    form.GroupBox2->setTitle(text(form.Language, "TForm1.msg.NoDriveDetected")
                                 .value_or(QString::fromUtf8(findText("TForm1.msg.NoDriveDetected")->english)));
    form.DialogCancelled = 1;
}

void showDrive(TForm1& form, const detectjob::Outcome& outcome)
{
    // The drive's type and number are stored first; the group box caption and the enabled
    // disk-write commands are derived from them.
    form.DriveType = outcome.drive->type;
    form.DriveNumber = outcome.drive->number;
    form.GroupBox2->setTitle(driveCaption(form.DriveType, form.DriveNumber));
    form.enableDiskWritesFor(outcome.is1581);
    if (!outcome.cable)
        return;   // chosen by hand: the settings window already shows it
    if (FormEinstellungen) {
        FormEinstellungen->showDetectedDrive(form.DriveType, form.DriveNumber);
        FormEinstellungen->setParallelUsable(outcome.cable->parallelUsable);
    }
    // TransferMode is changed only when the cable check reports a mode; otherwise the earlier mode
    // stays.
    if (outcome.cable->transferMode)
        form.TransferMode = *outcome.cable->transferMode;
}

void showResetPanel(TForm1& form, bool shown)
{
    // Hiding puts back the design text and the full panel geometry, so the next user of the panel
    // finds it as designed.
    form.StaticTextKill->setText(shown ? inLanguage(form.Language, kResetting) : kKillPanelDesignText);
    form.StaticTextKill->setVisible(shown);
    form.ProgressBarHintergrund->setGeometry(form.ProgressBarHintergrund->x(), shown ? kStripTop : kPanelTop,
                                             form.ProgressBarHintergrund->width(), shown ? kStripHeight : kPanelHeight);
    form.ProgressBarHintergrund->setVisible(shown);
    if (!shown)
        return;
    // Raised above the strip it is framed by, so the text is not covered.
    form.StaticTextKill->raise();
    // Drawn before the script starts.
    runnerProcessMessages();
}

}   // namespace

// A 1581 disables both win2cbm and CBMFormat; any other drive re-enables only CBMFormat, and
// win2cbm is not turned back on here.
void TForm1::enableDiskWritesFor(bool is1581)
{
    if (!is1581) {
        setCommandEnabled(QStringLiteral("CBMFormat"), true);
        return;
    }
    setCommandEnabled(QStringLiteral("win2cbm"), false);
    setCommandEnabled(QStringLiteral("CBMFormat"), false);
}

void TForm1::CBMStatusButtonClick()
{
    // No detection while busy or while the cable configuration is reported broken.
    if (Busy == 1 || OpenCbmConfigError == 1)
        return;
    const bool automatic = DriveDetection == QLatin1String("auto");
    detectjob::Outcome outcome;
    {
        // The frame lives in its own block so it ends before ZeigeStatusClick, which opens a frame
        // of its own.
        OperationFrame frame(*this);
        // The mode read from the settings file counts as chosen too: the radio
        // button shows it only once the settings window has been opened.
        outcome = detectjob::run({
            .mode = automatic ? detectjob::Mode::Automatic : detectjob::Mode::Manual,
            .manual = FormEinstellungen ? FormEinstellungen->manualDrive() : ManualDrive{},
            .previous = {DriveType, DriveNumber},
            .parallelChosen =
                (FormEinstellungen && FormEinstellungen->parallelChosen()) || TransferMode == kParallelMode,
            .toolsFolder = ToolsFolder,
            .scriptPath = ScriptPath,
        });
        // The detection output is kept in CBMStatus even when no drive is found.
        CBMStatus = outcome.output;
        if (outcome.noDrive()) {
            showNoDrive(*this);
            return;
        }
        showDrive(*this, outcome);
    }
    // The status line is read only after automatic detection.
    if (automatic)
        ZeigeStatusClick();
}

void TForm1::ZeigeStatusClick()
{
    // The frame does not mark the form busy, so the status can be read right after another
    // handler's frame has ended.
    OperationFrame frame(*this, {.markBusy = false});
    CBMStatus =
        drivestatus::run(
            {.driveNumber = DriveNumber, .tickMs = kStatusTickMs, .settleMs = kSettleMs, .deleteAfterReading = true})
            .lines;
    // An empty result shows the "unknown" text; otherwise only the first status line is shown.
    if (CBMStatus.isEmpty()) {
        showNormalCursor();
        StatusCBM->setText(inLanguage(Language, kStatusUnknown));
    } else {
        StatusCBM->setText(CBMStatus.first());
    }
}

void TForm1::SpeedButtonResetClick()
{
    if (Busy == 1)
        return;
    // Declared outside the block so the frame and the reset panel have ended before any problem
    // message appears.
    resetjob::Result result;
    {
        OperationFrame frame(*this);
        showResetPanel(*this, true);
        // The drive's start-up after the reset is its own time: whole for a
        // real drive, none for a virtual drive that answers at once.
        const resetjob::Request plain;
        // The default pause count times the pause length gives the full start-up time, driveTimeMs
        // scales it and integer division turns it back into pauses: with, say, 10 pauses of 500
        // ms, 5000 ms gives 10 and 0 ms gives none.
        result = resetjob::run({.toolsFolder = ToolsFolder,
                                .console = {ConsoleShowMode, CheckBoxHalteCMD->isChecked()},
                                .startUpPauses = driveTimeMs(plain.startUpPauses * plain.startUpPauseMs, ToolsFolder)
                                                 / plain.startUpPauseMs})
                     .result;
        showResetPanel(*this, false);
    }
    // Any result other than Reset shows a warning; the status line is read in every case.
    if (result != resetjob::Result::Reset)
        showMessage(resetjob::problemCaption(result), resetjob::problemText(result, Language), PromptIcon::Warning,
                    PromptButtons::Ok);
    ZeigeStatusClick();
}
