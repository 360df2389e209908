// The image loader: choose an image, copy it into the pane's working copy,
// list it with the image tool and show the listing in the left or right pane.
#include "ui/mainwindow/tform1.h"
#include "ui/windows/settingschoices.h"
#include "ui/support/captions.h"

#include "model/bilingual.h"
#include "model/dialogfilter.h"
#include "model/flagstrings.h"
#include "model/imagetypecommands.h"
#include "model/prompts.h"
#include "operations/image/imageload.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "tools/imagetool/dirlisting.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformeinstellungen.h"
#include "ui/windows/tformlynxtod64.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

using namespace df;

namespace {

const Bilingual kOpenFilter{
    QStringLiteral("All supported files|*.d64; *.d71; *.d81; *.g64; *.x64; *.d80; *.d82; *.lnx|D64-Image|*.d64|"
                   "D71-Image|*.d71|D81-Image|*.d81|G64-Image|*.g64|X64-Image|*.x64|D80-Image|*.d80|D82-Image|"
                   "*.d82|Lynx-Archiv|*.lnx"),
    QStringLiteral("Alle unterstützte Dateien|*.d64; *.d71; *.d81; *.g64; *.x64; *.d80; *.d82; *.lnx|D64-Image|"
                   "*.d64|D71-Image|*.d71|D81-Image|*.d81|G64-Image|*.g64|X64-Image|*.x64|D80-Image|*.d80|"
                   "D82-Image|*.d82|Lynx-Archiv|*.lnx")};
const Bilingual kLoadingDirectory{QStringLiteral("Load disk image directory"),
                                  QStringLiteral("Lade Inhaltsverzeichnis vom Disk-Image")};
const Bilingual kLoadError{QStringLiteral(" Load error "), QStringLiteral(" Ladefehler ")};

const QString kReady = QStringLiteral("READY");
constexpr int kToolTickMs = 100;

// The commands a loaded left image enables (and a failed load disables again).
// The machines of the emulator submenu go with it: they start disabled, and
// the submenu alone then decides whether they can be reached.
const char* const kLeftImageCommands[] = {
    "DisknameundIDndern1", "DisknameundIDndern2", "Speichern1", "ExtrahierealsBIN1", "ExtrahierealPRGunter1",
    "ExtrahierealsWAVTape1", "Umbenennen1", "Lschen1", "SendenanViceEmulatorC641", "C641", "C1281",
    "C16116Plus41", "VIC201", "PET1", "SendePRGanHEXEditor1",
    "SendePRGanBASICEditor1", "ZeigeD64Info1", "Imagespeichern1", "Imagespeichernunter1", "Speichern2",
    "Speichernunter1", "ImportierePRG1", "ImportiereT641", "ImportiereBIN1", "ImportiereROM2", "NurdiesesImage1",
    "NurdiesesImage2"};

// Save and Save As of the left image, in the menus.
const char* const kSaveCommands[] = {"Imagespeichern1", "Imagespeichernunter1", "Speichern2", "Speichernunter1"};

// Commands that need a loaded left image beyond the image commands above:
// refresh and the ones a listed image enables by type or by mode.
const char* const kLoadedImageCommands[] = {"Aktualisieren1", "SendePRGanCBMLaufwerk1", "SendeImageanDirMaster1"};

// Floppy commands that make no sense while the right pane shows an image.
const char* const kFloppyOnlyCommands[] = {"Floppy1", "win2cbm", "SendeanFloppy1", "SendePRGanCBMLaufwerk1",
                                           "cbm2win", "ImportPRGCBM", "ImportT64CBM", "ImportROMCBM",
                                           "ImportBINCBM", "CBMFormat"};
const char* const kFloppyOnlyPopupItems[] = {"N3", "SpeichernalsPRGunter1", "ExtrahierealsBINunter1",
                                             "ExtrahiereinT64unter1", "Umbenennen2", "Lschen2",
                                             "SendePRGanHexEditor2", "DirectoryinTexteditorffnen2"};

QString text(const TForm1& f, const Bilingual& b) { return inLanguage(f.Language, b); }

// The listing in the pane, its texts visible again.
void showListing(TForm1& f, PaneView& pane, bool right, const PaneListing& listing)
{
    pane.bar->setValue(100);
    pane.showListing(listing);
    f.showPaneTexts(right, true);
    runnerProcessMessages();
    pane.bar->setValue(0);
}

// After a load: image-to-image mode takes the floppy commands away, a left
// image enables its own, and refresh is possible from now on.
void enableAfterLoad(TForm1& f, bool right)
{
    if (isJa(f.RightHoldsImage)) {
        for (const char* name : kFloppyOnlyCommands)
            f.setCommandEnabled(QString::fromLatin1(name), false);
        for (const char* name : kFloppyOnlyPopupItems)
            f.setCommandVisible(QString::fromLatin1(name), false);
    }
    if (!right) {
        for (const char* name : kLeftImageCommands)
            f.setCommandEnabled(QString::fromLatin1(name), true);
        f.setCommandEnabled(QStringLiteral("SendePRGanCBMLaufwerk1"), isNotJa(f.RightHoldsImage));
        f.setCommandEnabled(QStringLiteral("SendeImageanDirMaster1"), f.ImageType != QLatin1String("g64"));
    }
    f.setCommandEnabled(QStringLiteral("Aktualisieren1"), true);
}

} // namespace

