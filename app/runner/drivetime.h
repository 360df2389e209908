#pragma once
// The time that belongs to the drive, not to the program: the start-up after
// a reset and the pauses around an aborted transfer. A real drive needs all
// of it, so the installed drive tools get it whole. The virtual drive of the
// stand-in tools answers at once unless its settings ask for realistic
// timing: it gets the time scaled by its "time_factor" (vdrive/drive.ini).

#include <QString>

namespace df {

// 1 for installed drive tools; the virtual drive's time factor (0 when it
// is missing or unreadable, as the drive itself takes it) when the drive
// tools of `toolsFolder` are its stand-ins.
double driveTimeFactor(const QString& toolsFolder);
// `realMs` of the drive's time as this drive takes it.
int driveTimeMs(int realMs, const QString& toolsFolder);

}   // namespace df
