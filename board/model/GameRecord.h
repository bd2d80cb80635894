#pragma once
// A game in progress as bytes: everything the next move depends on (the
// board, the tray, the score and move count, the mission, the continue pieces
// still out and the random stream), so a game killed between two moves comes
// back exactly and deals on as it would have.
//
// The bytes: "TSGM", the format version (u32), the payload's length (u32),
// the payload, and the FNV-1a 64-bit hash of everything before it. Numbers
// are little-endian. decode refuses anything that is not a whole, consistent
// record of this version, saying why.
#include "board/model/BoardState.h"
#include "board/model/MissionState.h"
#include "board/model/Pieces.h"
#include "board/model/Supply.h"

#include <cstdint>
#include <string>

struct GameRecord {
    static constexpr uint32_t VERSION = 1;
    static constexpr int MODE_STAGE = 1, MODE_ENDLESS = 2;   // the session's mode bits

    int mode = MODE_ENDLESS;
    int stage = 0;   // the stage played, in stage mode
    BoardState board;
    Tray tray;
    int score = 0;
    int moveCount = 0;
    MissionState mission;
    // The continue's remover pieces still to be placed, one bit per tray place.
    uint8_t continueLeft = 0;
    RandomState random;

    std::string encode() const;
    static bool decode(const std::string& bytes, GameRecord& out, std::string& why);
    // The header and checksum round a payload (what encode does with its own).
    static std::string frame(const std::string& payload);

    bool operator==(const GameRecord& o) const
    {
        return mode == o.mode && stage == o.stage && board == o.board && tray == o.tray && score == o.score &&
               moveCount == o.moveCount && mission == o.mission && continueLeft == o.continueLeft && random == o.random;
    }
};
