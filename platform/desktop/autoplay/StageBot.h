#pragma once
// The stage autoplayer's head: the board as bits, the rules of one drop, a
// move choice that works towards the mission, and whole games played on the
// model alone. The autoplayer asks it for each move it makes through the real
// scene; the stage generator plays it on the model to set each stage's goals.
//
// Values are whole numbers, so a choice is the same on every machine.
#include "stage/MapFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace stagebot {

using Mask = unsigned __int128;
constexpr int N = 11;          // the cell table is 11 x 11; position a * N + b
constexpr int CELLS = N * N;

// Shapes, lines and neighbourhoods of one board side.
struct Geometry {
    int line = 0, size = 0;
    Mask exists = 0;
    std::vector<Mask> lines;
    std::array<Mask, CELLS> neighbours{};
    // Every placement of every dealt shape: [code index][anchor], 0 where it leaves the board.
    std::array<std::array<Mask, CELLS>, 25> placements{};
    // The same without the ones that leave the board.
    std::array<std::vector<Mask>, 25> onBoard;
    // How often a deal brings each shape, per 10,000 (below a score of 5000).
    std::array<int, 25> dealShare{};

    static const Geometry& of(int boardLine);
    static int codeIndex(int code);
    bool fitsSomewhere(Mask filled, int codeIndex) const;

private:
    explicit Geometry(int boardLine);
};

// What a player can see of the board and the mission.
struct State {
    Mask filled = 0, frozen = 0, usable = 0;
    std::array<int, CELLS> code{}, hits{};
    int missionType = 0;
    int score = 0, scoreGoal = 0, iceLeft = 0;
    std::array<int, 9> colorLeft{};
    std::array<bool, 9> shown{};

    int hpHits() const;
    bool won() const;
};

struct Piece {
    int code = -1;   // -1: the slot is empty
    bool frozen = false;
};

struct Outcome {
    int gain = 0, breaks = 0, hpHits = 0, colourCleared = 0;
};

// Places `cells` with `colour` and resolves the full lines as the board does.
Outcome drop(const Geometry& geo, State& s, Mask cells, int colour, bool frozen);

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
