// Copying single files between the panes: image -> floppy, floppy -> image
// and right image -> left image. The copy is operations/copies/copyjob over
// the two panes' disk sources; the handlers ask first and show the outcome.
#include "ui/mainwindow/tform1.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "model/flagstrings.h"
#include "model/prompts.h"
#include "operations/copies/copyjob.h"
#include "operations/disksource/disksource.h"
#include "runner/drivetime.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "runner/toolwait.h"
#include "tools/copies/filecopy.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/worklist.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

using namespace df;
using namespace df::filecopy;

namespace {

const QString kWarningCaption = QStringLiteral("Diskferry!");
const QString kReady = QStringLiteral("READY");
const QString kUserAbort = QStringLiteral("USER ABORT");
// Transfer mode value that single-file copies warn about; both handlers only show the warning and
// go on, and the floppy source is still built from TransferMode as it stands.
const QString kOriginal = QStringLiteral("--transfer=original");
// The drive settles this long after its reset before the panel goes.
constexpr int kAfterResetMs = 1500;

// Asked when the right pane's free-block field is empty; answering Yes only loads the floppy
// directory, and the file is not sent in that call.
const Bilingual kNoFloppyDirectory{
    QStringLiteral("No floppy disk directory loaded, would you like to load it now?"),
    QStringLiteral("Kein Diskette geladen, soll das Inhaltsverzeichnis geladen werden?")};
const Bilingual kNoImage{QStringLiteral("No disk image loaded, would you like to create a new one?"),
                         QStringLiteral("Kein Disk-Image geladen, soll jetzt ein neues erzeugt werden?")};
// Shown by both send handlers when the free blocks at the target are too few for what is being
// copied.
const Bilingual kNoSpace{QStringLiteral("Not enough space at destination image!"),
                         QStringLiteral("Nicht genügend freier Speicher im Ziel-Image!")};
const Bilingual kOriginalNotForFiles{
    QStringLiteral("Transfer mod \"original\" is not available for single file Copy!\n\r"
                   "Diskferry will use \"serial2\" mode instead."),
    QStringLiteral("Transfermodus \"Original\" is nicht verfügbar im Dateikopiermodus!\n\r"
                   "Diskferry wird \"serial2\" Modus verwenden.")};
// Put before the file name on the receiving pane's path line while a file is copied; kSending goes
// on the sending pane's line.
const Bilingual kReceiving{QStringLiteral("Receiving "), QStringLiteral("Empfange ")};
const Bilingual kSending{QStringLiteral("Send "), QStringLiteral("Sende ")};

// The copy waits for its script's marker through the busy overlay.
copyjob::Progress overlayProgress(BusyOverlay& overlay)
{
    // The overlay is captured by reference, so the returned Progress must not outlive it; both
    // handlers build the overlay and the Progress as locals in the same scope as copyjob::run.
    copyjob::Progress progress;
    // The bool passed to begin is ignored here; SendePRGD64ImageClick replaces begin with a
    // version that reads it.
    progress.begin = [&overlay](const QString& title, bool) { overlay.begin(title); };
    // The wait ends on the script's marker, and expectedSeconds is only the time estimate the
    // overlay is given.
    progress.wait = [&overlay](int expectedSeconds) { return overlay.wait(OverlayEnd::Marker, expectedSeconds); };
    progress.end = [&overlay] { overlay.end(); };
    return progress;
}

void showNotice(const copyjob::Notice& notice)
{
    // The cursor is set back to normal first, so the message box does not appear under the
    // hourglass of a running operation frame.
    showNormalCursor();
    showMessage(notice.caption, notice.text, notice.icon, notice.buttons);
}

// Files arrived in the left working copy although the copy did not end as
// planned: the image counts as changed and the pane lists what it holds.
void relistChangedLeftImage(TForm1& form)
{
    // Both flags are set before the listing is requested, so D64DIRClick runs with them already in
    // place.
    form.ImageModified = kJa;
    form.LoadGivenImage = kJa;
    form.D64DIRClick();
}

// The copy of `line` (with the dragged lines `work`) from one pane's disk into the other's.
copyjob::Request copyRequest(const TForm1& form, const disksource::DiskSource& from, const disksource::DiskSource& to,
                             const QString& line, const QStringList& work, const QListWidget& destination)
{
    // from and to are kept as pointers, so both sources must outlive copyjob::run;
    // destinationLines is a copy of the target pane's lines at the moment the request is built.
    return {.from = &from,
            .to = &to,
            .toolsFolder = form.ToolsFolder,
            .line = line,
            .work = work,
            .destinationLines = listLines(destination),
            .console = ConsoleOptions{form.ConsoleShowMode, form.holdConsoleOpen()},
            .scriptPath = form.ScriptPath,
            .serialD64Seconds = form.SerialD64Seconds,
            .language = form.Language};
}

}   // namespace

