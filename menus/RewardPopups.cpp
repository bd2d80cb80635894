#include "menus/RewardPopups.h"

#include "app/session/SafeareaManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "menus/MenuCommon.h"
#include "menus/MenuTags.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

namespace {
constexpr int WHOLE_NODE_TAG = 999;   // the button's dimming leaves this node alone
}

void addGoldAmount(HexaPopup* popup, int amount)
{
    eng::Node* content = popup->getContent();
    const eng::Vec2 c = popup->getCenter();
    placePicture(content, "res/popup/reward_gold.webp", c + eng::Vec2(-90, 50));
    placePicture(content, "res/popup/reward_x.webp", c + eng::Vec2(-20, 50));
    SpriteNumber* n = SpriteNumber::create(amount, 0, 0, 37, 44, 0, "res/result/num_point", "webp");
    // Left alignment fixes the start of the number, so longer amounts grow to the right, away from
    // the two pictures.
    n->setAlign(SpriteNumber::ALIGN_LEFT);
    n->setPosition(c + eng::Vec2(10, 50));
    content->addChild(n);
    // The popup is the button's owner, so a press on OK arrives in its callback_btn().
    placeButton(popup, content, "res/popup/button_ok.webp", menutag::OK, c + eng::Vec2(0, -150), 10);
}

// --- the gift box -------------------------------------------------------------------

BonusRewardPopup* BonusRewardPopup::create()
{
    return eng::createWith(new BonusRewardPopup(), [](BonusRewardPopup* p) { return p->init(); });
}

bool BonusRewardPopup::init()
{
    if (!HexaPopup::init()) return false;
    setFramePicture("res/popup/popup2.webp");
    // Paid at once: the box cannot be closed without opening it.
    // A box pays once: the gold and the spent box are one change, and a box
    // already spent (the same stage played again) opens nothing.
    PlayerInfo* info = PlayerInfo::getInstance();
    if (info->getBonusRewardStage() <= 0) return false;
    info->change([](PlayerInfo& p) {
        p.addGold(GOLD);
        // No stage carries it now; its time stays, so the next box still waits for it.
        p.setBonusRewardStage(0);
    });
    return true;
}

void BonusRewardPopup::drawUI()
{
    HexaPopup::drawUI();
    if (!boxClosed) return;   // the back key opened it while the frame was opening
    if (eng::Sprite* box = placePicture(content, "res/popup/result_giftbox.webp", getCenter(), 10)) {
        box->runAction(eng::act::forever(
            eng::act::sequence({eng::act::scaleTo(0.5f, 1.1f), eng::act::scaleTo(0.5f, 1.0f)})));
        giftBox = box;
    }
    eng::ColorRect* whole = eng::ColorRect::create({0, 0, 0, 0}, eng::DESIGN_SIZE.width, eng::DESIGN_SIZE.height);
    whole->setTag(WHOLE_NODE_TAG);
    SafeareaManager::getInstance()->fitBackground(whole);
    tapAnywhere = Button::create(whole, [this](Button* b) { callback_btn(b, TAG_BACK); });
    tapAnywhere->setTag(TAG_BACK);
    tapAnywhere->setPosition(eng::DESIGN_CENTRE);
    content->addChild(tapAnywhere);
    addButton(tapAnywhere);
}

void BonusRewardPopup::showReward()
{
    // Cleared first: drawUI() checks this flag before adding the box, and from now on
    // callback_btn() closes the popup instead of opening the box.
    boxClosed = false;
    if (giftBox) {
        giftBox->stopAllActions();
        giftBox->removeFromParent();
        giftBox = nullptr;
    }
    // Hidden rather than removed, since this can run inside the button's own callback. It is null
    // when the box was opened before drawUI() had placed the button.
    if (tapAnywhere) tapAnywhere->setVisible(false);
    if (eng::Skeleton* dust = eng::Skeleton::create("res/spine/dust.json", "res/spine/dust.atlas")) {
        dust->setPosition(getCenter());
        dust->setCompletionCallback([](eng::Skeleton* s) { s->removeFromParent(); });
        // Played without looping, so that it completes and the callback above removes the puff.
        dust->play("animation", false);
        addChild(dust, 50);
    }
    addGoldAmount(this, GOLD);
}

void BonusRewardPopup::callback_btn(Button*, TAG_BTN)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    if (boxClosed) {
        showReward();
    } else if (!closing) {
        closing = true;
        closeAnimation();
    }
}

// --- a granted reward ---------------------------------------------------------------

RewardSuccessPopup* RewardSuccessPopup::create()
{
    return eng::createWith(new RewardSuccessPopup(), [](RewardSuccessPopup* p) { return p->init(); });
}

bool RewardSuccessPopup::init()
{
    if (!HexaPopup::init()) return false;
    if (eng::Sprite* t = eng::Sprite::create("res/popup/title_reward.webp")) {
        setTitle(t);
        reorderChild(t, 10);
    }
    // Zeroing the waiting reward here is what keeps one grant to one popup.
    PlayerInfo* info = PlayerInfo::getInstance();
    amount = info->getReward();
    // One change: a saved record never holds the gold paid and the reward still waiting.
    info->change([this](PlayerInfo& p) {
        p.addGold(amount);
        p.setReward(0);
    });
    return true;
}

void RewardSuccessPopup::drawUI()
{
    HexaPopup::drawUI();
    addGoldAmount(this, amount);
    if (amount > 0) showConfirmation(this, {centre.x, centre.y + size.height / 2 + 70}, "REWARD_DONE");
}

void RewardSuccessPopup::callback_btn(Button*, TAG_BTN)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    if (closing) return;
    closing = true;
    closeAnimation();
}
