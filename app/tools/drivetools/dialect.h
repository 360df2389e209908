#pragma once
// Which drive tools the scripts run, and so which command lines they take and
// which output they print. The program reads both kinds of output whatever
// is in use; only the command lines follow the choice.
//
//   Classic: the virtual drive's tools as first built (the default).
//   Linux:   the OpenCBM and nibtools builds installed on this system, or the
//            virtual drive set to speak as they do ("shapes = linux").

#include <QString>

#include <optional>

namespace df::drivetools {

enum class Dialect { Classic, Linux };

// Where the drive tools are: the tools folder (its "vdrive/drive.ini" holds
// the virtual drive's shapes) and whether the installed tools run instead.
void configure(const QString& toolsFolder, bool installedTools);
bool installedToolsChosen();

// The dialect the command lines are built for, as configured now. The
// virtual drive's settings file is read on every call: it may change
// between two operations.
Dialect dialect();
inline bool speaksLinux() { return dialect() == Dialect::Linux; }

// The "shapes" value of a virtual drive settings text ("classic" when it is
// missing or not understood).
Dialect dialectOfDriveSettings(const QString& settingsText);

// Fixes the dialect while it lives (tests, and code that builds a whole
// script at once); the previous state comes back afterwards.
class ScopedDialect {
public:
    explicit ScopedDialect(Dialect dialect);
    ~ScopedDialect();
    ScopedDialect(const ScopedDialect&) = delete;
    ScopedDialect& operator=(const ScopedDialect&) = delete;

private:
    std::optional<Dialect> previous_;
};

}   // namespace df::drivetools
