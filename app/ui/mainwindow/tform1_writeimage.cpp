// Writing the left image onto the floppy, by OpenCBM's d64copy (a G64 image
// through its D64 conversion) or nibtools' nibwrite: the warning dialog, the
// format first when asked, the overlay, the result check, the new listing.
#include "ui/mainwindow/tform1.h"
#include "model/commontexts.h"
#include "ui/windows/settingschoices.h"

#include "model/bilingual.h"
#include "model/filehelpers.h"
#include "model/prompts.h"
#include "operations/drive/imagewritejob.h"
#include "operations/drive/transferlog.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "runner/toolwait.h"
#include "runner/workfiles.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformeinstellungen.h"
#include "ui/windows/tformnibtoolsoptionen.h"
#include "ui/windows/tformtexteditor.h"
#include "ui/windows/tformwarnung.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

using namespace df;
using diskwrite::Tool;

namespace {

const QString kCaption = QStringLiteral("Diskferry");
const QString kReady = QStringLiteral("READY");
const QString kUserAbort = QStringLiteral("USER ABORT");

const Bilingual kLoadImageFirst{QStringLiteral("Please load disk image first!"),
                                QStringLiteral("Bitte zuerst ein Disk-Image Laden!")};
const Bilingual kNoD71WithNibtools{
    QStringLiteral("nibtools write 1541 disks only (D64 and G64).\n\rPlease write a D71 image with OpenCBM."),
    QStringLiteral("nibtools schreiben nur 1541-Disketten (D64 und G64).\n\rEin D71-Image bitte mit OpenCBM "
                   "schreiben.")};
const Bilingual kConverting{QStringLiteral("Converting G64 to D64..."), QStringLiteral("Konvertiere G64 zu D64...")};
const Bilingual kConversionFailed{QStringLiteral("Error while converting from G64 to D64!"),
                                  QStringLiteral("Fehler beim Konvertieren von G64 nach D64!")};
const Bilingual kNoCopyForTools{QStringLiteral("The working copy temp.d64 could not be copied for writing."),
                                QStringLiteral("Die Arbeitskopie temp.d64 konnte nicht zum Schreiben kopiert "
                                               "werden.")};
const Bilingual kWritingPath{QStringLiteral("Write disk image to floppy disk"),
                             QStringLiteral("Schreibe Disk-Image auf Diskette")};
const Bilingual kReceiving{QStringLiteral("Receiving Disk image"), QStringLiteral("Empfange Disk-Image")};
const Bilingual kWriting{QStringLiteral("Writing disk image"), QStringLiteral("Schreibe DiskImage")};
using texts::kStatusUnknown;
const Bilingual kNibtoolsFailed{QStringLiteral("Error while writing disk image!\n\r\n\r%1\n\r\n\r"
                                               "Would you like to see log file?"),
                                QStringLiteral("Fehler beim Schreiben des Disk-Images!\n\r\n\r%1\n\r\n\r"
                                               "Soll Logdatei angezeigt werden?")};
const Bilingual kNibtoolsFailedLogShown{QStringLiteral("Error while writing disk image!\n\r\n\r%1\n\r\n\r"
                                                       "Log file will be displayed."),
                                        QStringLiteral("Fehler beim Schreiben des Disk-Images!\n\r\n\r%1\n\r\n\r"
                                                       "Logdatei wird angezeigt.")};

const Bilingual kThirtyFiveTracksOnly{
    QStringLiteral("Only tracks 1 - 35 are chosen, but the image keeps data on tracks 36 - 40.\n\r"
                   "This would not be written to the disk:\n\r%1\n\r\n\rWrite tracks 1 - 35 only?"),
    QStringLiteral("Gewählt sind nur die Spuren 1 - 35, das Image enthält aber Daten auf den Spuren 36 - 40.\n\r"
                   "Nicht auf die Diskette geschrieben würde:\n\r%1\n\r\n\rTrotzdem nur die Spuren 1 - 35 "
                   "schreiben?")};
const Bilingual kLostFiles{QStringLiteral("%1 (files, in part or whole)"),
                           QStringLiteral("%1 (Dateien, ganz oder teilweise)")};
const Bilingual kLostBlocks{QStringLiteral("%1 blocks of data outside the files"),
                            QStringLiteral("%1 Blöcke mit Daten außerhalb der Dateien")};
const QString kLineBreak = QStringLiteral("\n\r");
const QString kOriginalMode = QStringLiteral("--transfer=original");

// A D64 of 35 tracks (with or without error bytes) is smaller than this.
constexpr qint64 kFortyTrackSize = 175000;
constexpr int kOpenCbmLogWidth = 440;
constexpr int kNibtoolsLogWidth = 530;
constexpr int kLogFontPixels = 13;   // 10 points
constexpr int kAbortPauseMs = 2500;
constexpr int kResetPauseMs = 1000;
constexpr int kDeleteTickMs = 5;

void showLog(const QStringList& log, Tool tool)
{
    FormTextEditor->showLines({kCaption, log, tool == Tool::OpenCbm ? kOpenCbmLogWidth : kNibtoolsLogWidth,
                               QStringLiteral("Courier New"), kLogFontPixels, true});
}

}   // namespace

