/*
 * Frames a text with its length in front and a checksum behind, and unpacks such bytes again.
 * Decoding checks the length before the sum and writes to the output text only after both have
 * passed. Both directions share saveChecksum, so changing it makes existing files undecodable.
 */
#include "services/SaveFile.h"

#include <cstring>

namespace {
constexpr size_t WORD = sizeof(int64_t);

int64_t readWord(const char* p)
{
    int64_t v;
    // Copied rather than cast, because the trailing sum starts at 8 + N, which need not be
    // aligned.
    std::memcpy(&v, p, WORD);
    return v;
}

void appendWord(std::string& out, int64_t v)
{
    char b[WORD];
    std::memcpy(b, &v, WORD);
    out.append(b, WORD);
}
} // namespace

int64_t saveChecksum(std::string_view text)
{
    int64_t sum = 0;
    // The cast fixes the sign whatever plain char is on the platform: 0xFF adds -1, not 255.
    for (char c : text) sum += static_cast<int8_t>(c);
    return sum;
}

std::string encodeSaveFile(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2 * WORD);
    appendWord(out, static_cast<int64_t>(text.size()));
    out.append(text);
    appendWord(out, saveChecksum(text));
    return out;
}

SaveFileStatus decodeSaveFile(std::string_view bytes, std::string& text, std::string* reason)
{
    auto invalid = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return SaveFileStatus::Invalid;
    };
    if (bytes.size() < WORD) return invalid(std::to_string(bytes.size()) + " bytes, shorter than the length field");
    const int64_t n = readWord(bytes.data());
    // Compare against what is left so a corrupt length never reads past the end.
    const size_t rest = bytes.size() - WORD;
    if (n < 0) return invalid("negative length " + std::to_string(n));
    // The first test keeps the subtraction from wrapping. For 20 bytes rest is 12: n = 4 leaves 8
    // for the sum, n = 5 leaves 7 and is refused.
    if (static_cast<uint64_t>(n) > rest || rest - static_cast<size_t>(n) < WORD)
        return invalid("length " + std::to_string(n) + " does not fit a file of " + std::to_string(bytes.size()) + " bytes");
    const std::string_view body = bytes.substr(WORD, static_cast<size_t>(n));
    if (readWord(bytes.data() + WORD + n) != saveChecksum(body)) return invalid("checksum mismatch");
    text.assign(body);
    return SaveFileStatus::Ok;
}
