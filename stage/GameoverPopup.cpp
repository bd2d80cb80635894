/*
 * Runs the end-of-game popup as a small state machine over three child views, shown one at a time:
 * result, continue and board. The caller first hands over the figures, the scene and the
 * GameResult, then calls the draw methods, which fill the views; after that, moving between views
 * only changes visibility and animates the frame. showingResult remembers which main view is
 * current, switching holds off presses while the frame moves, and leaving holds them off once
 * another screen was asked for. Button tags are answered in callback_btn, which changes views,
 * opens screens or sells the continue.
 */
#include "stage/GameoverPopup.h"

#include "app/session/GameManager.h"
#include "board/ClearFeedback.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "services/ChoicePopup.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"
#include "services/StringUtil.h"
#include "stage/PopupTags.h"
#include "ui/SceneRegistry.h"

#include <memory>

namespace {
constexpr float VIEW_TIME = 0.2f;
constexpr eng::Vec2 TITLE_LOW{360, 70};    // on the closed bar
// The title keeps 30 below the frame's top edge: OPEN_SIZE is 600 high, which gives 570. A change
// of that height needs a change here.
constexpr eng::Vec2 TITLE_HIGH{360, 570};  // on the open frame's top edge
constexpr int LAST_LEVEL = 500;
// The gold chip starts just clear of the open frame's title ribbon (its top
// edge at 958) and rises away from it.
constexpr float REWARD_START_Y = 1022;
constexpr float REWARD_RISE = 140;
constexpr float REWARD_ROLL_TIME = 0.5f;
constexpr int REWARD_ROLL_STEPS = 15;

bool isMulti()
{
    return GameManager::getInstance()->isCorrectMode(MODE_MULTI);
}

bool isStage()
{
    return GameManager::getInstance()->isCorrectMode(MODE_STAGE);
}

// A lost stage opens on the continue offer; everything else on its result.
bool opensOnResult()
{
    return !isStage() || GameManager::getInstance()->isWin();
}

eng::Node* makeView(eng::Node* parent)
{
    eng::Node* v = eng::Node::create();
    // Views start hidden, so nothing drawn into them shows before the frame has opened.
    v->setVisible(false);
    parent->addChild(v, 10);
    return v;
}
} // namespace

GameoverPopup* GameoverPopup::create()
{
    return eng::createWith(new GameoverPopup(), [](GameoverPopup* p) { return p->init(); });
}

bool GameoverPopup::init()
{
    if (!HexaPopup::init()) return false;
    resultView = makeView(this);
    continueView = makeView(this);
    boardView = makeView(this);

    // Looking at the board: anywhere on the screen brings the popup back.
    eng::ColorRect* everywhere = eng::ColorRect::create({0, 0, 0, 0}, 720, 1280);
    everywhere->setTag(999);   // pressing it must not tint the board
    // This button shares the BACK tag with the close and menu buttons; callback_btn tells them
    // apart by asking first whether the board is showing.
    if (Button* back = Button::create(everywhere, [this](Button* b) { callback_btn(b, popuptag::BACK); })) {
        back->setPosition(360, 640);
        boardView->addChild(back);
        addButton(back);
    }
    if (eng::Sprite* hint = eng::Sprite::create("res/result/view1.webp")) {
        hint->setPosition(360, 100);
        hint->runAction(eng::act::forever(eng::act::blink(1.0f, 1)));
        boardView->addChild(hint, 1);
    }

    const bool r = opensOnResult();
    // Decided once from the mode and the win flag, so both must be set in GameManager before the
    // popup is created.
    showingResult = r;
    const eng::Vec2 titleAt(BAR_SIZE.width / 2, BAR_SIZE.height - 30);
    if ((resultTitle = eng::Sprite::create("res/popup/title_result.webp"))) {
        resultTitle->setPosition(titleAt);
        // Both titles sit on the closed bar from the start and only one is visible. The hidden one
        // stays low until switchView needs to raise it.
        resultTitle->setVisible(r);
        frame->addChild(resultTitle, 5);
    }
    if ((continueTitle = eng::Sprite::create("res/popup/title_continue.webp"))) {
        continueTitle->setPosition(titleAt);
        continueTitle->setVisible(!r);
        frame->addChild(continueTitle, 5);
    }
    return true;
}

