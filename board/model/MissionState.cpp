/*
 * Holds a stage's goals and what is left of them. start sets them from the map's values and the
 * board, count lowers the ice and colour numbers from the changes a move reports, and refresh
 * reads the hp hits off the board again, so both belong before isCleared is asked about a move.
 * count also raises iceBroken, which growIce later uses up.
 */
#include "board/model/MissionState.h"

#include <algorithm>

// The whole state is reset first, so goals that this type does not use stay at zero and the shown
// colours at CELL_EMPTY.
void MissionState::start(int missionType, int score, int ice, const std::array<int, COLOURS>& colours, const BoardState& board)
{
    *this = MissionState{};
    type = missionType;
    switch (type) {
    case MISSION_SCORE: scoreGoal = score; break;
    case MISSION_LIFE: lifeLeft = lifeTotal = board.hpHitsLeft(); break;
    case MISSION_ICE: iceLeft = iceTotal = ice; break;
    default:   // the colour goals, and those of a map without a mission
        // shown is the next free place in colorShown: goals for colours 2 and 5 alone give 2, 5,
        // CELL_EMPTY.
        for (size_t c = 0, shown = 0; c < colours.size(); ++c) {
            colorLeft[c] = colorTotal[c] = colours[c];
            // Only the first three asked-for colours are shown and counted.
            if (colours[c] > 0 && shown < colorShown.size()) colorShown[shown++] = int(c);
        }
        break;
    }
}

// Also true for CELL_EMPTY while a place is unused, so count tests the range as well before it
// indexes colorLeft.
bool MissionState::isShown(int colour) const
{
    return std::find(colorShown.begin(), colorShown.end(), colour) != colorShown.end();
}

void MissionState::count(const MoveOutcome& move)
{
    for (const CellChange& c : move) {
        if (c.what == CellChange::ICE_BROKEN) {
            // Stops at zero, as more covers can break than the goal still asks for.
            iceLeft = std::max(iceLeft - 1, 0);
            iceBroken = true;
        } else if (c.what == CellChange::CLEARED && isShown(c.code) && c.code >= 0 && c.code < COLOURS) {
            colorLeft[size_t(c.code)] = std::max(colorLeft[size_t(c.code)] - 1, 0);
        }
    }
}

void MissionState::refresh(const BoardState& board)
{
    if (type == MISSION_LIFE) lifeLeft = board.hpHitsLeft();
}

bool MissionState::isCleared(int score) const
{
    switch (type) {
    case MISSION_SCORE: return score >= scoreGoal;
    case MISSION_LIFE: return lifeLeft == 0;
    case MISSION_ICE: return iceLeft == 0;
    case MISSION_COLOR:
        // Colours that were not asked for start at zero and so pass.
        return std::all_of(colorLeft.begin(), colorLeft.end(), [](int left) { return left <= 0; });
    default: return false;
    }
}

int MissionState::shownColours() const
{
    return int(std::count_if(colorShown.begin(), colorShown.end(), [](int c) { return c >= 0 && c < COLOURS; }));
}

bool MissionState::dealsFrozenPieces(const BoardState& board) const
{
    return type == MISSION_ICE && !board.anyFrozen();
}

// growIce picks from this list by index, so the scan order decides which cell a given random
// number freezes. out needs room for every candidate; growIce passes a whole table.
int MissionState::iceCandidates(const BoardState& board, BoardPos* out)
{
    const HexMetrics& m = board.metrics();
    int count = 0;
    for (int a = 0; a < m.size; ++a)
        for (int b = 0; b < m.size; ++b) {
            const CellState& c = board.at(a, b);
            if (!board.onBoard(a, b) || c.code == CELL_EMPTY || c.frozen) continue;
            BoardPos next[6];
            const int n = m.neighbours(a, b, next);
            for (int i = 0; i < n; ++i)
                if (board.at(next[i].a, next[i].b).frozen) {
                    out[count++] = {int8_t(a), int8_t(b)};
                    // Lists a cell once however many frozen neighbours it has; repeats would make
                    // it likelier to be picked.
                    break;
                }
        }
    return count;
}

bool MissionState::operator==(const MissionState& o) const
{
    return type == o.type && scoreGoal == o.scoreGoal && lifeLeft == o.lifeLeft && lifeTotal == o.lifeTotal &&
           iceLeft == o.iceLeft && iceTotal == o.iceTotal && colorLeft == o.colorLeft && colorTotal == o.colorTotal &&
           colorShown == o.colorShown && iceBroken == o.iceBroken;
}
