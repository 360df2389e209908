#include "tools/opencbm/linuxsetup.h"

#include "model/bilingual.h"
#include "tools/opencbm/opencbm.h"

#include <QRegularExpression>

namespace df::opencbm {

namespace {

const Bilingual kFileLine{QStringLiteral("OpenCBM configuration: %1"), QStringLiteral("OpenCBM-Konfiguration: %1")};
const Bilingual kFileMissing{QStringLiteral("OpenCBM configuration: %1 - not found (OpenCBM is not set up)"),
                             QStringLiteral("OpenCBM-Konfiguration: %1 - nicht gefunden (OpenCBM ist nicht "
                                            "eingerichtet)")};
const Bilingual kPluginLine{QStringLiteral("Plugin: %1"), QStringLiteral("Plugin: %1")};
const Bilingual kPluginAt{QStringLiteral("Plugin: %1 (%2)"), QStringLiteral("Plugin: %1 (%2)")};
const Bilingual kNoPlugin{QStringLiteral("Plugin: none named (\"default=\" in [plugins])"),
                          QStringLiteral("Plugin: keines genannt (\"default=\" in [plugins])")};
const Bilingual kCableLine{QStringLiteral("Cable: opened through the plugin %1"),
                           QStringLiteral("Kabel: über das Plugin %1 geöffnet")};
const Bilingual kCableWithParallel{QStringLiteral("Cable: opened through the plugin %1, with an %2 parallel cable"),
                                   QStringLiteral("Kabel: über das Plugin %1 geöffnet, mit %2-Parallelkabel")};
const Bilingual kDrivesLine{QStringLiteral("Drives on the bus (devices 8-11):"),
                            QStringLiteral("Laufwerke am Bus (Geräte 8-11):")};
const Bilingual kNoDrive{QStringLiteral("Drives on the bus (devices 8-11): none answers - is the drive switched on?"),
                         QStringLiteral("Laufwerke am Bus (Geräte 8-11): keines antwortet - ist das Laufwerk "
                                        "eingeschaltet?")};
const Bilingual kClosedCable{QStringLiteral("The cable could not be opened:"),
                             QStringLiteral("Das Kabel konnte nicht geöffnet werden:")};
const Bilingual kWhatToCheck{
    QStringLiteral("Please check: the plugin in the configuration file, the udev rule of the XUM1541 (and that "
                   "you belong to its group), or the kernel module of a parallel cable."),
    QStringLiteral("Bitte prüfen: das Plugin in der Konfigurationsdatei, die udev-Regel des XUM1541 (und die "
                   "Mitgliedschaft in ihrer Gruppe) oder das Kernelmodul eines Parallelkabels.")};

// One "key=value" of a section of the INI-like file the library reads
// ("#" starts a comment; the generated file also carries ";" lines).
QString valueIn(const QString& text, const QString& section, const QString& key)
{
    QString current;
    for (QString line : text.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && current == section && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

}   // namespace

QString configurationFile()
{
    const QString home = qEnvironmentVariable("OPENCBM_HOME");
    return home.isEmpty() ? QStringLiteral("/etc/opencbm.conf") : home + QStringLiteral("/etc/opencbm.conf");
}

PluginSetting pluginOf(const QString& configurationText)
{
    PluginSetting setting;
    setting.plugin = valueIn(configurationText, QStringLiteral("plugins"), QStringLiteral("default"));
    if (!setting.plugin.isEmpty())
        setting.location = valueIn(configurationText, setting.plugin, QStringLiteral("location"));
    return setting;
}

QString parallelCableOf(const QString& detectLine)
{
    static const QRegularExpression cable(QStringLiteral("\\((XP1541)[^)]*\\)\\s*$"));
    const QRegularExpressionMatch match = cable.match(detectLine);
    return match.hasMatch() ? match.captured(1) : QString();
}

QStringList linuxSetupReport(const QString& file, const std::optional<QString>& configurationText,
                             const QStringList& detectLines, const QStringList& errorLines,
                             const QString& language)
{
    QStringList report;
    PluginSetting plugin;
    if (!configurationText) {
        report << inLanguage(language, kFileMissing).arg(file);
    } else {
        report << inLanguage(language, kFileLine).arg(file);
        plugin = pluginOf(*configurationText);
        if (plugin.plugin.isEmpty())
            report << inLanguage(language, kNoPlugin);
        else if (plugin.location.isEmpty())
            report << inLanguage(language, kPluginLine).arg(plugin.plugin);
        else
            report << inLanguage(language, kPluginAt).arg(plugin.plugin, plugin.location);
    }

    QStringList drives;
    for (const QString& line : detectLines)
        if (!line.trimmed().isEmpty())
            drives << line;
    if (busUnreachable(errorLines) || (drives.isEmpty() && !errorLines.isEmpty())) {
        report << QString() << inLanguage(language, kClosedCable);
        for (const QString& line : errorLines)
            report << QStringLiteral("  ") + line;
        report << inLanguage(language, kWhatToCheck);
        return report;
    }
    if (drives.isEmpty()) {
        report << inLanguage(language, kNoDrive);
        return report;
    }
    QString parallel;
    for (const QString& line : drives)
        if (parallel.isEmpty())
            parallel = parallelCableOf(line);
    const QString through = plugin.plugin.isEmpty() ? QStringLiteral("?") : plugin.plugin;
    report << (parallel.isEmpty() ? inLanguage(language, kCableLine).arg(through)
                                  : inLanguage(language, kCableWithParallel).arg(through, parallel));
    report << inLanguage(language, kDrivesLine) << drives;
    return report;
}

}   // namespace df::opencbm
