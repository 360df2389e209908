#include "operations/image/imagesavejob.h"

#include "model/bilingual.h"
#include "model/filehelpers.h"
#include "model/texts.h"
#include "runner/workfiles.h"

#include <QDir>
#include <QFileInfo>

namespace df::imagesave {
namespace {

// Failures are reported whatever the language: English unless it is German.
QString message(const QString& language, std::string_view id)
{
    return text(language, id).value_or(text(QStringLiteral("us"), id).value_or(QString()));
}

}   // namespace

const Bilingual kNotInToolsFolder{
    QStringLiteral("The program keeps its working files and tools in this folder:\n\r%1\n\r"
                   "Nothing is saved there: the program would overwrite it.\n\rPlease choose another folder."),
    QStringLiteral("In diesem Ordner liegen die Arbeitsdateien und Programme:\n\r%1\n\r"
                   "Dort wird nichts gespeichert: das Programm würde es überschreiben.\n\r"
                   "Bitte einen anderen Ordner wählen.")};

SaveAsDialog saveAsDialog(const QString& pathLine, const QString& imageType, const QString& filterInUse)
{
    SaveAsDialog dialog{imageType, filterInUse, {}};
    if (const std::optional<QString> type = imageTypeOfPathLine(pathLine)) {
        dialog.imageType = *type;
        dialog.filter = saveDialogFilter(*type);
    }
    dialog.defaultSuffix = defaultSaveExtension(dialog.imageType);
    return dialog;
}

QString withExtension(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

Outcome saveWorkingCopy(const Request& request)
{
    Outcome outcome;
    const QString name = QFileInfo(request.target).fileName();
    const bool workingCopy = name.compare(workfiles::kLeftImage, Qt::CaseInsensitive) == 0
                          || name.compare(workfiles::kRightImage, Qt::CaseInsensitive) == 0;
    if (isInToolsFolder(request.target, request.toolsFolder) && (!request.loadedFrom || workingCopy)) {
        outcome.result = ImageWriteResult::InToolsFolder;
        outcome.message =
            inLanguage(request.language, kNotInToolsFolder).arg(QDir::toNativeSeparators(request.toolsFolder));
        return outcome;
    }
    const QString saved = currentFolder();
    if (setCurrentFolder(request.toolsFolder))
        outcome.result = writeImageFile(workfiles::kLeftImage, request.target);
    setCurrentFolder(saved);
    switch (outcome.result) {
    case ImageWriteResult::Written:
    case ImageWriteResult::InToolsFolder:
        break;
    case ImageWriteResult::WorkingCopyMissing:
        outcome.message = message(request.language, "TForm1.msg.WorkingCopyMissing");
        break;
    case ImageWriteResult::TargetNotWritable:
        outcome.message = message(request.language, "TForm1.msg.ImageNotSaved").arg(request.target);
        break;
    }
    return outcome;
}

}   // namespace df::imagesave
