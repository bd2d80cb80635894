#pragma once
// The stage autoplayer's head: a move choice that works towards the mission,
// and whole games played on the board model alone (the rules are the model's:
// BoardState::place, supply::deal, MissionState). The autoplayer asks it for
// each move it makes through the real scene; the stage generator plays it on
// the model to set each stage's goals.
//
// Values are whole numbers, so a choice is the same on every machine.
#include "board/model/BoardState.h"
#include "board/model/MissionState.h"
#include "stage/MapFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace stagebot {

using Mask = CellMask;
constexpr int N = HexMetrics::MAX_SIZE;   // position a * N + b, as the model's masks
constexpr int CELLS = N * N;

// Shapes, lines and neighbourhoods of one board side.
struct Geometry {
    int line = 0, size = 0;
    Mask exists = 0;
    std::vector<Mask> lines;
    std::array<Mask, CELLS> neighbours{};
    // Every placement of every dealt shape: [code index][anchor], 0 where it leaves the board.
    std::array<std::array<Mask, CELLS>, 25> placements{};
    // How often a deal brings each shape, per 10,000 (below a score of 5000).
    std::array<int, 25> dealShare{};

    static const Geometry& of(int boardLine);
    static int codeIndex(int code);

private:
    explicit Geometry(int boardLine);
};

// What a player can see of the board and the mission.
struct State {
    BoardState board;
    MissionState mission;
    int score = 0;

    bool won() const { return mission.isCleared(score); }
};

using Piece = ::Piece;   // an empty piece: the slot is used

struct Outcome {
    int gain = 0, breaks = 0, hpHits = 0, colourCleared = 0;
};

// Places the piece with its anchor on (a, b) by the board's rules and counts it.
Outcome drop(State& s, const Piece& piece, int a, int b);

struct Move {
    int slot = -1, anchor = 0;   // tray slot and array position a * N + b of the anchor cell
};

Move choose(const Geometry& geo, const State& s, const std::array<Piece, 3>& tray);

// A whole game on the model, dealt and spread with its own random numbers
// the way the board deals and spreads. With `open` the goals are out of reach
// and the game runs until no piece fits, counting what was reached.
struct Game {
    bool won = false;
    int moves = 0, score = 0, breaks = 0, hpLeft = 0;
    std::array<int, 9> cleared{};   // cells of each shown colour cleared
};
Game play(const MapData& map, uint64_t seed, bool open, int maxMoves = 400);

} // namespace stagebot
