#pragma once
// The promotion page: twelve app icons on the downloaded background, a close,
// a more-games and a pulsing start button.
#include "ui/SBLayer.h"

#include <string>

class MoreScene : public SBLayer {
public:
    // The page; nothing while the promotion is not ready.
    static eng::Scene* createScene();
    static MoreScene* create();
    bool init() override;
    void onEnter() override;
    void callback_btn(Button* button, TAG_BTN tag) override;
    void gotoPackage(const std::string& appId);

    static constexpr int TAG_CLOSE = 1;
    static constexpr int TAG_MORE = 21;
    static constexpr int TAG_START = 56;
    static constexpr int INSTALLED_TAG = 75;
    static constexpr int MARK_TAG = 999;

private:
    MoreScene() = default;
};
