// Everything the program prints. Progress lines start with CR and end without
// a line feed, so on a console each one overwrites the one before.
#pragma once

namespace floptrack::msg {

inline constexpr const char *kUsage =
    "floptrack Utility v0.1\n"
    "\n"
    "Usage: floptrack <drive> <image.d81>\n"
    "       floptrack <image.d81> <drive> [/n] [/v]\n"
    "       floptrack /verify <drive>\n"
    "\n"
    "  drive:  Floppy drive, A: or B:\n"
    "  image:  Disk image to create or write\n";

inline constexpr const char *kDriverPage = "the section \"The PC floppy drive\" of Diskferry's README.md";
inline constexpr const char *kNotInstalled = "trackio.sys is not installed, see: %s\n";
inline constexpr const char *kIncompatible = "The installed trackio.sys is not compatible with this utility.\n";
inline constexpr const char *kOpenFloppyFailed = "Failed to open floppy: %s\n";
inline constexpr const char *kInitialiseFailed = "Failed to initialise controller: %s\n";
inline constexpr const char *kOpenImageFailed = "Failed to open image: %s\n";
inline constexpr const char *kWrongSize = "Image file is wrong size (should be %lu bytes)\n";

inline constexpr const char *kReading = "\rReading track %u side %u";
inline constexpr const char *kFormatting = "\rFormatting track %u side %u";
inline constexpr const char *kWriting = "\rWriting    track %u side %u";
inline constexpr const char *kVerifyingWritten = "\rVerifying  track %u side %u";
inline constexpr const char *kVerifying = "\rVerifying track %u side %u";

inline constexpr const char *kSeekFailed = "\n\nSeek failed: %s\n";
inline constexpr const char *kReadFailed = "\n\nRead failed: %s\n";
inline constexpr const char *kFormatFailed = "\n\nFormat failed: %s\n";
inline constexpr const char *kWriteFailed = "\n\nWrite failed: %s\n";
inline constexpr const char *kVerifyFailed = "\n\nVerify failed: %s\n";

inline constexpr const char *kCreated = "\rImage created successfully.\n";
inline constexpr const char *kWritten = "\rImage written successfully.\n";
inline constexpr const char *kVerified = "\rDisk verified successfully.\n";

}  // namespace floptrack::msg
