// Windows of other shapes than 720x1280: every scene root keeps its
// proportions, backgrounds fill the window, the bars sit at its (safe) edges,
// and every button shown is inside the window and takes a touch at its centre.
#include "app/session/SafeareaManager.h"
#include "menus/MainScene.h"
#include "menus/SlidePopup.h"
#include "menus/StageSelectScene.h"
#include "stage/GuidePopup.h"
#include "stage/ItemUseAlertPopup.h"
#include "menus/MenuCommon.h"
#include "menus/MenusFixture.h"
#include "ui/Button.h"
#include "ui/ButtonLayer.h"
#include "ui/SceneRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

struct Shape {
    const char* name;
    eng::Size px;
    SafeInsets insets;
};

const Shape SHAPES[] = {
    {"720x1280", {720, 1280}, {}},
    {"1080x2340 phone", {1080, 2340}, {}},
    {"1080x2400 with a notch and a gesture bar", {1080, 2400}, {110, 0, 70, 0}},
    {"1536x2048 tablet", {1536, 2048}, {}},
    {"1280x720 landscape", {1280, 720}, {}},
    {"720x1280 with insets larger than the bands", {720, 1280}, {60, 0, 40, 0}},
    {"1280x720 landscape with a notch on the left", {1280, 720}, {0, 0, 40, 120}},
};

class ShapeTest : public MenusTest {
protected:
    void TearDown() override
    {
        fit({720, 1280}, {});
        MenusTest::TearDown();
    }
    static SafeareaManager& sa() { return *SafeareaManager::getInstance(); }
    static void fit(eng::Size px, SafeInsets insets)
    {
        eng::Director::get()->setFrameSize(px);
        sa().setSafeInsets(insets);
        sa().fitFrame(px);
    }
    // A canvas point (the stretched 720x1280 design canvas) in window pixels, y up.
    static eng::Vec2 toWindow(eng::Vec2 p)
    {
        const eng::Size f = eng::Director::get()->getFrameSize();
        return {p.x * f.width / 720, p.y * f.height / 1280};
    }

    // Every shown button of the layer that takes touches now (the newest
    // popup, else the scene's layers) is inside the window's safe part and is
    // the one a touch at its centre presses.
    void checkButtons(const Shape& shape, const char* screen)
    {
        std::vector<ButtonLayer*> layers;
        if (!SBPopup::openPopups().empty()) {
            layers.push_back(SBPopup::openPopups().back());
        } else {
            walk([&](eng::Node* n) {
                if (auto* l = dynamic_cast<ButtonLayer*>(n); l && !dynamic_cast<SBPopup*>(n)) layers.push_back(l);
            });
        }
        int checked = 0;
        for (ButtonLayer* layer : layers) {
            for (Button* b : buttonsOf(layer)) {
                if (!b->isVisible()) continue;
                const eng::Rect r = b->getRect();
                if (r.size.width <= 1 || r.size.height <= 1) continue;   // invisible hit areas
                const eng::Vec2 lo = toWindow(r.origin), hi = toWindow(r.origin + eng::Vec2(r.size.width, r.size.height));
                // Some pictures carry a few points of soft shadow past the design's edge
                // (the menu's bottom icons reach 4 points below it at 720x1280 too).
                const float slack = 6 * std::min(shape.px.width / 720, shape.px.height / 1280);
                EXPECT_GE(lo.x, shape.insets.left - slack) << shape.name << " " << screen << " tag " << b->getTag();
                EXPECT_GE(lo.y, shape.insets.bottom - slack) << shape.name << " " << screen << " tag " << b->getTag();
                EXPECT_LE(hi.x, shape.px.width - shape.insets.right + slack) << shape.name << " " << screen << " tag " << b->getTag();
                EXPECT_LE(hi.y, shape.px.height - shape.insets.top + slack) << shape.name << " " << screen << " tag " << b->getTag();
                const eng::Vec2 centre = r.origin + eng::Vec2(r.size.width / 2, r.size.height / 2);
                down(centre);
                EXPECT_EQ(layer->getPressedButton(), b) << shape.name << " " << screen << " tag " << b->getTag();
                input()->touchCancelled();
                ++checked;
            }
        }
        EXPECT_GT(checked, 0) << shape.name << " " << screen;
    }
    static std::vector<Button*> buttonsOf(ButtonLayer* layer)
    {
        std::vector<Button*> out;
        std::function<void(eng::Node*)> rec = [&](eng::Node* n) {
            if (auto* b = dynamic_cast<Button*>(n)) out.push_back(b);
            for (eng::Node* c : n->getChildren())
                if (!dynamic_cast<ButtonLayer*>(c)) rec(c);   // a child popup has its own
        };
        rec(layer);
        return out;
    }
};

