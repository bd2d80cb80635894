/*
 * Turns a stage map's bytes into a MapData and back. Reading moves a Reader through the board
 * line, the mission type with its goals, and then one record per array position; the first fault
 * ends the pass and is reported in a MapReadResult, while what was already stored in the caller's
 * MapData stays. Writing walks the same fields in the same order, so read, write and recordsOffset
 * have to change together.
 */
#include "stage/MapFile.h"

#include "engine/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads little-endian fields off the front of the data, never past its end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : data(bytes) {}

    size_t position() const { return pos; }
    bool int32(int& out)
    {
        // pos never passes data.size(), so the subtraction cannot wrap. A field with fewer than 4
        // bytes left is refused whole: pos and out stay as they were, and position() still gives
        // the field's start.
        if (data.size() - pos < 4) return false;
        uint32_t v = 0;
        // The highest byte goes in first, so the bytes 2c 01 00 00 give 0x12c, which is 300. The
        // uint8_t cast keeps a byte of 0x80 or more from being sign-extended over the bits above
        // it.
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(data[pos + size_t(i)]);
        out = int(int32_t(v));
        pos += 4;
        return true;
    }
    bool byte(uint8_t& out)
    {
        if (data.size() - pos < 1) return false;
        out = uint8_t(data[pos++]);
        return true;
    }

private:
    std::string_view data;
    size_t pos = 0;
};

void putInt32(std::string& out, int value)
{
    // Shifting the unsigned value gives the right bytes for a negative number too: -1 goes out as
    // four ff bytes, and Reader::int32 turns them back into -1.
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

bool validContent(int code)
{
    return (code >= 0 && code < MapData::COLOURS) || code == Cell::CELL_HP;
}

} // namespace

bool MapData::inHexagon(int boardLine, int a, int b)
{
    const int size = 2 * boardLine - 1;
    if (a < 0 || b < 0 || a >= size || b >= size) return false;
    // Moves the origin to the centre cell; the hexagon is then the part of the square where x + y
    // stays within the side less one. With side 6, (0, 5) becomes (-5, 0) and is a cell, while (0,
    // 0) becomes (-5, -5), sum -10, and is cut off.
    const int x = a - (boardLine - 1), y = b - (boardLine - 1);
    return std::abs(x + y) <= boardLine - 1;
}

std::string MapReadResult::describe() const
{
    char where[64] = "";
    // a is still -1 for a fault in the header, and then no cell is named.
    if (a >= 0) std::snprintf(where, sizeof where, ", in the record of cell (%d, %d)", a, b);
    char buf[160];
    switch (fault) {
    case MapFault::None: return "read in full";
    case MapFault::CutShort: std::snprintf(buf, sizeof buf, "cut short at byte %zu%s", offset, where); break;
    case MapFault::BadBoardLine: std::snprintf(buf, sizeof buf, "board line at byte %zu is not 5 or 6", offset); break;
    case MapFault::OutsideHexagon: std::snprintf(buf, sizeof buf, "content outside the board at byte %zu%s", offset, where); break;
    case MapFault::BadContentCode: std::snprintf(buf, sizeof buf, "unknown content code at byte %zu%s", offset, where); break;
    case MapFault::BadHits: std::snprintf(buf, sizeof buf, "hits below 1 at byte %zu%s", offset, where); break;
    case MapFault::Empty: return "is empty";
    case MapFault::BadGoal: std::snprintf(buf, sizeof buf, "mission goal below 1 at byte %zu", offset); break;
    }
    return buf;
}

namespace MapFile {

std::string fileName(int stage)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.dat", stage);
    return buf;
}

std::string resourceName(int stage)
{
    return "res/map/" + fileName(stage);
}

int recordsOffset(int missionType)
{
    // Board line and mission type take 8 bytes; one goal brings that to 12, nine colour goals to
    // 44.
    switch (missionType) {
    case MISSION_SCORE:
    case MISSION_ICE: return 12;
    case MISSION_LIFE: return 8;
    default: return 8 + 4 * MapData::COLOURS;   // colour goals, also for any unknown type
    }
}

