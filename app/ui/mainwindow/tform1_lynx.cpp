// "Save as LNX...": packs the files of the left image into a Lynx archive at
// the path the user chooses. Unpacking is the dialog TFormLynxToD64, which the
// image loader opens for an archive.
#include "ui/mainwindow/tform1.h"

#include "model/bilingual.h"
#include "model/dialogfilter.h"
#include "operations/editors/lynxarchive.h"
#include "operations/image/imagesavejob.h"
#include "runner/operationframe.h"
#include "runner/workfiles.h"
#include "ui/mainwindow/busyoverlay.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

using namespace df;

namespace {

const Bilingual kImageEmpty{QStringLiteral("Image is empty!"),
                            QStringLiteral("Es sind keine Dateien im Image vorhanden!")};
const Bilingual kPacking{QStringLiteral("Create Lynx archiv"), QStringLiteral("Erstelle Lynx-Archiv")};
const Bilingual kArchiveFilter{QStringLiteral("Lynx archive | *.lnx"), QStringLiteral("Lynx-Archiv | *.lnx")};
// An archive is saved as one: a name typed without an extension gets ".lnx".
const QString kArchiveExtension = QStringLiteral("lnx");
constexpr int kExpectedSeconds = 5;

QString withExtension(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

// "game.lnx" for the image "game.d64"; a new image proposes its caption's name.
QString proposedArchiveName(const QString& imageFileName)
{
    const QString base = QFileInfo(imageFileName.trimmed()).completeBaseName();
    return (base.isEmpty() ? imageFileName.trimmed() : base) + QLatin1Char('.') + kArchiveExtension;
}

} // namespace

void TForm1::SpeichernalsLNX1Click()
{
    if (Busy == 1)
        return;
    if (ListBox1->count() == 0) {
        showMessage(QStringLiteral("Diskferry"), inLanguage(Language, kImageEmpty), PromptIcon::None,
                    PromptButtons::Ok);
        return;
    }
    OperationFrame frame(*this);
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = qtFilter(inLanguage(Language, kArchiveFilter));
    request.proposedName = proposedArchiveName(ImageFileName);
    request.defaultSuffix = kArchiveExtension;
    // Beside the image; a new image has no folder yet: the home folder.
    request.folder = saveDialogFolder(ImagePath, ToolsFolder);
    const std::optional<QString> chosen = prompter().file(request);
    if (!chosen)
        return;
    // Relative to the folder the user chose in, not to the tools folder.
    const QString target = QDir(frame.savedFolder()).absoluteFilePath(withExtension(*chosen, kArchiveExtension));
    if (isInToolsFolder(target, ToolsFolder)) {
        showMessage(QStringLiteral("Error!"),
                    inLanguage(Language, imagesave::kNotInToolsFolder).arg(QDir::toNativeSeparators(ToolsFolder)),
                    PromptIcon::Error);
        return;
    }

    BusyOverlay overlay(*this);
    overlay.begin(inLanguage(Language, kPacking));
    overlay.showNoProgress();
    lynx::PackRequest pack;
    pack.toolsFolder = ToolsFolder;
    pack.workingCopy = workfiles::kLeftImage;
    pack.g64 = ImageType == QLatin1String("g64");
    pack.target = target;
    pack.console = ConsoleOptions{ConsoleShowMode, holdConsoleOpen()};
    pack.wait = [&overlay] { return overlay.wait(OverlayEnd::Marker, kExpectedSeconds); };
    const lynx::Outcome outcome = lynx::packImage(pack, Language);
    overlay.end();
    StaticTextNoProcessBar->hide();
    if (outcome.result == lynx::Result::Failed)
        lynx::reportPackFailure(outcome.reason);
}
