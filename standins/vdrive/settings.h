// The settings of the virtual floppy drive: a small "key = value" text file
// ("drive.ini") in the virtual drive's folder.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vdrive {

// How the drive tools print, name their files and end: as the program was
// first built for, or as the OpenCBM and nibtools builds for Linux do.
enum class Shapes { Classic, Linux };

struct DriveSettings {
    std::string model = "1541";      // 1541, 1541-II, 1570, 1571, 1581
    int device = 8;                  // 8 to 11
    bool parallel = false;           // XP1541 parallel cable fitted
    bool connected = true;           // false: no drive answers at all
    std::string disk = "disk.d64";   // file of the disk in the drive; empty: no disk
    bool writeProtect = false;
    bool driverInstalled = true;     // false: "instcbm --check" reports errors; with the
                                     // Linux shapes cbmctrl cannot open the cable
    std::string port = "lpt1";       // printer port the driver was installed for
    double timeFactor = 0.0;         // 0 instant, 1 the speed of a real drive
    std::set<int> readErrorTracks;   // tracks that cannot be read
    std::set<std::string> hangingTools;  // tools that hang until they are killed
    Shapes shapes = Shapes::Classic;
    bool linuxShapes() const { return shapes == Shapes::Linux; }
};

struct SettingsResult {
    DriveSettings settings;
    std::vector<std::string> problems;  // one text per line that was not understood
};

// Reads the settings text; unknown keys and bad values are reported and the
// default is kept, so a half-broken file still gives a usable drive.
SettingsResult parseSettings(const std::string &text);

// Returns the text with the value of one key replaced (the line is appended
// when the key is missing); comments and the other lines stay as they are.
std::string withSetting(const std::string &text, const std::string &key, const std::string &value);

// "18, 20-22" -> {18, 20, 21, 22}; nullopt on a malformed list.
std::optional<std::set<int>> parseTrackList(const std::string &text);

}  // namespace vdrive
