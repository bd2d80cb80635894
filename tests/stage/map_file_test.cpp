// The stage map codec on bytes: the documented examples, editor-style round
// trips, and a table of broken files that must stop cleanly.
#include "stage/MapFile.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Appends v as four bytes, lowest byte first, so put(s, 300) adds 2c 01 00 00. The cast to
// uint32_t makes the shifts well defined for negative values.
void put(std::string& s, int v)
{
    for (int i = 0; i < 4; ++i) s.push_back(char((uint32_t(v) >> (8 * i)) & 0xff));
}

// Takes one value per byte, where put takes one per int, so an int in an expected header has to be
// spelt out as four values.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s.push_back(char(v));
    return s;
}

// Turns bytes into spaced hex so that a failed comparison prints something readable instead of
// control characters.
std::string hex(std::string_view s)
{
    std::string out;
    // Two digits, the space and the terminating zero fill the buffer exactly.
    char buf[4];
    // The loop variable must be unsigned: a plain char of 0x80 or more may be negative, would
    // widen to ffffff80, and be cut off by the buffer size.
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02x ", c);
        out += buf;
    }
    return out;
}

// A board of side `line` with every hexagon cell filled in a pattern of colours,
// hp blocks and ice, so a round trip has something to lose.
MapData patterned(int line, int type)
{
    MapData m;
    m.boardLine = line;
    m.missionType = type;
    // Goals of several mission types are set together, so a round trip can show that those foreign
    // to the type are dropped.
    m.scoreGoal = 1234;
    m.iceGoal = 7;
    m.colorGoals = {0, 5, 0, 3, 0, 0, 0, 0, 0};
    for (int a = 0; a < m.boardSize(); ++a)
        for (int b = 0; b < m.boardSize(); ++b) {
            // Cells outside the hexagon must stay empty here because the writer drops them, and
            // the whole arrays are compared after the round trip. The modulo leaves gaps, so empty
            // records also occur between filled ones.
            if (!MapData::inHexagon(line, a, b) || (a * 7 + b) % 5 == 0) continue;
            // k runs from 0 to 10: 10 gives an hp block, 4 a frozen colour 4, and 9 wraps to
            // colour 0. Cell (3, 1) has k = 10, so it becomes an hp block of 4 hits, unfrozen
            // because b is odd.
            const int k = (a * 3 + b) % 11;
            m.cells[size_t(a)][size_t(b)] = k == 10 ? MapCell{Cell::CELL_HP, 1 + a % 4, b % 2 == 0} : MapCell{k % 9, 1, k == 4};
        }
    return m;
}

} // namespace

TEST(MapFile, IceMissionHeaderAndFrozenHpRecordHaveTheDocumentedBytes)
{
    MapData m;
    m.boardLine = 5;
    m.missionType = 4;
    m.iceGoal = 5;
    m.cells[4][4] = MapCell{Cell::CELL_HP, 3, true};
    const std::string file = MapFile::write(m);
    EXPECT_EQ(hex(file.substr(0, 12)), hex(bytes({5, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0})));
    // (0, 0) lies outside the hexagon and is an empty record.
    EXPECT_EQ(hex(file.substr(12, 4)), hex(bytes({0x63, 0, 0, 0})));
    // Position (4, 4) is the 41st record; the 40 before it are empty.
    EXPECT_EQ(hex(file.substr(12 + 40 * 4, 9)), hex(bytes({0x64, 0, 0, 0, 3, 0, 0, 0, 1})));
    // The header takes 12 bytes, an empty record 4 (the code alone), and a filled one 9 (code,
    // hits and one ice byte), 341 in all.
    EXPECT_EQ(file.size(), 12u + 80 * 4 + 9);
}