void GameoverPopup::showAnimation(eng::Size)
{
    using namespace eng::act;
    // The size passed in is ignored, as this popup always opens to OPEN_SIZE. The title rises in
    // the same time as the frame grows, so it stays on the top edge. Presses are refused until the
    // closing call runs showGameoverPopup, which clears switching; an animation cut short before
    // that would leave the buttons dead.
    const bool r = showingResult;
    dim->stopAllActions();
    dim->runAction(fadeTo(OPEN_TIME, DIM_OPACITY));
    if (eng::Node* t = r ? resultTitle : continueTitle) t->runAction(moveTo(OPEN_TIME, TITLE_HIGH));
    frame->stopAllActions();
    frame->runAction(sequence({resizeTo(OPEN_TIME, OPEN_SIZE), call([this, r] { showGameoverPopup(r); })}));
}

void GameoverPopup::onEnter()
{
    HexaPopup::onEnter();
    // A two-player game is left out because drawMultiUI plays its own win or lose sound.
    if (!isMulti()) SoundManager::getInstance()->playEffect(SOUND_RESULT);
    GameManager* gm = GameManager::getInstance();
    const bool won = gm->isWin();
    if (won && gm->isBonusReward()) {
        // Cleared before the gift popup is made, so the gift is offered for one result only.
        gm->setBonusReward(false);
        if (SBPopup* gift = SceneRegistry::createPopup(PopupId::BONUS_REWARD)) addChild(gift, 100);
    }
    if (isStage() && won) {
        PlayerInfo* info = PlayerInfo::getInstance();
        const int reviews = info->getReviewCount(), level = info->getLevel();
        // Who is asked depends on both numbers: a review count of 2 asks from level 5, a count of
        // 1 only from level 8, and 0 never asks.
        if ((reviews >= 2 && level >= 5) || (reviews >= 1 && level >= 8))
            if (ChoicePopup* ask = ChoicePopup::create(CHOICE_REVIEW)) addChild(ask, 100);
    }
}

// --- figures ---------------------------------------------------------------

void GameoverPopup::setScoreMissionInfo(int s, int goal, int moves)
{
    mission.type = 1;
    // The score is kept twice: in the mission figures and in the member that the endless result
    // draws.
    mission.score = score = s;
    mission.scoreGoal = goal;
    moveCount = moves;
}

void GameoverPopup::setLifeMissionInfo(int left, int total, int moves)
{
    mission.type = 2;
    mission.lifeLeft = left;
    mission.lifeTotal = total;
    moveCount = moves;
}

void GameoverPopup::setIceMissionInfo(int left, int total, int moves)
{
    mission.type = 4;
    mission.iceLeft = left;
    mission.iceTotal = total;
    moveCount = moves;
}

void GameoverPopup::setColorMissionInfo(const int* shown, const int* left, const int* total, int moves)
{
    mission.type = 8;
    moveCount = moves;
    for (size_t i = 0; i < mission.colorShown.size(); ++i) {
        // Each slot of shown holds a colour index from 0 to 8, and left and total are indexed by
        // that colour, while the kept arrays are indexed by slot. With shown[0] = 3, slot 0 takes
        // left[3] and total[3]. The index is tested before use, so an empty slot becomes NONE with
        // zero counts and never reads outside the nine.
        const int c = shown[i];
        const bool valid = c >= 0 && c < 9;
        mission.colorShown[i] = valid ? c : MissionFigures::NONE;
        mission.colorLeft[i] = valid ? left[c] : 0;
        mission.colorTotal[i] = valid ? total[c] : 0;
    }
}

