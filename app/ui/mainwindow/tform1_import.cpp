// Importing PC files (PRG, ROM dump, raw binary, T64 archive) into the left
// image and onto the disk in the drive. The commands choose the file, check
// its name and run the import job; the job copies, converts and writes it.
#include "ui/mainwindow/tform1.h"
#include "model/commontexts.h"
#include "ui/windows/settingschoices.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "model/dialogfilter.h"
#include "model/flagstrings.h"
#include "model/prompts.h"
#include "operations/importing/importjob.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "runner/toolwait.h"
#include "tools/converters/converters.h"
#include "tools/converters/t64directory.h"
#include "tools/copies/filecopy.h"
#include "tools/opencbm/opencbm.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/namedialogs.h"
#include "ui/windows/tformeinstellungen.h"
#include "ui/windows/tformsubbyte.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

using namespace df;
using converters::ImportKind;

namespace {

const QString kWarningCaption = QStringLiteral("Diskferry!");
const QString kCaption = QStringLiteral("Diskferry");
const QString kReady = QStringLiteral("READY");
const QString kUserAbort = QStringLiteral("USER ABORT");
// The transfer-mode value that single-file copies do not support; importToFloppy compares
// TransferMode with it.
const QString kOriginal = QStringLiteral("--transfer=original");
// Tick used both while waiting for the script to be released and while deleting the abort file.
constexpr int kDeleteTickMs = 25;

const Bilingual kNoImage{QStringLiteral("No disk image loaded, would you like to create a new on?"),
                         QStringLiteral("Kein Disk-Image geladen, soll ein neues Disk-Image erstellt werden?")};
const Bilingual kNoFloppy{QStringLiteral("No floppy disk loaded, would you like to load directory now?"),
                          QStringLiteral("Kein Diskette geladen, soll das Inhaltsverzeichnis geladen werden?")};
// Only a warning: the floppy import goes on after the user has seen it.
const Bilingual kOriginalNotForFiles{
    QStringLiteral("Transfer mod \"original\" is not available for single file Copy!\n\r"
                   "Diskferry will use \"serial2\" mode instead."),
    QStringLiteral("Transfermodus \"Original\" is nicht verfügbar im Dateikopiermodus!\n\r"
                   "Diskferry wird \"serial2\" Modus verwenden.")};
using texts::kNameExists;
using texts::kTransferError;
const Bilingual kUnreadable{QStringLiteral("The file %1 cannot be read!"),
                            QStringLiteral("Die Datei %1 kann nicht gelesen werden!")};
const Bilingual kImporting{QStringLiteral("Importing "), QStringLiteral("Importiere ")};

// Each import kind has its ExtractKind value and its open-dialog filter in both languages. T64
// uses the "prg" value.
struct KindDialog {
    ImportKind kind;
    const char* extractKind;
    const char* filter;   // the open dialog's filter, "text|pattern"
    const char* germanFilter;
};
constexpr KindDialog kKinds[] = {
    {ImportKind::Prg, "prg", "PRG-File | *.prg", "PRG-Datei | *.prg"},
    {ImportKind::Rom, "rom", "ROM-Image | *.rom", "ROM-Image | *.rom"},
    {ImportKind::Bin, "bin", "Commodore Binary | *.bin", "Commodore-Binärdatei | *.bin"},
    {ImportKind::T64, "prg", "*.t64|*.t64", "*.t64|*.t64"},
};
// A linear search. A kind that is missing from the table gets the PRG row.
const KindDialog& kindDialog(ImportKind kind)
{
    for (const KindDialog& entry : kKinds)
        if (entry.kind == kind)
            return entry;
    return kKinds[0];
}

// What the user chose, and what the import needs to know of it.
struct ChosenFile {
    QString path;
    QString fileName;   // with extension
    QString cbmName;
    qint64 bytes = 0;
    // Two header bytes are cut unless the ROM question replaces the count.
    int cutHeaderBytes = 2;
};

// The ROM and BIN commands run the shared PRG command with their kind.
class ExtractKindScope {
public:
    ExtractKindScope(TForm1& form, ImportKind kind) : form_(form)
    {
        form_.ExtractKind = QString::fromLatin1(kindDialog(kind).extractKind);
    }
    ~ExtractKindScope() { form_.ExtractKind = QStringLiteral("prg"); }

private:
    TForm1& form_;
};

// Kills the drive tool and the marker of an aborted write, so the script ends.
void stopAbortedScript()
{
    constexpr int kRoundMs = 500;
    // Rounds of 500 ms, each of which kills the copy tool and the marker program, end once the
    // script is released or kReleaseBoundMs has passed.
    for (int waited = 0; waited < kReleaseBoundMs; waited += kRoundMs) {
        killAll(opencbm::kCbmcopy);
        killAll(kMarkerProgram);
        if (waitForRelease(kDeleteTickMs, kScriptName, kRoundMs) == WaitResult::Done)
            break;
    }
    // The marker is killed once more after the loop, whether or not the script was released.
    killAll(kMarkerProgram);
}

} // namespace