bool TForm1::leftImageLoaded() const
{
    // What the path line reads says nothing: after an aborted read it reads
    // "USER ABORT" while a partial working copy lies in the tools folder.
    return !ImagePath.isEmpty() && !ImageType.isEmpty() && !BlockFree->text().isEmpty()
           && QFileInfo(ToolsFolder + QLatin1Char('/') + workfiles::kLeftImage).isFile();
}

void TForm1::win2cbmClick()
{
    if (Busy == 1)
        return;
    showHourglass();
    if (GroupBox2->title().left(5) == QLatin1String(" 1581")) {
        setCommandEnabled(QStringLiteral("win2cbm"), false);
        showNormalCursor();
        return;
    }
    CBMStatusButtonClick();
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        showNormalCursor();
        return;
    }
    if (!leftImageLoaded()) {
        showNormalCursor();
        showMessage(kCaption, inLanguage(Language, kLoadImageFirst), PromptIcon::None, PromptButtons::Ok);
        Busy = 0;
        return;
    }

    TFormWarnung& dialog = *FormWarnung;
    const bool d71 = diskwrite::isD71(ImageType);
    const auto restoreFormatBox = [&dialog] { dialog.CheckBoxFormatieren->setEnabled(true); };
    if (d71) {
        dialog.CheckBoxFormatieren->setChecked(false);
        dialog.CheckBoxFormatieren->setEnabled(false);
    }
    dialog.startTracksAt(imagewritejob::workingCopyTracks(ToolsFolder));
    if (!onlyOpenCbmChosen(*this)) {
        showNormalCursor();
        const bool accepted = dialog.exec() == QDialog::Accepted;
        showHourglass();
        if (!accepted) {
            restoreFormatBox();
            showNormalCursor();
            return;
        }
    } else {
        dialog.RadioButtonCBM4Win->setChecked(true);
        dialog.CheckBoxLogFile->setChecked(false);
        dialog.CheckBoxFormatieren->setChecked(false);
    }
    // The track range follows the image that is written: a 35-track D64 is
    // written as 35 tracks whatever was chosen.
    if (QFileInfo(ToolsFolder + QLatin1Char('/') + workfiles::kLeftImage).size() < kFortyTrackSize) {
        dialog.RadioButtonTrack135->setChecked(true);
        dialog.RadioButtonTrack135->setEnabled(false);
        dialog.RadioButtonTrack140->setEnabled(false);
    }
    NibtoolsMode = QStringLiteral("write");
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        restoreFormatBox();
        showNormalCursor();
        return;
    }

    const Tool tool = dialog.RadioButtonNibTools->isChecked() ? Tool::Nibtools : Tool::OpenCbm;
    // d64copy writes the tracks it is told (the original mode takes no
    // track options): what lies beyond them is named before anything is written.
    if (tool == Tool::OpenCbm && !d71 && TransferMode != kOriginalMode && !dialog.RadioButtonTrack140->isChecked()
        && !confirmThirtyFiveTracks()) {
        restoreFormatBox();
        showNormalCursor();
        return;
    }
    diskwrite::NibtoolsChoice nibtools;
    if (tool == Tool::Nibtools) {
        // nibwrite writes 1541 disks; both sides of a D71 would arrive as a "temp.d64" it cannot take.
        if (d71) {
            showNormalCursor();
            showMessage(kCaption, inLanguage(Language, kNoD71WithNibtools), PromptIcon::Warning, PromptButtons::Ok);
            restoreFormatBox();
            return;
        }
        const std::optional<diskwrite::NibtoolsChoice> choice = chooseNibOptions();
        if (!choice) {
            DialogCancelled = 0;
            restoreFormatBox();
            showNormalCursor();
            return;
        }
        nibtools = *choice;
    }

    if (dialog.CheckBoxFormatieren->isChecked() && !d71) {
        FormatInsideWrite = 1;
        const opencbm::FormatResult formatted = formatFloppy();
        FormatInsideWrite = 0;
        // Only a finished format lets the write go on: after a failed or
        // stopped one the disk is not what the user asked to write onto, and
        // Cancel in the format dialog stops the whole write, the disk as it was.
        if (formatted != opencbm::FormatResult::Formatted)
            DialogCancelled = 1;
    }
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        restoreFormatBox();
        showNormalCursor();
        return;
    }
    writeLeftImage({tool, ImageType, dialog.RadioButtonTrack140->isChecked(), TransferMode, WarpOption, DriveNumber,
                    nibtools.unformat, nibtools.options, ConsoleShowMode != 1});
    restoreFormatBox();
}