void GameoverPopup::setEndlessInfo(int s)
{
    // The best was raised when the game ended (settleGame).
    score = s;
}

// --- views -------------------------------------------------------------------

void GameoverPopup::addPicture(eng::Node* view, const char* picture, eng::Vec2 at)
{
    // A picture that cannot be made is skipped and the rest of the view still appears.
    if (eng::Sprite* s = eng::Sprite::create(picture)) {
        s->setPosition(at);
        view->addChild(s, 10);
    }
}

Button* GameoverPopup::addButtonTo(eng::Node* view, const char* picture, TAG_BTN tag, eng::Vec2 at)
{
    Button* b = makeButton(picture, tag);
    if (!b) return nullptr;
    b->setPosition(at);
    view->addChild(b, 10);
    // Being a child of the view gives the button its place and visibility; it must also be handed
    // to the popup's own button list. A caller gets null when the picture gives no button.
    addButton(b);
    return b;
}

void GameoverPopup::addBoardButton(eng::Node* view)
{
    addButtonTo(view, "res/result/view0.webp", popuptag::BOARD_VIEW, {360, 100});
}

void GameoverPopup::addShareButton(eng::Node* view)
{
    addButtonTo(view, "res/result/button_share.webp", popuptag::SHARE,
                {centre.x + 260, centre.y + size.height / 2 + 50});
}

void GameoverPopup::showReward(int gold)
{
    // A game that paid nothing shows no chip, such as a stage won with 0 or 1 moves counted.
    if (gold <= 0) return;
    eng::Sprite* reward = eng::Sprite::create("res/result/reward.webp");
    if (!reward) return;
    // Above the title ribbon, so the rising chip never crosses it.
    reward->setPosition(centre.x, REWARD_START_Y);
    addChild(reward, 50);
    // The chip is a child of the popup and not of a view, so changing views does not hide it.
    rewardPicture = reward;
    SpriteNumber* amount = SpriteNumber::create(0, 150, 60, 37, 44, 0, "res/result/num_point", "webp");
    amount->setAlign(SpriteNumber::ALIGN_LEFT);
    reward->addChild(amount);
    using namespace eng::act;
    // The paid gold counts up from 0 over its first half second.
    auto step = std::make_shared<int>(0);
    amount->runAction(repeat(sequence({delay(REWARD_ROLL_TIME / REWARD_ROLL_STEPS), call([amount, gold, step] {
                                           ++*step;
                                           // Multiplying before dividing makes the last step land
                                           // exactly on the paid amount: 30 gold shows 2 after the
                                           // first step, 14 after the seventh and 30 after the
                                           // fifteenth. The 64-bit product keeps a large amount
                                           // from overflowing.
                                           amount->setNum(int(int64_t(gold) * *step / REWARD_ROLL_STEPS));
                                       })}),
                             REWARD_ROLL_STEPS));
    // The digits get a fade of their own, as long as the picture's, so both are gone together.
    amount->runActionNum(fadeOut(3.0f));
    // The pointer is cleared just before the chip removes itself, so getRewardPicture never
    // returns a removed node.
    reward->runAction(sequence({together({moveBy(3.0f, {0, REWARD_RISE}), fadeOut(3.0f)}), call([this] { rewardPicture = nullptr; }),
                                removeSelf()}));
}

void GameoverPopup::drawContinueUI()
{
    // Needed only for a lost stage, and drawn along with the stage result, because the player can
    // go back and forth between the two. The mission figures must be set before this call.
    addPicture(continueView, themed("res/popup/text_continue.webp").c_str(), {360, 740});
    addButtonTo(continueView, "res/popup/close.webp", popuptag::BACK, {660, 940});
    drawMissionSummary(continueView, mission, true);
    addButtonTo(continueView, "res/popup/button_continue.webp", popuptag::CONTINUE, {360, 440});
    addBoardButton(continueView);
}

