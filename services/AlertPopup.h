#pragma once
// One message with a single yes button. Nothing opens it yet; it is ready for
// a feature that needs the game service ("REQUIRED_GAMECENTER").
#include "ui/HexaPopup.h"

enum AlertPopupType : int {
    ALERT_REQUIRED_GAMECENTER = 0,
};

class AlertPopup : public HexaPopup {
public:
    static constexpr TAG_BTN TAG_YES = TAG_BTN(33);

    // The caller adds the popup to its popup layer at drawing order 100.
    static AlertPopup* create(AlertPopupType type);
    using HexaPopup::init;
    bool init(int kind);
    void onEnter() override;
    void drawUI() override;
    void callback_btn(Button* button, TAG_BTN tag) override;
    // The answer without the button sound.
    void callbackYes();

    int getKind() const { return kind; }
    std::string currentView() const override;

    // The text key of a kind; nullptr for a kind without a message.
    static const char* messageKey(int kind);

private:
    AlertPopup() = default;
    int kind = 0;
    bool answered = false;
};