TEST_F(ShapeTest, TheScalesKeepProportionsFillTheWindowAndPutTheBarsAtItsEdges)
{
    for (const Shape& s : SHAPES) {
        fit(s.px, s.insets);
        const eng::Vec2 k = sa().getScreenScale(), bg = sa().getBgScale();
        const float fx = s.px.width / 720, fy = s.px.height / 1280;
        // Window pixels per root design point, across and up: equal, so a circle stays round.
        EXPECT_NEAR(k.x * fx, k.y * fy, 1e-3f * fx) << s.name;
        // The design area, centred, fits the window's safe part and touches it
        // (or, without insets, the window) on one pair of sides.
        const eng::Vec2 lo = toWindow(sa().designToCanvas({0, 0})), hi = toWindow(sa().designToCanvas({720, 1280}));
        EXPECT_GE(lo.x, s.insets.left - 0.5f) << s.name;
        EXPECT_GE(lo.y, s.insets.bottom - 0.5f) << s.name;
        EXPECT_LE(hi.x, s.px.width - s.insets.right + 0.5f) << s.name;
        EXPECT_LE(hi.y, s.px.height - s.insets.top + 0.5f) << s.name;
        const float gapX = std::min(lo.x - s.insets.left, s.px.width - s.insets.right - hi.x);
        const float gapY = std::min(lo.y - s.insets.bottom, s.px.height - s.insets.top - hi.y);
        EXPECT_LT(std::min(gapX, gapY), std::max(std::max(s.insets.top, s.insets.bottom), std::max(s.insets.left, s.insets.right)) + 0.5f)
            << s.name;
        // A background in the root covers the whole window.
        EXPECT_NEAR(bg.x * k.x, 1.0f, 1e-5f) << s.name;
        EXPECT_NEAR(bg.y * k.y, 1.0f, 1e-5f) << s.name;
        // The design's top and bottom edges, on the bars, land on the safe edges.
        const eng::Vec2 top = toWindow(sa().designToCanvas({360, 1280}, SafeareaManager::Edge::Top));
        const eng::Vec2 bottom = toWindow(sa().designToCanvas({360, 0}, SafeareaManager::Edge::Bottom));
        EXPECT_NEAR(top.y, s.px.height - s.insets.top, 0.5f) << s.name;
        EXPECT_NEAR(bottom.y, s.insets.bottom, 0.5f) << s.name;
        // The centre stays the centre.
        const eng::Vec2 c = toWindow(sa().designToCanvas({360, 640}));
        EXPECT_NEAR(c.x, s.px.width / 2, 0.5f) << s.name;
        EXPECT_NEAR(c.y, s.px.height / 2, 0.5f) << s.name;
    }
    fit({720, 1280}, {});
    EXPECT_EQ(sa().getScreenScale(), eng::Vec2(1, 1));
    EXPECT_EQ(sa().getBgScale(), eng::Vec2(1, 1));
    EXPECT_EQ(sa().getTopShift(), 0.0f);
    EXPECT_EQ(sa().getBottomShift(), 0.0f);
}

