#include "tools/drivetools/dialect.h"

#include <QFile>
#include <QRegularExpression>

namespace df::drivetools {
namespace {

struct State {
    QString toolsFolder;
    bool installed = false;
    std::optional<Dialect> fixed;
};

State& state()
{
    static State s;
    return s;
}

}   // namespace

void configure(const QString& toolsFolder, bool installedTools)
{
    state().toolsFolder = toolsFolder;
    state().installed = installedTools;
}

bool installedToolsChosen() { return state().installed; }

Dialect dialectOfDriveSettings(const QString& settingsText)
{
    static const QRegularExpression shapes(QStringLiteral("^\\s*shapes\\s*=\\s*(\\S+)\\s*$"),
                                           QRegularExpression::MultilineOption);
    Dialect found = Dialect::Classic;
    // The last line that sets it counts, as the drive reads its file.
    for (auto it = shapes.globalMatch(settingsText); it.hasNext();)
        found = it.next().captured(1).toLower() == QLatin1String("linux") ? Dialect::Linux : Dialect::Classic;
    return found;
}

Dialect dialect()
{
    const State& s = state();
    if (s.fixed)
        return *s.fixed;
    if (s.installed)
        return Dialect::Linux;
    if (s.toolsFolder.isEmpty())
        return Dialect::Classic;
    QFile ini(s.toolsFolder + QStringLiteral("/vdrive/drive.ini"));
    if (!ini.open(QIODevice::ReadOnly))
        return Dialect::Classic;
    return dialectOfDriveSettings(QString::fromUtf8(ini.readAll()));
}

ScopedDialect::ScopedDialect(Dialect dialect) : previous_(state().fixed) { state().fixed = dialect; }

ScopedDialect::~ScopedDialect() { state().fixed = previous_; }

}   // namespace df::drivetools