// The archive converter takes the first file of a T64 only: an archive
// that holds more is imported only once the user knows what is left out.
static bool confirmFirstEntryOnly(const TForm1& form, const ChosenFile& chosen)
{
    // Archives over 64 MiB, or files that cannot be opened, are not checked here.
    constexpr qint64 kLargestArchive = 64LL * 1024 * 1024;
    QFile archive(chosen.path);
    if (chosen.bytes > kLargestArchive || !archive.open(QIODevice::ReadOnly))
        return true;   // the converter judges it
    const QString question =
        converters::leftOutEntriesText(chosen.fileName, converters::t64EntryNames(archive.readAll()), form.Language);
    // An empty text means nothing is left out, so the import goes ahead without a question.
    return question.isEmpty()
           || showMessage(kWarningCaption, question, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes)
                  == PromptAnswer::Yes;
}

// Asks for the file and checks it against the destination's list; nothing
// when the user cancelled or the file cannot be imported (the user was told).
static std::optional<ChosenFile> chooseImportFile(TForm1& form, ImportKind kind, const QListWidget& target)
{
    FileRequest request;
    request.kind = FileDialogKind::Open;
    // The last folder is offered only if it still exists as a directory.
    if (!form.InitialImageFolder.isEmpty() && QFileInfo(form.InitialImageFolder).isDir())
        request.folder = form.InitialImageFolder;
    const KindDialog& dialog = kindDialog(kind);
    request.filter = qtFilter(inLanguage(form.Language, {QString::fromUtf8(dialog.filter),
                                                         QString::fromUtf8(dialog.germanFilter)}));
    const std::optional<QString> path = prompter().file(request);
    if (!path)
        return std::nullopt;
    const QFileInfo file(*path);
    // The CBM name is derived from the file name with its extension, and the byte count is the
    // file's size on disk.
    ChosenFile chosen{file.absoluteFilePath(), file.fileName(), converters::cbmNameFor(file.fileName()), file.size()};
    // These form members are set before the checks below, so they keep the chosen file's values
    // even when the import is refused.
    form.ImportSourcePath = chosen.path;
    form.SelectedName = chosen.cbmName;
    if (lastFolderChosen(form))
        form.InitialImageFolder = file.absolutePath();

    // Any problem with the name ends the import after a message in the form's language.
    const converters::NameProblem problem = converters::checkCbmName(chosen.cbmName);
    if (problem != converters::NameProblem::None) {
        showMessage(kCaption, converters::nameProblemText(problem, chosen.cbmName, form.Language), PromptIcon::Warning);
        return std::nullopt;
    }
    // Compared as the name is written: "Game.prg" meets a listed "game".
    for (const QString& line : names::listLines(&target))
        if (names::lineName(line) == chosen.cbmName) {
            showMessage(kCaption, inLanguage(form.Language, kNameExists), PromptIcon::None, PromptButtons::Ok);
            return std::nullopt;
        }
    // A T64 goes ahead only if the user accepts that entries after the first are left out.
    if (kind == ImportKind::T64 && !confirmFirstEntryOnly(form, chosen))
        return std::nullopt;
    if (kind == ImportKind::Rom) {
        // The user's cut count is kept in ChosenFile for the job and in the form; a cancelled
        // question ends the import.
        const std::optional<int> count = FormSubByte->askCount(form.Language, chosen.bytes);
        if (!count)
            return std::nullopt;
        chosen.cutHeaderBytes = *count;
        form.CutHeaderBytes = *count;
    }
    return chosen;
}

// ------------------------------------------------------------------ into the image

