// Which backend answers for the track driver, and how the simulated drive
// behaves: the file "pcfdd.ini" in the folder "pcfdd" of the tools folder
// (or the folder DISKFERRY_PCFDD names).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace platform::trackio {

enum class BackendKind { Simulated, Linux };
enum class DriverPresence { Auto, Installed, Missing };

struct SectorAddress {
    int cylinder = 0;
    int head = 0;    // physical head
    int sector = 0;  // sector number in the header
    auto operator<=>(const SectorAddress &) const = default;
};

struct PcfddSettings {
    BackendKind backend = BackendKind::Simulated;  // "linux": the kernel floppy driver
    // The simulated machine
    DriverPresence driver = DriverPresence::Auto;
    std::uint32_t driverVersion = 0x01000500;
    bool restartNeeded = false;
    unsigned drive = 0;                   // the simulated drive's number (A: is 0)
    std::string disk = "floppy.img";      // the disk file; empty: no disk in the drive
    bool writeProtect = false;
    std::set<SectorAddress> badSectors;   // reads and verifies of these fail with a data error
    std::set<int> seekErrors;             // cylinders the head cannot reach
    double timeFactor = 0.0;              // 0 at once, 1 as long as a real drive
    // A faulty utility for the tests of its callers: a read of floptrack that
    // reports success leaves only this many bytes of its image.
    std::optional<std::uint64_t> shortImage;
};

struct SettingsResult {
    PcfddSettings settings;
    std::vector<std::string> problems;  // one text per line that was not understood
};

inline constexpr const char *kSettingsFile = "pcfdd.ini";

// Unknown keys and bad values are reported and the default is kept.
SettingsResult parseSettings(const std::string &text);

// The folder "pcfdd" beside the running program (or the shared library this
// code is linked into); DISKFERRY_PCFDD overrides it.
std::filesystem::path pcfddFolder();

// The settings of that folder; the defaults when it has no settings file.
SettingsResult loadSettings(const std::filesystem::path &folder);

}  // namespace platform::trackio
