#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace loadstamp {

// Reads a load address as typed on the command line: decimal, or hexadecimal after a
// leading "$" or "x". Only lower-case hex digits count; anything else, or a value above
// 0xFFFF, makes the address invalid. An empty number ("$" alone) is address 0.
std::optional<std::uint16_t> parseLoadAddress(std::string_view text);

} // namespace loadstamp