void TForm1::ImportPRGD64Click()
{
    ExtractKindScope scope(*this, ImportKind::Prg);
    // The kind goes through as an int and importIntoImage turns it back into an ImportKind.
    importIntoImage(int(ImportKind::Prg));
}
void TForm1::ImportT64D64Click()
{
    ExtractKindScope scope(*this, ImportKind::T64);
    importIntoImage(int(ImportKind::T64));
}
void TForm1::ImportROMD64Click()
{
    ExtractKindScope scope(*this, ImportKind::Rom);
    importIntoImage(int(ImportKind::Rom));
}
void TForm1::ImportBIND64Click()
{
    ExtractKindScope scope(*this, ImportKind::Bin);
    importIntoImage(int(ImportKind::Bin));
}

void TForm1::importIntoImage(int kindNumber)
{
    const auto kind = ImportKind(kindNumber);
    if (Busy == 1)
        return;
    // An empty free-block field means no image is loaded. After the offer to create one, the field
    // is checked again, so a cancelled creation ends here.
    if (BlockFree->text().isEmpty()) {
        if (showMessage(kWarningCaption, inLanguage(Language, kNoImage), PromptIcon::Warning, PromptButtons::YesNo,
                        PromptAnswer::Yes) != PromptAnswer::Yes)
            return;
        // Called by name through the meta-object system, so NewD64Click must be a slot or
        // invokable.
        QMetaObject::invokeMethod(this, "NewD64Click");
        if (BlockFree->text().isEmpty())
            return;
    }
    // Busy is set before the file dialog and cleared again only when the user chooses no file.
    Busy = 1;
    const std::optional<ChosenFile> chosen = chooseImportFile(*this, kind, *ListBox1);
    if (!chosen) {
        Busy = 0;
        return;
    }
    // A T64 shows its full native path; the other kinds show only the file name.
    Pfadangabe->setText(inLanguage(Language, kImporting) +
                        (kind == ImportKind::T64 ? QDir::toNativeSeparators(chosen->path) : chosen->fileName));

    importing::JobOutcome outcome;
    {
        OperationFrame frame(*this, {.hourglass = true, .dragMode = [this](bool on) { setListsDragMode(on); }});
        // An image import needs no transfer mode, drive or wait callback, so those stay empty.
        outcome = importing::runImport({.kind = kind,
                                        .destination = importing::Destination::Image,
                                        .sourcePath = chosen->path,
                                        .cbmName = chosen->cbmName,
                                        .cutHeaderBytes = chosen->cutHeaderBytes,
                                        .transferMode = {},
                                        .driveNumber = {},
                                        .console = {ConsoleShowMode, holdConsoleOpen()},
                                        .waitForScript = {}});
    }
    Pfadangabe->setText(ImagePath);
    if (outcome.result == importing::Result::SourceUnreadable) {
        showMessage(kCaption, inLanguage(Language, kUnreadable).arg(chosen->path), PromptIcon::Warning);
        return;
    }
    if (outcome.result != importing::Result::Written) {
        showMessage(kCaption, inLanguage(Language, kTransferError), PromptIcon::Warning);
        return;
    }
    ImageModified = kJa;
    // With AutomUpdateaus1 checked, a line is added to the list and the blocks are taken off the
    // free count, with no reread; for example, 10 blocks passes -10. Otherwise the directory is
    // reloaded.
    if (item(QStringLiteral("AutomUpdateaus1"))->isChecked()) {
        ListBox1->addItem(converters::quickListLine(outcome.blocks, chosen->cbmName));
        LeftPane.addFreeBlocks(-outcome.blocks);
    } else {
        LoadGivenImage = kJa;
        D64DIRClick();
    }
    showNormalCursor();
}

// ------------------------------------------------------------------ onto the floppy

void TForm1::ImportPRGCBMClick()
{
    ExtractKindScope scope(*this, ImportKind::Prg);
    importToFloppy(int(ImportKind::Prg));
}
void TForm1::ImportT64CBMClick()
{
    ExtractKindScope scope(*this, ImportKind::T64);
    importToFloppy(int(ImportKind::T64));
}
void TForm1::ImportROMCBMClick()
{
    ExtractKindScope scope(*this, ImportKind::Rom);
    importToFloppy(int(ImportKind::Rom));
}
void TForm1::ImportBINCBMClick()
{
    ExtractKindScope scope(*this, ImportKind::Bin);
    importToFloppy(int(ImportKind::Bin));
}

