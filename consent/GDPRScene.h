#pragma once
// The consent scene shown before the intro to a player who must be asked.
// While the IP check for an unknown country runs, a loading cover takes every touch.
// At night it takes the withdrawal popup's night board and words, so that a
// first launch in the evening does not open on a white card.
#include "ui/PopupLooks.h"
#include "ui/SBLayer.h"

class GDPRScene : public SBLayer, private NightLook {
public:
    static eng::Scene* createScene();
    static GDPRScene* create();
    bool init() override;
    void callback_btn(Button* button, TAG_BTN tag) override;
    // Per frame while the IP check runs.
    void checkNetwork(float dt);

    static constexpr int TAG_LEARN_MORE = 0;
    static constexpr int TAG_AGREE = 33;
    static constexpr int TAG_DISAGREE = 34;
    static constexpr int COVER_TAG = 999;
    static constexpr const char* CHECK_KEY = "GDPRScene::checkNetwork";

    Button* getLoadingCover() const { return loadingCover; }

private:
    GDPRScene() = default;
    Button* loadingCover = nullptr;
};

// Hands over to the intro; the platform's own consent dialog is asked for
// only now, so that it never stands on top of this scene.
void gdprGoToIntro();
// The player declined (or pressed back): the application ends.
void gdprQuitApp();
