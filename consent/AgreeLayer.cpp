/*
 * Lays out the agreement board and turns touches on it into ticks, links and the final OK. init()
 * builds the pictures and registers the buttons with the router; onEnter() hooks up a touch
 * listener that feeds that router, and a press comes back through cb_button_touched(), which acts
 * by the button's tag. The two tick flags together decide okEnabled, which is tested both at
 * touch-down and in the callback. OK stores the agreement and opens the intro, while Back ends the
 * application.
 */
#include "consent/AgreeLayer.h"

#include "app/session/SafeareaManager.h"

#include "bridge/Adapter.h"
#include "consent/AgreeManager.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "ui/SceneRegistry.h"

#include <algorithm>

namespace {
constexpr float PICK_WIDTH = 200, PICK_HEIGHT = 70;   // the invisible area that ticks a row
const eng::Color3B PRESSED_TINT{160, 160, 160};
const eng::Color3B DISABLED_TINT{120, 120, 120};
const eng::Color3B NO_TINT{255, 255, 255};

// A picture item: its pressed look is the same picture tinted grey.
Button* pictureItem(const std::string& file, eng::Vec2 anchor, std::function<void(Button*)> fn)
{
    eng::Sprite* normal = eng::Sprite::create(file);
    eng::Sprite* pressed = eng::Sprite::create(file);
    if (!normal || !pressed) return nullptr;
    // Both looks get the same anchor, so the picture does not shift while it is pressed.
    normal->setAnchorPoint(anchor);
    pressed->setAnchorPoint(anchor);
    pressed->setColor(PRESSED_TINT);
    return Button::create(normal, pressed, std::move(fn));
}
} // namespace

eng::Scene* AgreeLayer::scene()
{
    eng::Scene* s = eng::Scene::create();
    // If the layer cannot be built, the caller still gets a scene, but an empty one.
    if (AgreeLayer* l = AgreeLayer::create()) {
        SafeareaManager::getInstance()->fitRoot(l);   // keeps its proportions in any window
        s->addChild(l);
    }
    return s;
}

AgreeLayer* AgreeLayer::create()
{
    return eng::createWith(new AgreeLayer(), [](AgreeLayer* l) { return l->init(); });
}

bool AgreeLayer::init()
{
    if (!eng::Layer::init()) return false;
    visibleSize = eng::Director::get()->getWinSize();
    origin = {0, 0};

    eng::Sprite* boardPic = eng::Sprite::create(themed("res/agree/Board.png"));
    if (!boardPic) return false;
    board = boardPic;
    const eng::Size bs = board->getContentSize();
    const float bw = bs.width, bh = bs.height;
    board->setPosition(origin.x + visibleSize.width / 2, origin.y + visibleSize.height / 2);
    // The smaller ratio keeps the whole board inside the window: a 600x800 board in a 720x1280
    // window has ratios 1.2 and 1.6, takes 1.2 and covers 720x960.
    board->setScale(std::min(visibleSize.width / bw, visibleSize.height / bh));
    addChild(board);

    // A missing inner panel is tolerated, while a missing row, link, OK or check picture makes
    // init() fail, because the code that follows needs them.
    if (eng::Sprite* inner = eng::Sprite::create(themed("res/agree/InBoard.png"))) {
        inner->setAnchorPoint({0.5f, 1});
        inner->setPosition(bw / 2, bh - 15);
        board->addChild(inner);
    }
    // From here on, positions are in the board's own unscaled units, as the items are its
    // descendants. The rows lie 90 apart, so the pick areas, 70 high, leave a gap of 20 and cannot
    // overlap.
    const float termsY = bh / 2 + 75, privacyY = bh / 2 - 15;
    eng::Sprite* termsRow = eng::Sprite::create(themed("res/agree/CheckButton_Service.png"));
    eng::Sprite* privacyRow = eng::Sprite::create(themed("res/agree/CheckButton_Privacy.png"));
    if (!termsRow || !privacyRow) return false;
    termsRow->setPosition(bw / 2, termsY);
    privacyRow->setPosition(bw / 2, privacyY);
    board->addChild(termsRow, 1);
    board->addChild(privacyRow, 1);
    const float rw = termsRow->getContentSize().width;
    // Left edge of a centred row: with bw 600 and rw 500 it is 50. The privacy row is taken to be
    // as wide as the terms row.
    const float xl = (bw - rw) / 2;

    // The items, in a holder at the board's origin.
    eng::Node* menu = eng::Node::create();
    board->addChild(menu, 2);
    auto fire = [this](Button* b) { cb_button_touched(b); };
    // The area starts at the row's left edge and is a plain node with a size but no picture; a
    // touch further right than its width does not tick the row.
    auto pickArea = [&](int tag, float y) {
        eng::Node* area = eng::Node::create();
        area->setContentSize({PICK_WIDTH, PICK_HEIGHT});
        area->setAnchorPoint({0, 0.5f});
        Button* b = Button::create(area, fire);
        b->setPosition(xl, y);
        b->setTag(tag);
        menu->addChild(b);
        router.add(b);
    };
    pickArea(ITEM_TERMS, termsY);
    pickArea(ITEM_PRIVACY, privacyY);
    for (auto [tag, y] : {std::pair{int(ITEM_TERMS_LINK), termsY}, std::pair{int(ITEM_PRIVACY_LINK), privacyY}}) {
        Button* link = pictureItem(themed("res/agree/LinkButton.png"), {1, 0.5f}, fire);
        if (!link) return false;
        // Anchored by its right side, 20 units inside the row's right edge: 530 for the widths 600
        // and 500.
        link->setPosition((bw + rw) / 2 - 20, y);
        link->setTag(tag);
        menu->addChild(link);
        router.add(link);
    }
    okButton = pictureItem("res/agree/OkButton.png", {0.5f, 0}, fire);
    if (!okButton) return false;
    okButton->setPosition(bw / 2, 10);
    okButton->setTag(ITEM_OK);
    menu->addChild(okButton);
    router.add(okButton);
    // Neither row is ticked yet, so OK starts grey. This has to follow the creation of okButton,
    // which setOkEnabled() uses without a check.
    setOkEnabled(false);

    // The marks start hidden to match the tick flags, and lie above the menu. Their pointers are
    // kept so that cb_button_touched() can show and hide them.
    for (auto [mark, y] : {std::pair{&termsCheck, termsY}, std::pair{&privacyCheck, privacyY}}) {
        eng::Sprite* check = eng::Sprite::create("res/agree/Check.png");
        if (!check) return false;
        check->setPosition(xl + 30, y);
        check->setVisible(false);
        board->addChild(check, 3);
        *mark = check;
    }
    return true;
}

