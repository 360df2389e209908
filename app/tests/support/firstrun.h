#pragma once
// What a run of the built program changes in its tools folder (the settings,
// the virtual drive's settings, disk and last status) is put back to what a
// fresh program folder holds, so every test starts the same way.

#include <QString>

namespace df::test {

// Restores the virtual drive in `toolsFolder`; true when everything was copied.
bool restoreFirstRunDrive(const QString& toolsFolder);
// Restores the settings file in `toolsFolder`.
bool restoreFirstRunSettings(const QString& toolsFolder);

} // namespace df::test
