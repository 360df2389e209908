// Saving the left image: the working copy goes back to the image file.
#include "core/tform1.h"

#include "core/workfiles.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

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
