#pragma once
// The bytes of "info.dat": an 8-byte signed length N, the N bytes of the JSON
// text, then an 8-byte signed sum of those bytes each read as a signed byte.
// Both numbers are in the machine's byte order (little-endian on our targets).
#include <cstdint>
#include <string>
#include <string_view>

enum class SaveFileStatus { Ok, Invalid };

// Sum of the bytes read as signed 8-bit values.
int64_t saveChecksum(std::string_view text);
std::string encodeSaveFile(std::string_view text);
// Ok puts the text in `text`. A short header, a negative length, a length
// beyond the end of the file, a short checksum or a wrong one is Invalid,
// with what was wrong in `reason` when given.
SaveFileStatus decodeSaveFile(std::string_view bytes, std::string& text, std::string* reason = nullptr);