TEST_F(ShapeTest, EveryButtonOfTheMenusAndTheBoardIsInsideAndTakesATouch)
{
    for (const Shape& s : SHAPES) {
        fit(s.px, s.insets);
        player().setAttendanceDay(todayKey());   // no stamp card over the menu
        eng::Director::get()->reset();
        run(SceneRegistry::create(SceneId::MAIN));
        frames(30);
        checkButtons(s, "menu");
        tap(sa().designToCanvas({670, 1110}, SafeareaManager::Edge::Top));   // the settings button
        seconds(0.5);
        ASSERT_FALSE(SBPopup::openPopups().empty()) << s.name << ": the settings button took the tap";
        checkButtons(s, "settings");

        eng::Director::get()->reset();
        GameManager::getInstance()->setGameMode(MODE_STAGE);
        run(SceneRegistry::create(SceneId::STAGE_SELECT));
        frames(30);
        checkButtons(s, "stage select");

        eng::Director::get()->reset();
        GameManager::getInstance()->setGameMode(MODE_ENDLESS);
        run(SceneRegistry::create(SceneId::BOARD));
        seconds(0.5);
        checkButtons(s, "endless popup");
        back();
        seconds(0.5);
        tap(sa().designToCanvas({360, 490}));   // the endless popup's play button
        seconds(0.5);
        if (SBPopup::openPopups().empty()) checkButtons(s, "board");
        back();   // the pause popup
        seconds(0.5);
        checkButtons(s, "pause");
    }
}

// The bands behind a message (the item alert, a guide tip) run across the
// whole window at their design height; the words on them keep their size.
TEST_F(ShapeTest, MessageBandsSpanTheWindowAtTheirDesignHeight)
{
    for (const Shape& s : SHAPES) {
        fit(s.px, s.insets);
        const eng::Rect window = sa().getVisibleRect();
        eng::RefPtr<ItemUseAlertPopup> alert(ItemUseAlertPopup::create());
        eng::RefPtr<GuidePopup> guide(GuidePopup::create());
        for (SBPopup* p : std::initializer_list<SBPopup*>{alert.get(), guide.get()}) {
            eng::ColorRect* band = nullptr;
            for (eng::Node* c : p->getChildren())
                if (auto* r = dynamic_cast<eng::ColorRect*>(c)) band = r;
            ASSERT_NE(band, nullptr) << s.name;
            const eng::Rect box = band->getBoundingBox();
            EXPECT_NEAR(box.minX(), window.minX(), 0.01f) << s.name;
            EXPECT_NEAR(box.maxX(), window.maxX(), 0.01f) << s.name;
            EXPECT_NEAR(box.size.height, 300, 0.01f) << s.name;
            EXPECT_NEAR(box.midY(), 640, 0.01f) << s.name;
        }
    }
}

// On a window taller than the design the picker's drawn window reaches down
// past the design's bottom as far as its eight rows always cover, and a tile
// shown there takes a touch; elsewhere it ends at the design's bottom.
TEST_F(ShapeTest, TheStageListReachesDownOnTallWindows)
{
    for (const Shape& s : SHAPES) {
        fit(s.px, s.insets);
        eng::Director::get()->reset();
        GameManager::getInstance()->setGameMode(MODE_STAGE);
        run(SceneRegistry::create(SceneId::STAGE_SELECT));
        auto* picker = find<StageSelectScene>();
        ASSERT_NE(picker, nullptr);
        const float windowBottom = sa().getVisibleRect().minY();
        const float bottom = picker->getClipBottom();
        EXPECT_EQ(bottom, std::clamp(windowBottom, StageSelectScene::COVERED_BOTTOM, 0.0f)) << s.name;
        EXPECT_FLOAT_EQ(picker->getClipHeight(), StageSelectScene::CLIP_HEIGHT) << s.name;
        if (bottom < -20) {
            // Row 6 (its centre at y -15 at rest) is in sight and pressed by a touch on it.
            StageButton* tile = picker->getTile(1, 6);
            const eng::Rect box = tile->getBoundingBox();
            down(sa().designToCanvas({box.midX(), std::max(box.midY(), bottom + 5)}));
            EXPECT_EQ(picker->getPressedTile(), tile) << s.name;
            input()->touchCancelled();
        }
        // Scrolled by most of a row, the lowest row still covers the drawn window.
        for (float y : {0.0f, 80.0f, 159.0f}) {
            float lowest = 1e9f;
            for (int c = 0; c < StageSelectScene::COLUMNS; ++c)
                lowest = std::min(lowest, picker->getTile(c, StageSelectScene::TILE_ROWS - 1)->getBoundingBox().minY() + y);
            EXPECT_LE(lowest, bottom) << s.name << " offset " << y;
        }
    }
    EXPECT_LT(StageSelectScene::COVERED_BOTTOM, -80.0f);   // a tall phone gains half a row
}

