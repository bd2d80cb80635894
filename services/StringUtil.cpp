/*
 * Loads a language's text table from a resource file and answers lookups by key. The file is a run
 * of "[key] value" entries: loadTxt picks and reads it, loadFromMemory walks the entries, and each
 * pair is cut to fixed buffers and trimmed before it enters the table. Lookups before a successful
 * load, or of an unknown key, give a fixed placeholder and not null. The trimming helpers work in
 * place and keep the caller's length in step with the buffer.
 */
#include "services/StringUtil.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdio>
#include <cstring>

namespace {
const char* const MISSING_TEXT = "Text Load Fail";
const char* const FALLBACK_FILE = "txt/en.txt";
// A text table is a few hundred bytes; a file far beyond that is not one,
// and reading it whole would only cost time and memory.
constexpr size_t MAX_TEXT_BYTES = 1u << 20;

// Text ends at a zero byte or at 0xFD, a byte that valid UTF-8 never contains.
bool isEndByte(unsigned char c) { return c == 0x00 || c == 0xFD; }

// Copies text[from, to) into a buffer of `cap` bytes, starting after any
// leading white space, cut so that no UTF-8 character is split, then trimmed.
void copyTrimmed(const char* text, int from, int to, char* out, int cap)
{
    while (from < to && StringUtil::isspace_utf8(static_cast<unsigned char>(text[from]))) ++from;
    int n = to - from;
    if (n > cap - 1) {
        // One byte stays free for the terminator. The loop then steps back while the first byte
        // left out is a continuation byte. With cap 8 and "abcdef" plus a two-byte character, n
        // goes from 8 to 7, then to 6, dropping that character whole.
        n = cap - 1;
        while (n > 0 && (static_cast<unsigned char>(text[from + n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(out, text + from, static_cast<size_t>(n));
    // At least one byte is left to clear, so the result is always terminated.
    std::memset(out + n, 0, static_cast<size_t>(cap - n));
    StringUtil::utf8_trim(out, n);
}
} // namespace

StringUtil* StringUtil::getInstance()
{
    static StringUtil* instance = new StringUtil();
    return instance;
}

void StringUtil::loadTxt(const char* code)
{
    // Cleared before reading, so a failed load leaves no texts of the previous language behind.
    table_.clear();
    char path[64];
    std::snprintf(path, sizeof path, "txt/%s.txt", code ? code : "en");
    eng::Files* files = eng::Files::get();
    const char* name = files->exists(path) ? path : FALLBACK_FILE;
    std::string data, reason;
    eng::Files::Read read = files->readAll(name, data, MAX_TEXT_BYTES, reason);
    // The pointers are compared, not the characters: name is either path or FALLBACK_FILE, so this
    // asks which one was chosen.
    if (read == eng::Files::Read::Unreadable && name != FALLBACK_FILE) {
        eng::log("text table: %s cannot be used (%s); reading %s instead", name, reason.c_str(), FALLBACK_FILE);
        name = FALLBACK_FILE;
        read = files->readAll(name, data, MAX_TEXT_BYTES, reason);
    }
    if (read == eng::Files::Read::Unreadable) eng::log("text table: %s cannot be used (%s)", name, reason.c_str());
    // Pictures with words follow the text table's language (English is the
    // shared default under res/), so a switch of language switches both.
    const bool own = name == path && read == eng::Files::Read::Ok;
    files->setLanguage(own && code && std::strcmp(code, "en") != 0 ? code : "");
    if (read != eng::Files::Read::Ok) {
        // Without it every popup and toast shows "Text Load Fail": say why once.
        eng::log("text table: neither %s nor %s can be read from the resources; texts read \"Text Load Fail\"", path,
                 FALLBACK_FILE);
        return;
    }
    loadFromMemory(data.data(), static_cast<int>(data.size()));
}

void StringUtil::loadFromMemory(const char* data, int length)
{
    table_.clear();
    if (!data || length <= 0) return;
    // Stops at an end byte inside the data, but never reads beyond the given length, so the data
    // needs no terminator.
    length = getSize(data, length);
    char key[KEY_CAP];
    char value[VALUE_CAP];
    int index = 0;
    while (index < length) {
        const int next = getNextKeyValuePair(data, length, index, key, value);
        if (next < 0) break;
        table_[key] = value;   // a later entry replaces an earlier one
        index = next;
    }
}

// The pointer belongs to the table and is good only until the next load clears it.
const char* StringUtil::getText(const char* key) const
{
    if (!key) return MISSING_TEXT;
    auto it = table_.find(key);
    return it == table_.end() ? MISSING_TEXT : it->second.c_str();
}

int StringUtil::getNextKeyValuePair(const char* text, int start, char* keyOut, char* valueOut)
{
    return getNextKeyValuePair(text, getSize(text), start, keyOut, valueOut);
}

// Returns where the next entry starts, or length after the last one; -1 means no complete key is
// left. For "[a] x [b] y" from 0 it gives "a" and "x" and returns 6, the second bracket. The
// result is always beyond start, so a caller's loop ends. A value may contain ']' but not '[',
// which opens the next entry.
int StringUtil::getNextKeyValuePair(const char* text, int length, int start, char* keyOut, char* valueOut)
{
    if (!text || start < 0) return -1;
    const int open = NonEscapedIndexOf(text, length, start, '[');
    if (open < 0) return -1;
    const int close = NonEscapedIndexOf(text, length, open + 1, ']');
    if (close < 0) return -1;
    copyTrimmed(text, open + 1, close, keyOut, KEY_CAP);
    int next = NonEscapedIndexOf(text, length, close + 1, '[');
    if (next < 0) next = length;
    copyTrimmed(text, close + 1, next, valueOut, VALUE_CAP);
    return next;
}

// Has no bound, so the text must contain an end byte.
int StringUtil::getSize(const char* text)
{
    if (!text) return 0;
    int n = 0;
    while (!isEndByte(static_cast<unsigned char>(text[n]))) ++n;
    return n;
}

int StringUtil::getSize(const char* text, int maxLength)
{
    if (!text) return 0;
    int n = 0;
    while (n < maxLength && !isEndByte(static_cast<unsigned char>(text[n]))) ++n;
    return n;
}

int StringUtil::NonEscapedIndexOf(const char* text, int length, int from, char ch)
{
    if (!text || from < 0) return -1;
    for (int i = from; i < length; ++i)
        if (text[i] == ch) return i;
    return -1;
}

// Only ASCII white space counts; bytes of multi-byte characters are 0x80 or above and never match.
bool StringUtil::isspace_utf8(unsigned char c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

// The end is trimmed first, so an all-blank buffer is already empty when the leading side is
// scanned.
void StringUtil::utf8_trim(char* buffer, int& length)
{
    if (!buffer || length <= 0) return;
    int end = length;
    while (end > 0 && isspace_utf8(static_cast<unsigned char>(buffer[end - 1]))) --end;
    if (end < length) {
        std::memset(buffer + end, 0, static_cast<size_t>(length - end));
        length = end;
    }
    int begin = 0;
    while (begin < length && isspace_utf8(static_cast<unsigned char>(buffer[begin]))) ++begin;
    // utf8_trim_to removes its index as well, hence the minus one: for "  ab" begin is 2, index 1
    // goes in and "ab" remains.
    if (begin > 0) utf8_trim_to(buffer, length, begin - 1);
}

// Keeps the byte at index and clears those after it; an index outside the text changes nothing.
void StringUtil::utf8_trim_from(char* buffer, int& length, int index)
{
    if (!buffer || index < 0 || index >= length) return;
    std::memset(buffer + index + 1, 0, static_cast<size_t>(length - index - 1));
    length = index + 1;
}

void StringUtil::utf8_trim_to(char* buffer, int& length, int index)
{
    if (!buffer || index < 0 || index >= length) return;
    const int rest = length - index - 1;
    // Source and destination can overlap, which memmove allows and memcpy does not.
    std::memmove(buffer, buffer + index + 1, static_cast<size_t>(rest));
    std::memset(buffer + rest, 0, static_cast<size_t>(index + 1));
    length = rest;
}

// The std::string counterpart of utf8_trim_from: the character at index stays.
void StringUtil::eraseFrom(std::string& text, int index)
{
    if (index < 0 || index >= static_cast<int>(text.size())) return;
    text.erase(static_cast<size_t>(index) + 1);
}

// Removes the character at index too, so the last index empties the string.
void StringUtil::eraseTo(std::string& text, int index)
{
    if (index < 0 || index >= static_cast<int>(text.size())) return;
    text.erase(0, static_cast<size_t>(index) + 1);
}
