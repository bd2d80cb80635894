#pragma once
// Small pieces the menu screens and popups share: the tinted background that
// follows the day/night setting, placing a tagged button, the full-screen
// dimmer, the gold counter that follows the save data, and the calendar-day key.
#include "engine/Sprite.h"
#include "services/SpriteNumber.h"
#include "ui/Button.h"
#include "ui/CanvasRect.h"

#include <ctime>
#include <string>

// The drawing order at which screens and popups add the popups they open.
inline constexpr int POPUP_Z = 100;

class MenuBackground {
public:
    // The untextured design-size picture at the canvas centre, tinted for the current setting.
    void build(eng::Node* parent);
    // Re-tints when the saved choice (or the hour, for the automatic one) changed.
    void follow();
    int applied() const { return applied_; }

    static constexpr eng::Color3B NIGHT{44, 49, 60};

private:
    void apply(int bgColor);
    eng::ColorRect* node_ = nullptr;
    int applied_ = -1;   // nothing applied yet; then 1 (day) or 2 (night)
};

// A single-picture button calling `owner->callback_btn(button, tag)`, placed and
// registered with the owner. The tag is also the button node's tag, which the
// state dump reports. nullptr when the picture is missing.
template <class Owner>
Button* placeButton(Owner* owner, eng::Node* parent, const std::string& file, TAG_BTN tag, eng::Vec2 at, int z)
{
    Button* b = owner->makeButton(file, tag);
    if (!b) return nullptr;
    b->setTag(tag);
    b->setPosition(at);
    parent->addChild(b, z);
    owner->addButton(b);
    return b;
}

// A picture at `at` under `parent`; nullptr (and nothing added) when it is missing.
eng::Sprite* placePicture(eng::Node* parent, const std::string& file, eng::Vec2 at, int z = 0);

// A gold amount drawn with digit pictures that follows PlayerInfo's gold each
// frame. Gold that arrives rolls up over about half a second, and the number
// gives a little jump as it lands; gold spent shows at once.
class GoldCounter {
public:
    SpriteNumber* build(eng::Node* parent, eng::Vec2 at, int z, float cellW, float cellH, const std::string& prefix,
                        int align);
    // Brings the shown amount a step nearer the saved gold; true when it moved.
    bool follow();
    int shown() const { return shown_; }
    bool isRolling() const { return shown_ != target_; }
    // True on the frame new gold was first seen (a purchase or a reward landing).
    bool justLanded() const { return landed_; }

private:
    SpriteNumber* number_ = nullptr;
    int shown_ = 0;
    int target_ = 0;
    bool landed_ = false;
};

// A short word that pops up at `at` over `parent` and goes by itself, with a
// chime: a purchase or a reward has landed. `key` names the text.
void showConfirmation(eng::Node* parent, eng::Vec2 at, const char* key);
// How many confirmations were shown in this run, and the words of the last (dump).
int confirmationsShown();
const std::string& lastConfirmation();

// The local calendar day as year since 1900 times 1000 plus day of the year:
// 1 February 2024 is 124031, 1 January 2025 is 125000.
int dayKey(const std::tm& local);
// Today's key from the game clock.
int todayKey();
