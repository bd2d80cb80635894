/*
 * Creates the board's popups, fills them from the live game and puts them on the popup layer. At
 * the end of a game the order matters: recordResult settles the earnings and keeps them in result,
 * and drawGameoverPopup later shows that record without paying anything.
 */
#include "stage/InGamePopups.h"

#include "app/session/Dump.h"
#include "app/session/GameManager.h"
#include "board/GameScene.h"
#include "engine/Clock.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "stage/EndlessPopup.h"
#include "stage/GameoverPopup.h"
#include "stage/PausePopup.h"
#include "stage/StageStartPopup.h"

namespace {
constexpr int POPUP_Z = 100;
}

InGamePopups::InGamePopups()
{
    // One registration serves the whole run: dumpLastResult reads the shared last result and no
    // member of this object.
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerDumpSection("result", dumpLastResult);
    }
}

void InGamePopups::addPopup(eng::Node* popup)
{
    // Callers may pass a failed create straight in. Without a popup layer the board itself becomes
    // the parent.
    if (!popup) return;
    eng::Node* layer = board().getPopupNode();
    (layer ? layer : &board())->addChild(popup, POPUP_Z);
}

MissionFigures InGamePopups::currentMission() const
{
    MissionFigures f;
    const MissionState* m = &board().missions().mission();
    f.type = m->type;
    f.score = board().getScore();
    f.scoreGoal = m->scoreGoal;
    f.lifeLeft = m->lifeLeft;
    f.lifeTotal = m->lifeTotal;
    f.iceLeft = m->iceLeft;
    f.iceTotal = m->iceTotal;
    for (size_t i = 0; i < f.colorShown.size(); ++i) {
        const int c = m->colorShown[i];
        // Turns counts by colour into counts by slot: a slot showing colour 5 takes colorLeft[5].
        // A slot outside 0 to 8 becomes NONE with zeros.
        const bool valid = c >= 0 && c < 9;
        f.colorShown[i] = valid ? c : MissionFigures::NONE;
        f.colorLeft[i] = valid ? m->colorLeft[size_t(c)] : 0;
        f.colorTotal[i] = valid ? m->colorTotal[size_t(c)] : 0;
    }
    return f;
}

void InGamePopups::showStageStartPopup()
{
    StageStartPopup* popup = StageStartPopup::create();
    if (!popup) return;
    const MissionState& m = board().missions().mission();
    switch (m.type) {
    // The start popup is given the full goals, not what is left.
    case MISSION_SCORE: popup->setScoreMissionInfo(m.scoreGoal); break;
    case MISSION_LIFE: popup->setLifeMissionInfo(m.lifeTotal); break;
    case MISSION_ICE: popup->setIceMissionInfo(m.iceTotal); break;
    case MISSION_COLOR: popup->setColorMissionInfo(m.colorShown.data(), m.colorTotal.data()); break;
    default: break;
    }
    popup->setGameScene(&board());
    addPopup(popup);
}

void InGamePopups::showEndlessPopup()
{
    addPopup(EndlessPopup::create());
}

void InGamePopups::showPausePopup()
{
    addPopup(PausePopup::create());
}

void InGamePopups::recordResult()
{
    const GameManager* gm = GameManager::getInstance();
    const GameScene& g = board();
    // Call this once per game, after the win flag is set and before the level changes, as both are
    // read here.
    result = settleGame(gm->getGameMode(), gm->isWin(), PlayerInfo::getInstance()->getLevel(), g.getScore(),
                        g.getMoveCount(), eng::Clock::now());
    settled = true;
}

void InGamePopups::drawGameoverPopup(float)
{
    GameScene& g = board();
    // Clears whatever is still open, such as the pause popup, so that the result stands alone.
    if (eng::Node* layer = g.getPopupNode()) layer->removeAllChildren();
    GameoverPopup* popup = GameoverPopup::create();
    if (!popup) return;
    popup->setGameScene(&g);
    // The scene, the result and the figures must be in place before the draw calls below, which
    // read them at once.
    popup->setResult(result);
    const GameManager* gm = GameManager::getInstance();
    if (gm->isCorrectMode(MODE_STAGE)) {
        const MissionFigures f = currentMission();
        const int moves = g.getMoveCount();
        switch (f.type) {
        case MISSION_SCORE: popup->setScoreMissionInfo(f.score, f.scoreGoal, moves); break;
        case MISSION_LIFE: popup->setLifeMissionInfo(f.lifeLeft, f.lifeTotal, moves); break;
        case MISSION_ICE: popup->setIceMissionInfo(f.iceLeft, f.iceTotal, moves); break;
        case MISSION_COLOR: {
            // The raw counts by colour are passed, not those in f: the popup does its own lookup
            // by colour, and f is already arranged by slot.
            const MissionState& m = g.missions().mission();
            popup->setColorMissionInfo(m.colorShown.data(), m.colorLeft.data(), m.colorTotal.data(), moves);
            break;
        }
        default: break;
        }
        if (gm->isWin()) {
            SoundManager::getInstance()->playEffect(SOUND_GAME_WIN);
        } else {
            SoundManager::getInstance()->playEffect(SOUND_GAME_LOSE);
            // A lost stage fills both views, the continue offer and the result behind it.
            popup->drawContinueUI();
        }
        popup->drawStageUI();
    } else if (gm->isCorrectMode(MODE_ENDLESS)) {
        popup->setEndlessInfo(g.getScore());
        popup->drawEndlessUI();
    } else {
        popup->drawMultiUI();
    }
    // Added last, so the popup enters the scene with its views already drawn.
    addPopup(popup);
}
