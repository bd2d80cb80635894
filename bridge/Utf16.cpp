/*
 * Converts text both ways between UTF-8 and UTF-16, one code point at a time. Decoding checks each
 * sequence before its value is used, and encoding splits or joins surrogate pairs for code points
 * above U+FFFF. Bad input is replaced and the loop goes on, so the rest of the text survives.
 */
#include "bridge/Utf16.h"

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

// Expects a valid code point, as nothing is checked here; callers replace lone surrogates first.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at text[i], advancing i; overlong forms, surrogates
// and truncated sequences give U+FFFD and consume one byte.
char32_t nextCodePoint(std::string_view text, size_t& i)
{
    const unsigned char b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) { ++i; return b0; }
    int extra;
    char32_t c, min;
    // `min` is the smallest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; min = 0x10000; }
    else { ++i; return REPLACEMENT; }
    // The last continuation byte must lie inside the text. E2 82 at the end gives two
    // replacements, one for each byte.
    if (i + static_cast<size_t>(extra) >= text.size()) { ++i; return REPLACEMENT; }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        // Advancing by one byte lets the next be read afresh: E2 41 42 gives U+FFFD, then "AB".
        if ((b & 0xC0) != 0x80) { ++i; return REPLACEMENT; }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) { ++i; return REPLACEMENT; }
    i += static_cast<size_t>(extra) + 1;
    return c;
}
} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = nextCodePoint(text, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves v = 0xF600, which splits into D83D and DE00.
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 | (v >> 10));
            out += static_cast<char16_t>(0xDC00 | (v & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Only a starting size: one unit can need three bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, REPLACEMENT);   // a lone surrogate
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}
