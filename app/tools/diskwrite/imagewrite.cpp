#include "tools/diskwrite/imagewrite.h"

#include "tools/drivetools/dialect.h"

#include "model/bilingual.h"
#include "runner/scriptrunner.h"

namespace df::diskwrite {

namespace {

const QString kOriginal = QStringLiteral("--transfer=original");
const QString kEchoOn = QStringLiteral("@ECHO ON");
const QString kEchoOff = QStringLiteral("@ECHO OFF");
const QString kOpenCbmLogs = QStringLiteral(" 1> temp.log 2> error.tmp");
const QString kNibtoolsLog = QStringLiteral(" > temp.log");

const Bilingual kNoProgressBar{QStringLiteral("NibTools   - no process bar available -"),
                               QStringLiteral("NibTools   - kein Fortschrittsbalken verfügbar -")};

// The parallel cable writes a D64 in S / 1.75 seconds: a divisor, so that
// S = 70 gives exactly 40.
struct Factors {
    const char* mode;
    double d64;
    bool d64Divides;
    double d71;
};

constexpr Factors kFactors[] = {{"--transfer=parallel", 1.75, true, 2.07},
                                {"--transfer=serial2", 1.0, false, 1.8},
                                {"--transfer=serial1", 2.0, false, 3.63},
                                {"--transfer=original", 5.58, false, 10.96}};

// " --warp --start-track=1 --end-track=35": nothing in the original mode,
// which knows no track or warp options.
QString trackOptions(const WriteChoices& c)
{
    if (c.transferMode == kOriginal)
        return {};
    return QLatin1Char(' ') + c.warpOption + QStringLiteral(" --start-track=1")
           + (c.fortyTracks ? QStringLiteral(" --end-track=40") : QStringLiteral(" --end-track=35"));
}

QString unformatLine(const WriteChoices& c)
{
    return c.unformat ? QStringLiteral("nibwrite -u -D") + c.driveNumber.trimmed() : QString();
}

}   // namespace

bool isG64(const QString& imageType)
{
    return imageType.toLower() == QLatin1String("g64");
}
bool isD71(const QString& imageType)
{
    return imageType.toLower() == QLatin1String("d71");
}

QString g2dLine()
{
    // The nibtools for Linux have no g2d; their nibconv converts a G64 as well.
    const QString converter = drivetools::speaksLinux() ? QStringLiteral("nibconv ") : QStringLiteral("g2d ");
    return converter + kG64Copy + QLatin1Char(' ') + kConverted;
}

QStringList writeCommands(const WriteChoices& c)
{
    const QString openCbmLogs = c.consoleHidden ? kOpenCbmLogs : QString();
    const QString nibtoolsLog = c.consoleHidden ? kNibtoolsLog : QString();
    if (c.tool == Tool::OpenCbm && isD71(c.imageType))
        return {QStringLiteral("copy ") + kWorkingCopy + QLatin1Char(' ') + kD71Copy,
                QStringLiteral("d64copy ") + c.transferMode + QStringLiteral(" --two-sided ") + kWorkingCopy
                    + QLatin1Char(' ') + c.driveNumber + openCbmLogs,
                kEchoOff, kEchoOff};
    if (c.tool == Tool::OpenCbm) {
        const QString image = isG64(c.imageType) ? kConverted : kWorkingCopy;
        return {kEchoOn,
                QStringLiteral("d64copy ") + c.transferMode + trackOptions(c) + QLatin1Char(' ') + image
                    + QLatin1Char(' ') + c.driveNumber + openCbmLogs,
                kEchoOff, kEchoOff};
    }
    if (isG64(c.imageType))
        return {unformatLine(c), QStringLiteral("copy ") + kWorkingCopy + QLatin1Char(' ') + kG64Copy, kEchoOff,
                QStringLiteral("nibwrite") + c.nibOptions + QLatin1Char(' ') + kG64Copy + nibtoolsLog};
    return {unformatLine(c), kEchoOff, kEchoOff,
            QStringLiteral("nibwrite") + c.nibOptions + QLatin1Char(' ') + kWorkingCopy + nibtoolsLog};
}

QString writeOptionsText(const WriteChoices& c, const QString& language)
{
    if (c.tool == Tool::Nibtools)
        return inLanguage(language, kNoProgressBar);
    if (isD71(c.imageType))
        return QStringLiteral("OpenCBM ") + c.transferMode + QStringLiteral(" --two-sided");
    QString text = QStringLiteral("OpenCBM ") + c.transferMode + QLatin1Char(' ');
    if (c.transferMode != kOriginal)
        text += c.warpOption + QStringLiteral("  --start-track=1")
                + (c.fortyTracks ? QStringLiteral(" --end-track=40") : QStringLiteral(" --end-track=35"));
    return text;
}

int writeSeconds(int serialD64Seconds, const QString& transferMode, bool d71, bool fortyTracks, Tool tool)
{
    if (tool == Tool::Nibtools)
        return 0;
    for (const Factors& f : kFactors) {
        if (transferMode != QLatin1String(f.mode))
            continue;
        const double d64 = f.d64Divides ? serialD64Seconds / f.d64 : serialD64Seconds * f.d64;
        int seconds = roundHalfEven(d71 ? serialD64Seconds * f.d71 : d64);
        if (!d71 && fortyTracks)
            seconds = roundHalfEven(seconds * 1.1);
        return seconds;
    }
    return 0;
}

}   // namespace df::diskwrite
