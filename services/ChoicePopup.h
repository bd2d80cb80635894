#pragma once
// A yes-or-no question whose kind decides the message and what each answer
// does: quit the app, leave a game, rate the game, start the game again.
#include "ui/HexaPopup.h"

enum ChoicePopupType : int {
    CHOICE_QUIT_APPLICATION = 0,
    CHOICE_QUIT_MULTI_GAME = 1,
    CHOICE_QUIT_GAME = 2,
    CHOICE_REVIEW = 3,
    CHOICE_RESTART = 4,
};

class ChoicePopup : public HexaPopup {
public:
    static constexpr TAG_BTN TAG_NO = TAG_BTN(1);
    static constexpr TAG_BTN TAG_MORE = TAG_BTN(21);
    static constexpr TAG_BTN TAG_YES = TAG_BTN(33);
    // The store page a "yes" to the review question opens.
    static constexpr const char* STORE_PACKAGE = "com.plovtek.tessarinth";

    // The caller adds the popup to its popup layer at drawing order 100.
    static ChoicePopup* create(ChoicePopupType type);
    using HexaPopup::init;
    bool init(int kind);
    void onEnter() override;
    void drawUI() override;
    // Every press plays the button sound; yes (33), more (21), anything else is no.
    void callback_btn(Button* button, TAG_BTN tag) override;
    void callbackYes();
    void callbackNo();

    int getKind() const { return kind; }
    // True once an answer was given: the popup takes no second one.
    bool isAnswered() const { return answered; }
    std::string currentView() const override;

    static const char* messageKey(int kind);
    static const char* kindName(int kind);

private:
    ChoicePopup() = default;
    void pressMore();

    int kind = 0;
    bool answered = false;
};
