// Saving the left image (Save, Save As) and showing the image tool's
// information about it. The image itself lives in the working copy
// "temp.d64" in the tools folder; saving writes that copy to an image file.
#include "ui/mainwindow/tform1.h"
#include "ui/support/captions.h"
#include "operations/image/imageinfo.h"
#include "runner/operationframe.h"

#include "model/bilingual.h"
#include "model/imagetypecommands.h"
#include "model/prompts.h"
#include "model/texts.h"
#include "operations/image/imagesavejob.h"
#include "runner/scriptrunner.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformd64info.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

using namespace df;

namespace {

const QString kNewImagePrefix = QStringLiteral("New Image");
const QString kNoImage = QStringLiteral("READY");
constexpr int kInfoTickMs = 25;
constexpr int kInfoReadAttempts = 200;   // 5 s of 25 ms retries

// Message texts fall back to English when the language is neither "us" nor
// "de": a failure must never be reported with an empty box.
QString message(const QString& language, std::string_view id)
{
    return text(language, id).value_or(text(QStringLiteral("us"), id).value_or(QString()));
}

void reportSaveFailure(const imagesave::Outcome& outcome)
{
    showMessage(QStringLiteral("Error!"), outcome.message, PromptIcon::Error);
}

} // namespace

namespace {

const df::Bilingual kSaveChangesQuestion{QStringLiteral("Save changes to%1?"),
                                         QStringLiteral("Änderungen am Image%1übernehmen?")};

} // namespace

df::PromptAnswer TForm1::askSaveChanges(df::PromptAnswer defaultButton)
{
    const QString text = df::inLanguage(Language, kSaveChangesQuestion).arg(df::fromCaption(GroupBox1->title()));
    const df::PromptAnswer answer = df::showMessage(QStringLiteral("Diskferry"), text, df::PromptIcon::Warning,
                                                    df::PromptButtons::YesNoCancel, defaultButton);
    if (answer == df::PromptAnswer::Yes)
        Imagespeichern1Click();
    return answer;
}

void TForm1::Imagespeichern1Click()
{
    if (Busy == 1)
        return;
    const QString pathLine = Pfadangabe->text();
    if (pathLine.startsWith(kNewImagePrefix)) {
        Imagespeichernunter1Click();   // a new image gets its first file name
        return;
    }
    if (pathLine == kNoImage)
        return;

    OperationFrame frame(*this);
    const imagesave::Outcome outcome = imagesave::saveWorkingCopy({ToolsFolder, ImagePath, Language, /*loadedFrom*/ true});
    if (outcome.saved())
        ImageModified = QStringLiteral("nein");
    else
        reportSaveFailure(outcome);
}

void TForm1::Imagespeichernunter1Click()
{
    if (Busy == 1 || Pfadangabe->text() == kNoImage)
        return;
    OperationFrame frame(*this);

    const imagesave::SaveAsDialog dialog = imagesave::saveAsDialog(Pfadangabe->text(), ImageType, SaveD64Filter);
    ImageType = dialog.imageType;
    SaveD64Filter = dialog.filter;
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = dialog.filter;
    request.defaultSuffix = dialog.defaultSuffix;
    // Beside the image; a new image has no folder yet: the home folder.
    request.folder = saveDialogFolder(ImagePath, ToolsFolder);
    const std::optional<QString> chosen = prompter().file(request);
    if (!chosen)
        return;
    const QString target = imagesave::withExtension(*chosen, request.defaultSuffix);

    // The pane names the new file only once the image is really there.
    const imagesave::Outcome outcome = imagesave::saveWorkingCopy({ToolsFolder, target, Language});
    if (!outcome.saved()) {
        reportSaveFailure(outcome);
        return;
    }
    Pfadangabe->setText(target);
    ImagePath = target;
    ImageFileName = QFileInfo(target).fileName();
    GroupBox1->setTitle(asCaption(' ' + ImageFileName + ' '));
    ImageModified = QStringLiteral("nein");
    for (const auto& [name, enabled] : commandsForImageType(ImageType, DriveType, TypeCommandsFor::SaveAs))
        setCommandEnabled(name, enabled);
}

void TForm1::ZeigeD64Info1Click()
{
    if (ListBox1->count() == 0 || Busy == 1)
        return;
    OperationFrame frame(*this);
    // The tool's output is read once the command has ended, never half written.
    const imageinfo::Outcome info = imageinfo::run({.tickMs = kInfoTickMs, .readAttempts = kInfoReadAttempts});
    if (info.lines) {
        FormD64Info->showToolOutput(*info.lines);
        bool mapWanted = false;
        const auto wish = connect(FormD64Info, &TFormD64Info::diskMapRequested, this, [&] { mapWanted = true; });
        FormD64Info->exec();
        disconnect(wish);
        if (mapWanted) {   // the info window's map button: the map opens once this frame is over
            frame.end();
            DiskmapLinks1Click();
        }
    } else {
        showMessage(QStringLiteral("Error!"), message(Language, "TForm1.msg.InfoNotRead"), PromptIcon::Error);
    }
}
