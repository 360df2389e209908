#include "tools/opencbm/opencbm.h"

#include "tools/drivetools/dialect.h"

namespace df::opencbm {

namespace {
const QString kControl = QStringLiteral("cbmctrl");
const QString kInstaller = QStringLiteral("instcbm");
} // namespace

QString dir(const QString& driveNumber) { return kControl + QStringLiteral(" dir ") + driveNumber; }
QString status(const QString& driveNumber) { return kControl + QStringLiteral(" status ") + driveNumber; }
QString detect()
{
    // The Linux cbmctrl asks devices 8 to 30 unless given a range, and keeps
    // its redirected output until it ends: the bounded wait would end it first.
    return kControl + (drivetools::speaksLinux() ? QStringLiteral(" detect 8 11") : QStringLiteral(" detect"));
}
QString reset() { return kControl + QStringLiteral(" reset"); }

QString busCheck() { return kControl + QStringLiteral(" detect 8 11"); }

bool busUnreachable(const QStringList& errorLines)
{
    static const char* const kOpenFailures[] = {"cannot open driver", "cbm_driver_open", "no such device",
                                                "permission denied", "cannot query product name",
                                                "no xum1541 device found", "cannot open usb device",
                                                "an error occurred opening opencbm"};
    for (const QString& line : errorLines)
        for (const char* failure : kOpenFailures)
            if (line.contains(QLatin1String(failure), Qt::CaseInsensitive))
                return true;
    return false;
}

QString checkInstallation() { return kInstaller + QStringLiteral(" --check"); }
QString install(const QString& port) { return kInstaller + QStringLiteral(" --lpt=") + port; }
QString uninstall() { return kInstaller + QStringLiteral(" -r"); }

QString version(const QString& tool) { return tool + QStringLiteral(" -V"); }


QString d64copyRead(const QString& transferMode, const QString& warpOption, bool fortyTracks,
                    const QString& driveNumber, const QString& image)
{
    QString line = QStringLiteral("d64copy ") + transferMode + QLatin1Char(' ') + warpOption;
    if (transferMode != QLatin1String("--transfer=original"))
        line += QStringLiteral(" --start-track=1") + (fortyTracks ? QStringLiteral(" --end-track=40")
                                                                  : QStringLiteral(" --end-track=35"));
    return line + QLatin1Char(' ') + driveNumber + QLatin1Char(' ') + image;
}

QString d64copyReadTwoSided(const QString& transferMode, const QString& driveNumber, const QString& image)
{
    return QStringLiteral("d64copy ") + transferMode + QStringLiteral(" --two-sided ") + driveNumber +
           QLatin1Char(' ') + image;
}

} // namespace df::opencbm
