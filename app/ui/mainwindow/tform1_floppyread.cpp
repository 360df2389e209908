// Floppy to image: the whole disk in the drive becomes a new, unsaved image
// in the left pane. The job is operations/drive/floppyread; the choices come
// from the choice dialog and the nibtools options window.
#include "ui/mainwindow/tform1.h"
#include "model/commontexts.h"

#include "model/bilingual.h"
#include "model/flagstrings.h"
#include "operations/drive/floppyread.h"
#include "operations/drive/transferlog.h"
#include "operations/files/newimage.h"
#include "runner/operationframe.h"
#include "runner/toolwait.h"
#include "tools/nibtools/nibtools.h"
#include "tools/opencbm/opencbm.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/namedialogs.h"
#include "ui/windows/settingschoices.h"
#include "ui/windows/tformeinstellungen.h"
#include "ui/windows/tformnibtoolsoptionen.h"
#include "ui/windows/tformtexteditor.h"
#include "ui/windows/tformtransferwahl.h"

#include <QCheckBox>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace df;

namespace {

const Bilingual kCreatingFromFloppy{QStringLiteral("Creating disk image of Floppy disk"),
                                    QStringLiteral("Erzeuge Disk-Image von Diskette")};
const Bilingual kReadingFloppy{QStringLiteral("Read floppy disk "), QStringLiteral("Lese Diskette")};
const Bilingual kCreatingImage{QStringLiteral("Creating disk image"), QStringLiteral("Erstelle Diskimage")};
using texts::kStatusUnknown;
const Bilingual kUnexpected{QStringLiteral("Unexpected error while creating disk image!"),
                            QStringLiteral("Unerwarteter Fehler beim Erstellen des Diskettenimages!")};

// A double-sided disk about to be read into an image of one side.
const Bilingual kNibtoolsOneSide{
    QStringLiteral("nibtools read side 1 of a disk only, but the disk in the drive is double-sided (%1 blocks)."),
    QStringLiteral("nibtools lesen nur Seite 1 einer Diskette, die Diskette im Laufwerk ist aber doppelseitig "
                   "(%1 Blöcke).")};
const Bilingual kD64OneSide{
    QStringLiteral("A D64 image holds side 1 of a disk only, but the disk in the drive is double-sided (%1 blocks)."),
    QStringLiteral("Ein D64-Image fasst nur Seite 1 einer Diskette, die Diskette im Laufwerk ist aber doppelseitig "
                   "(%1 Blöcke).")};
const Bilingual kOfferD71{
    QStringLiteral("\n\rWhat side 2 holds would be lost.\n\r\n\r"
                   "Read both sides into a D71 image with OpenCBM (d64copy) instead?\n\r(No reads side 1 only.)"),
    QStringLiteral("\n\rWas Seite 2 enthält, ginge verloren.\n\r\n\r"
                   "Stattdessen beide Seiten mit OpenCBM (d64copy) in ein D71-Image lesen?\n\r"
                   "(Nein liest nur Seite 1.)")};
const Bilingual kSideOneOnly{
    QStringLiteral("\n\rWhat side 2 holds would be lost.\n\r\n\rRead side 1 only?"),
    QStringLiteral("\n\rWas Seite 2 enthält, ginge verloren.\n\r\n\rNur Seite 1 lesen?")};

const QString kReady = QStringLiteral("READY");
const QString kUserAbort = QStringLiteral("USER ABORT");

// The log viewer: as wide as the tool's lines need.
constexpr int kOpenCbmLogWidth = 440;
constexpr int kNibtoolsLogWidth = 720;
constexpr int kLogFontPixels = 13;   // 10 points

// Whatever way the read ends, the cursor is the normal one again.
struct NormalCursorAtEnd {
    ~NormalCursorAtEnd() { showNormalCursor(); }
};

floppyread::DialogState dialogState(const TFormTransferWahl& dialog)
{
    return {dialog.RadioButtonnibtools->isChecked(), dialog.RadioButtonCBM4WinD71->isChecked(),
            dialog.RadioButtonTrack140->isChecked(), dialog.RadioButtonG64->isChecked()};
}

TextWindowContent logViewer(const floppyread::Choice& choice, const QStringList& log)
{
    const bool nib = choice.tool == floppyread::Tool::Nibtools;
    TextWindowContent content;
    content.caption = nib ? nibtools::kReadLogCaption : opencbm::kD64copyLogCaption;
    content.lines = log;
    content.width = nib ? kNibtoolsLogWidth : kOpenCbmLogWidth;
    content.fontName = QStringLiteral("Courier New");
    content.fontPixelSize = kLogFontPixels;
    content.bold = true;
    return content;
}

}   // namespace