// Connects the two send actions to their handlers and sets up drag and drop between the lists.
void TForm1::wireCopyCommands()
{
    connect(item(QStringLiteral("Button_sende_prg_an_floppy")), &QAction::triggered, this,
            &TForm1::SendePRGanCBMLaufwerk1Click);
    connect(item(QStringLiteral("Button_sende_prg_an_image")), &QAction::triggered, this,
            &TForm1::SendePRGD64ImageClick);
    wireListDragAndDrop();
}

// ------------------------------------------------------------------ image -> floppy

void TForm1::SendePRGanCBMLaufwerk1Click()
{
    // Another operation is running: the click is ignored, and DialogCancelled keeps whatever value
    // it had.
    if (Busy == 1)
        return;
    // Cleared on entry so a value left by an earlier call is not read as this call's result; each
    // exit below that should stop a batch sets it to 1.
    DialogCancelled = 0;
    // An empty free-block field on the right means no floppy directory is loaded; showNoDrive
    // clears this field when no drive is found.
    if (BlockFree2->text().isEmpty()) {
        if (showMessage(kWarningCaption, inLanguage(Language, kNoFloppyDirectory), PromptIcon::Warning,
                        PromptButtons::YesNo, PromptAnswer::Yes)
            == PromptAnswer::Yes)
            cbmDIRClick();
        // The cancel flag is set only during a batch transfer, whether or not the directory was
        // loaded.
        if (BatchTransfer == 1)
            DialogCancelled = 1;
        return;
    }
    const QListWidgetItem* current = ListBox1->currentItem();
    // With no current line the space check is skipped and the handler returns further down.
    // Example: 12 free blocks against a 20-block line refuses the send.
    if (current && freeCount(BlockFree2->text()) < names::lineBlocks(current->text())) {
        showMessage(kWarningCaption, inLanguage(Language, kNoSpace), PromptIcon::Warning);
        if (BatchTransfer == 1)
            DialogCancelled = 1;
        return;
    }
    if (TransferMode == kOriginal)
        showMessage(kWarningCaption, inLanguage(Language, kOriginalNotForFiles), PromptIcon::Warning);
    // Detects the drive first; when no drive answers, showNoDrive sets DialogCancelled to 1, which
    // the next check reads.
    CBMStatusButtonClick();
    if (DialogCancelled == 1) {
        // The handler returns with the flag cleared, so a missing drive is not passed on as a
        // cancel.
        DialogCancelled = 0;
        return;
    }

    // The frame is ended explicitly with frame.end() before the floppy is listed again; on the
    // early returns it ends when it goes out of scope.
    OperationFrame frame(*this, {.hourglass = true, .dragMode = [this](bool on) { setListsDragMode(on); }});
    // Read again after the prompts and the drive detection; with no current line nothing is
    // copied.
    current = ListBox1->currentItem();
    if (!current)
        return;
    const disksource::ImageSource from = disksource::ImageSource::left();
    const disksource::FloppySource to(DriveNumber, TransferMode);
    BusyOverlay overlay(*this);
    // Set once the copy reports its first file, so the left path line is restored only after it
    // was overwritten with the "Send" text.
    bool started = false;
    copyjob::Progress progress = overlayProgress(overlay);
    progress.starting = [&](const QString& name) {
        started = true;
        Pfadangabe2->setText(inLanguage(Language, kReceiving) + name);
        Pfadangabe->setText(inLanguage(Language, kSending) + name);
    };
    const copyjob::Outcome outcome =
        copyjob::run(copyRequest(*this, from, to, current->text(), {current->text()}, *ListBox2), progress);
    // These outcome fields are copied back for every result, Nothing included; an empty pcFileName
    // keeps the earlier PcFileName.
    SelectedName = outcome.selectedName;
    if (!outcome.pcFileName.isEmpty())
        PcFileName = outcome.pcFileName;
    if (outcome.toolOutput)
        Memo1 = *outcome.toolOutput;
    if (!outcome.reason.isEmpty())
        StatusCBM->setText(outcome.reason);
    if (started)
        Pfadangabe->setText(ImagePath);

    switch (outcome.result) {
    case copyjob::Result::Nothing:
        return;
    case copyjob::Result::Refused:
    case copyjob::Result::Failed:
        showNotice(outcome.notice);
        // Refused and Failed both show the notice, but only Failed hides the progress bar and sets
        // it back to zero.
        if (outcome.result == copyjob::Result::Failed) {
            ProgressBar->hide();
            ProgressBarHintergrund->hide();
            ProgressBar->setValue(0);
        }
        DialogCancelled = 1;
        return;
    case copyjob::Result::Aborted:
        // The drive tool was stopped in the middle of the file: only a new
        // listing tells what the disk holds now. A drop stops here.
        Pfadangabe2->setText(kUserAbort);
        // The frame ends before cbmDIRClick, and the cancel flag is 0 while the listing runs;
        // "USER ABORT" is written again afterwards so it is what the line shows at the end.
        frame.end();
        DialogCancelled = 0;
        cbmDIRClick();
        Pfadangabe2->setText(kUserAbort);
        DialogCancelled = 1;
        return;
    case copyjob::Result::Copied:
        break;
    }
    frame.end();
    // With the quick update on, the copied lines are appended and their blocks are taken from the
    // free count (664 free minus 20 blocks gives 644); otherwise the floppy directory is read
    // again.
    if (item(QStringLiteral("AutomUpdateaus2"))->isChecked()) {
        ListBox2->addItems(outcome.added);
        RightPane.addFreeBlocks(-outcome.blocks);
    } else {
        cbmDIRClick();
    }
    Pfadangabe2->setText(kReady);
    // Reads the drive's status line into StatusCBM after the copy.
    ZeigeStatusClick();
    showNormalCursor();
}

