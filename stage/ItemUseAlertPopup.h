#pragma once
// Tells the player for 2 s that an item cannot be used now ("CANNOT_USE").
#include "ui/SBPopup.h"

class ItemUseAlertPopup : public SBPopup {
public:
    static constexpr float SHOW_TIME = 2.0f;
    static constexpr int TAG = 100;   // the board finds it by this tag

    static ItemUseAlertPopup* create();
    bool init() override;
    // Runs once, SHOW_TIME after the popup was made: the popup removes itself.
    // The back key waits for it like every touch does.
    void closePopup(float elapsed);

private:
    ItemUseAlertPopup() = default;
};
