/*
 * Packs two-player moves into fixed-size byte records and unpacks received ones. The public
 * encoders share one helper and differ in kind, values and length; the decoder works from the
 * received length alone and leaves the meaning of the values to its caller.
 */
#include "bridge/MoveEvent.h"

#include <initializer_list>

namespace {
// The buffer holds 25 bytes, so at most six values fit: 1 + 6 * 4 = 25.
MoveEventBytes encode(int kind, std::initializer_list<int> values, int length)
{
    MoveEventBytes out;
    out.data[0] = static_cast<unsigned char>(kind);
    int at = 1;
    for (int v : values) {
        // Going through unsigned keeps the shifts well defined; -1 is written as FF FF FF FF and
        // 300 as 00 00 01 2C.
        const uint32_t u = static_cast<uint32_t>(v);   // two's complement on the wire
        out.data[at++] = static_cast<unsigned char>(u >> 24);
        out.data[at++] = static_cast<unsigned char>(u >> 16);
        out.data[at++] = static_cast<unsigned char>(u >> 8);
        out.data[at++] = static_cast<unsigned char>(u);
    }
    out.length = length;   // bytes beyond the values are zero padding
    return out;
}
} // namespace

MoveEventBytes encodeRelease(int slot) { return encode(MOVE_RELEASE, {slot}, 5); }
MoveEventBytes encodePick(int slot) { return encode(MOVE_PICK, {slot}, 5); }
MoveEventBytes encodeMove(int slot, int column, int row) { return encode(MOVE_PLACE, {slot, column, row}, 13); }

MoveEventBytes encodeMoveAndDeal(int slot, int column, int row, int type1, int type2, int type3)
{
    return encode(MOVE_PLACE_AND_DEAL, {slot, column, row, type1, type2, type3}, 25);
}

// The values end at byte 13; the other 12 stay zero and decode as three zero values.
MoveEventBytes encodeDeal(int type1, int type2, int type3) { return encode(MOVE_DEAL, {type1, type2, type3}, 25); }
MoveEventBytes encodeTimeout() { return encode(MOVE_TIMEOUT, {}, 1); }

MULTI_DATA decodeMoveEvent(const unsigned char* bytes, int length)
{
    MULTI_DATA d;
    if (!bytes || length <= 0) return d;
    d.kind = bytes[0];
    // Value i needs 1 + 4 * i bytes: a length of 13 yields three values, and 16 also three, its
    // partial fourth being ignored.
    for (int i = 1; i <= 8 && length >= 1 + 4 * i; ++i) {
        const unsigned char* p = bytes + 1 + 4 * (i - 1);
        const uint32_t u = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        d.values[i - 1] = static_cast<int32_t>(u);
    }
    return d;
}
