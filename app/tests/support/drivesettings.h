#pragma once
// The virtual drive's settings file in a test's tools folder.

#include "support/toolsfolder.h"

#include <QFile>
#include <QString>
#include <map>

namespace df::test {

// Writes "vdrive/drive.ini": a connected 1541 on device 8 with the demo disk,
// no waiting, nothing hanging, nothing protected; then `changes` on top.
// False when the file cannot be written.
inline bool writeDriveSettings(const ToolsFolder& tools, const std::map<QString, QString>& changes)
{
    std::map<QString, QString> settings{{"model", "1541"},     {"device", "8"},     {"parallel", "no"},
                                        {"connected", "yes"},  {"disk", "disk.d64"}, {"time_factor", "0"},
                                        {"hang", ""},          {"driver_installed", "yes"}, {"write_protect", "no"}};
    for (const auto& [key, value] : changes)
        settings[key] = value;
    QFile ini(tools.path(QStringLiteral("vdrive/drive.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const auto& [key, value] : settings)
        ini.write((key + QStringLiteral(" = ") + value + '\n').toUtf8());
    return true;
}

} // namespace df::test
