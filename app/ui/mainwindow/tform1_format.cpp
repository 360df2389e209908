// Formatting the floppy: the format dialog starts the tool, this waits for it
// with the busy overlay, checks its log and lists the new disk.
#include "ui/mainwindow/tform1.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "operations/drive/formatjob.h"
#include "operations/drive/transferlog.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "runner/toolwait.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformcbmformat.h"
#include "ui/windows/tformtexteditor.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

using namespace df;
using opencbm::FormatResult;

namespace {

const QString kCaption = QStringLiteral("Diskferry");
const Bilingual kFormatting{QStringLiteral("Formatting Disk"), QStringLiteral("Formatiere Diskette")};
const Bilingual kNoLog{QStringLiteral("Error while creating log file!"),
                       QStringLiteral("Fehler beim erstellen der Logdatei!")};
const Bilingual kFormatFailed{QStringLiteral("Error while formatting disk!\n\rLog file will be displayed."),
                              QStringLiteral("Fehler beim formatieren der Diskette!\n\rLogdatei wird angezeigt.")};
const Bilingual kNotFormatted{QStringLiteral("The disk was not formatted."),
                              QStringLiteral("Die Diskette wurde nicht formatiert.")};
const QString kUserAbort = QStringLiteral("USER ABORT");

constexpr int kLogWindowWidth = 645;
constexpr int kLogFontPixels = 13;   // 10 points
constexpr int kResetPauseMs = 1500;

void showLog(const QStringList& log)
{
    FormTextEditor->showLines({kCaption, log, kLogWindowWidth, QStringLiteral("Courier New"), kLogFontPixels, true});
}

}   // namespace

void TForm1::CBMFormatClick()
{
    formatFloppy();
}

FormatResult TForm1::formatFloppy()
{
    // A second run while Busy is 1 ends at once and reports Failed rather than Cancelled, so
    // callers treat it like any other failed format.
    if (Busy == 1)
        return FormatResult::Failed;
    showHourglass();
    // If the status query leaves DialogCancelled at 1, no format is started: the flag is cleared
    // here so the next command starts clean, and Failed is returned.
    CBMStatusButtonClick();
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        showNormalCursor();
        return FormatResult::Failed;
    }

    // The frame is made before the dialog, so a cancelled dialog also goes through the frame's
    // destructor on return.
    OperationFrame frame(*this, {.hourglass = true});
    showNormalCursor();
    if (FormCBMFormat->exec() != QDialog::Accepted)
        return FormatResult::Cancelled;
    // The choices are read once and feed the job, the overlay text and the overlay's time bound.
    const opencbm::FormatChoices choices = FormCBMFormat->choices();
    Pfadangabe2->setText(QStringLiteral("Formatiere Disk"));
    setRightPaneTextVisible(false);
    formatjob::startFormat({choices, DriveNumber, ConsoleOptions{ConsoleShowMode, holdConsoleOpen()}, ScriptPath});
    showHourglass();

    BusyOverlay overlay(*this);
    overlay.begin(inLanguage(Language, kFormatting), opencbm::formatOptionsText(choices));
    // The overlay waits for the tool's marker, bounded by the seconds that formatSeconds derives
    // from the chosen options.
    overlay.wait(OverlayEnd::Marker, opencbm::formatSeconds(choices));
    overlay.end();

    // On abort the format is stopped and the drive reset, then a 1500 ms pause follows before the
    // overlay's cleanup ends; the log check and the file deletion below are skipped.
    if (abortRequested()) {
        overlay.beginAbortCleanup();
        Pfadangabe2->setText(kUserAbort);
        Pfadangabe->setText(ImagePath);
        formatjob::stopAbortedFormat();
        frame.end();
        SpeedButtonResetClick();
        runnerSleep(kResetPauseMs);
        overlay.endAbortCleanup();
        return FormatResult::Aborted;
    }

    // With the console shown the tool's output went there: nothing counts as failed.
    formatjob::LogCheck check;
    if (ConsoleShowMode != 1) {
        check = formatjob::checkLog(FormCBMFormat->tracks());
        if (check.logMissing) {
            showNormalCursor();
            showMessage(kCaption, inLanguage(Language, kNoLog), PromptIcon::Warning, PromptButtons::Ok);
        }
        if (check.failed) {
            // Set before the warning so that the cbmDIRClick call at the end still finds it.
            DialogCancelled = 1;
            showNormalCursor();
            // What failed and the drive's own words, below the log's announcement.
            QString text = inLanguage(Language, kFormatFailed) + QStringLiteral("\n\r\n\r")
                           + inLanguage(Language, kNotFormatted);
            // The drive's own report lines are added only when the log held any.
            if (!check.driveWords.isEmpty())
                text += QStringLiteral("\n\r") + transferlog::driveReports(Language, check.driveWords);
            showMessage(kCaption, text, PromptIcon::Warning, PromptButtons::Ok);
        }
    }
    // The log window opens on a failure or when the user ticked the log-file box, and it opens
    // before the format files are deleted.
    if (check.failed || FormCBMFormat->CheckBoxLogFile->isChecked())
        showLog(check.log);
    formatjob::deleteFormatFiles();
    ProgressBar->lower();
    ProgressBarHintergrund->lower();

    ZeigeStatusClick();
    frame.end();
    // A failed format leaves DialogCancelled at 1: the listing then stops,
    // except inside an image write, which sees it.
    cbmDIRClick();
    showNormalCursor();
    // Failed here means only a failed log check; with the console shown, a finished format always
    // counts as Formatted.
    return check.failed ? FormatResult::Failed : FormatResult::Formatted;
}
