#pragma once
// The table of translatable texts, read from "txt/<code>.txt": entries of the
// form [KEY]value, trimmed at both ends; the text ends at a 0x00 or 0xFD byte.
#include <string>
#include <unordered_map>

class StringUtil {
public:
    static StringUtil* getInstance();
    virtual ~StringUtil() = default;

    // Empties the table and reads the file of `code` ("txt/en.txt" when absent).
    // Pictures are then looked up in that language too (eng::Files::setLanguage).
    void loadTxt(const char* code);
    // Empties the table and reads entries from `length` bytes of `data`.
    void loadFromMemory(const char* data, int length);
    // The text of `key`, or "Text Load Fail". Valid until the next load.
    const char* getText(const char* key) const;
    size_t size() const { return table_.size(); }

    // Buffer sizes, terminator included: keys are cut to 99 bytes, values to 999.
    static constexpr int KEY_CAP = 100, VALUE_CAP = 1000;

    // Reads the entry at or after `start` into the two buffers (KEY_CAP and
    // VALUE_CAP bytes); returns the index of the next entry's "[", the text's
    // length when there is none, or -1 when no complete key is found.
    static int getNextKeyValuePair(const char* text, int start, char* keyOut, char* valueOut);
    static int getNextKeyValuePair(const char* text, int length, int start, char* keyOut, char* valueOut);
    // Length up to the first 0x00 or 0xFD byte.
    static int getSize(const char* text);
    static int getSize(const char* text, int maxLength);
    // Index of the first `ch` at or after `from` within `length`, or -1.
    static int NonEscapedIndexOf(const char* text, int length, int from, char ch);
    static bool isspace_utf8(unsigned char c);
    // In-place trimming; freed bytes become zero and `length` follows.
    static void utf8_trim(char* buffer, int& length);
    // Keeps bytes 0..index (nothing happens for an index outside the text).
    static void utf8_trim_from(char* buffer, int& length, int index);
    // Drops bytes 0..index and moves the rest to the front.
    static void utf8_trim_to(char* buffer, int& length, int index);
    static void eraseFrom(std::string& text, int index);
    static void eraseTo(std::string& text, int index);

private:
    StringUtil() = default;
    std::unordered_map<std::string, std::string> table_;
};
