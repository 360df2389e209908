#pragma once
// What the OpenCBM set-up on Linux holds, for the settings window's Info.
// Linux has no driver installer: the library reads its plugin from a
// configuration file, the cable is reached through that plugin (a udev rule
// gives the user the XUM1541, a kernel module the parallel port), and
// whether it works shows when cbmctrl opens it.

#include <QString>
#include <QStringList>

#include <optional>

namespace df::opencbm {

// The configuration file the library reads: "$OPENCBM_HOME/etc/opencbm.conf"
// when OPENCBM_HOME is set, else "/etc/opencbm.conf".
QString configurationFile();

// The plugin a configuration text names: "default" in "[plugins]", and the
// "location" of that plugin's own section. Both empty when not named.
struct PluginSetting {
    QString plugin;
    QString location;
};
PluginSetting pluginOf(const QString& configurationText);

// The parallel cable a detect line names (" 8: 1541-II (XP1541)" ->
// "XP1541"); empty when the line names none.
QString parallelCableOf(const QString& detectLine);

// The lines the Info window shows for the Linux set-up: the configuration
// file and its plugin (nothing read: `configurationText` is empty), then
// what the bus check found: the cable and the drives on it, or the tool's
// error and what to check.
QStringList linuxSetupReport(const QString& file, const std::optional<QString>& configurationText,
                             const QStringList& detectLines, const QStringList& errorLines,
                             const QString& language);

}   // namespace df::opencbm
