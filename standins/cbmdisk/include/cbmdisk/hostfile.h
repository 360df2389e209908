// PC-side files of the tools: read whole, written beside the target and then
// moved over it, so that a failed write never leaves half a file. A pipe or a
// device is written as a stream: nothing is ever renamed over it.
#pragma once

#include "cbmdisk/petscii.h"

#include <filesystem>

namespace cbm {

// Throws DiskError when the file cannot be read or is larger than maxBytes.
Bytes readHostFile(const std::filesystem::path& path, std::size_t maxBytes);
// Throws DiskError; an existing target is left as it was on failure. A symbolic
// link is followed and its target replaced, keeping the target's mode; the
// temporary file is hidden beside the target, and one that a killed earlier
// write left is removed. A FIFO or a device (also behind a link, such as
// /dev/stdout) is opened and written in place; a folder is refused.
void writeHostFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Whether both paths name one existing file, links followed: the same device
// and inode. A tool compares its output with its input by this.
bool sameHostFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace cbm