void GameoverPopup::drawStageUI()
{
    // Still the stage just played, since the level is raised only when the next button is pressed.
    const int level = PlayerInfo::getInstance()->getLevel();
    const bool won = GameManager::getInstance()->isWin();
    addPicture(resultView, "res/ingame/stage.webp", {360, 840});
    resultView->addChild(SpriteNumber::create(level, 360, 810, 35, 42, 0, "res/ingame/num_stage", "webp"), 10);
    // A lost stage shows what is still left, as the board and the continue
    // offer did; a won one shows the goal it met.
    drawMissionSummary(resultView, mission, !won);
    if (won) {
        addShareButton(resultView);
        addPicture(resultView, "res/result/clear.webp", {360, 700});
        showReward(result.gold);
    } else {
        addPicture(resultView, "res/result/fail.webp", {360, 700});
    }
    addButtonTo(resultView, "res/result/button_menu.webp", popuptag::BACK, {140, 440});
    if (!won) {
        addButtonTo(resultView, "res/result/button_continue.webp", popuptag::TO_CONTINUE, {608, 860});
        // Stage 499 still offers the next stage; a won stage 500 leaves the menu as the only way
        // on. A lost stage gets the way back to the continue offer and a retry in place of it.
        addButtonTo(resultView, "res/result/button_retry.webp", popuptag::RETRY, {580, 440});
    } else if (level < LAST_LEVEL) {
        addButtonTo(resultView, "res/result/button_next.webp", popuptag::NEXT, {580, 440});
    }
    addBoardButton(resultView);
}

void GameoverPopup::drawEndlessUI()
{
    addShareButton(resultView);
    SpriteNumber* points = SpriteNumber::create(score, 310, 640, 37, 44, 0, "res/result/num_point", "webp");
    points->setAlign(SpriteNumber::ALIGN_RIGHT);
    resultView->addChild(points, 10);
    const int best = PlayerInfo::getInstance()->getEndlessBestScore();
    // The stored best already includes this game, so a new record shows up as equality; a strict
    // comparison would miss it. Matching the earlier best earns the mark as well.
    if (best <= score) {
        if (eng::Sprite* mark = eng::Sprite::create("res/result/new.webp")) {
            // The score is right-aligned at 310, so half its width to the left is its middle: a
            // number 74 wide puts the mark at 273.
            mark->setPosition(310 - points->getBoundingBox().size.width / 2, 690);
            mark->runAction(eng::act::forever(eng::act::blink(1.0f, 1)));
            resultView->addChild(mark, 10);
        }
    }
    addPicture(resultView, "res/ingame/mode_endless.webp", {360, 640});
    SpriteNumber* bestNumber = SpriteNumber::create(best, 410, 640, 24, 30, 0, "res/result/num_best", "webp");
    bestNumber->setAlign(SpriteNumber::ALIGN_LEFT);
    resultView->addChild(bestNumber, 10);
    addButtonTo(resultView, "res/result/button_menu.webp", popuptag::BACK, {160, 440});
    addButtonTo(resultView, "res/result/button_retry.webp", popuptag::RETRY, {560, 440});
    showReward(result.gold);
    addBoardButton(resultView);
}

void GameoverPopup::drawMultiUI()
{
    if (GameManager::getInstance()->isWin()) {
        // The sound belongs to the drawing here, so this method should run once for each popup.
        SoundManager::getInstance()->playEffect(SOUND_MULTI_WIN);
        addPicture(resultView, "res/result/win0.webp", {360, 640});
        addPicture(resultView, "res/result/win1.webp", {360, 705});
        showReward(result.gold);
    } else {
        SoundManager::getInstance()->playEffect(SOUND_MULTI_LOSE);
        addPicture(resultView, "res/result/lose.webp", {360, 640});
    }
    drawFinalScores();
    addButtonTo(resultView, "res/result/button_menu.webp", popuptag::BACK, {160, 440});
    addButtonTo(resultView, "res/result/button_retry.webp", popuptag::REMATCH, {560, 440});
    addBoardButton(resultView);
}