void TForm1::importToFloppy(int kindNumber)
{
    const auto kind = ImportKind(kindNumber);
    if (Busy == 1)
        return;
    // Cleared so that only the status query below can cancel this import.
    DialogCancelled = 0;
    // With no floppy listing, the user may load the directory, but the import ends either way and
    // must be started again.
    if (BlockFree2->text().isEmpty()) {
        if (showMessage(kWarningCaption, inLanguage(Language, kNoFloppy), PromptIcon::Warning, PromptButtons::YesNo,
                        PromptAnswer::Yes) == PromptAnswer::Yes)
            cbmDIRClick();
        return;
    }
    if (TransferMode == kOriginal)
        showMessage(kWarningCaption, inLanguage(Language, kOriginalNotForFiles), PromptIcon::Warning);
    CBMStatusButtonClick();
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        return;
    }
    Busy = 1;
    const std::optional<ChosenFile> chosen = chooseImportFile(*this, kind, *ListBox2);
    if (!chosen) {
        Busy = 0;
        return;
    }
    Pfadangabe2->setText(inLanguage(Language, kImporting) +
                         (kind == ImportKind::T64 ? QDir::toNativeSeparators(chosen->path) : chosen->fileName));

    importing::JobOutcome outcome;
    {
        OperationFrame frame(*this, {.hourglass = true, .dragMode = [this](bool on) { setListsDragMode(on); }});
        // The block estimate from the file's size and kind sets the overlay's time bound.
        const int blocks = converters::blockEstimate(kind, chosen->bytes);
        // runImport calls this while the script runs. It returns true on a user abort, once the
        // tools are killed and the abort file is deleted.
        auto waitWithOverlay = [this, blocks, name = chosen->cbmName] {
            BusyOverlay overlay(*this);
            overlay.begin(inLanguage(Language, kImporting) + name.toUpper());
            overlay.wait(OverlayEnd::Marker, filecopy::expectedSeconds(blocks, SerialD64Seconds, TransferMode));
            const bool aborted = abortRequested();
            if (aborted) {
                stopAbortedScript();
                deleteRetrying(kAbortFile, kDeleteTickMs);
            }
            overlay.end();
            return aborted;
        };
        outcome = importing::runImport({.kind = kind,
                                        .destination = importing::Destination::Floppy,
                                        .sourcePath = chosen->path,
                                        .cbmName = chosen->cbmName,
                                        .cutHeaderBytes = chosen->cutHeaderBytes,
                                        .transferMode = TransferMode,
                                        .driveNumber = DriveNumber,
                                        .console = {ConsoleShowMode, holdConsoleOpen()},
                                        .waitForScript = waitWithOverlay});
        // The progress bar is hidden and set back to zero inside the frame's block, before the
        // results are shown.
        ProgressBar->hide();
        ProgressBarHintergrund->hide();
        ProgressBar->setValue(0);
    }
    // The tool's output lines are kept in Memo1, joined by newlines.
    Memo1 = outcome.toolOutput.join(QLatin1Char('\n'));
    Pfadangabe2->setText(kReady);
    switch (outcome.result) {
    case importing::Result::Written:
        // This uses the same quick update as the image import, but with the floppy list,
        // AutomUpdateaus2 and the right pane's free count.
        if (item(QStringLiteral("AutomUpdateaus2"))->isChecked()) {
            ListBox2->addItem(converters::quickListLine(outcome.blocks, chosen->cbmName));
            RightPane.addFreeBlocks(-outcome.blocks);
        } else {
            ZeigeStatusClick();
            cbmDIRClick();
        }
        break;
    case importing::Result::SourceUnreadable:
        showMessage(kCaption, inLanguage(Language, kUnreadable).arg(chosen->path), PromptIcon::Warning);
        break;
    case importing::Result::NameExists:
        showMessage(kCaption, inLanguage(Language, kNameExists), PromptIcon::None, PromptButtons::Ok);
        StatusCBM->setText(filecopy::kFileExistsStatus);
        break;
    case importing::Result::NotWritten:
        showMessage(kCaption, inLanguage(Language, kTransferError), PromptIcon::Warning);
        break;
    case importing::Result::Aborted:
        Pfadangabe2->setText(kUserAbort);
        break;
    }
    ZeigeStatusClick();
    // These status texts are set after ZeigeStatusClick, so they are the ones that stay in
    // StatusCBM.
    if (outcome.result == importing::Result::NameExists)
        StatusCBM->setText(filecopy::kFileExistsStatus);
    else if (outcome.result == importing::Result::NotWritten && !outcome.driveStatus.isEmpty())
        StatusCBM->setText(outcome.driveStatus);
    showNormalCursor();
}
