#pragma once
// The drive tools' command lines: cbmctrl, the driver installer instcbm and
// the version queries of the transfer tools. A drive number is passed as the
// program keeps it (" 8": two columns, right-aligned).

#include <QString>
#include <QStringList>

namespace df::opencbm {

// "cbmctrl dir <n>": the floppy's directory.
QString dir(const QString& driveNumber);
// "cbmctrl status <n>": the drive's status line.
QString status(const QString& driveNumber);
// "cbmctrl detect": one line per drive on the bus; "cbmctrl detect 8 11" for
// the Linux cbmctrl, which would ask every device up to 30.
QString detect();
// "cbmctrl reset": resets the bus and the drives on it.
QString reset();

// "instcbm --check": the driver's configuration check.
QString checkInstallation();
// "instcbm --lpt=<port>": installs the driver for a parallel port.
QString install(const QString& port);
// "instcbm -r": removes the driver.
QString uninstall();

// Linux has no instcbm: whether the cable works is seen by opening it.
// "cbmctrl detect 8 11" (bounded by its caller); its error output tells.
QString busCheck();
// The error output of busCheck() tells that the driver or cable could not be
// opened (as against a bus without a drive switched on).
bool busUnreachable(const QStringList& errorLines);

// The tools whose versions the settings window shows, in its order.
inline const QStringList kVersionedTools = {QStringLiteral("cbmcopy"), QStringLiteral("cbmformat"),
                                            QStringLiteral("d64copy")};
// "<tool> -V": the version of one of the transfer tools.
QString version(const QString& tool);


// The tools as the process list names them, for the waits and the aborts.
inline const QString kCbmctrl = QStringLiteral("cbmctrl.exe");
inline const QString kCbmcopy = QStringLiteral("cbmcopy.exe");
inline const QString kD64copy = QStringLiteral("d64copy.exe");
// The caption of the window that shows a whole-disk read's log.
inline const QString kD64copyLogCaption = QStringLiteral("d64copy.log");

// "d64copy <mode> <warp> [--start-track=1 --end-track=35|40] <n> <image>":
// reads one side of the disk into a D64 image. The track range is passed
// only when the mode is not "--transfer=original".
QString d64copyRead(const QString& transferMode, const QString& warpOption, bool fortyTracks,
                    const QString& driveNumber, const QString& image);
// "d64copy <mode> --two-sided <n> <image>": both sides into a D71 image.
QString d64copyReadTwoSided(const QString& transferMode, const QString& driveNumber, const QString& image);

} // namespace df::opencbm
