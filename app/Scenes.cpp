#include "app/Scenes.h"

#include "app/IntroScene.h"
#include "app/session/GameManager.h"
#include "board/GameScene.h"
#include "bridge/dispatch/MatchFlow.h"
#include "consent/AgreeLayer.h"
#include "consent/GDPRPopup.h"
#include "consent/GDPRScene.h"
#include "consent/GdprManager.h"
#include "consent/MoreScene.h"
#include "menus/MainScene.h"
#include "menus/RewardPopups.h"
#include "menus/ShopPopup.h"
#include "menus/StageSelectScene.h"
#include "stage/InGamePopups.h"
#include "stage/ItemsAndContinue.h"
#include "stage/MapCreateScene.h"
#include "stage/SavedGame.h"
#include "stage/StageMissions.h"
#include "services/PlayerInfo.h"
#include "stage/StageTutorial.h"
#include "ui/HexaPopup.h"
#include "ui/SceneRegistry.h"

// The board for the session's game mode, with that mode's parts.
eng::Scene* createBoardScene()
{
    const GameManager* gm = GameManager::getInstance();
    BoardParts parts;
    if (gm->isCorrectMode(MODE_STAGE)) {
        parts.missions = std::make_unique<StageMissions>();
        parts.tutorial = std::make_unique<StageTutorial>();
    }
    parts.popups = std::make_unique<InGamePopups>();
    if (gm->isCorrectMode(MODE_MULTI)) {
        parts.match = std::make_unique<MatchFlow>();
    } else {
        parts.items = std::make_unique<ItemsAndContinue>();
        parts.record = std::make_unique<SavedGame>();   // two-player matches are not kept
    }
    return GameScene::createScene(std::move(parts));
}

void registerScenes()
{
    SceneRegistry::set(SceneId::INTRO, &IntroScene::createScene);
    SceneRegistry::set(SceneId::AGREE, &AgreeLayer::scene);
    SceneRegistry::set(SceneId::GDPR, &GDPRScene::createScene);
    // The promotion page exists only once its pictures are ready; until then
    // every more-games button hands the request to the host.
    SceneRegistry::set(SceneId::MORE, &MoreScene::createScene);
    SceneRegistry::set(SceneId::MAIN, &MainScene::createScene);
    SceneRegistry::set(SceneId::STAGE_SELECT, &StageSelectScene::createScene);
    SceneRegistry::set(SceneId::BOARD, &createBoardScene);
    SceneRegistry::set(SceneId::EDITOR, &MapCreateScene::createScene);

    // Popups of the menus that the board's popups open.
    SceneRegistry::setPopup(PopupId::SHOP_CASH, [] { return static_cast<SBPopup*>(ShopPopup::create()); });
    SceneRegistry::setPopup(PopupId::SHOP_ITEMS, [] {
        ShopPopup* shop = ShopPopup::create();
        if (shop) shop->switchTab(false);
        return static_cast<SBPopup*>(shop);
    });
    // Only a player who agreed on the game's own consent scene has something to withdraw.
    SceneRegistry::setPopup(PopupId::GDPR_WITHDRAWAL, [] {
        return GdprManager::getInstance()->getGdprAgree() ? static_cast<SBPopup*>(GDPRPopup::create()) : nullptr;
    });
    SceneRegistry::setPopup(PopupId::BONUS_REWARD, [] { return static_cast<SBPopup*>(BonusRewardPopup::create()); });

    // Popups take the night look with the menus and the board.
    HexaPopup::setNightTest([] { return PlayerInfo::getInstance()->getBGColor() == 2; });
}
