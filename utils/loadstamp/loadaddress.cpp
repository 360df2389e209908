#include "loadaddress.h"

namespace loadstamp {
namespace {

constexpr std::uint32_t highestAddress = 0xFFFF;

// The value of one digit, or -1 when the character is no digit of the base.
int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<std::uint16_t> parseLoadAddress(std::string_view text)
{
    int base = 10;
    if (!text.empty() && (text.front() == '$' || text.front() == 'x')) {
        base = 16;
        text.remove_prefix(1);
    }

    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked per digit, so a long string of digits cannot wrap round into range.
        if (value > highestAddress)
            return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace loadstamp
