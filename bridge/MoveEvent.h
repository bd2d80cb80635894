#pragma once
// Two-player move events on the wire: one kind byte, then big-endian 32-bit
// signed integers. Encoding needs no allocation.
#include <cstdint>

// One received two-player move: the kind, then eight values in arrival order.
struct MULTI_DATA {
    int32_t kind = 0;
    int32_t values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

enum MoveEventKind : int {
    MOVE_RELEASE = 1,        // slot
    MOVE_PICK = 2,           // slot
    MOVE_PLACE = 3,          // slot, column, row
    MOVE_PLACE_AND_DEAL = 4, // slot, column, row, type 1..3
    MOVE_DEAL = 5,           // type 1..3, padded with 12 zero bytes
    MOVE_TIMEOUT = 6,        // nothing
};

struct MoveEventBytes {
    static constexpr int MAX_LENGTH = 25;
    unsigned char data[MAX_LENGTH] = {};
    int length = 0;
};

MoveEventBytes encodeRelease(int slot);
MoveEventBytes encodePick(int slot);
MoveEventBytes encodeMove(int slot, int column, int row);
MoveEventBytes encodeMoveAndDeal(int slot, int column, int row, int type1, int type2, int type3);
MoveEventBytes encodeDeal(int type1, int type2, int type3);
MoveEventBytes encodeTimeout();

// Every value whose four bytes are all present is decoded; the rest stay 0.
MULTI_DATA decodeMoveEvent(const unsigned char* bytes, int length);
