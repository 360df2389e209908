// Deleting and renaming files in the left image and on the floppy, and the
// left image's disk name and ID. The jobs (operations/files/direntryjobs)
// run the tools; these handlers ask, show the outcome and update the panes.
#include "ui/mainwindow/tform1.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "model/flagstrings.h"
#include "model/prompts.h"
#include "operations/files/direntryjobs.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "runner/toolwait.h"
#include "tools/copies/filecopy.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/worklist.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformcbmprgrename.h"
#include "ui/windows/tformd64prgrename.h"
#include "ui/windows/tformdiskname.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>

using namespace df;

namespace {

const QString kCaption = QStringLiteral("Diskferry");
const QString kReady = QStringLiteral("READY");
const Bilingual kDeleteQuestion{QStringLiteral("Delete %1 ?"), QStringLiteral("Soll %1 wirklich gelöscht werden?")};
const Bilingual kErasing{QStringLiteral("Erasing "), QStringLiteral("Lösche ")};
const Bilingual kRenaming{QStringLiteral("Rename %1 to %2"), QStringLiteral("Umbenennen von %1 in %2")};

// The line a quick list update puts in place of a renamed file's line.
QString renamedLine(const QString& oldLine, const QString& newName)
{
    // Keeps the old line's first six characters, then the new name with its closing quote padded
    // to 17 characters, a blank and the old file type. Example: GAME" is 5 characters and gets 12
    // blanks; a longer name is not cut, so the line grows.
    return oldLine.left(6) + (newName + QLatin1Char('"')).leftJustified(17) + QLatin1Char(' ') + names::lineType(oldLine);
}

// The picked lines' names, each quoted, separated by blanks.
QString quotedNameList(const QStringList& names)
{
    // Example: A and B give "A" "B"; an empty list gives an empty string.
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QLatin1Char(' '));
}

const Bilingual kQuoteInName{QStringLiteral("A file whose name holds a double quote cannot be picked by its name."),
                             QStringLiteral("Eine Datei mit Anführungszeichen im Namen kann nicht über ihren Namen gewählt werden.")};

// A list line whose name holds a double quote: its name cannot be read back
// whole, so no command may act on it.
bool quoteInName(const QString& line)
{
    // A normal line holds two quotes around the name, so a third one means the name itself
    // contains a quote, as in 12 "A"B" prg.
    return line.count(QLatin1Char('"')) > 2;
}

} // namespace

// An empty message means no refusal and returns false, so callers can use it directly as a
// condition; after a job it shows nothing when the outcome carries no message.
bool TForm1::refuseWith(const QString& message)
{
    if (message.isEmpty())
        return false;
    showMessage(kCaption, message, PromptIcon::Warning);
    return true;
}

void TForm1::Lschen1Click()
{
    if (Busy == 1 || ListBox1->count() == 0)
        return;
    // The popup and the Del key gather the selected lines alike.
    const QStringList lines = selectedLines(*ListBox1);
    if (lines.isEmpty())
        return;
    // A single such line stops the whole delete before anything is changed.
    for (const QString& line : lines)
        if (quoteInName(line) && refuseWith(inLanguage(Language, kQuoteInName)))
            return;
    // ListBox4 holds the selected lines while the job runs and is cleared on every exit after this
    // point.
    ListBox4 = lines;
    QStringList picked;
    for (const QString& line : lines)
        picked << names::lineName(line);
    SelectedName = quotedNameList(picked);

    OperationFrame frame(*this);
    const direntries::Outcome outcome = direntries::deleteInImage(
        {picked, listLines(*ListBox1), ConsoleOptions{ConsoleShowMode, holdConsoleOpen()}, Language});
    frame.end();
    if (outcome.result == direntries::Result::Refused) {
        refuseWith(outcome.message);
        ListBox4.clear();
        return;
    }
    ImageModified = kJa;
    // The quick update walks the list from the end so that taking an item does not shift the rows
    // still to be checked; the freed blocks go back to the free count.
    if (outcome.done() && commandChecked(QStringLiteral("AutomUpdateaus1"))) {
        int freed = 0;
        for (int i = ListBox1->count() - 1; i >= 0; --i) {
            if (!ListBox1->item(i)->isSelected())
                continue;
            freed += names::lineBlocks(ListBox1->item(i)->text());
            delete ListBox1->takeItem(i);
        }
        LeftPane.addFreeBlocks(freed);
    } else {
        // Any message is shown first, then the image is listed again instead of updated quickly.
        refuseWith(outcome.message);
        LoadGivenImage = kJa;
        D64DIRClick();
    }
    ListBox4.clear();
}

