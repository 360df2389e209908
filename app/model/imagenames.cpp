#include "model/imagenames.h"

#include <QDir>
#include <QFileInfo>

namespace df {

const QStringList& imageExtensions()
{
    static const QStringList extensions{QStringLiteral(".d64"), QStringLiteral(".g64"), QStringLiteral(".x64"),
                                        QStringLiteral(".d71"), QStringLiteral(".d80"), QStringLiteral(".d81"),
                                        QStringLiteral(".d82")};
    return extensions;
}

std::optional<QString> imageTypeInName(const QString& fileName)
{
    const QString lower = fileName.toLower();
    std::optional<QString> type;
    for (const QString& extension : imageExtensions())
        if (lower.contains(extension))
            type = extension.mid(1);
    return type;
}

bool browserListsEntry(BrowserKind kind, const QString& displayName, bool isFile)
{
    const QString lower = displayName.toLower();
    const bool hasImageExtension = imageTypeInName(lower).has_value();
    const bool hasDot = lower.contains(QLatin1Char('.'));
    // A file is listed only as an image: here a name without a dot is a
    // program or a text, not an image whose extension is hidden.
    if (isFile)
        return hasImageExtension;
    if (kind == BrowserKind::MainWindow)
        return true;
    return hasImageExtension || !hasDot;
}

bool isBatchImageName(const QString& fileName)
{
    const QString ending = fileName.right(4);
    return imageExtensions().contains(ending);   // case-sensitive
}

QString folderAbove(const QString& folder, const QString& browserRoot)
{
    if (folder == browserRoot || folder.isEmpty())
        return folder;
    const QString clean = QDir::cleanPath(folder);
    if (clean == QDir::rootPath() || QDir::isRelativePath(clean))
        return QString();   // above the drive root: the computer level
    const QString parent = QFileInfo(clean).path();
    if (parent == QDir::rootPath() || QFileInfo(parent).isDir())
        return parent;
    return QString();
}

}   // namespace df
