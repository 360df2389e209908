#include "runner/drivetime.h"

#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace df {

namespace {

const QString kVirtualDriveSettings = QStringLiteral("vdrive/drive.ini");
const QString kTimeFactorKey = QStringLiteral("time_factor");

// The stand-ins run on the virtual drive beside them: a drive tool of the
// tools folder with the drive's settings in "vdrive" below it.
bool standInsInUse(const QString& toolsFolder)
{
    // The user's choice of installed drive tools (a folder, or "PATH") wins
    // over the stand-ins that stay in the tools folder.
    if (!qEnvironmentVariableIsEmpty("DISKFERRY_DRIVE_TOOLS"))
        return false;
    if (!QFile::exists(QDir(toolsFolder).filePath(kVirtualDriveSettings)))
        return false;
    const QString tool = QString::fromStdString(platform::findProgram("cbmctrl", toolsFolder.toStdString()));
    return !tool.isEmpty()
        && QFileInfo(tool).absolutePath() == QFileInfo(toolsFolder).absoluteFilePath();
}

double settingsTimeFactor(const QString& toolsFolder)
{
    QFile file(QDir(toolsFolder).filePath(kVirtualDriveSettings));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0.0;
    double factor = 0.0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).section(QLatin1Char('#'), 0, 0);
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != kTimeFactorKey)
            continue;
        bool ok = false;
        const double value = line.mid(equals + 1).trimmed().toDouble(&ok);
        // A value the drive would not take leaves what it had.
        if (ok && value >= 0 && value <= 100)
            factor = value;
    }
    return factor;
}

}   // namespace

double driveTimeFactor(const QString& toolsFolder)
{
    return standInsInUse(toolsFolder) ? settingsTimeFactor(toolsFolder) : 1.0;
}

int driveTimeMs(int realMs, const QString& toolsFolder)
{
    return int(std::lround(realMs * driveTimeFactor(toolsFolder)));
}

}   // namespace df
