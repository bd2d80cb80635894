// Map files as a stage opens them: an empty file and a goal below 1 are
// damage, logged like any other, and the stage plays with no mission.
#include "StageFixture.h"

#include "engine/Log.h"

namespace {

// Appends v as four bytes, lowest first. Going through unsigned keeps a negative value's bits, so
// -3 comes out as fd ff ff ff.
void put32(std::string& s, int v)
{
    for (int i = 0; i < 4; ++i) s.push_back(char((uint32_t(v) >> (8 * i)) & 0xff));
}

} // namespace

class MapGoals : public StageTest {};

TEST_F(MapGoals, EmptyFilesAndGoalsBelowOneAreLoggedAndPlayWithoutAMission)
{
    auto withGoal = [](int type, int goal) {
        MapData m = map(5, type);
        if (type == MISSION_SCORE) m.scoreGoal = goal;
        if (type == MISSION_ICE) m.iceGoal = goal;
        if (type == MISSION_COLOR) m.colorGoals[2] = goal;
        m.cells[4][4] = {1, 1, false};
        return MapFile::write(m);
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;   // part of the one line the stage logs
    };
    // Laid out by hand as side, mission type and nine colour goals, with no cells after them. One
    // goal below zero beside a valid 4 is enough to drop the whole mission.
    std::string negativeColour;   // colour 0 asks for 4, colour 1 for -3
    put32(negativeColour, 5);
    put32(negativeColour, MISSION_COLOR);
    for (int goal : {4, -3, 0, 0, 0, 0, 0, 0, 0}) put32(negativeColour, goal);
    const std::vector<Case> cases = {
        {"empty file", "", "is empty"},
        {"score goal 0", withGoal(MISSION_SCORE, 0), "goal below 1"},
        {"score goal -40", withGoal(MISSION_SCORE, -40), "goal below 1"},
        {"ice goal 0", withGoal(MISSION_ICE, 0), "goal below 1"},
        {"ice goal -1", withGoal(MISSION_ICE, -1), "goal below 1"},
        {"negative colour goal", negativeColour, "goal below 1"},
    };
    int stage = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number rises first, so the cases use stages 21 to 26 and each writes a map file of
        // its own.
        writeBytes(++stage, c.bytes);
        std::vector<std::string> lines;
        eng::Log::setSink([&](const std::string& l) {
            if (l.find(MapFile::fileName(stage)) != std::string::npos) lines.push_back(l);
        });
        openStage(stage);
        // The sink holds references to lines and stage, so it goes before the assertion, which can
        // leave the test early.
        eng::Log::resetSink();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        EXPECT_EQ(missions->getMissionType(), MISSION_NONE);
    }
}

TEST(MapFileGoals, AColourMissionWithSomeGoalsAtZeroIsSound)
{
    MapData m;
    m.boardLine = 5;
    m.missionType = MISSION_COLOR;
    // The zeros beside 5 and 3 are colours not asked for; the map must read without error and give
    // the same nine goals back.
    m.colorGoals = {0, 5, 0, 3, 0, 0, 0, 0, 0};
    MapData back;
    EXPECT_TRUE(MapFile::read(MapFile::write(m), back).ok());
    EXPECT_EQ(back.colorGoals, m.colorGoals);
}
