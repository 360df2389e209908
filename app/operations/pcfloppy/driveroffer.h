#pragma once
// The PC floppy utility needs the track driver. Before a read or a write the
// program asks the track driver layer for the driver's version; without an
// answer it offers to start the driver's installer from the tools folder.

#include "runner/capturedrun.h"

#include <QString>

namespace df::pcfloppy {

// The installer the offer starts (the driver kit's program in the tools folder).
inline const QString kDriverInstaller = QStringLiteral("drvkit.exe");

// True when the track driver answers. `toolsFolder` holds the folder "pcfdd"
// that says which drive answers (the environment's DISKFERRY_PCFDD wins).
bool driverAnswers(const QString& toolsFolder);

// Asks whether to install the driver now; Yes runs the installer and shows
// what it said and what to do next (press OK again, or restart the
// computer). The caller stops either way, so the user can try again.
void offerDriverInstall(const QString& language);

// The installer's outcome as the offer shows it.
void reportInstall(const QString& language, const CapturedRun& run);

} // namespace df::pcfloppy
