#pragma once
// A short text (usually a number) drawn as a row of per-character pictures on
// a fixed pitch: character c of prefix P and extension E is the picture "PcE"
// ("res/result/num_point" + "7" + "." + "webp").
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

// "x%d": how counts (items, hits, cells left) are written for the digit pictures.
std::string countText(int n);

class SpriteNumber : public eng::Node {
public:
    static constexpr int PICTURE_TAG = 88;
    static constexpr uint8_t PICTURE_OPACITY = 225;
    static constexpr size_t TEXT_CAP = 19, PREFIX_CAP = 255, EXTENSION_CAP = 15;
    enum Align : int { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

    // A null container makes the pictures children of the number itself.
    static SpriteNumber* create(const std::string& text, float x, float y, float cellWidth, float cellHeight, int zOrder,
                                const std::string& prefix, const std::string& extension, eng::Node* container = nullptr,
                                bool fromAtlas = false);
    static SpriteNumber* create(int value, float x, float y, float cellWidth, float cellHeight, int zOrder,
                                const std::string& prefix, const std::string& extension, eng::Node* container = nullptr,
                                bool fromAtlas = false);
    ~SpriteNumber() override;

    using eng::Node::init;   // the plain set-up stays reachable beside ours
    bool init(const std::string& text, eng::Vec2 position, eng::Size cellSize, int zOrder, const std::string& prefix,
              const std::string& extension, eng::Node* container, bool fromAtlas);

    void makeNumSprite();
    void setAlign(int alignment);
    int getAlign() const { return alignment_; }
    void setNum(int value);
    void setNum(const std::string& text);
    void setNum(int value, int zOrder);
    void setNum(const std::string& text, int zOrder);
    // Leading decimal digits of the text; 0 when there are none.
    int getNum() const;
    const std::string& getText() const { return text_; }

    // Moves the pictures by (point - stored position) without a rebuild.
    void setPositionNum(eng::Vec2 point);
    // Moves the number node itself.
    void setPositionNum(float x, float y) { setPosition(x, y); }
    eng::Vec2 getPositionNum() const { return position_; }
    void moveTo(float duration, eng::Vec2 point);
    void moveTo(float duration, float x, float y) { moveTo(duration, eng::Vec2(x, y)); }
    // Runs a clone of `action` on every picture.
    void runActionNum(eng::Action* action);
    void setColorNum(eng::Color3B colour);
    void setVisibleNum(bool visible);
    void setNumScale(float s);

    // Union of the pictures' boxes; the zero rectangle without pictures.
    eng::Rect getBoundingBox() const override;
    const std::vector<eng::RefPtr<eng::Sprite>>& pictures() const { return digits_; }

protected:
    SpriteNumber() = default;

private:
    eng::Node* target() { return container_ ? container_ : this; }
    void clearPictures();

    std::vector<eng::RefPtr<eng::Sprite>> digits_;
    eng::Node* container_ = nullptr;   // not retained; the caller owns it
    std::string text_, prefix_, extension_;
    eng::Vec2 position_;
    eng::Size cell_;
    int zOrder_ = 0;
    int alignment_ = ALIGN_CENTER;
    float scale_ = 1.0f;
    bool fromAtlas_ = false;
};