// Both players' scores as the match ended: this side's on the left.
void GameoverPopup::drawFinalScores()
{
    // The scores come from the live board, so setGameScene must come before drawMultiUI; without a
    // scene the result simply has no score line.
    const ClearFeedback* f = gameScene ? gameScene->feedback() : nullptr;
    if (!f) return;
    // The name plates' size, so the result adds no font of its own.
    eng::Label* title = eng::Label::create(StringUtil::getInstance()->getText("MULTI_FINAL"), 20);
    title->setTextColor(inkColour());
    title->setPosition(360, 566);
    title->setName("finalScore");
    resultView->addChild(title, 10);
    // The two numbers grow away from each other, from 340 to the left and from 380 to the right,
    // so the gap around 360 stays the same for any number of digits.
    SpriteNumber* mine = SpriteNumber::create(f->matchScore(true), 340, 528, 24, 30, 0, "res/ingame/num_score", "webp");
    mine->setAlign(SpriteNumber::ALIGN_RIGHT);
    mine->setName("myScore");
    resultView->addChild(mine, 10);
    SpriteNumber* theirs = SpriteNumber::create(f->matchScore(false), 380, 528, 24, 30, 0, "res/ingame/num_score", "webp");
    theirs->setAlign(SpriteNumber::ALIGN_LEFT);
    theirs->setName("theirScore");
    resultView->addChild(theirs, 10);
    // A colon between them, of two dots in the panel's ink: no font for one character.
    for (float y : {519.0f, 537.0f}) {
        eng::ColorRect* dot = eng::ColorRect::create(inkColour(), 6, 6);
        dot->setPosition(360, y);
        resultView->addChild(dot, 10);
    }
}

void GameoverPopup::showGameoverPopup(bool showResult)
{
    showingResult = showResult;
    resultView->setVisible(showResult);
    continueView->setVisible(!showResult);
    // The end of the opening and of every view change: from here on presses count again.
    switching = false;
    opened = true;
}

void GameoverPopup::showGameoverTitle(bool showResult)
{
    if (resultTitle) resultTitle->setVisible(showResult);
    if (continueTitle) continueTitle->setVisible(!showResult);
}

void GameoverPopup::switchView(bool toResult)
{
    using namespace eng::act;
    switching = true;
    (showingResult ? resultView : continueView)->setVisible(false);
    // The outgoing title sinks while the frame closes, and the incoming one waits that long before
    // it rises. The titles are exchanged when the frame is a closed bar and both are low, so
    // neither is seen to jump. The new view appears only after the frame is open again.
    eng::Node* outgoing = toResult ? continueTitle : resultTitle;
    eng::Node* incoming = toResult ? resultTitle : continueTitle;
    if (outgoing) outgoing->runAction(moveTo(VIEW_TIME, TITLE_LOW));
    if (incoming) incoming->runAction(sequence({delay(VIEW_TIME), moveTo(VIEW_TIME, TITLE_HIGH)}));
    frame->stopAllActions();
    frame->runAction(sequence({resizeTo(VIEW_TIME, BAR_SIZE), call([this, toResult] { showGameoverTitle(toResult); }),
                               resizeTo(VIEW_TIME, OPEN_SIZE), call([this, toResult] { showGameoverPopup(toResult); })}));
}

bool GameoverPopup::isShowingBoard() const
{
    // The board view's visibility is itself the state; there is no separate flag to keep in step.
    return boardView->isVisible();
}

void GameoverPopup::lookAtBoard()
{
    // showingResult is left alone, and backFromBoard uses it to bring back the same view. The
    // titles are children of the frame and vanish with it.
    resultView->setVisible(false);
    continueView->setVisible(false);
    dim->setVisible(false);
    frame->setVisible(false);
    boardView->setVisible(true);
}

void GameoverPopup::backFromBoard()
{
    boardView->setVisible(false);
    resultView->setVisible(showingResult);
    continueView->setVisible(!showingResult);
    dim->setVisible(true);
    frame->setVisible(true);
}

