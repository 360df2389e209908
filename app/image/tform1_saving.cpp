// Saving the left image: the working copy goes back to the image file.
#include "core/tform1.h"

#include "core/bilingual.h"
#include "core/prompts.h"
#include "core/workfiles.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>

namespace {

const df::Bilingual kSaveChangesQuestion{QStringLiteral("Save changes to%1?"),
                                         QStringLiteral("Änderungen am Image%1übernehmen?")};

} // namespace

df::PromptAnswer TForm1::askSaveChanges(df::PromptAnswer defaultButton)
{
    const QString text = df::inLanguage(Language, kSaveChangesQuestion).arg(GroupBox1->title());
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
    if (pathLine == QLatin1String("READY") || pathLine.startsWith(QLatin1String("New Image")))
        return;   // a new image gets its file through Save As
    Busy = 1;
    SavedFolder = QDir::currentPath();
    QDir::setCurrent(ToolsFolder);
    if (QFile::exists(ImagePath))
        QFile::setPermissions(ImagePath, QFile::permissions(ImagePath) | QFile::WriteOwner);
    const bool saved = df::copyFileRetrying(QStringLiteral("temp.d64"), ImagePath, 10);
    QDir::setCurrent(SavedFolder);
    if (saved)
        ImageModified = QStringLiteral("nein");
    Busy = 0;
}
