// Transfer modes of the drive tools and how long a real drive takes per block.
#pragma once

#include <optional>
#include <string>

namespace vdrive {

enum class TransferMode { Original, Serial1, Serial2, Parallel, Auto };

// "original", "serial1", "serial2", "parallel", "auto" and their short forms.
std::optional<TransferMode> parseTransferMode(const std::string &text);
std::string transferModeName(TransferMode mode);
// Auto picks the parallel cable when one is fitted.
TransferMode resolveTransferMode(TransferMode mode, bool parallelCable);
// Seconds a real drive needs for one 256-byte block.
double secondsPerBlock(TransferMode mode, bool warp);

}  // namespace vdrive