void AgreeLayer::onEnter()
{
    eng::Layer::onEnter();
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    touchListener = eng::TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onBegan = [this](eng::Touch* t, eng::Event*) {
        if (!router.began(t->getLocation())) return false;
        // A disabled OK button does not even show its pressed look.
        if (router.pressed() == okButton && !okEnabled) {
            // began() has already made OK the pressed button, so that press is dropped before the
            // touch is declined.
            router.cancel();
            return false;
        }
        return true;
    };
    touchListener->onMoved = [this](eng::Touch* t, eng::Event*) { router.moved(t->getLocation()); };
    touchListener->onEnded = [this](eng::Touch* t, eng::Event*) { router.ended(t->getLocation()); };
    touchListener->onCancelled = [this](eng::Touch*, eng::Event*) { router.cancel(); };
    ev->addWithSceneGraphPriority(touchListener, this);

    keyListener = eng::KeyListener::create();
    keyListener->onReleased = [this](eng::KeyCode k, eng::Event* e) {
        if (k != eng::KeyCode::Back) return;
        // Keeps the same Back press from also reaching other key listeners.
        if (e) e->stopPropagation();
        onBack();
    };
    ev->addWithSceneGraphPriority(keyListener, this);
}

void AgreeLayer::onExit()
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    if (touchListener) ev->remove(touchListener);
    touchListener.reset();
    // The key listener may be gone by now, after OK or Back; the null check in removeKeyListener()
    // allows the second call.
    removeKeyListener();
    eng::Layer::onExit();
}

void AgreeLayer::removeKeyListener()
{
    if (keyListener) eng::Director::get()->getEventDispatcher()->remove(keyListener);
    keyListener.reset();
}

// The tags differ from item to item, so the first match is the right one; an unknown tag gives
// null.
Button* AgreeLayer::getItem(int tag) const
{
    for (const auto& b : router.buttons())
        if (b->getTag() == tag) return b.get();
    return nullptr;
}

// Keeps the flag and the tint in step. Only the normal look is tinted, since a disabled OK never
// gets as far as its pressed look.
void AgreeLayer::setOkEnabled(bool on)
{
    okEnabled = on;
    if (eng::Node* look = okButton->getNormal()) look->setColor(on ? NO_TINT : DISABLED_TINT);
}

void AgreeLayer::cb_button_touched(Button* item)
{
    if (!item) return;
    switch (item->getTag()) {
    case ITEM_TERMS:
    case ITEM_PRIVACY: {
        const bool terms = item->getTag() == ITEM_TERMS;
        // A reference to the row's own flag, so one toggle serves both rows.
        bool& ticked = terms ? termsTicked : privacyTicked;
        ticked = !ticked;
        (terms ? termsCheck : privacyCheck)->setVisible(ticked);
        // Worked out again after each tap: with both ticked OK is on, and unticking either one
        // turns it off again.
        setOkEnabled(termsTicked && privacyTicked);
        return;
    }
    case ITEM_TERMS_LINK: AgreeManager::getInstance()->click_service_policy(); return;
    case ITEM_PRIVACY_LINK: AgreeManager::getInstance()->click_personal_policy(); return;
    case ITEM_OK:
        // Guards calls that reach this method without passing through the touch listener's own
        // test.
        if (!okEnabled) return;
        // Back and OK are both shut off before the scene changes, so that a second press right
        // after this one neither quits nor stores the agreement again.
        if (keyListener) keyListener->setEnabled(false);
        setOkEnabled(false);
        removeKeyListener();
        AgreeManager::getInstance()->cdn_data_save();
        Adapter::ump_consentRequest();
        SceneRegistry::open(SceneId::INTRO);
        return;
    default: return;
    }
}

void AgreeLayer::onBack()
{
    // Dropped first, so that another Back press cannot call end() a second time.
    removeKeyListener();
    eng::Director::get()->end();
}
