#include "transfer.h"

#include "textutil.h"

#include <array>

namespace vdrive {

namespace {

struct ModeInfo {
    TransferMode mode;
    const char *name;
    const char *shortName;
    double secondsPerBlock;  // measured order of magnitude on a 1541
};

constexpr std::array<ModeInfo, 5> kModes = {{
    {TransferMode::Original, "original", "o", 0.80},
    {TransferMode::Serial1, "serial1", "s1", 0.31},
    {TransferMode::Serial2, "serial2", "s2", 0.16},
    {TransferMode::Parallel, "parallel", "p", 0.06},
    {TransferMode::Auto, "auto", "a", 0.16},
}};

const ModeInfo &info(TransferMode mode)
{
    for (const auto &m : kModes)
        if (m.mode == mode)
            return m;
    return kModes[2];
}

}  // namespace

std::optional<TransferMode> parseTransferMode(const std::string &text)
{
    const std::string t = lowerCase(text);
    for (const auto &m : kModes)
        if (t == m.name || t == m.shortName)
            return m.mode;
    return std::nullopt;
}

std::string transferModeName(TransferMode mode)
{
    return info(mode).name;
}

TransferMode resolveTransferMode(TransferMode mode, bool parallelCable)
{
    if (mode != TransferMode::Auto)
        return mode;
    return parallelCable ? TransferMode::Parallel : TransferMode::Serial2;
}

double secondsPerBlock(TransferMode mode, bool warp)
{
    return info(mode).secondsPerBlock * (warp ? 0.6 : 1.0);
}

}  // namespace vdrive
