#pragma once
// The popup through which a player withdraws GDPR consent: keep or withdraw,
// then a notice asking to confirm; withdrawing ends the application, and the
// next start asks again.
#include "ui/PopupLooks.h"
#include "ui/SBPopup.h"

namespace eng {
class Sprite;
}

class GDPRPopup : public SBPopup, public NightLook {
public:
    static GDPRPopup* create();
    bool init() override;
    void callback_btn(Button* button, TAG_BTN tag) override;
    void quitApp(float dt);

    static constexpr float QUIT_DELAY = 0.3f;
    static constexpr const char* QUIT_KEY = "GDPRPopup::quitApp";
    bool isNoticeShown() const { return noticeShown; }

private:
    GDPRPopup() = default;
    void close();
    void showNotice();

    eng::Sprite* title = nullptr;
    eng::Sprite* content = nullptr;
    Button* answerYes = nullptr;   // tag 33
    Button* answerNo = nullptr;    // tag 34
    bool noticeShown = false;
    bool quitting = false;
};
