// The scene's parts: installing them, and the board's buttons, which the
// parts answer.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

GameScene::GameScene(BoardParts parts) : parts_(std::move(parts))
{
    parts_.forEach([this](auto& slot) {
        // A part that was not installed behaves as its base class.
        if (!slot) slot = std::make_unique<typename std::decay_t<decltype(slot)>::element_type>();
        slot->board_ = this;
    });
    // Every board scene reseeds, so two games in a row differ.
    eng::Random::seed(uint32_t(eng::Clock::now()));
}

GameScene::~GameScene() = default;

void GameScene::callback_btn(Button*, TAG_BTN tag)
{
    switch (tag) {
    case TAG_PAUSE:
        if (GameManager::getInstance()->isCorrectMode(MODE_MULTI)) {
            showMultiQuitChoice();
        } else {
            SoundManager::getInstance()->playEffect(SOUND_BUTTON);
            showPausePopup();
        }
        break;
    case TAG_ITEM_MINUS: pressItemMinus(); break;
    case TAG_ITEM_PLUS: pressItemPlus(); break;
    case TAG_ITEM_CANCEL: pressItemCancel(); break;
    default: break;
    }
}

void GameScene::refreshMissionInfo()
{
    if (scoreNumber) scoreNumber->setNum(score);
    // The saved best only changes at the end of the game; the bar runs ahead of it.
    if (bestNumber && PlayerInfo::getInstance()->getEndlessBestScore() < score) bestNumber->setNum(score);
    missions().refreshMissionInfo();
}
