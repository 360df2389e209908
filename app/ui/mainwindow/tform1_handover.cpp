// Handing files to the user's programs: a PRG of the left image or of the
// floppy to the hex editor, a SEQ of the left image to the text editor, a
// PRG to the emulator of one of five machines, and the left image to the
// image editor. The jobs are in operations/editors/handover.h.
#include "ui/mainwindow/tform1.h"
#include "model/commontexts.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "model/flagstrings.h"
#include "model/prompts.h"
#include "operations/editors/emulatorhandover.h"
#include "operations/editors/handover.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "runner/toolwait.h"
#include "tools/copies/filecopy.h"
#include "tools/emulator/emulator.h"
#include "tools/handover/handover.h"
#include "tools/opencbm/opencbm.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/worklist.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformeinstellungen.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <functional>

using namespace df;

namespace {

const QString kCaption = QStringLiteral("Diskferry");
const QString kWarningCaption = QStringLiteral("Diskferry!");
const QString kUserAbort = QStringLiteral("USER ABORT");
// Both question tails begin with "\n\r \n\r", which leaves a blank line between the message and
// the question.
const QString kSetPathNow = QStringLiteral("\n\r \n\rWould you like to set path now?");
const QString kSetPathNowDe = QStringLiteral("\n\r \n\rMöchtest du den Pfad jetzt angeben?");

// Adds the set-path question to both language texts of a missing-program message.
Bilingual withSetPathQuestion(const char* us, const char* de)
{
    return {QString::fromUtf8(us) + kSetPathNow, QString::fromUtf8(de) + kSetPathNowDe};
}

// The programs a hand-over may miss, with their question and browse button.
struct MissingProgram {
    Bilingual question;
    QString caption;
    // Pointer to a slot of the settings window; askForProgramPath calls it on FormEinstellungen to
    // open that program's file browser.
    void (TFormEinstellungen::*browse)();
};
const MissingProgram kHexEditor{withSetPathQuestion("Could not found HexEditor!",
                                                    "Der Pfad zu einem Hex-Editor wurde in Extras/Einstellungen "
                                                    "noch nicht angegeben, oder er hat sich geändert!"),
                                kCaption, &TFormEinstellungen::ButtonHexEditorClick};
const MissingProgram kTextEditor{withSetPathQuestion("Could not found text editor!",
                                                     "Der Pfad zu einem Text-Editor wurde in Extras/Einstellungen "
                                                     "noch nicht angegeben, oder er hat sich geändert!"),
                                 kCaption, &TFormEinstellungen::ButtonTextEditorClick};
// The emulator and the image editor use the caption with the exclamation mark; the two editors use
// the plain one.
const MissingProgram kEmulator{withSetPathQuestion("Could not found Vice emulator!",
                                                   "Der Pfad zum Vice-Emulator wurde in Extras/Einstellungen "
                                                   "noch nicht angegeben, oder er hat sich geändert!"),
                               kWarningCaption, &TFormEinstellungen::ButtonViceClick};
const MissingProgram kImageEditor{withSetPathQuestion("Could not found DirMaster!",
                                                      "Der Pfad zu DirMaster wurde in Extras/Einstellungen noch "
                                                      "nicht angegeben, oder er hat sich geändert!"),
                                  kWarningCaption, &TFormEinstellungen::ButtonDirMasterClick};

// The same text without the question, shown when no emulator program could be chosen at all.
const Bilingual kNoEmulator{QStringLiteral("Could not found Vice emulator!"),
                            QStringLiteral("Der Pfad zum Vice-Emulator wurde in Extras/Einstellungen noch nicht "
                                           "angegeben, oder er hat sich geändert!")};
using texts::kReadError;
using texts::kTransferError;
// The %1 in these texts is filled with the reason or the program path through arg.
const Bilingual kNotStarted{QStringLiteral("The program could not be started:\n\r%1"),
                            QStringLiteral("Das Programm konnte nicht gestartet werden:\n\r%1")};
const Bilingual kEditorFailed{
    QStringLiteral("The program ended with an error (%1).\n\rNothing was taken back."),
    QStringLiteral("Das Programm wurde mit einem Fehler beendet (%1).\n\rEs wurde nichts übernommen.")};
const Bilingual kEmptied{QStringLiteral("The file was left empty.\n\rNothing was taken back."),
                         QStringLiteral("Die Datei wurde leer hinterlassen.\n\rEs wurde nichts übernommen.")};
const Bilingual kNotWritten{
    QStringLiteral("The changed file could not be written back; the old one is unchanged.\n\r%1"),
    QStringLiteral("Die geänderte Datei konnte nicht zurückgeschrieben werden; die alte ist unverändert.\n\r%1")};
const Bilingual kPartlyWritten{
    QStringLiteral("The changed file is on the disk as \"%1\"; the old file could not be replaced.\n\r%2"),
    QStringLiteral("Die geänderte Datei ist als \"%1\" auf der Diskette; die alte konnte nicht ersetzt "
                   "werden.\n\r%2")};
// Shown by the callback from editingDoneQuestion. OK means the user has finished editing; Cancel
// means nothing is taken back.
const Bilingual kReturnedAtOnce{
    QStringLiteral("The program returned at once without changing the file. If it opened the file in a window "
                   "that is still open, save and close it there, then press OK.\n\rCancel: take nothing back."),
    QStringLiteral("Das Programm kam sofort zurück, ohne die Datei zu ändern. Wenn es die Datei in einem noch "
                   "offenen Fenster geöffnet hat, speichere und schließe sie dort und drücke dann OK.\n\r"
                   "Abbrechen: nichts übernehmen.")};
const Bilingual kLoading{QStringLiteral("Load "), QStringLiteral("Lade ")};
const Bilingual kSaving{QStringLiteral("Save "), QStringLiteral("Speichere ")};

bool programExists(const QString& path)
{
    // An empty path fails before any file lookup, and a path to a folder fails too, because only a
    // regular file counts.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The emulators' paths in the state record, by the emulator's own name.
struct EmulatorPath {
    const char* program;
    QString MainState::*path;
};
// One row for each emulator program name. A name that is not among these five makes choose return
// an empty Choice.
const std::array<EmulatorPath, 5> kEmulatorPaths{{{"x64", &MainState::X64Path},
                                                  {"x128", &MainState::X128Path},
                                                  {"xplus4", &MainState::Xplus4Path},
                                                  {"xvic", &MainState::XvicPath},
                                                  {"xpet", &MainState::XpetPath}}};

// Yes: the settings' browse button for the program, then OK, which writes the
// settings file. False when the user said No.
bool askForProgramPath(const QString& language, const MissingProgram& program)
{
    if (showMessage(program.caption, inLanguage(language, program.question), PromptIcon::Question, PromptButtons::YesNo,
                    PromptAnswer::Yes)
        != PromptAnswer::Yes)
        return false;
    (FormEinstellungen->*program.browse)();
    // The settings window's OK step is run right after the browse.
    FormEinstellungen->Button1Click();
    return true;
}

// The language is captured by value because the callback is kept in the request and called later,
// from inside the hand-over job.
std::function<bool()> editingDoneQuestion(const QString& language)
{
    return [language] {
        return showMessage(kCaption, inLanguage(language, kReturnedAtOnce), PromptIcon::Question,
                           PromptButtons::OkCancel, PromptAnswer::Ok)
               == PromptAnswer::Ok;
    };
}

// Declared here because the hex and text handler below uses it before its definition further down.
void showEditorOutcome(TForm1& form, const handover::EditorOutcome& outcome, BusyOverlay& overlay);

}   // namespace

// ------------------------------------------------------------ hex and text editor

void TForm1::SendePRGanHexEditor2Click()
{
    // The flag is kJa only during the shared handler and returns to kNein after it, so the image
    // path stays the default.
    HexFromFloppy = kJa;
    SendePRGanHEXEditor1Click();
    HexFromFloppy = kNein;
}

void TForm1::bergebeSEQanTextEditor1Click()
{
    // The shared handler compares HandOverTarget with "text" only; any other value, including the
    // restored "Hex", means the hex editor.
    HandOverTarget = QStringLiteral("text");
    SendePRGanHEXEditor1Click();
    HandOverTarget = QStringLiteral("Hex");
}

void TForm1::SendePRGanHEXEditor1Click()
{
    if (Busy == 1)
        return;
    const bool fromFloppy = isJa(HexFromFloppy);
    // The floppy hand-over reads ListBox2 and the image hand-over reads ListBox1. The row must be
    // both current and selected.
    const QListWidgetItem* current = (fromFloppy ? ListBox2 : ListBox1)->currentItem();
    if (!current || !current->isSelected())
        return;
    const bool text = HandOverTarget == QLatin1String("text");
    // A reference to the member, so that the check after the browse sees the path the settings
    // just wrote.
    QString& editorPath = text ? TextEditorPath : HexEditorPath;
    if (!programExists(editorPath)) {
        if (!askForProgramPath(Language, text ? kTextEditor : kHexEditor) || !programExists(editorPath))
            return;
    }
    OperationFrame frame(*this, {.hourglass = true, .dragMode = [this](bool on) { setListsDragMode(on); }});
    const QString line = current->text();
    SelectedName = names::lineName(line);
    // The PC name takes the lower-case first letter of the listed type; for example, a "PRG" line
    // gives "p".
    PcFileName = handover::pcName(SelectedName, names::lineType(line).left(1).toLower());
    // Estimated from the line's block count and the transfer mode. It bounds the overlay's wait
    // while the file is fetched from the floppy.
    const int fetchSeconds = filecopy::expectedSeconds(names::lineBlocks(line), SerialD64Seconds, TransferMode);

    handover::EditorRequest request;
    request.source = fromFloppy ? handover::Source::Floppy : handover::Source::Image;
    request.toolsFolder = ToolsFolder;
    request.cbmName = SelectedName;
    request.typeLetter = names::lineType(line).left(1).toLower();
    // The lines of the floppy list are passed along even when the file comes from the image.
    request.paneLines = listLines(*ListBox2);
    request.editorPath = editorPath;
    request.transferMode = TransferMode;
    request.driveNumber = DriveNumber;
    request.language = Language;
    request.console = {ConsoleShowMode, holdConsoleOpen()};
    request.confirmEditingDone = editingDoneQuestion(Language);
    // The overlay is declared outside the callback, which captures it by reference. It lives until
    // the outcome is shown, so the abort cleanup can use it.
    BusyOverlay overlay(*this);
    if (fromFloppy) {
        // Only a floppy hand-over waits on a script. Writing back is allowed 1.5 times the fetch
        // time; for example, 10 s becomes 15.
        request.waitForScript = [&](bool writeBack) {
            // Saving shows the CBM name and loading shows the PC file name, both in upper case.
            const QString title = writeBack ? inLanguage(Language, kSaving) + SelectedName.toUpper()
                                            : inLanguage(Language, kLoading) + PcFileName.toUpper();
            overlay.begin(title);
            const WaitResult waited =
                overlay.wait(OverlayEnd::Marker, writeBack ? roundHalfEven(fetchSeconds * 1.5) : fetchSeconds);
            overlay.end();
            return waited;
        };
    }
    const handover::EditorOutcome outcome = handover::handToEditor(request);
    showEditorOutcome(*this, outcome, overlay);
}

namespace {

void showEditorOutcome(TForm1& form, const handover::EditorOutcome& outcome, BusyOverlay& overlay)
{
    using handover::Result;
    // warn brings back the normal cursor before the message and puts the detail, if there is one,
    // into the text's %1.
    auto warn = [&form](const Bilingual& text, const QString& detail = {}) {
        showNormalCursor();
        showMessage(kCaption, inLanguage(form.Language, text).arg(detail), PromptIcon::Warning);
    };
    switch (outcome.result) {
    case Result::Unchanged:
        break;
    // Only a file from the image marks the image as modified. HexFromFloppy still holds kJa here
    // for a floppy hand-over, because the caller restores it only afterwards.
    case Result::TakenBack:
        if (!isJa(form.HexFromFloppy))
            form.ImageModified = kJa;
        break;
    case Result::Refused:
        // The job's own reason is shown as it is, with no language choice.
        showMessage(kCaption, outcome.reason, PromptIcon::Warning);
        break;
    case Result::FetchFailed:
        // A non-empty reason also goes to the status line before the general read-error message.
        if (!outcome.reason.isEmpty())
            form.StatusCBM->setText(outcome.reason);
        warn(kReadError);
        break;
    case Result::NotStarted:
        warn(kNotStarted, outcome.reason);
        break;
    case Result::EditorFailed:
        warn(kEditorFailed, outcome.reason);
        break;
    case Result::Emptied:
        warn(kEmptied);
        break;
    case Result::WriteBackFailed:
        // The reason is shown both in the status line and in the message.
        if (!outcome.reason.isEmpty())
            form.StatusCBM->setText(outcome.reason);
        warn(kNotWritten, outcome.reason);
        break;
    case Result::PartlyWritten:
        showNormalCursor();
        // %1 gets the name the changed file was written under and %2 gets the reason.
        showMessage(kCaption, inLanguage(form.Language, kPartlyWritten).arg(outcome.standInName, outcome.reason),
                    PromptIcon::Warning);
        break;
    case Result::TimedOut:
        showNormalCursor();
        showMessage(QStringLiteral("Error!"), waitTimedOutText(form.Language), PromptIcon::Error);
        break;
    case Result::Aborted:
        // The drive may be in the middle of a transfer: it is reset.
        overlay.beginAbortCleanup();
        form.Pfadangabe2->setText(kUserAbort);
        form.Pfadangabe->setText(form.ImagePath);
        // The drive tool is killed and 2500 ms pass before the reset, then 1500 ms more before the
        // overlay's cleanup ends.
        killAll(opencbm::kCbmctrl);
        runnerSleep(2500);
        form.SpeedButtonResetClick();
        runnerSleep(1500);
        overlay.endAbortCleanup();
        // With more than one entry in ListBox4, the batch is marked aborted; the batch transfer is
        // cleared in every case.
        if (form.ListBox4.size() > 1)
            form.BatchAborted = 1;
        form.BatchTransfer = 0;
        break;
    }
}

}   // namespace

// ------------------------------------------------------------------ emulators

void TForm1::C1281Click()
{
    // Each machine handler sets EmulatorMachine and runs the C64 handler, which puts it back to
    // "64" when it returns.
    EmulatorMachine = QStringLiteral("128");
    C641Click();
}

void TForm1::C16116Plus41Click()
{
    EmulatorMachine = QStringLiteral("plus4");
    C641Click();
}

void TForm1::VIC201Click()
{
    EmulatorMachine = QStringLiteral("vic");
    C641Click();
}

void TForm1::PET1Click()
{
    EmulatorMachine = QStringLiteral("pet");
    C641Click();
}

void TForm1::C641Click()
{
    // Whatever happens, the next hand-over starts from the C64 again.
    struct BackToC64 {
        QString& machine;
        // The destructor runs on every return, including the early ones, so EmulatorMachine is
        // reset even when nothing is started.
        ~BackToC64() { machine = QStringLiteral("64"); }
    } backToC64{EmulatorMachine};
    if (Busy == 1)
        return;
    const QString program = QLatin1String(handover::emulatorMachine(EmulatorMachine).program);
    // The emulator is chosen from the row whose name matches. The lambda reads the member path
    // each time it runs, so a second call sees a path just set in the settings.
    auto choose = [&] {
        for (const EmulatorPath& row : kEmulatorPaths)
            if (program == QLatin1String(row.program))
                return emulator::choose(ViceFolder, this->*row.path, program, ToolsFolder);
        return emulator::Choice{};
    };
    emulator::Choice choice = choose();
    // A configured path that no longer exists leads to the question; after a Yes the choice is
    // made again from the new settings.
    if (choice.configuredMissing) {
        if (!askForProgramPath(Language, kEmulator))
            return;
        choice = choose();
    }
    // The list check comes after the path question, so the question can appear even when no row is
    // selected.
    const QListWidgetItem* current = ListBox1->currentItem();
    if (ListBox1->count() == 0 || !current || !current->isSelected())
        return;
    // An empty program means no emulator was found, whether or not a path was configured.
    if (choice.program.isEmpty()) {
        showMessage(kWarningCaption, inLanguage(Language, kNoEmulator), PromptIcon::Warning);
        return;
    }
    OperationFrame frame(*this);
    SelectedName = names::lineName(current->text());
    handover::EmulatorRequest request;
    request.toolsFolder = ToolsFolder;
    request.cbmName = SelectedName;
    request.program = choice.program;
    request.console = {ConsoleShowMode, holdConsoleOpen()};
    switch (handover::handToEmulator(request)) {
    case handover::EmulatorResult::Started:
        break;
    case handover::EmulatorResult::ReadFailed:
        showMessage(kCaption, inLanguage(Language, kReadError), PromptIcon::Warning);
        break;
    case handover::EmulatorResult::NotStarted:
        showMessage(kWarningCaption, inLanguage(Language, kNotStarted).arg(choice.program), PromptIcon::Warning);
        break;
    case handover::EmulatorResult::TimedOut:
        showMessage(QStringLiteral("Error!"), waitTimedOutText(Language), PromptIcon::Error);
        break;
    }
}

// --------------------------------------------------------------- image editor

void TForm1::SendeImageanDirMaster1Click()
{
    // An image editor needs a loaded image, so an empty ImagePath ends the command.
    if (Busy == 1 || ImagePath.isEmpty())
        return;
    if (!programExists(DirMasterPath)) {
        if (!askForProgramPath(Language, kImageEditor) || !programExists(DirMasterPath))
            return;
    }
    // The outcome is declared outside the block, so the frame ends before any message is shown.
    handover::ImageEditorOutcome outcome;
    {
        OperationFrame frame(*this, {.hourglass = true});
        handover::ImageEditorRequest request;
        request.toolsFolder = ToolsFolder;
        request.programPath = DirMasterPath;
        request.imageType = ImageType;
        request.confirmEditingDone = editingDoneQuestion(Language);
        outcome = handover::handImageToEditor(request);
    }
    switch (outcome.result) {
    case handover::ImageResult::TakenBack:
        ImageModified = kJa;
        break;
    case handover::ImageResult::NotStarted:
        showMessage(kWarningCaption, inLanguage(Language, kNotStarted).arg(outcome.reason), PromptIcon::Warning);
        break;
    case handover::ImageResult::EditorFailed:
        showMessage(kWarningCaption, inLanguage(Language, kEditorFailed).arg(outcome.reason), PromptIcon::Warning);
        break;
    case handover::ImageResult::NotPlaced:
        showMessage(kWarningCaption, inLanguage(Language, kNotWritten).arg(outcome.reason), PromptIcon::Warning);
        break;
    // A result that leaves the image as it was shows nothing.
    case handover::ImageResult::Unchanged:
    case handover::ImageResult::NotHanded:
        break;
    }
    // Whatever the outcome, the left image is listed again from its path, so any change the editor
    // made is shown.
    LoadGivenImage = kJa;
    D64DIRClick();
}
