#pragma once
// The stage picker: 500 stages in rows of four, scrolled with a finger. It
// keeps gliding after a fling with damping each frame, springs back when
// pulled past either end, and reuses eight rows of tiles, renumbered as the
// list moves, so only 32 tiles ever exist.
#include "menus/MenuCommon.h"
#include "menus/StageButton.h"
#include "ui/SBLayer.h"

class StageSelectUI;

class StageSelectScene : public SBLayer {
public:
    static constexpr int COLUMNS = 4, TILE_ROWS = 8;
    static constexpr int LAST_TOP_ROW = 117;
    static constexpr float ROW_PITCH = 160, COLUMN_PITCH = 170;
    static constexpr float FIRST_X = 110, FIRST_Y = 945;
    static constexpr float WINDOW_HEIGHT = 1000, CANVAS_HEIGHT = 1280;
    static constexpr float END_LIMIT = CANVAS_HEIGHT - WINDOW_HEIGHT;   // 280
    // The drawn window reaches a little above the scroll window, so the top
    // row (its tiles reach 1009 at rest) shows whole under the top bar. At the
    // list's end, whose rows sit 120 points higher, it comes down below the
    // row above's shadow, so no sliver of that row shows there either.
    static constexpr float CLIP_HEIGHT = 1032, END_CLIP_HEIGHT = 990;
    // The drawn window's height at container offset `y`.
    static float clipHeightAt(float y);
    float getClipHeight() const;
    // On a window taller than the design the drawn window reaches down past
    // y 0 towards the window's bottom edge, as far as the eight rows of tiles
    // always cover (the lowest row's bottom when the offset is one row pitch):
    // the list does not stop short in mid-screen.
    static constexpr float TILE_HALF_HEIGHT = 74;
    static constexpr float COVERED_BOTTOM = FIRST_Y - ROW_PITCH * (TILE_ROWS - 1) + ROW_PITCH - TILE_HALF_HEIGHT;
    static float clipBottomFor(float windowBottom);
    float getClipBottom() const;
    static constexpr float DRAG_CLAMP = 1280;
    static constexpr float PRESS_THRESHOLD = 100;
    static constexpr float SPRING_SPEED = 1280;   // points a second
    static constexpr float DAMPING = 0.9f;        // a frame
    static constexpr float STOP_SPEED = 1;        // points a frame

    static eng::Scene* createScene();
    static StageSelectScene* create();
    bool init() override;
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    void resetScroll();
    void checkSpring();

    // --- state, for the dump, tests and benchmarks ------------------------------
    float getOffset() const;
    int getTopRow() const { return topRow; }
    float getVelocity() const { return velocity; }
    bool isSpringLow() const { return springLow; }
    bool isSpringHigh() const { return springHigh; }
    bool isTouching() const { return touching; }
    StageButton* getTile(int column, int row) const { return tiles[row][column]; }
    StageButton* getPressedTile() const { return pressed; }
    StageSelectUI* getTopBar() const { return topBar; }
    int getAppliedColor() const { return background.applied(); }

private:
    void setOffset(float y);
    // Ends the touch: a press that never scrolled and ends on its tile starts it.
    void finishTouch(eng::Vec2 at, bool mayClick);

    MenuBackground background;
    eng::Node* clip = nullptr;
    eng::Node* unshift = nullptr;   // inside the clip, undoing its move down
    eng::Node* container = nullptr;
    StageButton* tiles[TILE_ROWS][COLUMNS] = {};
    StageButton* pressed = nullptr;
    StageSelectUI* topBar = nullptr;
    bool touching = false;
    bool springLow = false, springHigh = false;
    bool scrolled = false;   // the current touch has moved the list
    float velocity = 0;
    int topRow = 0;
};
