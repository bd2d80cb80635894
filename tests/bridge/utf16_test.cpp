// Texts crossing to a UTF-16 host: valid text survives the round trip, bad
// bytes become U+FFFD instead of reaching the host malformed.
#include "bridge/Utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, RoundTripsAndRepairs)
{
    struct Case { const char* name; std::string in; std::u16string wide; std::string back; };
    const Case cases[] = {
        {"ascii", "Player 1", u"Player 1", "Player 1"},
        {"hangul", "\xED\x95\x9C\xEA\xB8\x80", u"\uD55C\uAE00", "\xED\x95\x9C\xEA\xB8\x80"},
        {"emoji needs a surrogate pair", "\xF0\x9F\x8E\xB2", u"\U0001F3B2", "\xF0\x9F\x8E\xB2"},
        {"stray continuation byte", "a\x80" "b", u"a\uFFFDb", "a\xEF\xBF\xBD" "b"},
        {"truncated sequence", "\xE2\x82", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"empty", "", u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToUtf16(c.in), c.wide);
        EXPECT_EQ(utf16ToUtf8(c.wide), c.back);
    }
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");   // lone surrogate from the host
}
