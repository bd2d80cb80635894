/*
 * Builds the more-games page from the pictures and the random app list that MoreManager hands out,
 * and turns presses into messages to the platform. init needs a ready MoreManager; it lays out the
 * background, a grid of twelve framed icons and three further buttons, all sized by one common
 * scale. An icon press goes to gotoPackage, the other buttons to callback_btn. onEnter announces
 * the overlay, and closing or starting withdraws it before the main scene opens.
 */
#include "consent/MoreScene.h"

#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "consent/MoreManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "services/SoundManager.h"
#include "ui/SceneRegistry.h"

#include <algorithm>

namespace {
// Fractions and margins are parts of the window's width or height. Rows times cols must equal
// MoreManager::ICON_COUNT, as 2 x 6 and 4 x 3 do, because init indexes the icon array by them.
struct Grid {
    int rows, cols;
    float colFraction, rowFraction, leftMargin, bottomMargin, bottomOffset;
};
const Grid WIDE{2, 6, 0.159f, 0.285f, 0.03f, 0.25f, 0.027f};
const Grid TALL{4, 3, 0.328f, 0.179f, 0.047f, 0.164f, 0.02f};
} // namespace

eng::Scene* MoreScene::createScene()
{
    MoreScene* layer = MoreScene::create();
    if (!layer) return nullptr;   // not ready: the caller keeps its scene (and asks the host's page)
    eng::Scene* scene = eng::Scene::create();
    SafeareaManager::getInstance()->fitRoot(layer);
    scene->addChild(layer);
    return scene;
}

MoreScene* MoreScene::create()
{
    return eng::createWith(new MoreScene(), [](MoreScene* l) { return l->init(); });
}

bool MoreScene::init()
{
    if (!SBLayer::init()) return false;
    MoreManager* more = MoreManager::getInstance();
    if (!more->isReady()) return false;
    _IconInfo icons[MoreManager::ICON_COUNT];
    _MoreEtcImgInfo pics;
    more->getIconlist(icons, pics);

    const eng::Size win = eng::Director::get()->getWinSize();
    const float W = win.width, H = win.height;
    float s = 1;
    if (eng::Sprite* bg = eng::Sprite::create(pics.path[0])) {
        const eng::Size bs = bg->getContentSize();
        const eng::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
        bg->setPosition(W / 2, H / 2);
        bg->setScale(W / bs.width * bgScale.x, H / bs.height * bgScale.y);
        // The background is stretched on each axis, but everything else takes the smaller ratio to
        // keep its proportions: a 1000 x 500 picture in a 1200 x 900 window gives 1.2, not 1.8.
        // Without a background it stays 1.
        s = std::min(W / bs.width, H / bs.height);
        addChild(bg);
    }

    const Grid& g = more->getScreen() == PLOV_SCREEN_WIDE ? WIDE : TALL;
    for (int i = 0; i < g.rows; ++i) {
        for (int j = 0; j < g.cols; ++j) {
            // The list fills column by column: with 2 rows, i = 1 and j = 2 give entry 5. The last
            // cell gives 11 in both layouts.
            const _IconInfo& info = icons[i + j * g.rows];
            eng::Sprite* frame = eng::Sprite::create(pics.path[2]);
            if (!frame) continue;
            const eng::Size fs = frame->getContentSize();
            frame->setScale(s);
            // The fractions place the frame's left and lower edges, and half its scaled size leads
            // to the centre. In the wide layout at width 1200, column 2 starts at 1200 * (0.03 + 2
            // * 0.159) = 417.6.
            frame->setPosition(W * (g.leftMargin + g.colFraction * float(j)) + s * fs.width / 2,
                               H * (g.bottomMargin + g.rowFraction * float(i)) + s * fs.height / 2);
            addChild(frame, 1);

            eng::Sprite* icon = eng::Sprite::create(info.path);
            if (!icon) continue;
            icon->setAnchorPoint({0.5f, 1});
            // Copied because info refers to a local array that is gone when the button is pressed.
            const std::string appId = info.appId;
            Button* b = Button::create(icon, [this, appId](Button*) {
                SoundManager::getInstance()->playEffect(SOUND_BUTTON);
                gotoPackage(appId);
            });
            // The button is a child of the frame, so it uses unscaled frame units and takes on the
            // frame's scale.
            b->setPosition(fs.width / 2, fs.height);
            frame->addChild(b);
            addButton(b);
            if (info.state == 1) {
                // Installed: dimmed, and back to that dim after a press.
                icon->setOpacity(INSTALLED_TAG);
                icon->setTag(INSTALLED_TAG);
                icon->setCascadeOpacity(false);   // the mark itself stays clear
                if (eng::Sprite* mark = eng::Sprite::create(pics.path[1])) {
                    mark->setAnchorPoint({0.5f, 0});
                    mark->setPosition(icon->getContentSize().width / 2, 0);
                    mark->setTag(MARK_TAG);
                    icon->addChild(mark);
                }
            }
        }
    }

    // Returns null when the picture does not load, and the page then goes without that button. The
    // press handler outlives init, so it captures the tag by value.
    auto corner = [&](const std::string& file, int tag, eng::Vec2 anchor) -> Button* {
        eng::Sprite* pic = eng::Sprite::create(file);
        if (!pic) return nullptr;
        pic->setAnchorPoint(anchor);
        Button* b = Button::create(pic, [this, tag](Button* btn) { callback_btn(btn, TAG_BTN(tag)); });
        b->setScale(s);
        addChild(b, 10);
        addButton(b);
        return b;
    };
    if (Button* close = corner(pics.path[5], TAG_CLOSE, {1, 1})) close->setPosition(W, H);
    if (Button* moreGames = corner(pics.path[3], TAG_MORE, {0, 0}))
        moreGames->setPosition(W * g.leftMargin, H * g.bottomOffset);
    if (Button* start = corner(pics.path[4], TAG_START, {0.5f, 0.5f})) {
        const eng::Size ss = start->getNormal()->getContentSize();
        // The centre anchor lets the button pulse in place, so half its scaled size is subtracted:
        // width 1200, margin 0.03, s 1.2 and a 200 wide picture give 1200 - 36 - 120 = 1044.
        start->setPosition(W - W * g.leftMargin - s * ss.width / 2, H * g.bottomOffset + s * ss.height / 2);
        // Both targets include s, so the pulse returns to the laid-out size. One round takes 0.71
        // seconds.
        start->runAction(eng::act::forever(eng::act::sequence(
            {eng::act::scaleTo(0.35f, 1.03f * s), eng::act::delay(0.01f), eng::act::scaleTo(0.35f, s)})));
    }
    return true;
}

void MoreScene::onEnter()
{
    SBLayer::onEnter();
    Adapter::send(MSG_OVERLAY_ON);
}

void MoreScene::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    switch (int(tag)) {
    case TAG_CLOSE:
    case TAG_START:
        // Balances the message sent in onEnter. TAG_MORE and the icons do not send it, as they
        // leave this scene in place.
        Adapter::send(MSG_OVERLAY_OFF);
        SceneRegistry::open(SceneId::MAIN, eng::Transition::SlideInRight, 0.4f);
        return;
    case TAG_MORE: Adapter::send(MSG_MORE_GAMES); return;
    default: return;
    }
}

void MoreScene::gotoPackage(const std::string& appId)
{
    Adapter::send(MSG_OPEN_STORE_PAGE, appId.c_str());
}
