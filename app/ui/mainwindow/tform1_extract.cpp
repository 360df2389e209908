// Extracting a file of a pane into a PC file: from the left image as PRG,
// BIN, TurboTape 64 WAV or into a T64 archive; from the floppy as PRG, BIN or
// into a T64 archive. The job (operations/files/extractjob) does the work;
// these handlers ask for the target and report.
#include "ui/mainwindow/tform1.h"
#include "model/commontexts.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "model/dialogfilter.h"
#include "model/prompts.h"
#include "operations/files/extractjob.h"
#include "runner/operationframe.h"
#include "runner/toolwait.h"
#include "tools/copies/filecopy.h"
#include "ui/mainwindow/busyoverlay.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

using namespace df;
using extract::Kind;
using extract::Result;
using extract::Source;

namespace {

const QString kCaption = QStringLiteral("Diskferry");
const QString kWarningCaption = QStringLiteral("Diskferry!");
const QString kReady = QStringLiteral("READY");
const QString kUserAbort = QStringLiteral("USER ABORT");
const QString kOriginal = QStringLiteral("--transfer=original");
constexpr int kWavTickMs = 50;
constexpr int kT64TickMs = 100;
constexpr int kBarSteps = 100;

const Bilingual kExtractFile{QStringLiteral("Extract File"), QStringLiteral("Extrahiere Datei")};
const Bilingual kExtractIntoT64{QStringLiteral("Extract PRG into T64 image"),
                                QStringLiteral("Extrahiere PRG in T64-Image")};
const Bilingual kExtract{QStringLiteral("Extract "), QStringLiteral("Extrahiere ")};
const Bilingual kNotCreated{QStringLiteral("Unexpected error while creating file!"),
                            QStringLiteral("Unerwarteter Fehler beim Erstellen der Datei!")};
using texts::kReadError;
const Bilingual kNotPlaced{QStringLiteral("The file could not be saved as\n\r%1"),
                           QStringLiteral("Die Datei konnte nicht gespeichert werden als\n\r%1")};
const Bilingual kOriginalNotForFiles{
    QStringLiteral("Transfer mod \"original\" is not available for single file Copy!\n\r"
                   "Diskferry will use \"serial2\" mode instead."),
    QStringLiteral("Transfermodus \"Original\" is nicht verfügbar im Dateikopiermodus!\n\r"
                   "Diskferry wird \"serial2\" Modus verwenden.")};

// The save dialog's filter of each kind.
QString filterOf(Kind kind, const QString& language)
{
    switch (kind) {
    case Kind::Bin:
        return inLanguage(language, {QStringLiteral("Binary | *.bin"), QStringLiteral("Binärdatei | *.bin")});
    case Kind::Wav:
        return inLanguage(language, {QStringLiteral("WAV-File (TurboTape64) | *.wav"),
                                     QStringLiteral("WAV-Datei (TurboTape64) | *.wav")});
    case Kind::T64:
        return QStringLiteral("T64-Image|*.t64");
    case Kind::Prg:
        break;
    }
    return inLanguage(language, {QStringLiteral("PRG-File | *.prg"), QStringLiteral("PRG-Datei | *.prg")});
}

Kind kindOf(const QString& extractKind)
{
    if (extractKind == QLatin1String("bin"))
        return Kind::Bin;
    if (extractKind == QLatin1String("wav"))
        return Kind::Wav;
    return Kind::Prg;
}

// The save dialog; the chosen path with the kind's extension, or nothing.
std::optional<QString> askTarget(Kind kind, const QString& proposed, const QString& folder, const QString& language)
{
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.folder = folder;
    request.filter = qtFilter(filterOf(kind, language));
    request.proposedName = proposed;
    request.defaultSuffix = extract::extensionOf(kind);
    const std::optional<QString> chosen = prompter().file(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return extract::withKindExtension(*chosen, kind);
}

// Where the save dialog opens: beside the loaded image, else the home folder,
// rather than the tools folder that is current while an operation runs.
QString startFolder(const QString& imagePath)
{
    const QFileInfo image(imagePath);
    if (!imagePath.isEmpty() && image.absoluteDir().exists())
        return image.absolutePath();
    return QDir::homePath();
}

} // namespace

// ------------------------------------------------------------------ from the left image

void TForm1::ExtrahierealsBIN1Click()
{
    if (Busy == 1)
        return;
    ExtractKind = QStringLiteral("bin");
    // BIN takes files of every type.
    setCommandEnabled(QStringLiteral("Speichern1"), true);
    Speichern1Click();
    ExtractKind = QStringLiteral("prg");
}

void TForm1::ExtrahierealsWAVTape1Click()
{
    if (Busy == 1)
        return;
    ExtractKind = QStringLiteral("wav");
    Speichern1Click();
    ExtractKind = QStringLiteral("prg");
}

void TForm1::Speichern1Click()
{
    if (ListBox1->count() == 0 || Busy == 1)
        return;
    OperationFrame frame(*this);
    const QListWidgetItem* current = ListBox1->currentItem();
    if (!current)
        return;
    const Kind kind = kindOf(ExtractKind);
    SelectedName = names::lineName(current->text());
    PcFileName = names::pcFileName(SelectedName);
    Pfadangabe->setText(inLanguage(Language, kExtractFile));
    const std::optional<QString> target = askTarget(kind, PcFileName, startFolder(ImagePath), Language);
    if (!target)
        return;
    Pfadangabe->setText(*target);

    // A WAV conversion shows only a running bar.
    const bool runningBar = kind == Kind::Wav;
    if (runningBar) {
        ProgressBar->setMaximum(kBarSteps);
        ProgressBar->setValue(0);
        ProgressBarHintergrund->show();
        ProgressBar->show();
    }
    extract::JobRequest request;
    request.source = Source::Image;
    request.kind = kind;
    request.toolsFolder = ToolsFolder;
    request.cbmName = SelectedName;
    request.pcName = PcFileName;
    request.target = *target;
    request.console = {ConsoleShowMode, holdConsoleOpen()};
    request.waitForScript = [this, runningBar] {
        return waitForMarker(kWavTickMs, [this, runningBar](int tick) {
            if (runningBar)
                ProgressBar->setValue(tick % (kBarSteps + 1));
        });
    };
    const extract::JobOutcome outcome = extract::extractFile(request);
    ProgressBar->hide();
    ProgressBarHintergrund->hide();
    ProgressBar->setValue(0);
    if (outcome.result == Result::NotPlaced)
        showMessage(kCaption, inLanguage(Language, kNotPlaced).arg(*target), PromptIcon::Warning);
    else if (outcome.result != Result::Saved)
        showMessage(kCaption, inLanguage(Language, kNotCreated));
    Pfadangabe->setText(ImagePath);
}

void TForm1::ExtrahierealPRGunter1Click()
{
    if (Busy == 1 || ListBox1->count() == 0)
        return;
    OperationFrame frame(*this, {.hourglass = true});
    const QListWidgetItem* current = ListBox1->currentItem();
    if (!current)
        return;
    SelectedName = names::lineName(current->text());
    PcFileName = names::pcFileName(SelectedName);
    Pfadangabe->setText(inLanguage(Language, kExtractIntoT64));
    const std::optional<QString> target = askTarget(Kind::T64, PcFileName, startFolder(ImagePath), Language);
    if (!target) {
        Pfadangabe->setText(ImagePath);
        return;
    }
    Pfadangabe->setText(*target);

    extract::JobRequest request;
    request.source = Source::Image;
    request.kind = Kind::T64;
    request.toolsFolder = ToolsFolder;
    request.cbmName = SelectedName;
    request.pcName = PcFileName;
    request.target = *target;
    request.console = {ConsoleShowMode, holdConsoleOpen()};
    request.waitForScript = [] { return waitForMarker(kT64TickMs); };
    const extract::JobOutcome outcome = extract::extractFile(request);
    showNormalCursor();
    if (outcome.result == Result::NotPlaced)
        showMessage(kCaption, inLanguage(Language, kNotPlaced).arg(*target), PromptIcon::Warning);
    else if (outcome.result != Result::Saved)
        showMessage(kCaption, inLanguage(Language, kNotCreated));
    Pfadangabe->setText(ImagePath);
}

// ------------------------------------------------------------------ from the floppy

void TForm1::ExtrahierealsBINunter1Click()
{
    ExtractKind = QStringLiteral("bin");
    SpeichernalsPRGunter1Click();
    ExtractKind = QStringLiteral("prg");
}

void TForm1::SpeichernalsPRGunter1Click()
{
    if (ListBox2->count() == 0)
        return;
    if (TransferMode == kOriginal)
        showMessage(kWarningCaption, inLanguage(Language, kOriginalNotForFiles), PromptIcon::Warning);
    if (Busy == 1)
        return;
    extractFromFloppy(false);
}

void TForm1::ExtrahiereinT64unter1Click()
{
    if (ListBox2->count() == 0 || Busy == 1)
        return;
    if (TransferMode == kOriginal)
        showMessage(kWarningCaption, inLanguage(Language, kOriginalNotForFiles), PromptIcon::Warning);
    extractFromFloppy(true);
}

void TForm1::extractFromFloppy(bool intoArchive)
{
    const Kind kind = intoArchive ? Kind::T64 : kindOf(ExtractKind);
    bool readStatus = false;
    bool aborted = false;
    {
        OperationFrame frame(*this, {.hourglass = true});
        const QListWidgetItem* current = ListBox2->currentItem();
        if (!current)
            return;
        const QString line = current->text();
        SelectedName = names::lineName(line);
        const int blocks = filecopy::columnBlocks(line).value_or(0);
        PcFileName = names::pcFileName(SelectedName);
        Pfadangabe2->setText(inLanguage(Language, kExtract) + SelectedName);
        const std::optional<QString> target = askTarget(kind, PcFileName, startFolder(ImagePath), Language);
        if (!target)
            return;
        Pfadangabe2->setText(*target);

        BusyOverlay overlay(*this);
        extract::JobRequest request;
        request.source = Source::Floppy;
        request.kind = kind;
        request.toolsFolder = ToolsFolder;
        request.cbmName = SelectedName;
        request.pcName = PcFileName;
        request.target = *target;
        request.console = {ConsoleShowMode, holdConsoleOpen()};
        request.transferMode = TransferMode;
        request.driveNumber = DriveNumber;
        request.waitForScript = [&] {
            overlay.begin(inLanguage(Language, kExtract) + SelectedName.toUpper());
            const WaitResult waited = overlay.wait(
                OverlayEnd::Marker, filecopy::expectedSeconds(blocks, SerialD64Seconds, TransferMode));
            overlay.end();
            return waited;
        };
        const extract::JobOutcome outcome = extract::extractFile(request);
        showNormalCursor();
        switch (outcome.result) {
        case Result::Saved:
            readStatus = true;
            break;
        case Result::Aborted:
            Pfadangabe2->setText(kUserAbort);
            break;
        case Result::ReadFailed:
            StatusCBM->setText(outcome.reason);
            showMessage(kWarningCaption, inLanguage(Language, kReadError), PromptIcon::Warning);
            break;
        case Result::NotPlaced:
            showMessage(kCaption, inLanguage(Language, kNotPlaced).arg(*target), PromptIcon::Warning);
            readStatus = true;
            break;
        default:
            showMessage(kCaption, inLanguage(Language, kNotCreated));
            readStatus = true;
            break;
        }
        aborted = outcome.result == Result::Aborted;
        if (!aborted)
            Pfadangabe2->setText(kReady);
    }
    DialogCancelled = 0;
    // A read broken off may leave the drive busy: it is reset instead.
    if (aborted)
        SpeedButtonResetClick();
    else if (readStatus)
        ZeigeStatusClick();
}
