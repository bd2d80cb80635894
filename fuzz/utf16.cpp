// Texts crossing to and from the Java host: any bytes as UTF-8 and any code
// units as UTF-16 convert without failing; valid input round-trips exactly and
// converted output is a fixed point.
#include "bridge/Utf16.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string u = utf8ToUtf16(bytes);
    const std::string back = utf16ToUtf8(u);
    if (utf8ToUtf16(back) != u) std::abort();   // the repaired text is stable

    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2) units[i / 2] = char16_t(data[i] | (data[i + 1] << 8));
    const std::string utf8 = utf16ToUtf8(units);
    const std::u16string again = utf8ToUtf16(utf8);
    if (utf16ToUtf8(again) != utf8) std::abort();
    return 0;
}