void TForm1::enableByImageType()
{
    for (const auto& [name, enabled] : commandsForImageType(ImageType, DriveType, TypeCommandsFor::Loader))
        setCommandEnabled(name, enabled);
}

// A load that failed shows that it failed: the pane is emptied and says so,
// instead of keeping the previous image's lines under the new name.
void TForm1::failLoad(bool right, const LeftImageFields& leftBefore)
{
    PaneView& pane = this->pane(right);
    pane.box->setTitle(text(*this, kLoadError));
    pane.pathLine->setText(kReady);
    pane.clearListing();
    pane.bar->setValue(0);
    showPaneTexts(right, true);
    if (right) {
        ImagePath = leftBefore.path;
        ImageFileName = leftBefore.fileName;
        ImageType = leftBefore.type;
    } else {
        // No image is shown any more: every command that needs one goes off,
        // those the image type had enabled included.
        for (const char* name : kLeftImageCommands)
            setCommandEnabled(QString::fromLatin1(name), false);
        for (const auto& [name, enabled] : commandsForImageType(QString(), QString(), TypeCommandsFor::Loader))
            setCommandEnabled(name, false);
        for (const char* name : kLoadedImageCommands)
            setCommandEnabled(QString::fromLatin1(name), false);
        ImageModified = kNein;
    }
    LoadGivenImage = kNein;
}

// The working copy is still there, only its listing failed (a damaged copy, a
// tool that did not end, a listing that never came). The image stays loaded
// under its name and path, so Save still writes what there is and a later
// refresh may succeed; ImageModified keeps its value. The pane keeps the
// last listing of this image; lines of another image are not left standing.
void TForm1::failLeftRelisting(bool paneShowedThisImage)
{
    PaneView& pane = LeftPane;
    if (!paneShowedThisImage)
        pane.clearListing();
    pane.bar->setValue(0);
    showPaneTexts(false, true);
    for (const char* name : kSaveCommands)
        setCommandEnabled(QString::fromLatin1(name), true);
    setCommandEnabled(QStringLiteral("Aktualisieren1"), true);
    LoadGivenImage = kNein;
}

void TForm1::D64DIRClick() { runImageLoader(std::nullopt); }

void TForm1::openImage(const QString& path)
{
    LoadGivenImage = kNein;
    LoadIntoRight = kNein;
    runImageLoader(path);
}