bool TForm1::confirmOneSide(int diskBlocks)
{
    TFormTransferWahl& dialog = *FormTransferWahl;
    const bool nibtools = dialog.RadioButtonnibtools->isChecked();
    const bool d71Possible = OpenCbmConfigError != 1;
    const QString text = inLanguage(Language, nibtools ? kNibtoolsOneSide : kD64OneSide).arg(diskBlocks)
                         + inLanguage(Language, d71Possible ? kOfferD71 : kSideOneOnly);
    showNormalCursor();
    const PromptAnswer answer =
        showMessage(QStringLiteral("Diskferry"), text, PromptIcon::Warning,
                    d71Possible ? PromptButtons::YesNoCancel : PromptButtons::YesNo, PromptAnswer::Yes);
    showHourglass();
    if (!d71Possible)
        return answer == PromptAnswer::Yes;
    if (answer == PromptAnswer::Yes) {
        // Both sides: d64copy into a D71 image.
        dialog.RadioButtonCBM4Win->setChecked(true);
        dialog.RadioButtonCBM4WinD71->setChecked(true);
    }
    return answer != PromptAnswer::Cancel;
}

void TForm1::cbm2winClick()
{
    if (Busy == 1)
        return;
    showHourglass();
    const NormalCursorAtEnd cursorAtEnd;
    TFormTransferWahl& dialog = *FormTransferWahl;

    CBMStatusButtonClick();
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        return;
    }
    std::optional<int> diskBlocks;
    if (floppyread::isDoubleSided(DriveType)) {
        cbmDIRClick();
        // A listing without a blocks-free number (no disk, or no listing)
        // gives no sum: the disk is not read.
        diskBlocks = floppyread::blockSum(names::listLines(ListBox2), BlockFree2->text());
        if (!diskBlocks)
            return;
        (*diskBlocks <= floppyread::kSingleSidedBlocks ? dialog.RadioButtonCBM4WinD64
                                                       : dialog.RadioButtonCBM4WinD71)
            ->setChecked(true);
    }
    if (!onlyOpenCbmChosen(*this))
        dialog.exec();
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        return;
    }
    if (onlyOpenCbmChosen(*this)) {
        dialog.RadioButtonCBM4Win->setChecked(true);
        dialog.RadioButtonTrack135->setChecked(true);
        dialog.CheckBoxLogFile->setChecked(false);
    }
    if (floppyread::readsOneSideOfTwo(floppyread::choiceFrom(dialogState(dialog), DriveType), DriveType, diskBlocks)
        && !confirmOneSide(*diskBlocks))
        return;
    NibtoolsMode = QStringLiteral("read");
    if (dialog.RadioButtonnibtools->isChecked())
        FormNibtoolsOptionen->exec();
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        return;
    }
    if (!isNotJa(ImageModified)) {
        showNormalCursor();
        const PromptAnswer answer = askSaveChanges(PromptAnswer::Yes);
        if (answer == PromptAnswer::Cancel)
            return;
        // Yes whose saving did not happen (Save As cancelled, or it failed)
        // leaves the changes unsaved: the read would throw them away.
        if (answer == PromptAnswer::Yes && isJa(ImageModified))
            return;
    }

    const floppyread::Choice choice = floppyread::choiceFrom(dialogState(dialog), DriveType);
    const bool nibtools = choice.tool == floppyread::Tool::Nibtools;
    const floppyread::Request request{ToolsFolder,
                                      choice,
                                      TransferMode,
                                      WarpOption,
                                      DriveNumber,
                                      FormNibtoolsOptionen->NibOptions,
                                      ConsoleOptions{ConsoleShowMode, holdConsoleOpen()},
                                      SerialD64Seconds};

    OperationFrame frame(*this, {.dragMode = [this](bool on) { setListsDragMode(on); }});
    Pfadangabe->setText(inLanguage(Language, kCreatingFromFloppy));
    Pfadangabe2->setText(inLanguage(Language, kReadingFloppy));
    DiskName->clear();
    ListBox1->clear();
    BlockFree->clear();
    if (nibtools)
        StatusCBM->setText(inLanguage(Language, kStatusUnknown));

    BusyOverlay overlay(*this);
    overlay.begin(inLanguage(Language, kCreatingImage), floppyread::transferOptions(request, Language));
    if (nibtools)
        overlay.showNoProgress();
    const floppyread::Outcome outcome = floppyread::readDisk(request, Language, overlay);
    overlay.end();
    StaticTextNoProcessBar->hide();
    Pfadangabe2->setText(kReady);
    Pfadangabe->setText(ImagePath);

    if (outcome.result == floppyread::Result::Aborted) {
        overlay.beginAbortCleanup();
        Pfadangabe2->setText(kUserAbort);
        Pfadangabe->setText(kUserAbort);
        GroupBox1->setTitle(QStringLiteral(" USER ABORT "));
        frame.end();
        showNormalCursor();
        runnerSleep(2500);
        SpeedButtonResetClick();
        runnerSleep(1000);
        overlay.endAbortCleanup();
        // The image loaded before the read is there again, as it was.
        if (outcome.previousRestored) {
            LoadIntoRight = kNein;
            LoadGivenImage = kJa;
            D64DIRClick();
        } else {
            ImageModified = kNein;
        }
        return;
    }

    bool showLog = false;
    if (!outcome.problem.isEmpty()) {
        showNormalCursor();
        showMessage(QStringLiteral("Error!"), outcome.problem, PromptIcon::Warning);
        DialogCancelled = 1;
    } else if (outcome.check) {
        showNormalCursor();
        const transferlog::Verdict verdict = transferlog::report(
            *outcome.check, Language, transferlog::Direction::Read, dialog.CheckBoxLogFile->isChecked());
        showLog = verdict.showLog;
        if (verdict.failed)
            DialogCancelled = 1;
    }
    if (outcome.result == floppyread::Result::Failed && DialogCancelled != 1) {
        showNormalCursor();
        showMessage(QStringLiteral("Diskferry"), inLanguage(Language, kUnexpected));
        DialogCancelled = 1;
    }
    if (outcome.result == floppyread::Result::Read) {
        ImageFileName = newimage::unnamedFileName(Language);
        ImageType = floppyread::imageType(choice);
        ImagePath = newimage::pseudoPath(ImageType);
        Pfadangabe->setText(ImagePath);
    }
    if (outcome.check && ((DialogCancelled != 1 && dialog.CheckBoxLogFile->isChecked()) || showLog))
        FormTextEditor->showLines(logViewer(choice, outcome.check->log));

    frame.end();
    if (!nibtools)
        ZeigeStatusClick();
    LoadIntoRight = kNein;
    if (DialogCancelled == 1) {
        Pfadangabe->setText(kReady);
        if (outcome.previousRestored) {
            LoadGivenImage = kJa;
            D64DIRClick();
        }
    } else {
        ImageModified = kJa;
        LoadGivenImage = kJa;
        D64DIRClick();
    }
    DialogCancelled = 0;
    ZeigeStatusClick();
}