// ------------------------------------------------------------------ floppy or right image -> image

void TForm1::SendePRGD64ImageClick()
{
    if (Busy == 1)
        return;
    DialogCancelled = 0;
    // An empty free-block field on the left means no image is loaded.
    if (BlockFree->text().isEmpty()) {
        if (showMessage(kWarningCaption, inLanguage(Language, kNoImage), PromptIcon::Warning, PromptButtons::YesNo,
                        PromptAnswer::Yes)
            != PromptAnswer::Yes) {
            DialogCancelled = 1;
            return;
        }
        // invokeMethod with the default connection on this object calls NewD64Click directly, so
        // the check below sees its result.
        QMetaObject::invokeMethod(this, "NewD64Click");
        // Creating the image can be cancelled, which leaves the field empty.
        if (BlockFree->text().isEmpty()) {
            DialogCancelled = 1;
            return;
        }
    }
    // Everything still to copy must fit, not only the file at hand.
    if (!fits(BlockFree->text(), ListBox4)) {
        showMessage(kWarningCaption, inLanguage(Language, kNoSpace), PromptIcon::Warning);
        DialogCancelled = 1;
        return;
    }
    // The right pane shows the floppy unless RightHoldsImage says it holds an image; only the
    // floppy source gives the transfer-mode warning.
    const bool fromFloppy = isNein(RightHoldsImage);
    if (fromFloppy && TransferMode == kOriginal)
        showMessage(kWarningCaption, inLanguage(Language, kOriginalNotForFiles), PromptIcon::Warning);

    OperationFrame frame(*this, {.hourglass = true, .dragMode = [this](bool on) { setListsDragMode(on); }});
    const QListWidgetItem* current = ListBox2->currentItem();
    if (!current)
        return;
    const disksource::ImageSource to = disksource::ImageSource::left();
    const disksource::ImageSource rightImage = disksource::ImageSource::right();
    const disksource::FloppySource floppy(DriveNumber, TransferMode);
    // The static_cast gives both branches of the conditional the common base type; the reference
    // points to one of the two locals above.
    const disksource::DiskSource& from = fromFloppy ? static_cast<const disksource::DiskSource&>(floppy) : rightImage;
    BusyOverlay overlay(*this);
    copyjob::Progress progress = overlayProgress(overlay);
    // Mirrors the first handler: here the left pane receives, so Pfadangabe gets the "Receiving"
    // text.
    progress.starting = [this](const QString& name) {
        Pfadangabe->setText(inLanguage(Language, kReceiving) + name);
        Pfadangabe2->setText(inLanguage(Language, kSending) + name);
    };
    // The overlay's own begin still runs last, after the batch flags have been updated.
    progress.begin = [this, &overlay](const QString& title, bool wholeWork) {
        // One run copies every dragged line: the drop has nothing left to do.
        if (wholeWork) {
            if (ListBox4.size() > 1)
                BatchAborted = 1;
            BatchTransfer = 0;
        }
        overlay.begin(title);
    };
    // Called while the copy is being stopped; the overlay's abort cleanup started here is ended by
    // endAbortCleanup in the Aborted case, after the drive reset and the wait.
    progress.stopping = [this, &overlay] {
        overlay.beginAbortCleanup();
        Pfadangabe2->setText(kUserAbort);
        Pfadangabe->setText(ImagePath);
        showNormalCursor();
    };
    const copyjob::Outcome outcome =
        copyjob::run(copyRequest(*this, from, to, current->text(), ListBox4, *ListBox1), progress);
    SelectedName = outcome.selectedName;
    // PcFileName is overwritten even when empty, unlike in the first handler.
    PcFileName = outcome.pcFileName;

    switch (outcome.result) {
    case copyjob::Result::Nothing:
        return;
    case copyjob::Result::Refused:
        showNotice(outcome.notice);
        Pfadangabe2->setText(kReady);
        Pfadangabe->setText(ImagePath);
        DialogCancelled = 1;
        return;
    case copyjob::Result::Aborted:
        frame.end();
        // The drive is reset, then the handler waits kAfterResetMs scaled by driveTimeMs for the
        // tools folder before the overlay's cleanup ends; the rest of a multi-line batch is
        // stopped.
        SpeedButtonResetClick();
        runnerSleep(driveTimeMs(kAfterResetMs, ToolsFolder));
        overlay.endAbortCleanup();
        if (ListBox4.size() > 1)
            BatchAborted = 1;
        BatchTransfer = 0;
        // Files that arrived before the abort still changed the left working copy.
        if (!outcome.arrived.isEmpty())
            relistChangedLeftImage(*this);
        return;
    // Failed does not return: after the notice it goes on to the common tail below, which restores
    // the path lines.
    case copyjob::Result::Failed:
        if (outcome.toolOutput)
            Memo1 = *outcome.toolOutput;
        if (!outcome.reason.isEmpty())
            StatusCBM->setText(outcome.reason);
        showNotice(outcome.notice);
        DialogCancelled = 1;
        break;
    case copyjob::Result::Copied:
        break;
    }

    Pfadangabe2->setText(kReady);
    Pfadangabe->setText(ImagePath);
    const bool copied = outcome.result == copyjob::Result::Copied;
    if (copied) {
        // The drive status is read again only when the files came from the floppy.
        if (fromFloppy)
            ZeigeStatusClick();
        ImageModified = kJa;
    }
    frame.end();
    // A failed copy that still delivered some files relists the left image instead of updating it
    // quickly.
    if (!copied && !outcome.arrived.isEmpty())
        relistChangedLeftImage(*this);
    if (copied) {
        // Each added line is appended and its own block count is taken from the left free count,
        // for example 3 lines of 5, 10 and 2 blocks free 17 blocks fewer.
        if (item(QStringLiteral("AutomUpdateaus1"))->isChecked()) {
            for (const QString& addedLine : outcome.added) {
                ListBox1->addItem(addedLine);
                LeftPane.addFreeBlocks(-names::lineBlocks(addedLine));
            }
        } else {
            LoadGivenImage = kJa;
            // Called directly for the same reason as NewD64Click above, with LoadGivenImage
            // already set.
            QMetaObject::invokeMethod(this, "D64DIRClick");
        }
    }
    DialogCancelled = 0;
    showNormalCursor();
}
