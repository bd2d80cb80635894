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

// The board and mission as the bot sees them.
stagebot::State look(const GameScene* g)
{
    stagebot::State s;
    s.code.fill(Cell::CELL_EMPTY);
    const BoardState& board = g->state();
    for (int a = 0; a < board.size(); ++a)
        for (int b = 0; b < board.size(); ++b) {
            if (!board.onBoard(a, b)) continue;
            const CellState& c = board.at(a, b);
            const int i = a * stagebot::N + b;
            const stagebot::Mask bit = stagebot::Mask(1) << i;
            if (c.filled()) s.filled |= bit;
            if (c.frozen) s.frozen |= bit;
            if (c.usable) s.usable |= bit;
            s.code[size_t(i)] = c.code;
            s.hits[size_t(i)] = c.hits;
        }
    s.score = g->getScore();
    const MissionState& m = g->missions().mission();
    s.missionType = m.type;
    s.scoreGoal = m.scoreGoal;
    s.iceLeft = m.iceLeft;
    s.colorLeft = m.colorLeft;
    for (int c : m.colorShown)
        if (c >= 0 && c < MissionState::COLOURS) s.shown[size_t(c)] = true;
    return s;
}

stagebot::Move choose(const GameScene* g)
{
    std::array<stagebot::Piece, 3> tray;
    for (int k = 0; k < 3; ++k) {
        const Piece p = g->trayPieces()[size_t(k)];
        if (!p.empty()) tray[size_t(k)] = {p.code, p.frozen};
    }
    return stagebot::choose(stagebot::Geometry::of(GameScene::BOARD_LINE), look(g), tray);
}

const char* missionName(int type)
{
    switch (type) {
    case 1: return "score";
    case 2: return "life";
    case 4: return "ice";
    case 8: return "colour";
    default: return "none";
    }
}

} // namespace

uint32_t stageTrySeed(uint32_t seed, int stage, int k)
{
    return seed * 1000003u + uint32_t(stage) * 1009u + uint32_t(k);
}

bool autoplayStage(int stage, uint32_t seed, StageGame& out, std::string& error)
{
    out = {};
    eng::Random::lockSeed(seed);
    PlayerInfo::getInstance()->setLevel(stage);
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    GameScene* mine = autoplayOpenBoard(error);
    if (!mine) return false;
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
            if (!autoplayStage(stage, stageTrySeed(o.seed, stage, k), game, error)) {
                eng::say(stderr, "autoplay: stage %d, try %d: %s", stage, k + 1, error.c_str());
                d->reset();
                return 1;
            }
            if (const GameScene* g = runningGameScene()) type = g->getMissionType();
            wins += game.won;
            moves += game.moves;
            ++games;
        }
        gamesWon += wins;
        if (wins > 0) ++stagesWon;
        else neverWon.push_back(stage);
        if (!o.quiet)
            eng::say(stdout, "stage %d: %s, won %d/%d, mean moves %.1f", stage, missionName(type), wins, o.tries,
                        double(moves) / o.tries);
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    return neverWon.empty() ? 0 : 3;
}
