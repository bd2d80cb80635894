#pragma once
// UTF-8 <-> UTF-16 for hosts whose strings are UTF-16 (the Java host).
// Malformed input never fails: each bad sequence becomes U+FFFD.
#include <string>
#include <string_view>

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