// --- buttons -------------------------------------------------------------------

void GameoverPopup::leaveFor(int sceneId, int transition)
{
    // Set before the screen is opened, so a further press is refused during the transition. It is
    // taken back only when neither the wanted screen nor the board could be opened, which leaves
    // the popup usable.
    leaving = true;
    const auto t = eng::Transition(transition);
    if (SceneRegistry::open(SceneId(sceneId), t)) return;
    // A screen that is not there yet must not strand the player.
    if (!SceneRegistry::open(SceneId::BOARD, t)) leaving = false;
}

void GameoverPopup::pressContinue()
{
    PlayerInfo* info = PlayerInfo::getInstance();
    // Exactly 500 gold is enough and leaves 0. With less, nothing is taken and the popup stays
    // below the shop, so the player can buy gold and press again.
    if (info->getGold() >= CONTINUE_PRICE) {
        info->setGold(info->getGold() - CONTINUE_PRICE);
        if (gameScene) gameScene->continueGame();
        HexaPopup::closePopup();
        return;
    }
    Adapter::send(MSG_TOAST, StringUtil::getInstance()->getText("NOT_ENOUGH_ITEM"));
    if (SBPopup* shop = SceneRegistry::createPopup(PopupId::SHOP_CASH)) addChild(shop, 100);
}

void GameoverPopup::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    // The sound has already played, so a refused press is still heard.
    if (leaving) return;
    // Presses wait until the frame has opened or finished switching views.
    if (switching) return;
    PlayerInfo* info = PlayerInfo::getInstance();
    GameManager* gm = GameManager::getInstance();
    switch (int(tag)) {
    case popuptag::BACK:
        // Back undoes one layer at a time: the board returns to the popup, the continue offer
        // gives way to the result, and only the result leaves for the main screen.
        if (isShowingBoard()) {
            backFromBoard();
        } else if (!showingResult) {
            switchView(true);
        } else {
            if (info->getReviewCount() == 0) Adapter::send(MSG_SHOW_AD);
            Adapter::send(MSG_GAME_EXIT);
            leaveFor(int(SceneId::MAIN), int(eng::Transition::SlideInLeft));
        }
        break;
    case popuptag::SHARE:
        Adapter::send(MSG_SHARE);
        break;
    case popuptag::NEXT:
        // An ad comes once the count has reached 3, and the count then starts again from 0.
        if (info->getReviewCount() == 0 && gm->getAdCount() > 2) {
            gm->setAdCount(0);
            Adapter::send(MSG_SHOW_AD);
        }
        // Raised before the screen is opened, so that screen finds the new level. A retry leaves
        // the level as it is and so plays the same stage.
        info->setLevel(info->getLevel() + 1);
        leaveFor(int(result.goToStageSelect ? SceneId::STAGE_SELECT : SceneId::BOARD), int(eng::Transition::SlideInRight));
        break;
    case popuptag::RETRY:
        leaveFor(int(SceneId::BOARD), int(eng::Transition::Fade));
        break;
    case popuptag::TO_CONTINUE:
        if (showingResult && !isShowingBoard()) switchView(false);
        break;
    case popuptag::CONTINUE:
        pressContinue();
        break;
    case popuptag::REMATCH:
        // Only the request is sent, with the stored match data; no screen is opened here and the
        // popup stays up.
        Adapter::send(MSG_MULTI_RETRY, 0, info->getMultiInfo(), info->getMultiInfoLength());
        break;
    case popuptag::BOARD_VIEW:
        lookAtBoard();
        break;
    default:
        break;
    }
}

std::string GameoverPopup::currentView() const
{
    // The board is tested first because showingResult keeps its value beneath it. Before the first
    // opening ends, switching is true and opened is false, which reads as "opening".
    if (isShowingBoard()) return "board";
    if (switching) return opened ? "switching" : "opening";
    return showingResult ? "result" : "continue";
}
