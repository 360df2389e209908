#include "operations/image/imagesave.h"

#include "model/dialogfilter.h"
#include "operations/image/besidecopy.h"
#include "runner/scriptrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace df {
namespace {

constexpr std::array<const char*, 7> kSaveableTypes = {"d64", "g64", "x64", "d82", "d71", "d81", "d80"};

constexpr int kRetryMs = 10;
constexpr int kAttempts = 50;

} // namespace

bool isSaveableImageType(const QString& type)
{
    for (const char* known : kSaveableTypes)
        if (type == QLatin1String(known))
            return true;
    return false;
}

std::optional<QString> imageTypeOfPathLine(const QString& pathLine)
{
    const QString lastThree = pathLine.right(3);
    if (isSaveableImageType(lastThree))
        return lastThree;
    return std::nullopt;
}

QString saveDialogFilter(const QString& type)
{
    const QString pattern = QStringLiteral("*.") + type;
    return qtFilter(pattern + '|' + pattern);
}

QString defaultSaveExtension(const QString& imageType)
{
    const QString lower = imageType.toLower();
    return isSaveableImageType(lower) ? lower : QStringLiteral("d64");
}

bool isInToolsFolder(const QString& target, const QString& toolsFolder)
{
    const QString tools = QFileInfo(toolsFolder).canonicalFilePath();
    if (tools.isEmpty())
        return false;
    const QFileInfo file(target);
    // Where the file is written: beside the name, or where a link leads.
    const QString folder = file.exists() ? QFileInfo(file.canonicalFilePath()).absolutePath()
                                         : QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder == tools || QFileInfo(file.absolutePath()).canonicalFilePath() == tools;
}

QString saveDialogFolder(const QString& imagePath, const QString& toolsFolder)
{
    const QFileInfo image(imagePath);
    if (image.isAbsolute() && QFileInfo(image.absolutePath()).isDir() && !isInToolsFolder(imagePath, toolsFolder))
        return image.absolutePath();
    return QDir::homePath();
}

ImageWriteResult writeImageFile(const QString& workingCopy, const QString& target)
{
    if (!QFile::exists(workingCopy))
        return ImageWriteResult::WorkingCopyMissing;

    // A read-only image is replaced, as the user asked to save over it. Its
    // old permissions come back if the new copy cannot be written.
    const bool targetExisted = QFile::exists(target);
    // Only the file's own bits: the "user" bits tell what the running user may
    // do (root may write anything), and setting them back would set the
    // owner's bits, so a failed save would leave a read-only image writable.
    const QFile::Permissions ownBits = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    const QFile::Permissions oldPermissions =
        targetExisted ? QFile::permissions(target) & ownBits : QFile::Permissions();
    if (targetExisted)
        QFile::setPermissions(target, oldPermissions | QFile::WriteOwner);

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            runnerSleep(kRetryMs);
        const std::optional<QByteArray> data = readWholeFile(workingCopy);
        if (!data) {
            if (!QFile::exists(workingCopy))
                break;
            continue;
        }
        if (writeBeside(*data, target))
            return ImageWriteResult::Written;
    }

    if (targetExisted)
        QFile::setPermissions(target, oldPermissions);
    return QFile::exists(workingCopy) ? ImageWriteResult::TargetNotWritable : ImageWriteResult::WorkingCopyMissing;
}

} // namespace df
