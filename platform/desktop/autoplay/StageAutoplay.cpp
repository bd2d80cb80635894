/*
 * Plays a range of stages several times each on the real board scene and reports how often they
 * were won. runStageAutoplay derives a seed for each try and calls autoplayStage, which sets level
 * and mode, opens the board and lets autoplayUntilResult drive it with the stage bot's choice. The
 * outcome is read from GameManager and from the board that is still on screen, so it has to be
 * collected before the next try opens a new one.
 */
#include "platform/desktop/autoplay/StageAutoplay.h"
#include "engine/Log.h"

#include "app/Scenes.h"
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "platform/desktop/autoplay/Autoplay.h"
#include "platform/desktop/autoplay/StageBot.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "stage/GuidePopup.h"
#include "ui/SBPopup.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The board and mission as the bot sees them: the rules' own values.
stagebot::Move choose(const GameScene* g)
{
    const stagebot::State s{g->state(), g->missions().mission(), g->getScore()};
    return stagebot::choose(stagebot::Geometry::of(GameScene::BOARD_LINE), s, g->trayPieces());
}

const char* missionName(int type)
{
    switch (type) {
    case MISSION_SCORE: return "score";
    case MISSION_LIFE: return "life";
    case MISSION_ICE: return "ice";
    case MISSION_COLOR: return "colour";
    default: return "none";
    }
}

} // namespace

// Neighbouring stages are 1009 apart, so tries of one run do not share a seed while there are at
// most 1009 per stage. Seed 1, stage 2, try 3 gives 1000003 + 2018 + 3 = 1002024. Large values
// wrap, as unsigned arithmetic does.
uint32_t stageTrySeed(uint32_t seed, int stage, int k)
{
    return seed * 1000003u + uint32_t(stage) * 1009u + uint32_t(k);
}

bool autoplayStage(int stage, uint32_t seed, StageGame& out, std::string& error)
{
    // Cleared first, so a failed try leaves zeros and not the figures of an earlier game.
    out = {};
    // Seed, level and mode have to be set before the board is opened, because the board is built
    // for them.
    eng::Random::lockSeed(seed);
    PlayerInfo::getInstance()->setLevel(stage);
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    GameScene* mine = autoplayOpenBoard(error);
    if (!mine) return false;
    // Splits the bot's single position back into array coordinates, the reverse of a * N + b. A
    // slot of -1 passes through unchanged and still means that no piece fits.
    const auto choice = [](const GameScene* g) {
        const stagebot::Move p = choose(g);
        return AutoplayMove{p.slot, p.anchor / stagebot::N, p.anchor % stagebot::N};
    };
    // A guide tip goes by itself.
    const auto guideTip = [](const SBPopup* p) { return dynamic_cast<const GuidePopup*>(p) != nullptr; };
    int64_t frames = 0;
    if (!autoplayUntilResult(mine, choice, guideTip, frames, error)) return false;
    out.won = GameManager::getInstance()->isWin();
    out.moves = mine->getMoveCount();
    out.score = mine->getScore();
    out.frames = frames;
    return true;
}

int runStageAutoplay(const StageAutoplayOptions& o)
{
    eng::Director* d = eng::Director::get();
    d->setAnimationInterval(1.0 / 60);
    d->setDesignSize(eng::DESIGN_SIZE);
    PlayerInfo::getInstance()->load();

    const auto start = std::chrono::steady_clock::now();
    int stagesWon = 0, gamesWon = 0, games = 0;
    std::vector<int> neverWon;
    for (int stage = o.first; stage <= o.last; ++stage) {
        int wins = 0;
        long long moves = 0;
        int type = 0;
        for (int k = 0; k < o.tries; ++k) {
            StageGame game;
            std::string error;
            // One stuck game ends the whole run with status 1, since it points to a fault and not
            // to a hard stage.
            if (!autoplayStage(stage, stageTrySeed(o.seed, stage, k), game, error)) {
                eng::say(stderr, "autoplay: stage %d, try %d: %s", stage, k + 1, error.c_str());
                d->reset();
                return 1;
            }
            // The last board is still running after a try, so the mission type can be read from
            // it; without a board the earlier value stays.
            if (const GameScene* g = runningGameScene()) type = g->getMissionType();
            wins += game.won;
            moves += game.moves;
            ++games;
        }
        gamesWon += wins;
        if (wins > 0) ++stagesWon;
        else neverWon.push_back(stage);
        // The mean covers lost games as well: 84 moves over 2 tries prints 42.0.
        if (!o.quiet)
            eng::say(stdout, "stage %d: %s, won %d/%d, mean moves %.1f", stage, missionName(type), wins, o.tries,
                        double(moves) / o.tries);
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Both ends are played, so stages 3 to 7 make 5.
    const int stages = o.last - o.first + 1;
    eng::say(stdout, "autoplay: stages %d-%d, %d tries each: %d of %d stages won at least once, %d of %d games won "
                "(%.1f %%), %.3f s, %.2f games per second",
                o.first, o.last, o.tries, stagesWon, stages, gamesWon, games, games ? 100.0 * gamesWon / games : 0.0,
                seconds, seconds > 0 ? games / seconds : 0.0);
    if (!neverWon.empty()) {
        std::string list;
        for (int s : neverWon) list += " " + std::to_string(s);
        eng::say(stdout, "never won:%s", list.c_str());
    }
    std::fflush(stdout);
    PlayerInfo::getInstance()->flush();
    d->reset();
    // Status 3 tells a run in which some stage was never won from a stuck game (1) and from full
    // success (0).
    return neverWon.empty() ? 0 : 3;
}