// The slide menu comes in from the window's right edge and its panel runs
// from the window's bottom to its top, whatever the window's shape.
TEST_F(ShapeTest, TheSlideMenuSpansTheWindowsRightSide)
{
    for (const Shape& s : SHAPES) {
        fit(s.px, s.insets);
        player().setAttendanceDay(todayKey());
        eng::Director::get()->reset();
        run(SceneRegistry::create(SceneId::MAIN));
        frames(30);
        tap(sa().designToCanvas({650, 50}, SafeareaManager::Edge::Bottom));   // the bottom bar's "more"
        seconds(0.5);
        auto* slide = find<SlidePopup>();
        ASSERT_NE(slide, nullptr) << s.name;
        const eng::Rect window = sa().getVisibleRect();
        EXPECT_EQ(slide->getDimLayer()->getPosition(), eng::Vec2(window.minX() - SlidePopup::PANEL_WIDTH, window.minY())) << s.name;
        // What the panel draws, strips included, in the popup's space.
        float low = 1e9f, high = -1e9f, right = -1e9f;
        int parts = 0;
        for (eng::Node* c : slide->getDimLayer()->getChildren()) {
            auto* b = dynamic_cast<Button*>(c);
            if (!b || !b->getNormal()) continue;
            const eng::Rect r = b->getNormal()->getBoundingBox();
            low = std::min(low, b->getPositionY() + r.minY());
            high = std::max(high, b->getPositionY() + r.maxY());
            right = std::max(right, b->getPositionX() + r.maxX());
            ++parts;
        }
        EXPECT_EQ(parts, window.size.height > 1281 ? 3 : 1) << s.name;   // the panel, and its body above and below
        const eng::Vec2 at = slide->getDimLayer()->getPosition();
        EXPECT_NEAR(at.y + low, window.minY(), 0.5f) << s.name;
        EXPECT_NEAR(at.y + high, window.maxY(), 0.5f) << s.name;
        EXPECT_NEAR(at.x + right, window.maxX(), 0.5f) << s.name;
        // Its buttons take touches where they are drawn.
        for (Button* b : buttonsOf(slide)) {
            if (b->getTag() < 0 || b->getTag() == slide->getDimLayer()->getTag()) continue;
            const eng::Rect r = b->getRect();
            down(r.origin + eng::Vec2(r.size.width / 2, r.size.height / 2));
            EXPECT_EQ(slide->getPressedButton(), b) << s.name << " tag " << b->getTag();
            input()->touchCancelled();
        }
    }
}

TEST_F(ShapeTest, AScreenOnDisplayFollowsANewWindowSize)
{
    player().setAttendanceDay(todayKey());
    run(SceneRegistry::create(SceneId::MAIN));
    frames(30);
    fit({1080, 2340}, {});
    sa().refit(eng::Director::get()->getRunningScene());
    checkButtons(SHAPES[1], "menu after a resize");
    fit({720, 1280}, {});
    sa().refit(eng::Director::get()->getRunningScene());
    checkButtons(SHAPES[0], "menu resized back");
}

} // namespace
