// The text-file parser on any bytes: never reads outside the data, and every
// key and value it stores fits its limit and carries no outer white space.
#include "services/StringUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy so that any read past the end is caught.
    std::vector<char> buf(data, data + size);
    const int length = StringUtil::getSize(buf.data(), int(buf.size()));
    char key[StringUtil::KEY_CAP];
    char value[StringUtil::VALUE_CAP];
    int index = 0;
    while (index < length) {
        const int next = StringUtil::getNextKeyValuePair(buf.data(), length, index, key, value);
        if (next < 0) break;
        if (next <= index || next > length) std::abort();   // always moves forward
        const size_t k = std::strlen(key), v = std::strlen(value);
        if (k >= size_t(StringUtil::KEY_CAP) || v >= size_t(StringUtil::VALUE_CAP)) std::abort();
        if ((k && StringUtil::isspace_utf8(uint8_t(key[0]))) || (v && StringUtil::isspace_utf8(uint8_t(value[v - 1]))))
            std::abort();
        index = next;
    }
    StringUtil::getInstance()->loadFromMemory(buf.data(), int(buf.size()));
    return 0;
}