void TForm1::Lschen2Click()
{
    if (ListBox2->count() == 0 || !ListBox2->currentItem() || Busy == 1)
        return;
    const QString line = ListBox2->currentItem()->text();
    if (quoteInName(line) && refuseWith(inLanguage(Language, kQuoteInName)))
        return;
    SelectedName = names::lineName(line);
    // Read before the delete; used both for the time estimate and for the quick free-count update.
    const int blocks = names::lineBlocks(line);
    if (refuseWith(direntries::floppyNameRefusal(SelectedName, listLines(*ListBox2), Language)))
        return;
    const QString question = inLanguage(Language, kDeleteQuestion).arg(SelectedName);
    // No is the default answer, so Enter does not delete.
    if (showMessage(kCaption, question, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No)
        != PromptAnswer::Yes)
        return;

    OperationFrame frame(*this, {.hourglass = true, .dragMode = [this](bool on) { setListsDragMode(on); }});
    Pfadangabe2->setText(inLanguage(Language, kErasing) + SelectedName);
    const ConsoleOptions console{ConsoleShowMode, holdConsoleOpen()};
    // The script is started only when preparing it was not refused; a refusal restores the READY
    // line and shows the message.
    const direntries::Outcome prepared
        = direntries::prepareFloppyDelete({SelectedName, listLines(*ListBox2), DriveNumber, console, Language});
    if (prepared.result == direntries::Result::Refused) {
        Pfadangabe2->setText(kReady);
        refuseWith(prepared.message);
        return;
    }
    startScript(kScriptName, console.mode());
    BusyOverlay overlay(*this);
    overlay.begin(inLanguage(Language, kErasing) + SelectedName.toUpper());
    overlay.wait(OverlayEnd::Marker, direntries::floppyDeleteSeconds(blocks, SerialD64Seconds, TransferMode));
    // The abort request is read before the overlay ends and decides whether finishing reports an
    // abort.
    const bool aborted = abortRequested();
    overlay.end();
    const direntries::Outcome outcome = direntries::finishFloppyDelete(DriveNumber, aborted, Language);
    Pfadangabe2->setText(kReady);
    frame.end();

    if (!outcome.statusLine.isEmpty())
        StatusCBM->setText(outcome.statusLine);
    if (outcome.done() && commandChecked(QStringLiteral("AutomUpdateaus2"))) {
        // The quick update takes out the current line and adds its blocks back to the free count.
        delete ListBox2->takeItem(ListBox2->row(ListBox2->currentItem()));
        RightPane.addFreeBlocks(blocks);
    } else {
        // After an abort no message is shown, but the floppy is still listed again; the status
        // line is written again after the listing.
        if (!aborted)
            refuseWith(outcome.message);
        cbmDIRClick();
        if (!outcome.statusLine.isEmpty())
            StatusCBM->setText(outcome.statusLine);
    }
    showNormalCursor();
}

