// The scene's parts: installing them, and the board's buttons, which the
// parts answer.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

namespace {
// A part that was not installed behaves as its base class.
template <class Part>
std::unique_ptr<Part> orBase(std::unique_ptr<Part> part)
{
    return part ? std::move(part) : std::make_unique<Part>();
}
} // namespace

GameScene::GameScene(BoardParts parts)
    : missions_(orBase(std::move(parts.missions))),
      items_(orBase(std::move(parts.items))),
      tutorial_(orBase(std::move(parts.tutorial))),
      popups_(orBase(std::move(parts.popups))),
      match_(orBase(std::move(parts.match)))
{
    for (BoardPart* part : {static_cast<BoardPart*>(missions_.get()), static_cast<BoardPart*>(items_.get()),
                            static_cast<BoardPart*>(tutorial_.get()), static_cast<BoardPart*>(popups_.get()),
                            static_cast<BoardPart*>(match_.get())})
        part->board_ = this;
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
    missions_->refreshMissionInfo();
}