void TForm1::writeLeftImage(const diskwrite::WriteChoices& choices)
{
    OperationFrame frame(*this, {.hourglass = true, .dragMode = [this](bool on) { setListsDragMode(on); }});
    const ConsoleOptions console{ConsoleShowMode, holdConsoleOpen()};
    imagewritejob::deleteOldResults();
    const bool g64 = diskwrite::isG64(choices.imageType);
    if (g64 && !imagewritejob::copyG64WorkingCopy()) {
        showNormalCursor();
        showMessage(kCaption, inLanguage(Language, kNoCopyForTools), PromptIcon::Warning, PromptButtons::Ok);
        return;
    }
    if (g64 && choices.tool == Tool::OpenCbm) {
        Pfadangabe->setText(inLanguage(Language, kConverting));
        if (!imagewritejob::convertG64(console, ScriptPath)) {
            showNormalCursor();
            showMessage(kCaption, inLanguage(Language, kConversionFailed), PromptIcon::Warning, PromptButtons::Ok);
            imagewritejob::deleteWriteFiles();
            // The image is still loaded: the path line names it.
            Pfadangabe->setText(ImagePath);
            return;
        }
    }

    Pfadangabe->setText(inLanguage(Language, kWritingPath));
    Pfadangabe2->setText(inLanguage(Language, kReceiving));
    imagewritejob::startWrite(choices, console, ScriptPath);
    if (choices.tool == Tool::Nibtools)
        StatusCBM->setText(inLanguage(Language, kStatusUnknown));

    BusyOverlay overlay(*this);
    overlay.begin(inLanguage(Language, kWriting), diskwrite::writeOptionsText(choices, Language));
    if (choices.tool == Tool::Nibtools)
        overlay.showNoProgress();
    overlay.wait(OverlayEnd::Marker,
                 diskwrite::writeSeconds(SerialD64Seconds, TransferMode, diskwrite::isD71(choices.imageType),
                                         choices.fortyTracks, choices.tool));
    overlay.end();

    if (abortRequested()) {
        overlay.beginAbortCleanup();
        Pfadangabe2->setText(kUserAbort);
        Pfadangabe->setText(ImagePath);
        imagewritejob::stopAbortedWrite();
        frame.end();
        runnerSleep(kAbortPauseMs);
        SpeedButtonResetClick();
        runnerSleep(kResetPauseMs);
        overlay.endAbortCleanup();
        return;
    }

    // With the console shown the tools' output went there: nothing counts as failed.
    const transferlog::Tool logOf =
        choices.tool == Tool::OpenCbm ? transferlog::Tool::OpenCbm : transferlog::Tool::Nibtools;
    transferlog::Check check;
    bool showLogAnyway = false;
    if (ConsoleShowMode != 1) {
        check = transferlog::checkFiles(logOf);
        showNormalCursor();
        const bool logChosen = FormWarnung->CheckBoxLogFile->isChecked();
        const transferlog::Verdict verdict =
            transferlog::report(check, Language, transferlog::Direction::Write, logChosen);
        showLogAnyway = verdict.showLog;
        if (verdict.failed)
            DialogCancelled = 1;
        const QStringList refusals = choices.tool == Tool::Nibtools && !check.stops()
                                         ? imagewritejob::nibwriteRefusals(check.log)
                                         : QStringList();
        if (!refusals.isEmpty()) {
            // nibwrite's refusal of the disk is a failure too, not a silent end;
            // a ticked "Show log file" has answered the question already.
            const QString text = inLanguage(Language, logChosen ? kNibtoolsFailedLogShown : kNibtoolsFailed)
                                     .arg(refusals.join(QStringLiteral("\n\r")));
            if (logChosen) {
                showMessage(kCaption, text, PromptIcon::Warning);
                showLogAnyway = true;
            } else {
                showLogAnyway = showMessage(kCaption, text, PromptIcon::Warning, PromptButtons::YesNo,
                                            PromptAnswer::Yes)
                                == PromptAnswer::Yes;
            }
            DialogCancelled = 1;
        }
    }

    if ((DialogCancelled != 1 && FormWarnung->CheckBoxLogFile->isChecked()) || showLogAnyway)
        showLog(check.log, choices.tool);
    imagewritejob::deleteWriteFiles();
    ProgressBar->setValue(0);
    frame.end();
    if (choices.tool == Tool::OpenCbm) {
        ZeigeStatusClick();
        deleteRetrying(ToolsFolder + QLatin1Char('/') + workfiles::kDriveStatus, kDeleteTickMs);
    }
    Pfadangabe->setText(ImagePath);
    Pfadangabe2->setText(kReady);
    if (DialogCancelled != 1)
        cbmDIRClick();
    DialogCancelled = 0;
    setListsDragMode(true);
    ZeigeStatusClick();
    showNormalCursor();
}

