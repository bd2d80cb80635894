// A game in progress survives the process: after every completed move it is
// in game.dat, and the first board of the next run in the same mode brings it
// back exactly and deals on as the killed game would have. A game that ended
// or was left is not kept; a damaged or foreign file is kept aside.
#include "GameFixture.h"

#include "engine/Files.h"
#include "services/SpriteNumber.h"
#include "stage/SavedGame.h"

#include <filesystem>

namespace {

struct Move {
    int slot, a, b;
};

class ResumeTest : public GameFlow {
protected:
    // The first fitting drop of the tray: slot, anchor (or slot -1).
    static Move firstFit(const GameScene* g)
    {
        const Tray t = g->trayPieces();
        for (int k = 0; k < 3; ++k) {
            if (t[size_t(k)].empty()) continue;
            Move m{-1, 0, 0};
            forEachCell(g->state().fitAnchors(t[size_t(k)].code), [&](int a, int b) {
                if (m.slot < 0) m = {k, a, b};
            });
            if (m.slot >= 0) return m;
        }
        return {-1, 0, 0};
    }
    static void playMove(GameScene* g, const Move& m)
    {
        dragTo(g, m.slot, m.a, m.b);
        testsupport::stepFrames(25);
    }
    // The process ends without a word (as under SIGKILL: nothing is left,
    // nothing forgotten), then a new run starts on the same data directory.
    static void killAndRestart()
    {
        ASSERT_TRUE(SavedGame::flush());
        eng::Director::get()->reset();
        testsupport::resetSession();
    }
    static std::string fileBytes()
    {
        std::string bytes;
        eng::Files::readFile(SavedGame::path(), bytes);
        return bytes;
    }
};

TEST_F(ResumeTest, AKilledEndlessGameComesBackAndDealsOnTheSame)
{
    GameScene* g = playReady(MODE_ENDLESS);
    std::vector<Move> moves;
    for (int i = 0; i < 2; ++i) {
        moves.push_back(firstFit(g));
        playMove(g, moves.back());
    }
    ASSERT_TRUE(SavedGame::flush());
    const GameRecord atTwo = g->snapshot();
    const std::string bytesAtTwo = fileBytes();
    // The game as it goes on: seven more moves bring two new trays.
    for (int i = 0; i < 7 && !g->isGameOverShown(); ++i) {
        moves.push_back(firstFit(g));
        playMove(g, moves.back());
    }
    const GameRecord later = g->snapshot();

    // Killed at move two, opened again: the same game, and the same game from there on.
    killAndRestart();
    ASSERT_TRUE(eng::Files::writeAtomic(SavedGame::path(), bytesAtTwo));
    GameScene* back = playReady(MODE_ENDLESS);
    EXPECT_EQ(back->snapshot(), atTwo);
    EXPECT_EQ(back->scoreNumber->getText(), std::to_string(atTwo.score));
    for (size_t i = 2; i < moves.size(); ++i) playMove(back, moves[i]);
    EXPECT_EQ(back->snapshot(), later);

    // A second kill right after a move: the file holds that move.
    const GameRecord now = back->snapshot();
    killAndRestart();
    EXPECT_EQ(playReady(MODE_ENDLESS)->snapshot(), now);
}

TEST_F(ResumeTest, AGameThatEndedOrWasLeftIsNotKept)
{
    // Lost: nothing to come back to.
    GameScene* g = playReady(MODE_ENDLESS);
    playMove(g, firstFit(g));
    ASSERT_TRUE(SavedGame::flush());
    EXPECT_FALSE(fileBytes().empty());
    loseWithLastMove(g);
    ASSERT_TRUE(g->isGameOverShown());
    ASSERT_TRUE(SavedGame::flush());
    EXPECT_TRUE(fileBytes().empty());

    // Left for the menu after a move.
    killAndRestart();
    g = playReady(MODE_ENDLESS);
    EXPECT_EQ(g->getMoveCount(), 0);
    playMove(g, firstFit(g));
    SceneRegistry::open(SceneId::MAIN);
    testsupport::stepFrames(40);
    ASSERT_TRUE(SavedGame::flush());
    EXPECT_TRUE(fileBytes().empty());

    // A stage game, then another stage opened: the first is dropped.
    killAndRestart();
    g = playReady(MODE_STAGE, 37);
    playMove(g, firstFit(g));
    killAndRestart();
    EXPECT_EQ(playReady(MODE_STAGE, 38)->getMoveCount(), 0);
    ASSERT_TRUE(SavedGame::flush());
    EXPECT_TRUE(fileBytes().empty());
}

TEST_F(ResumeTest, ADamagedOrForeignFileIsKeptAsideAndANewGameStarts)
{
    GameScene* g = playReady(MODE_STAGE, 37);
    playMove(g, firstFit(g));
    killAndRestart();
    GameRecord sideSix;
    std::string reason;
    ASSERT_TRUE(GameRecord::decode(fileBytes(), sideSix, reason)) << reason;
    GameRecord otherSide = sideSix;
    otherSide.board.reset(sideSix.board.side() == 5 ? 6 : 5);
    std::string good = fileBytes(), flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a flipped bit", flipped},
        {"cut short", good.substr(0, good.size() - 9)},
        {"not a game at all", "{\"save_ver\": 3}"},
        {"a board of the other size", otherSide.encode()},
    };
    namespace fs = std::filesystem;
    for (const auto& c : cases) {
        killAndRestart();
        for (const auto& e : fs::directory_iterator(eng::Files::get()->getWritablePath()))
            if (e.path().filename().string().rfind("game.dat.bad", 0) == 0) fs::remove(e.path());
        ASSERT_TRUE(eng::Files::writeAtomic(SavedGame::path(), c.bytes));
        GameScene* fresh = playReady(MODE_STAGE, 37);
        EXPECT_EQ(fresh->getMoveCount(), 0) << c.what;
        std::string aside;
        EXPECT_TRUE(eng::Files::readFile(SavedGame::path() + ".bad", aside)) << c.what;
        EXPECT_EQ(aside, c.bytes) << c.what;
        // The fresh game is kept from its first move on.
        playMove(fresh, firstFit(fresh));
        ASSERT_TRUE(SavedGame::flush());
        GameRecord kept;
        std::string why;
        EXPECT_TRUE(GameRecord::decode(fileBytes(), kept, why)) << c.what << ": " << why;
    }
}

} // namespace
