#include "tools/drivetools/toolchoice.h"

#include "model/bilingual.h"
#include "tools/drivetools/dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace df::drivetools {
namespace {

const QString kToolsKey = QStringLiteral("tools");
const QString kFolderKey = QStringLiteral("folder");
const QString kInstalled = QStringLiteral("installed");
const QString kVirtual = QStringLiteral("virtual");

const Bilingual kInstalledInUse{QStringLiteral("  - drive tools installed on this system"),
                                QStringLiteral("  - auf diesem System installierte Laufwerkstools")};
const Bilingual kLinuxShapesInUse{QStringLiteral("  - virtual drive (Linux tool shapes)"),
                                  QStringLiteral("  - virtuelles Laufwerk (Linux-Ausgaben)")};

}   // namespace

std::optional<ToolChoice> readToolChoice(const QString& toolsFolder)
{
    QFile file(toolsFolder + QLatin1Char('/') + kChoiceFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ToolChoice choice;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == kToolsKey)
            choice.installed = value == kInstalled;
        else if (key == kFolderKey)
            choice.folder = value;
    }
    return choice;
}

bool writeToolChoice(const QString& toolsFolder, const ToolChoice& choice)
{
    QFile file(toolsFolder + QLatin1Char('/') + kChoiceFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text = kToolsKey + QStringLiteral(" = ") + (choice.installed ? kInstalled : kVirtual)
                         + QLatin1Char('\n') + kFolderKey + QStringLiteral(" = ") + choice.folder + QLatin1Char('\n');
    return file.write(text.toUtf8()) >= 0;
}

QString installedTool(const QString& tool, const QString& folder)
{
    if (!folder.isEmpty()) {
        const QFileInfo inFolder(QDir(folder).filePath(tool));
        return inFolder.isFile() && inFolder.isExecutable() ? inFolder.absoluteFilePath() : QString();
    }
    // An installed program puts its own stand-ins on the PATH; they are no
    // drive tools installed on this system.
    const QString ownTools = qEnvironmentVariable("DISKFERRY_STANDINS");
    QStringList paths;
    for (const QString& entry : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (ownTools.isEmpty() || QDir::cleanPath(entry) != QDir::cleanPath(ownTools))
            paths << entry;
    return paths.isEmpty() ? QString() : QStandardPaths::findExecutable(tool, paths);
}

void applyToolChoice(const QString& toolsFolder, const ToolChoice& choice)
{
    configure(toolsFolder, choice.installed);
    if (choice.installed)
        qputenv(kToolsVariable, choice.folder.isEmpty() ? QByteArrayLiteral("PATH") : QFile::encodeName(choice.folder));
    else
        qunsetenv(kToolsVariable);
}

QString toolsInUseText(const ToolChoice& choice, const QString& language)
{
    if (choice.installed)
        return inLanguage(language, kInstalledInUse);
    return dialect() == Dialect::Linux ? inLanguage(language, kLinuxShapesInUse) : QString();
}

}   // namespace df::drivetools
