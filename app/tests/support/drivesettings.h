#pragma once
// The virtual drive's settings file in a test's tools folder.

#include "support/toolsfolder.h"
#include "tools/drivetools/dialect.h"

#include <QFile>
#include <QString>
#include <map>

namespace df::test {

// The shapes the drive tools speak in this run: the end-to-end tests of the
// drive run twice, the second time with DISKFERRY_TEST_SHAPES=linux, so that
// each of them holds for the virtual drive's tools as first built and for
// tools that speak as the Linux builds of OpenCBM and nibtools do.
inline bool linuxShapes() { return qEnvironmentVariable("DISKFERRY_TEST_SHAPES") == QLatin1String("linux"); }
inline QString shapesName() { return linuxShapes() ? QStringLiteral("linux") : QStringLiteral("classic"); }
// An expectation that differs between the two: the classic one, the Linux one.
template <typename T> T byShapes(const T& classic, const T& linux_)
{
    return linuxShapes() ? linux_ : classic;
}
inline QString byShapes(const char* classic, const char* linux_)
{
    // No Linux text: the same in both.
    return QString::fromUtf8(linuxShapes() && linux_ ? linux_ : classic);
}
// A drive status as the status line shows it: the Linux cbmctrl prints the
// drive's words in lower case.
inline QString statusText(const char* classic)
{
    const QString text = QString::fromUtf8(classic);
    return linuxShapes() ? text.toLower() : text;
}

// Writes "vdrive/drive.ini": a connected 1541 on device 8 with the demo disk,
// no waiting, nothing hanging, nothing protected, in this run's shapes; then
// `changes` on top. False when the file cannot be written.
inline bool writeDriveSettings(const ToolsFolder& tools, const std::map<QString, QString>& changes)
{
    std::map<QString, QString> settings{{"model", "1541"},     {"device", "8"},     {"parallel", "no"},
                                        {"connected", "yes"},  {"disk", "disk.d64"}, {"time_factor", "0"},
                                        {"hang", ""},          {"driver_installed", "yes"}, {"write_protect", "no"},
                                        {"shapes", shapesName()}};
    for (const auto& [key, value] : changes)
        settings[key] = value;
    // The command lines follow the drive's shapes, as the program's start sets them.
    drivetools::configure(tools.toolsFolder(), false);
    QFile ini(tools.path(QStringLiteral("vdrive/drive.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const auto& [key, value] : settings)
        ini.write((key + QStringLiteral(" = ") + value + '\n').toUtf8());
    return true;
}

} // namespace df::test
