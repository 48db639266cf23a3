#include "logic/logic.h"

namespace {

constexpr char Substitute = 0x1A;

// Windows-1252 bytes 0x80 ... 0x9F; 0 where the code page leaves the byte undefined.
// clang-format off
constexpr char32_t HighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
// clang-format on

char ToWindows1252(char32_t C)
{
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
        return char(C);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == C)
            return char(0x80 + i);
    return Substitute;
}

// Decodes the sequence at Text[i], advancing i; nothing for a broken sequence.
std::optional<char32_t> NextCodePoint(const std::string& Text, size_t& i)
{
    const auto lead = uint8_t(Text[i++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return std::nullopt;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= Text.size() || (uint8_t(Text[i]) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (uint8_t(Text[i++]) & 0x3F);
    }
    return c;
}

} // namespace

std::string Utf8ToWindows1252(const std::string& Utf8)
{
    std::string bytes;
    for (size_t i = 0; i < Utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(Utf8, i);
        bytes += c ? ToWindows1252(*c) : Substitute;
    }
    return bytes;
}
