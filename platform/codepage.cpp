#include "codepage.h"

#include <cstdint>
#include <optional>

namespace df::platform {

namespace {
// Code points of the bytes 0x80..0x9F; the other bytes equal their code point.
// The unassigned bytes keep their C1 code point, as Windows maps them.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; an invalid byte decodes as itself
// (read as Latin-1), so ANSI text passed in by mistake survives.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b = std::uint8_t(s[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return b;
    }
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < length; ++k) {
        const auto cont = std::uint8_t(s[i + k]);
        if ((cont & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    // An overlong form ("\xC0\xA2" for '"') is no character of its own: read
    // as one, it would slip a quote or a wildcard past every check of the text.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length]) {
        ++i;
        return b;
    }
    i += length;
    return c;
}

// The code page's byte for a character, if it has one.
std::optional<char> ansiByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int k = 0; k < 32; ++k)
        if (kHighControls[k] == c)
            return char(0x80 + k);
    return std::nullopt;
}

// A stray byte (no UTF-8 sequence) in the range 0x80-0x9F: it decodes as a
// C1 control, which no one types.
bool strayByte(std::string_view s, std::size_t at, std::size_t next)
{
    return next == at + 1 && std::uint8_t(s[at]) >= 0x80;
}
} // namespace

std::string toAnsi(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        out += ansiByte(nextCodePoint(utf8, i)).value_or('?');
    return out;
}

std::optional<std::string> toAnsiExactly(std::string_view utf8, std::string* missing)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const char32_t c = nextCodePoint(utf8, i);
        const auto byte = ansiByte(c);
        // A stray byte 0x80-0x9F has no character behind it (0xA0-0xFF read as Latin-1 does).
        if (!byte || (strayByte(utf8, at, i) && c < 0xA0)) {
            if (missing) {
                static const char digits[] = "0123456789ABCDEF";
                const auto b = std::uint8_t(utf8[at]);
                *missing = strayByte(utf8, at, i) ? std::string("\\x") + digits[b >> 4] + digits[b & 15]
                                                  : std::string(utf8.substr(at, i - at));
            }
            return std::nullopt;
        }
        out += *byte;
    }
    return out;
}

std::string fromAnsi(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 8);
    for (char ch : ansi) {
        const auto b = std::uint8_t(ch);
        appendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char32_t(b));
    }
    return out;
}

} // namespace df::platform
