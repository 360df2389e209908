#include "support/firstrun.h"

#include <QFile>

namespace df::test {

namespace {
bool replaceWith(const QString& source, const QString& target)
{
    QFile::remove(target);
    return QFile::copy(source, target) &&
           QFile::setPermissions(target, QFile::permissions(source) | QFile::WriteOwner);
}
} // namespace

bool restoreFirstRunDrive(const QString& toolsFolder)
{
    QFile::remove(toolsFolder + QStringLiteral("/vdrive/status.txt"));
    return replaceWith(QStringLiteral(DISKFERRY_FIRST_RUN_BIN "/vdrive/drive.ini"),
                       toolsFolder + QStringLiteral("/vdrive/drive.ini")) &&
           replaceWith(QStringLiteral(DISKFERRY_FIRST_RUN_DISK), toolsFolder + QStringLiteral("/vdrive/disk.d64"));
}

bool restoreFirstRunSettings(const QString& toolsFolder)
{
    return replaceWith(QStringLiteral(DISKFERRY_FIRST_RUN_BIN "/diskferry.ini"),
                       toolsFolder + QStringLiteral("/diskferry.ini"));
}

} // namespace df::test
