#pragma once
// The tools folder's image tool run directly by a test, to build images with
// known files and to read files back out of them; and the pane lists as text.

#include "support/toolsfolder.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStringList>

namespace df::test {

// Runs "c1541 <args>" from the tools folder; the tool's complaint when it failed.
inline std::optional<QString> runImageTool(const ToolsFolder& tools, const QStringList& args)
{
    QProcess tool;
    tool.start(tools.path(QStringLiteral("c1541")), args);
    if (!tool.waitForFinished(20000))
        return QStringLiteral("c1541 did not end");
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString::fromLocal8Bit(tool.readAllStandardError());
    return std::nullopt;
}

// Writes `bytes` into the image at `image` (a tools-folder name) as `name`,
// which may end in ",s" or ",u" for the type.
inline std::optional<QString> writeIntoImage(const ToolsFolder& tools, const QString& image, const QString& name,
                                             const QByteArray& bytes)
{
    QFile source(tools.path(QStringLiteral("source.bin")));
    if (!source.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write source.bin");
    source.write(bytes);
    source.close();
    auto failed = runImageTool(tools, {tools.path(image), QStringLiteral("-write"), source.fileName(), name});
    source.remove();
    return failed;
}

// The bytes of `name` in the image at `image`; empty when it cannot be read.
inline QByteArray fileInImage(const ToolsFolder& tools, const QString& image, const QString& name)
{
    const QString probe = tools.path(QStringLiteral("probe.bin"));
    QFile::remove(probe);
    runImageTool(tools, {tools.path(image), QStringLiteral("-read"), name, probe});
    QFile file(probe);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.remove();
    return bytes;
}

inline QStringList listLines(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

// Selects the lines of these CBM names (in list order); the last becomes current.
inline void selectByName(QListWidget* list, const QStringList& names)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        for (const QString& name : names)
            if (list->item(i)->text().contains(QLatin1Char('"') + name + QLatin1Char('"'))) {
                list->item(i)->setSelected(true);
                list->setCurrentRow(i, QItemSelectionModel::Select);
            }
}

} // namespace df::test
