#pragma once
// A stage's mission as a value: what it asks for, what is left, the win test,
// and the spread of ice after a move that broke none.
#include "board/model/BoardState.h"
#include "board/model/MoveOutcome.h"
#include "board/model/Supply.h"

#include <array>

// What a stage asks for; the values are those of the stage map files.
enum MissionType : int {
    MISSION_NONE = 0,
    MISSION_SCORE = 1,   // reach a score
    MISSION_LIFE = 2,    // break every hp block
    MISSION_ICE = 4,     // break a number of ice covers
    MISSION_COLOR = 8,   // clear given numbers of cells of given colours
};

struct MissionState {
    static constexpr int COLOURS = 9;
    int type = MISSION_NONE;
    int scoreGoal = 0;
    int lifeLeft = 0, lifeTotal = 0;   // hits left in hp blocks, at the start
    int iceLeft = 0, iceTotal = 0;
    std::array<int, COLOURS> colorLeft{}, colorTotal{};
    // The asked-for colours shown and counted (at most three; CELL_EMPTY for none).
    std::array<int, 3> colorShown{CELL_EMPTY, CELL_EMPTY, CELL_EMPTY};
    // Ice broke since the last spread, so none spreads this move.
    bool iceBroken = false;

    // Sets the goals of a stage whose map asks for `type` on `board`.
    void start(int missionType, int score, int ice, const std::array<int, COLOURS>& colours, const BoardState& board);
    // Counts what a move broke and cleared.
    void count(const MoveOutcome& move);
    // Brings the counts that are read off the board up to date (the hp blocks).
    void refresh(const BoardState& board);
    bool isCleared(int score) const;
    int shownColours() const;
    bool isShown(int colour) const;
    // The ice mission deals frozen pieces while the board holds no ice.
    bool dealsFrozenPieces(const BoardState& board) const;
    // After a move: unless ice broke since the last call, one content cell
    // beside ice freezes, picked at random. Returns it (invalid when none).
    template <class Rng>
    BoardPos growIce(BoardState& board, Rng& rng)
    {
        if (iceBroken) {
            iceBroken = false;
            return {};
        }
        BoardPos candidates[HexMetrics::TABLE];
        const int count = iceCandidates(board, candidates);
        if (count == 0) return {};
        const BoardPos p = candidates[rng.below(count)];
        board.setFrozen(p.a, p.b, true);
        return p;
    }
    // The content cells beside ice that are not frozen, first index then second.
    static int iceCandidates(const BoardState& board, BoardPos* out);

    bool operator==(const MissionState& o) const;
};
