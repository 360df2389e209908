#include "virtualdrive.h"

#include <cbmdisk/hostfile.h>
#include <cbmdisk/image.h>

#include "textutil.h"

#include <cbmdisk/hostfile.h>
#include <cbmdisk/image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace vdrive {

std::string programFolder()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : self.parent_path().string();
}

std::optional<Bytes> readFileBytes(const std::string &path, std::size_t maxBytes)
{
    try {
        return cbm::readHostFile(path, maxBytes);
    } catch (const cbm::DiskError &) {
        return std::nullopt;
    }
}

std::optional<std::string> readTextFile(const std::string &path)
{
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool writeFileAtomically(const std::string &path, const std::string &content)
{
    // The image library's replace: a linked disk stays linked, its mode is kept,
    // and no half-written file is left where the user keeps disks.
    try {
        cbm::writeHostFile(path, std::span(reinterpret_cast<const std::uint8_t *>(content.data()), content.size()));
        return true;
    } catch (const cbm::DiskError &) {
        return false;
    }
}

VirtualDrive VirtualDrive::besideProgram()
{
    if (const char *named = std::getenv("DISKFERRY_VDRIVE"); named && *named)
        return VirtualDrive(named);
    return VirtualDrive((fs::path(programFolder()) / "vdrive").string());
}

VirtualDrive::VirtualDrive(std::string folder) : folder_(std::move(folder))
{
    // Without a settings file the drive is the default: a 1541 on device 8.
    if (const auto text = readTextFile(path(kSettingsFile))) {
        auto parsed = parseSettings(*text);
        settings_ = parsed.settings;
        problems_ = parsed.problems;
    }
    model_ = findModel(settings_.model);
}

std::string VirtualDrive::path(const char *name) const
{
    return (fs::path(folder_) / name).string();
}

bool VirtualDrive::answers(int device) const
{
    return settings_.connected && device == settings_.device;
}

bool VirtualDrive::hasDisk() const
{
    return !settings_.disk.empty() && fs::is_regular_file(diskPath());
}

std::string VirtualDrive::diskPath() const
{
    return settings_.disk.empty() ? std::string() : (fs::path(folder_) / settings_.disk).string();
}

std::optional<Bytes> VirtualDrive::loadDisk() const
{
    if (!hasDisk())
        return std::nullopt;
    return readFileBytes(diskPath(), cbm::kMaxImageFileBytes);
}

bool VirtualDrive::saveDisk(const Bytes &image) const
{
    if (settings_.disk.empty())
        return false;
    return writeFileAtomically(diskPath(), std::string(image.begin(), image.end()));
}

DosStatus VirtualDrive::powerOnStatus() const
{
    DosStatus s = DosStatus::at(DosCode::DosVersion);
    s.text = model_->dosVersion;
    return s;
}

DosStatus VirtualDrive::status() const
{
    const auto text = readTextFile(path(kStatusFile));
    if (!text)
        return powerOnStatus();
    // Stored as "code track sector" and, for the version message, its text.
    std::istringstream in(*text);
    int code = 0;
    DosStatus s;
    if (!(in >> code >> s.track >> s.sector))
        return powerOnStatus();
    s.code = DosCode(code);
    if (s.code == DosCode::DosVersion)
        s.text = model_->dosVersion;
    return s;
}

void VirtualDrive::setStatus(const DosStatus &status) const
{
    const std::string text = std::to_string(int(status.code)) + " " + std::to_string(status.track) + " " +
                             std::to_string(status.sector) + "\n";
    // Most calls set the channel to what it already holds ("00, OK"); a
    // rewrite would cost a file replace each time for nothing.
    if (readTextFile(path(kStatusFile)) != text)
        writeFileAtomically(path(kStatusFile), text);
}

std::string VirtualDrive::takeStatusLine() const
{
    const std::string line = statusLine(status());
    setStatus(DosStatus::ok());
    return line;
}

bool VirtualDrive::changeSetting(const std::string &key, const std::string &value)
{
    const std::string text = readTextFile(path(kSettingsFile)).value_or(std::string());
    if (!writeFileAtomically(path(kSettingsFile), withSetting(text, key, value)))
        return false;
    *this = VirtualDrive(folder_);
    return true;
}

void VirtualDrive::pace(double realSeconds) const
{
    const double seconds = realSeconds * settings_.timeFactor;
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool VirtualDrive::hangs(const std::string &tool) const
{
    return settings_.hangingTools.count(lowerCase(tool)) > 0;
}

void VirtualDrive::hangIfAsked(const std::string &tool) const
{
    if (!hangs(tool))
        return;
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace vdrive