void TForm1::runImageLoader(const std::optional<QString>& givenPath, const std::optional<QString>& browserType)
{
    if (Busy == 1)
        return;
    const bool right = isJa(LoadIntoRight);
    const bool relist = isJa(LoadGivenImage);
    // A load into the right pane leaves the fields naming the left image.
    const QString leftPathBefore = ImagePath;
    const QString leftNameBefore = ImageFileName;
    const QString leftTypeBefore = ImageType;

    // The loader keeps the first button as the default. Changes that are
    // still unsaved afterwards (the save failed or its dialog was cancelled)
    // would be overwritten by the new image: the load stops instead.
    if (!relist && !right && isJa(ImageModified)) {
        const PromptAnswer answer = askSaveChanges(PromptAnswer::Yes);
        if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && isJa(ImageModified)))
            return;
    }

    OperationFrame frame(*this);
    if (!relist) {
        FileRequest request;
        request.kind = FileDialogKind::Open;
        if (!InitialImageFolder.isEmpty() && QFileInfo(InitialImageFolder).isDir())
            OpenD64Folder = InitialImageFolder;
        // Without a folder of its own the dialog opens where the user was, not in the tools folder.
        request.folder = OpenD64Folder.isEmpty() ? frame.savedFolder() : OpenD64Folder;
        request.filter = qtFilter(text(*this, kOpenFilter));
        const std::optional<QString> chosen = givenPath ? givenPath : prompter().file(request);
        if (!chosen)
            return;
        const QFileInfo file(*chosen);
        ImagePath = file.absoluteFilePath();
        if (!browserType && lastFolderChosen(*this))
            InitialImageFolder = file.absolutePath();
        ImageFileName = file.fileName();
        ImageType = browserType ? *browserType : imageload::imageTypeOfName(ImageFileName);
        // A Lynx archive is unpacked into a new image, which the dialog lists
        // itself. Without one the fields name the shown image again, so that
        // Save never writes an image into the archive.
        if (imageload::isLynxArchive(ImageType)) {
            DialogCancelled = 0;
            FormLynxToD64->exec();
            if (DialogCancelled == 1) {
                ImagePath = leftPathBefore;
                ImageFileName = leftNameBefore;
                ImageType = leftTypeBefore;
                DialogCancelled = 0;
            } else if (right) {
                // The archive went into the right pane; the type stays the left image's.
                ImageType = leftTypeBefore;
            }
            return;
        }
    }

    PaneView& pane = this->pane(right);
    const QString captionBefore = pane.box->title();
    pane.pathLine->setText(text(*this, kLoadingDirectory));
    if (!right)
        enableByImageType();
    pane.box->setTitle(asCaption(QLatin1Char(' ') + ImageFileName + QLatin1Char(' ')));
    pane.pathLine->setText(ImagePath);
    if (isJa(RightHoldsImage))
        setCommandEnabled(QStringLiteral("win2cbm"), false);
    showPaneTexts(right, false);

    // The pane's small bar runs backwards as a sign of life while the tool lists.
    int position = 100;
    const imageload::Outcome outcome = imageload::load({
        .toolsFolder = ToolsFolder,
        .pane = right ? imageload::Pane::Right : imageload::Pane::Left,
        .sourcePath = ImagePath,
        .relist = relist,
        .language = Language,
        .onTick =
            [&](int) {
                position = position > 0 ? position - 1 : 100;
                pane.bar->setValue(position);
            },
        .toolTickMs = kToolTickMs,
    });
    if (outcome.workFilePath)
        WorkFilePath = *outcome.workFilePath;
    if (!outcome.loaded()) {
        showMessage(QStringLiteral("Diskferry!"), outcome.message, PromptIcon::None, PromptButtons::Ok);
        if (outcome.imageStaysLoaded)
            failLeftRelisting(captionBefore == pane.box->title());
        else
            failLoad(right, {leftPathBefore, leftNameBefore, leftTypeBefore});
        return;
    }

    showListing(*this, pane, right, *outcome.listing);
    if (!right && !relist)
        ImageModified = kNein;
    LoadGivenImage = kNein;
    if (right) {
        RightHoldsImage = kJa;
        const QString leftCaption = fromCaption(GroupBox1->title());
        ImageFileName = leftCaption.mid(1, leftCaption.size() - 2);
        ImagePath = Pfadangabe->text();
        // The write to the floppy, Save as LNX and the hand-overs read the
        // left image's type from here.
        ImageType = leftTypeBefore;
    }
    enableAfterLoad(*this, right);
    DialogCancelled = 0;
}

void TForm1::SpeedButton2Click()
{
    if (Busy == 1)
        return;
    LoadIntoRight = kJa;
    D64DIRClick();
    LoadIntoRight = kNein;
}

void TForm1::Aktualisieren1Click()
{
    LoadGivenImage = kJa;
    D64DIRClick();
    LoadGivenImage = kNein;
}

void TForm1::AutomUpdateaus1Click()
{
    setCommandChecked(QStringLiteral("AutomUpdateaus1"), !commandChecked(QStringLiteral("AutomUpdateaus1")));
}

void TForm1::AutomUpdateaus2Click()
{
    setCommandChecked(QStringLiteral("AutomUpdateaus2"), !commandChecked(QStringLiteral("AutomUpdateaus2")));
}

void TForm1::ListBox1Click()
{
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const bool single = ListBox1->selectedItems().size() < 2;
    for (const char* name : {"SendePRGanCBMLaufwerk1", "N1", "Speichern1", "ExtrahierealsBIN1", "ExtrahierealPRGunter1",
                             "ExtrahierealsWAVTape1", "N16", "Umbenennen1", "N2", "SendenanViceEmulatorC641",
                             "SendePRGanHEXEditor1", "N4", "SendeImageanDirMaster1", "ZeigeD64Info1"})
        setCommandVisible(QString::fromLatin1(name), single);
}