bool TForm1::confirmThirtyFiveTracks()
{
    const trackuse::BeyondStandard beyond = imagewritejob::workingCopyBeyondTrack35(ToolsFolder);
    if (beyond.empty())
        return true;
    QStringList lost;
    if (!beyond.files.isEmpty()) {
        QStringList quoted;
        for (const QString& name : beyond.files)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        lost << inLanguage(Language, kLostFiles).arg(quoted.join(QStringLiteral(", ")));
    }
    if (beyond.otherBlocks > 0)
        lost << inLanguage(Language, kLostBlocks).arg(beyond.otherBlocks);
    showNormalCursor();
    const PromptAnswer answer =
        showMessage(QStringLiteral("Warning!"), inLanguage(Language, kThirtyFiveTracksOnly).arg(lost.join(kLineBreak)),
                    PromptIcon::Warning, PromptButtons::YesNo, PromptAnswer::No);
    showHourglass();
    return answer == PromptAnswer::Yes;
}

std::optional<diskwrite::NibtoolsChoice> TForm1::chooseNibOptions()
{
    showNormalCursor();
    FormNibtoolsOptionen->exec();
    showHourglass();
    if (DialogCancelled == 1)
        return std::nullopt;
    return diskwrite::NibtoolsChoice{FormNibtoolsOptionen->NibOptions, FormNibtoolsOptionen->unformatDisk()};
}