MapReadResult read(std::string_view bytes, MapData& data)
{
    MapReadResult r;
    if (bytes.empty()) {
        r.fault = MapFault::Empty;
        return r;
    }
    Reader in(bytes);
    auto fail = [&](MapFault f, size_t at) {
        r.fault = f;
        r.offset = at;
        return r;
    };

    int line = 0;
    if (!in.int32(line)) return fail(MapFault::CutShort, 0);
    if (line != 5 && line != 6) return fail(MapFault::BadBoardLine, 0);
    // Stored before the mission is read, so a file that ends after byte 4 still sets the board's
    // side.
    data.boardLine = line;

    int type = 0;
    if (!in.int32(type)) return fail(MapFault::CutShort, in.position());
    // The goals are taken with the type only when all of them are sound, so a
    // broken mission leaves the caller's mission (none, in the game) standing.
    int scoreGoal = data.scoreGoal, iceGoal = data.iceGoal;
    std::array<int, MapData::COLOURS> colorGoals = data.colorGoals;
    const size_t goalsAt = in.position();
    switch (type) {
    case MISSION_SCORE:
    case MISSION_ICE: {
        int& goal = type == MISSION_SCORE ? scoreGoal : iceGoal;
        if (!in.int32(goal)) return fail(MapFault::CutShort, goalsAt);
        // A goal of 0 or less would be met before the first move.
        if (goal < 1) return fail(MapFault::BadGoal, goalsAt);
        break;
    }
    case MISSION_LIFE: break;
    default:
        for (size_t c = 0; c < colorGoals.size(); ++c) {
            const size_t at = in.position();
            if (!in.int32(colorGoals[c])) return fail(MapFault::CutShort, at);
            // 0 is a colour not asked for; below that is damage.
            if (colorGoals[c] < 0) return fail(MapFault::BadGoal, at);
        }
        break;
    }
    data.missionType = type;
    data.scoreGoal = scoreGoal;
    data.iceGoal = iceGoal;
    data.colorGoals = colorGoals;
    r.recordsOffset = int(in.position());

    const int size = 2 * line - 1;
    for (int a = 0; a < size; ++a) {
        for (int b = 0; b < size; ++b) {
            const size_t start = in.position();
            r.a = a;
            r.b = b;
            int code = 0, hits = 0;
            uint8_t ice = 0;
            if (!in.int32(code)) return fail(MapFault::CutShort, start);
            if (code == Cell::CELL_EMPTY) {
                data.cells[size_t(a)][size_t(b)] = MapCell{};
                ++r.records;
                continue;
            }
            // The whole record is read before it is judged, so one that is both truncated and
            // wrong counts as CutShort. The offset reported is the record's start, not that of the
            // field at fault.
            if (!in.int32(hits) || !in.byte(ice)) return fail(MapFault::CutShort, start);
            if (!MapData::inHexagon(line, a, b)) return fail(MapFault::OutsideHexagon, start);
            if (!validContent(code)) return fail(MapFault::BadContentCode, start);
            if (hits < 1) return fail(MapFault::BadHits, start);
            data.cells[size_t(a)][size_t(b)] = MapCell{code, hits, ice != 0};
            ++r.records;
        }
    }
    // Cleared after the last record, so that a full read points at no cell.
    r.a = r.b = -1;
    return r;
}

MapReadResult readStage(int stage, std::string_view bytes, MapData& data)
{
    const MapReadResult r = read(bytes, data);
    if (!r.ok())
        eng::log("stage %d map %s: %s; kept what came before it (%d cell records)", stage,
                 fileName(stage).c_str(), r.describe().c_str(), r.records);
    return r;
}

std::string write(const MapData& data)
{
    std::string out;
    if (data.boardLine != 5 && data.boardLine != 6) return out;
    putInt32(out, data.boardLine);
    putInt32(out, data.missionType);
    switch (data.missionType) {
    case MISSION_SCORE: putInt32(out, data.scoreGoal); break;
    case MISSION_LIFE: break;
    case MISSION_ICE: putInt32(out, data.iceGoal); break;
    default:
        for (int goal : data.colorGoals) putInt32(out, goal);
        break;
    }
    const int size = data.boardSize();
    for (int a = 0; a < size; ++a) {
        for (int b = 0; b < size; ++b) {
            const MapCell& c = data.cells[size_t(a)][size_t(b)];
            if (c.code == Cell::CELL_EMPTY || !MapData::inHexagon(data.boardLine, a, b)) {
                putInt32(out, Cell::CELL_EMPTY);
                continue;
            }
            // Code and hits go out unchecked. read stops at a code other than 0..8 and 100, or at
            // hits below 1, so the caller has to keep to these ranges.
            putInt32(out, c.code);
            putInt32(out, c.hits);
            out.push_back(c.frozen ? 1 : 0);
        }
    }
    return out;
}

} // namespace MapFile
