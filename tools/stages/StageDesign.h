#pragma once
// The 500 stages of stage mode, designed from the stage number alone: the same
// number always gives the same map, byte for byte.
//
// Stage 1 is the tutorial's board, stage 2 is laid out for its fixed tray;
// the colour, ice and hp missions arrive at stages 5, 9 and 13, where their
// guide tips are shown, and are mixed with the score mission after that. Side
// 6 boards begin at stage 21 and grow more common. Every board is symmetric
// (a rotation or mirror group) and the difficulty rises smoothly: more starting
// content and ice, and goals set from the stage autoplayer's games on the
// board's model so that a share of them falling evenly with the stage wins
// (docs/STAGES.md).
#include "stage/MapFile.h"

#include <functional>
#include <string>
#include <vector>

namespace stagegen {

constexpr int STAGES = 500;

// `variant` 0 is the stage's own design; a later variant draws the board's
// patterns from other seeds (same mission, side and targets). The writer takes
// the next variant while a stage comes out the same as an earlier one, so no
// two stages are alike (designStages).
MapData designStage(int stage, int variant = 0);

// Stages 1 to STAGES, index 0 unused: each stage's own design, or, where that
// equals an earlier stage's map byte for byte, its first variant that differs
// from every earlier one. `design` makes one stage (tests pass their own).
std::vector<MapData> designStages(const std::function<MapData(int stage, int variant)>& design, int threads);

// The design rules a stage map keeps (tutorial drops that clear, reachable
// colour goals, no full line at the start, ...): one message per broken rule.
std::vector<std::string> checkStage(int stage, const MapData& map);

} // namespace stagegen
