#pragma once
// One tile of the stage picker: the stage number in digit pictures over a
// cleared, open or locked picture, or a gift box with its countdown while the
// stage carries a bonus reward. The picker renumbers its 32 tiles as it scrolls.
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class StageButton : public eng::Node {
public:
    enum State : int { LOCKED = 0, OPEN = 1, CLEARED = 2 };

    static StageButton* create(int stageNum, int clearLevel);
    using eng::Node::init;
    bool init(int stageNum, int clearLevel);

    // Shows the tile for stage `n` (nothing is redrawn for the same stage).
    void setStageNum(int n);
    int getStageNum() const { return stageNum; }
    int getStageButtonState() const;
    // Starts the tile's stage; a locked tile shakes its head instead.
    void click();
    // Pressed (130) or released (255) look of the cleared and open pictures.
    void setButtonOpacity(int opacity);
    // The tile's box in the picker layer's space, at the current scroll position.
    eng::Rect getBoundingBox() const override;
    void update(float dt) override;

    bool showsGiftBox() const { return countdown != nullptr; }
    // The look the tile takes: "cleared", "next", "locked" or "gift".
    const char* tintName() const;
    eng::Color3B tintColour() const;
    // A locked tile's answer to a tap, running for SHAKE_TIME.
    bool isShaking() const { return shaking; }
    static constexpr float SHAKE_TIME = 0.32f;
    eng::Label* getCountdown() const { return countdown; }
    eng::Node* getNumberNode() const { return numberNode; }

    // "H:MM:SS" of the seconds left until `until`.
    static std::string remainingText(long long until, long long now);
    // Whether `stage` carries a running gift box at `now`.
    static bool isBonusStage(int stage, long long now);
    static constexpr long long BONUS_BOX_SECONDS = 21600;

    // Digit pictures a tile keeps for reuse (stages have at most three digits).
    static constexpr int DIGITS = 3;

private:
    void redraw();
    void drawDigits();
    void drawGiftBox();
    void shake();

    // The number node's pictures are made once and reused as the tile is
    // renumbered, so scrolling makes and frees no nodes.
    eng::Node* numberNode = nullptr;
    eng::Sprite* digits[DIGITS] = {};
    eng::Sprite* giftBox = nullptr;
    eng::Sprite* timePill = nullptr;
    eng::Label* timeLabel = nullptr;
    eng::Sprite* clearedPicture = nullptr;
    eng::Sprite* openPicture = nullptr;
    eng::Sprite* lockedPicture = nullptr;
    eng::Label* countdown = nullptr;
    int stageNum = -1;
    int clearLevel = 0;
    bool shaking = false;
    float homeX = 0;   // where a shake starts and ends
};
