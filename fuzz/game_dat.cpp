// The saved game's reader on any bytes, as a file and as a payload inside a
// sound frame (so the checksum does not stop the fuzzer at the door): never
// reads outside the data, and what it accepts is consistent and writes back
// to exactly the same bytes.
#include "board/model/GameRecord.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void check(const std::string& bytes)
{
    GameRecord g;
    std::string why;
    if (!GameRecord::decode(bytes, g, why)) {
        if (why.empty()) std::abort();
        return;
    }
    if (g.encode() != bytes) std::abort();
    const BoardState& b = g.board;
    for (int a = 0; a < b.size(); ++a)
        for (int c = 0; c < b.size(); ++c)
            if (b.onBoard(a, c) && (b.at(a, c).code == CELL_EMPTY) != !b.at(a, c).filled()) std::abort();
    for (const Piece& p : g.tray)
        if (!p.empty() && !Piece::isDealCode(p.code)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(GameRecord::frame(bytes));
    return 0;
}
