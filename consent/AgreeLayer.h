#pragma once
// The terms-and-privacy agreement screen for Korean players.
#include "engine/Event.h"
#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/ButtonRouter.h"
#include "ui/PopupLooks.h"

// The agreement screen: two rows to tick, two links, and OK once both are ticked.
// In the evening its cards take their night pictures, as the popups do.
class AgreeLayer : public eng::Layer, private NightLook {
public:
    static eng::Scene* scene();
    static AgreeLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Node tags of the screen's items.
    enum { ITEM_TERMS = 0, ITEM_PRIVACY = 1, ITEM_TERMS_LINK = 2, ITEM_PRIVACY_LINK = 3, ITEM_OK = 4 };
    void cb_button_touched(Button* item);

    bool isTermsTicked() const { return termsTicked; }
    bool isPrivacyTicked() const { return privacyTicked; }
    bool isOkEnabled() const { return okEnabled; }
    Button* getItem(int tag) const;
    eng::Node* getBoard() const { return board; }

private:
    AgreeLayer() : router(false) {}
    void setOkEnabled(bool on);
    void onBack();
    void removeKeyListener();

    eng::Size visibleSize;
    eng::Vec2 origin;
    eng::Node* board = nullptr;
    Button* okButton = nullptr;
    eng::Node* termsCheck = nullptr;
    eng::Node* privacyCheck = nullptr;
    bool termsTicked = false, privacyTicked = false, okEnabled = false;
    eng::RefPtr<eng::KeyListener> keyListener;
    eng::RefPtr<eng::TouchListener> touchListener;
    ButtonRouter router;
};
