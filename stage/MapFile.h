#pragma once
// The stage map file: one reader and one writer, used by the board scene, the
// map editor and the stage generator alike.
//
// Little-endian int32 fields, no header magic: board line, mission type, the
// mission's parameters (score goal, nothing, ice goal, or nine colour goals),
// then one record per position of the (2L-1) x (2L-1) array, first index
// outer: 99 alone for an empty cell, or code, hits and a one-byte ice flag.
//
// A broken file keeps what was read before its first fault: every field and
// record read in full and found sound is kept, the faulty one and everything
// after it are not, and the caller's starting values stand for them. So a
// reader never looks past the data, never puts content where the board has
// no cell, and a damaged stage still plays what it could read.
#include "board/BoardMissions.h"
#include "board/Cell.h"

#include <array>
#include <string>
#include <string_view>

struct MapCell {
    int code = Cell::CELL_EMPTY;   // 99 empty, 0..8 a colour, 100 an hp block
    int hits = 0;
    bool frozen = false;

    bool operator==(const MapCell&) const = default;
};

struct MapData {
    static constexpr int MAX_SIZE = 11;
    static constexpr int COLOURS = 9;

    int boardLine = 6;
    int missionType = 80;
    int scoreGoal = 0;
    int iceGoal = 0;
    std::array<int, COLOURS> colorGoals{};
    std::array<std::array<MapCell, MAX_SIZE>, MAX_SIZE> cells{};

    int boardSize() const { return 2 * boardLine - 1; }
    // Whether array position (a, b) is a cell of a board of side `boardLine`.
    static bool inHexagon(int boardLine, int a, int b);

    bool operator==(const MapData&) const = default;
};

enum class MapFault {
    None,
    CutShort,         // the data ends inside a field
    BadBoardLine,     // a board line other than 5 or 6
    OutsideHexagon,   // a content record where the board has no cell
    BadContentCode,   // a content code other than 0..8 and 100
    BadHits,          // a content record with hits below 1
    Empty,            // no bytes at all
    BadGoal,          // a score or ice goal below 1, or a colour goal below 0
};

struct MapReadResult {
    MapFault fault = MapFault::None;
    size_t offset = 0;       // where the faulty field or record begins
    int a = -1, b = -1;      // the faulty record's array position
    int recordsOffset = 0;   // where the cell records begin (8, 12 or 44); 0 if the header is incomplete
    int records = 0;         // cell records read and kept

    bool ok() const { return fault == MapFault::None; }
    // One line for the log, e.g. "cut short at byte 131, in the record of cell (3, 4)".
    std::string describe() const;
};

namespace MapFile {

// "0007.dat" for stage 7.
std::string fileName(int stage);
// The game's copy among the resources: "res/map/0007.dat".
std::string resourceName(int stage);

// Reads `bytes` into `data`, whose values stand for whatever is not read.
MapReadResult read(std::string_view bytes, MapData& data);
// The same, and a broken file logs one line naming the stage.
MapReadResult readStage(int stage, std::string_view bytes, MapData& data);

// The file's bytes. Positions outside the hexagon are written empty whatever
// `data` holds there; a board line other than 5 or 6 gives an empty result.
std::string write(const MapData& data);

// Where the mission's parameters end and the cell records begin.
int recordsOffset(int missionType);

} // namespace MapFile
