// The virtual floppy drive: a folder beside the drive tools that holds the disk
// in the drive (an image file), the drive's settings ("drive.ini") and its error
// channel ("status.txt"). Every drive tool opens it, does its work on the disk and
// leaves the DOS status there for "cbmctrl status".
#pragma once

#include "dosstatus.h"
#include "models.h"
#include "settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vdrive {

using Bytes = std::vector<std::uint8_t>;

class VirtualDrive {
public:
    static constexpr const char *kSettingsFile = "drive.ini";
    static constexpr const char *kStatusFile = "status.txt";

    // The drive beside the running tool: "<folder of the program>/vdrive", or
    // the folder $DISKFERRY_VDRIVE names (installed tools, whose folder is
    // read-only, use the drive in the user's tools folder).
    static VirtualDrive besideProgram();
    explicit VirtualDrive(std::string folder);

    const std::string &folder() const { return folder_; }
    const DriveSettings &settings() const { return settings_; }
    const std::vector<std::string> &settingProblems() const { return problems_; }
    const DriveModel &model() const { return *model_; }

    // A drive is switched on, cabled and set to this device number.
    bool answers(int device) const;
    bool hasDisk() const;
    std::string diskPath() const;
    std::optional<Bytes> loadDisk() const;
    // Replaces the disk file as a whole (written beside it, then renamed).
    bool saveDisk(const Bytes &image) const;
    bool trackUnreadable(int track) const { return settings_.readErrorTracks.count(track) > 0; }

    // The error channel. Reading it, as the drive does, resets it to "00, OK,00,00".
    DosStatus status() const;
    void setStatus(const DosStatus &status) const;
    std::string takeStatusLine() const;
    DosStatus powerOnStatus() const;

    // Changes one setting in drive.ini (instcbm installs and removes the driver).
    bool changeSetting(const std::string &key, const std::string &value);

    // Waits as long as the real drive would take, scaled by the time factor.
    void pace(double realSeconds) const;
    // The settings name this tool as one that hangs.
    bool hangs(const std::string &tool) const;
    // Never returns when the tool hangs.
    void hangIfAsked(const std::string &tool) const;

private:
    std::string path(const char *name) const;

    std::string folder_;
    DriveSettings settings_;
    std::vector<std::string> problems_;
    const DriveModel *model_ = nullptr;
};

// The folder of the running program (the tools folder).
std::string programFolder();
// Files the tools read (settings, status, PC files, G64/NIB files) are at
// most this large; a larger one counts as unreadable.
constexpr std::size_t kMaxToolFileBytes = 16u << 20;
// The whole file, read by its size; nullopt when it is missing, unreadable
// or larger than `maxBytes`.
std::optional<Bytes> readFileBytes(const std::string &path, std::size_t maxBytes = kMaxToolFileBytes);
std::optional<std::string> readTextFile(const std::string &path);
bool writeFileAtomically(const std::string &path, const std::string &content);

}  // namespace vdrive
