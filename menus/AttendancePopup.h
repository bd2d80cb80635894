#pragma once
// The daily stamp card: a seven-step cycle of gifts, one step per day on
// which the menu was entered. Today's gift is paid when the card leaves.
#include "ui/PopupLooks.h"
#include "ui/SBPopup.h"

#include <string>

class AttendancePopup : public SBPopup, public NightLook {
public:
    struct Gift {
        enum Kind { Gold, ItemPlus, ItemMinus } kind;
        int amount;
    };
    static constexpr int STEPS = 7;
    static const Gift GIFTS[STEPS];
    static const eng::Vec2 STAMPS[STEPS];

    static AttendancePopup* create();
    bool init() override;
    void onExit() override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    int getStep() const { return step; }
    std::string currentView() const override { return "step " + std::to_string(step); }
    // Pays `step`'s gift into the save data and stores the step as the last one paid.
    static void payGift(int step);

private:
    int step = 0;
    bool paid = false;
};