// The file is built by hand instead of with MapFile::write, so a layout mistake shared by writer
// and reader cannot cancel itself out.
TEST(MapFile, ColourMissionRecordsStartAtOffset44)
{
    std::string file;
    put(file, 5);
    put(file, 8);
    for (int g : {0, 5, 0, 3, 0, 0, 0, 0, 0}) put(file, g);
    ASSERT_EQ(file.size(), 44u);
    // The first record inside the hexagon is (0, 4): 4 empty records, then a colour-3 cell.
    for (int i = 0; i < 4; ++i) put(file, 99);
    put(file, 3);
    put(file, 1);
    file.push_back(0);
    // Records 5 to 80 complete the 9 by 9 square; the reader expects a record for positions
    // outside the hexagon too.
    for (int i = 5; i < 81; ++i) put(file, 99);

    MapData m;
    const MapReadResult r = MapFile::read(file, m);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(r.recordsOffset, 44);
    EXPECT_EQ(r.records, 81);
    EXPECT_EQ(m.missionType, 8);
    EXPECT_EQ(m.colorGoals, (std::array<int, 9>{0, 5, 0, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.cells[0][4], (MapCell{3, 1, false}));
    EXPECT_EQ(m.cells[0][5], MapCell{});
}

TEST(MapFile, SizesAndOffsetsFollowTheLayout)
{
    MapData empty;
    empty.boardLine = 5;
    empty.missionType = 1;
    // The score goal must not be 0 here, since the reader rejects that as BadGoal.
    empty.scoreGoal = empty.iceGoal = 10;
    EXPECT_EQ(MapFile::write(empty).size(), 336u);   // 12 + 81 empty records

    MapData full = empty;
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (MapData::inHexagon(5, a, b)) full.cells[size_t(a)][size_t(b)] = {2, 1, false};
    // 61 of the 81 positions lie in the hexagon: 12 + 61 * 9 + 20 * 4 = 641.
    EXPECT_EQ(MapFile::write(full).size(), 641u);

    struct Case { int type; int offset; };
    // Types 0, 80 and 3 share the layout of type 8, with nine colour goals. Type 3 is not treated
    // as a combination of 1 and 2. The goals are all 0 in these files, which is accepted for
    // colours.
    for (Case c : {Case{1, 12}, Case{2, 8}, Case{4, 12}, Case{8, 44}, Case{0, 44}, Case{80, 44}, Case{3, 44}}) {
        MapData m = empty;
        m.missionType = c.type;
        const std::string file = MapFile::write(m);
        EXPECT_EQ(MapFile::recordsOffset(c.type), c.offset) << c.type;
        EXPECT_EQ(file.size(), size_t(c.offset) + 81 * 4) << c.type;
        MapData back;
        const MapReadResult r = MapFile::read(file, back);
        EXPECT_TRUE(r.ok()) << c.type;
        EXPECT_EQ(r.recordsOffset, c.offset) << c.type;
    }
}

TEST(MapFile, EditorStyleWriteReadsBackEqual)
{
    for (int line : {5, 6}) {
        for (int type : {1, 2, 4, 8}) {
            const MapData m = patterned(line, type);
            MapData back;
            const MapReadResult r = MapFile::read(MapFile::write(m), back);
            ASSERT_TRUE(r.ok()) << r.describe();
            EXPECT_EQ(r.records, m.boardSize() * m.boardSize());
            EXPECT_EQ(back.boardLine, line);
            EXPECT_EQ(back.missionType, type);
            EXPECT_EQ(back.cells, m.cells) << line << " " << type;
            // Only the type's own parameters travel.
            EXPECT_EQ(back.scoreGoal, type == 1 ? 1234 : 0);
            EXPECT_EQ(back.iceGoal, type == 4 ? 7 : 0);
            EXPECT_EQ(back.colorGoals[1], type == 8 ? 5 : 0);
        }
    }
}

TEST(MapFile, WriterLeavesPositionsOutsideTheHexagonEmpty)
{
    MapData m = patterned(5, 1);
    m.cells[0][0] = {1, 1, false};    // not a board cell
    m.cells[10][10] = {1, 1, false};  // beyond a side-5 array
    MapData back;
    // The read itself is part of the check: had the writer kept the content at (0, 0), the reader
    // would stop there with OutsideHexagon.
    ASSERT_TRUE(MapFile::read(MapFile::write(m), back).ok());
    EXPECT_EQ(back.cells[0][0], MapCell{});
    EXPECT_EQ(back.cells[10][10], MapCell{});
    MapData bad;
    bad.boardLine = 7;
    // A board side the format does not take yields no bytes at all, not a partial file.
    EXPECT_TRUE(MapFile::write(bad).empty());
}

TEST(MapFile, AnyNonZeroIceByteIsFrozen)
{
    MapData m;
    m.boardLine = 5;
    m.missionType = 2;
    m.cells[4][4] = {Cell::CELL_HP, 2, true};
    std::string file = MapFile::write(m);
    // A type 2 map has no goal, so records start at 8. Skipping 40 empty records, then the code
    // and hits of (4, 4), leads to its ice byte at 176.
    file[8 + 40 * 4 + 8] = char(0xfe);
    MapData back;
    ASSERT_TRUE(MapFile::read(file, back).ok());
    EXPECT_TRUE(back.cells[4][4].frozen);
}

// Every broken file keeps exactly what came before its first fault.
TEST(MapFile, BrokenFilesStopAtTheirFirstFault)
{
    // A side-5 score map: (0, 4) colour 1, (1, 3) hp 2, rest empty.
    MapData good;
    good.boardLine = 5;
    good.missionType = 1;
    good.scoreGoal = 300;
    good.cells[0][4] = {1, 1, false};
    good.cells[1][3] = {Cell::CELL_HP, 2, true};
    const std::string file = MapFile::write(good);
    // Offsets: records from 12; (0,4) is record 4 at 28 (9 bytes); (1,3) is record 12 at 12+4*4+9+7*4 = 65.
    const size_t rec04 = 28, rec13 = 65;

    // Takes the string by value, so each case damages its own copy and the shared file stays
    // intact.
    auto replaceInt = [](std::string s, size_t at, int v) {
        for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xff);
        return s;
    };
    // The writer never emits such a record, so it is made by hand. It can end right after it,
    // because reading stops at this first record.
    std::string outside;   // a content record at (0, 0), which is no board cell
    put(outside, 5);
    put(outside, 1);
    put(outside, 300);
    put(outside, 4);
    put(outside, 1);
    outside.push_back(0);

    struct Case {
        const char* name;
        std::string data;
        MapFault fault;
        size_t offset;
        int records;        // cell records kept
        int a, b;           // faulty record, -1 for a header fault
        int line, type, goal;   // the header as read (6, 80, 0: the caller's values)
    };
    // For a fault in a cell record, offset is where the record starts, not the bad field: "hits 0"
    // damages byte 69 but reports 65. In the header it is the field's start. The board line
    // reaches the caller as soon as it is read, but the type only once the goal is valid, which is
    // why "score goal 0" still expects 80. Codes 9 and 101 sit just past the last colour and the
    // hp code.
    const std::vector<Case> cases = {
        {"empty", "", MapFault::Empty, 0, 0, -1, -1, 6, 80, 0},
        {"three bytes", file.substr(0, 3), MapFault::CutShort, 0, 0, -1, -1, 6, 80, 0},
        {"board line 7", replaceInt(file, 0, 7), MapFault::BadBoardLine, 0, 0, -1, -1, 6, 80, 0},
        {"board line 0", replaceInt(file, 0, 0), MapFault::BadBoardLine, 0, 0, -1, -1, 6, 80, 0},
        {"board line -1", replaceInt(file, 0, -1), MapFault::BadBoardLine, 0, 0, -1, -1, 6, 80, 0},
        {"ends after board line", file.substr(0, 4), MapFault::CutShort, 4, 0, -1, -1, 5, 80, 0},
        {"ends inside the goal", file.substr(0, 10), MapFault::CutShort, 8, 0, -1, -1, 5, 80, 0},
        {"score goal 0", replaceInt(file, 8, 0), MapFault::BadGoal, 8, 0, -1, -1, 5, 80, 0},
        {"ends before the records", file.substr(0, 12), MapFault::CutShort, 12, 0, 0, 0, 5, 1, 300},
        {"ends inside an empty record", file.substr(0, 14), MapFault::CutShort, 12, 0, 0, 0, 5, 1, 300},
        {"ends inside a content record", file.substr(0, rec04 + 8), MapFault::CutShort, rec04, 4, 0, 4, 5, 1, 300},
        {"ends inside the last record", file.substr(0, file.size() - 1), MapFault::CutShort, file.size() - 4, 80, 8, 8, 5, 1, 300},
        {"content outside the hexagon", outside, MapFault::OutsideHexagon, 12, 0, 0, 0, 5, 1, 300},
        {"content code 9", replaceInt(file, rec13, 9), MapFault::BadContentCode, rec13, 12, 1, 3, 5, 1, 300},
        {"content code -1", replaceInt(file, rec13, -1), MapFault::BadContentCode, rec13, 12, 1, 3, 5, 1, 300},
        {"content code 101", replaceInt(file, rec13, 101), MapFault::BadContentCode, rec13, 12, 1, 3, 5, 1, 300},
        {"hits 0", replaceInt(file, rec13 + 4, 0), MapFault::BadHits, rec13, 12, 1, 3, 5, 1, 300},
        {"hits negative", replaceInt(file, rec04 + 4, -5), MapFault::BadHits, rec04, 4, 0, 4, 5, 1, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapData m;   // the editor's starting values: line 6, type 80, goals 0, cells empty
        m.cells[9][9] = {7, 1, false};   // beyond a side-5 array
        const MapReadResult r = MapFile::read(c.data, m);
        EXPECT_EQ(r.fault, c.fault) << r.describe();
        EXPECT_EQ(r.offset, c.offset) << r.describe();
        EXPECT_EQ(r.records, c.records);
        EXPECT_EQ(r.a, c.a);
        EXPECT_EQ(r.b, c.b);
        EXPECT_EQ(m.boardLine, c.line);
        EXPECT_EQ(m.missionType, c.type);
        EXPECT_EQ(m.scoreGoal, c.goal);
        // Records before the fault are kept, the rest keep the caller's values.
        EXPECT_EQ(m.cells[0][4], c.records > 4 ? good.cells[0][4] : MapCell{});
        // Records count from 0, so record 12 survives only when at least 13 were kept. "hits 0"
        // keeps 12, which saves (0, 4) but not (1, 3).
        EXPECT_EQ(m.cells[1][3], c.records > 12 ? good.cells[1][3] : MapCell{});
        EXPECT_EQ(m.cells[9][9], (MapCell{7, 1, false}));   // beyond a side-5 array: never touched
    }
}

TEST(MapFile, ABrokenStageLogsOneLineNamingIt)
{
    std::vector<std::string> lines;
    eng::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    MapData good;
    good.boardLine = 5;
    good.missionType = 2;
    good.cells[4][4] = {Cell::CELL_HP, 2, false};
    std::string file = MapFile::write(good);
    MapData m;
    EXPECT_TRUE(MapFile::readStage(7, file, m).ok());
    EXPECT_TRUE(lines.empty());
    // The whole file is 8 + 80 * 4 + 9 = 337 bytes. Losing two cuts into the last empty record,
    // which starts at 333 and belongs to (8, 8).
    MapFile::readStage(7, file.substr(0, file.size() - 2), m);
    // The sink refers to the local lines, so it is removed before the ASSERT, which may return
    // early and leave it dangling.
    eng::Log::resetSink();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "stage 7 map 0007.dat: cut short at byte 333, in the record of cell (8, 8); "
                        "kept what came before it (80 cell records)");
}

TEST(MapFile, NamesFollowTheStageNumber)
{
    // The number is padded with zeros to four digits, and resourceName puts the map folder in
    // front of the same name.
    EXPECT_EQ(MapFile::fileName(1), "0001.dat");
    EXPECT_EQ(MapFile::fileName(27), "0027.dat");
    EXPECT_EQ(MapFile::fileName(123), "0123.dat");
    EXPECT_EQ(MapFile::resourceName(500), "res/map/0500.dat");
}
