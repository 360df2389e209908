#pragma once
// Which folder is the program folder. A desktop shortcut starts the program
// in its own folder, so the folder it is started in comes first; started from
// anywhere else, the folder of the program file holds the tools folder "bin".
//
// An installed program (<prefix>/bin/diskferry beside <prefix>/lib/diskferry
// and <prefix>/share/diskferry) cannot write where it lives: each user gets a
// program folder of their own, laid out from the installed first-run folder,
// and the tools run from where they are installed.

#include <QString>

#include <optional>

namespace df {

// The parts of an installed program.
struct InstalledParts {
    QString tools;      // <prefix>/lib/diskferry: the tools and stand-ins
    QString firstRun;   // <prefix>/share/diskferry: first-run tools folder "bin", "doc", "demo"
};

struct ProgramFolderChoice {
    QString folder;        // the program folder, or where it was looked for last
    bool toolsUsable = false;
    // Set when the program folder is a user's own one of an installed program:
    // its tools are not in the tools folder but here.
    QString installedTools;
};

// True when `toolsFolder` is a folder the program can list, read and write.
bool toolsFolderUsable(const QString& toolsFolder);

// The installed parts beside a program file in `programFileFolder`, when the
// program is installed there.
std::optional<InstalledParts> installedParts(const QString& programFileFolder);

// The folder a user's own program folder goes in: $XDG_DATA_HOME, else
// ~/.local/share (`home`).
QString userDataFolder(const QString& xdgDataHome, const QString& home);

// Lays out a user's program folder `folder` from the first-run folder of an
// installed program: a copy of its tools folder, and links to its help files
// and demo image. What is there already is kept. False when `folder/bin`
// could not be made.
bool layOutUserProgramFolder(const InstalledParts& installed, const QString& folder);

// The first of `startFolder` and `programFileFolder` whose "bin" is usable;
// when neither is, `programFileFolder` with toolsUsable false. An installed
// program takes the start folder only when its "bin" holds a settings file
// (a folder that merely has a "bin", such as a home folder, is no program
// folder), and when no folder fits it uses `<userData>/diskferry`, laid out
// on first use.
ProgramFolderChoice chooseProgramFolder(const QString& startFolder, const QString& programFileFolder,
                                        const QString& userData = {});

// Makes the tools of an installed program reachable for the scripts and the
// stand-ins of a user's program folder: the installed tools come first on the
// PATH, the virtual drive and the simulated PC floppy live in the user's
// tools folder, and the program's processes are those of the user's folder.
void useInstalledTools(const ProgramFolderChoice& choice);

} // namespace df