void TForm1::Umbenennen1Click()
{
    if (ListBox1->count() == 0 || Busy == 1 || !ListBox1->currentItem())
        return;
    const QString line = ListBox1->currentItem()->text();
    if (quoteInName(line) && refuseWith(inLanguage(Language, kQuoteInName)))
        return;
    SelectedName = names::lineName(line);

    OperationFrame frame(*this);
    // Cancelling the dialog returns, and the frame ends when it goes out of scope.
    if (FormD64PRGRename->exec() != QDialog::Accepted)
        return;
    const QString newName = FormD64PRGRename->newName();
    const direntries::Outcome outcome = direntries::renameInImage(
        {SelectedName, newName, listLines(*ListBox1), ConsoleOptions{ConsoleShowMode, holdConsoleOpen()}, Language});
    frame.end();
    if (outcome.result == direntries::Result::Refused) {
        refuseWith(outcome.message);
        return;
    }
    // Set for every result that is not refused, even when the rename did not finish.
    ImageModified = kJa;
    if (outcome.done() && commandChecked(QStringLiteral("AutomUpdateaus1"))) {
        // Only the current line is rewritten, with the block count and type kept from the old
        // line.
        ListBox1->currentItem()->setText(renamedLine(line, newName));
    } else {
        refuseWith(outcome.message);
        LoadGivenImage = kJa;
        D64DIRClick();
    }
}

void TForm1::Umbenennen2Click()
{
    if (ListBox2->count() == 0 || !ListBox2->currentItem() || Busy == 1)
        return;
    const QString line = ListBox2->currentItem()->text();
    if (quoteInName(line) && refuseWith(inLanguage(Language, kQuoteInName)))
        return;
    SelectedName = names::lineName(line);
    if (refuseWith(direntries::floppyNameRefusal(SelectedName, listLines(*ListBox2), Language)))
        return;

    OperationFrame frame(*this, {.hourglass = true});
    if (FormCBMPRGRename->exec() != QDialog::Accepted)
        return;
    const QString newName = FormCBMPRGRename->newName();
    Pfadangabe2->setText(inLanguage(Language, kRenaming).arg(SelectedName, newName));
    const direntries::Outcome outcome = direntries::renameOnFloppy(
        {SelectedName, newName, listLines(*ListBox2), DriveNumber, ConsoleOptions{ConsoleShowMode, holdConsoleOpen()},
         Language});
    Pfadangabe2->setText(kReady);
    frame.end();

    if (!outcome.statusLine.isEmpty())
        StatusCBM->setText(outcome.statusLine);
    if (outcome.done() && commandChecked(QStringLiteral("AutomUpdateaus2"))) {
        ListBox2->currentItem()->setText(renamedLine(line, newName));
    } else {
        refuseWith(outcome.message);
        // A refusal left the floppy unchanged, so only its message is shown and the directory is
        // not read again.
        if (outcome.result != direntries::Result::Refused) {
            cbmDIRClick();
            if (!outcome.statusLine.isEmpty())
                StatusCBM->setText(outcome.statusLine);
        }
    }
    showNormalCursor();
}

void TForm1::DisknameundIDndern1Click()
{
    // An empty disk name field means no left image is loaded.
    if (Busy == 1 || DiskName->text().isEmpty())
        return;
    OperationFrame frame(*this);
    if (FormDiskName->exec() != QDialog::Accepted)
        return;
    const QString name = FormDiskName->Edit1->text();
    const QString idField = FormDiskName->Edit2->text();
    const direntries::Outcome outcome = direntries::changeDiskName(
        {name, idField, ConsoleOptions{ConsoleShowMode, holdConsoleOpen()}, Language});
    frame.end();
    // Set without looking at the outcome; a result that is not done gets the message and a full
    // relisting below.
    ImageModified = kJa;
    if (outcome.done() && commandChecked(QStringLiteral("AutomUpdateaus1"))) {
        // The quick update builds the new name line from the old one and the dialog's name and ID
        // fields.
        DiskName->setText(direntries::diskNameLine(DiskName->text(), name, idField));
    } else {
        refuseWith(outcome.message);
        LoadGivenImage = kJa;
        D64DIRClick();
    }
}
