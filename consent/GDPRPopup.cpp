/*
 * Runs a two-step withdrawal on a single pair of answer buttons. showNotice() swaps the pictures
 * in place and sets noticeShown, and callback_btn() reads that flag along with the tag to decide
 * what a press means. Confirming withdraws the consent and, after a short delay, ends the
 * application through the function shared with GDPRScene.
 */
#include "consent/GDPRPopup.h"

#include "consent/GDPRScene.h"
#include "consent/GdprManager.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "services/SoundManager.h"
#include "ui/CanvasRect.h"

GDPRPopup* GDPRPopup::create()
{
    return eng::createWith(new GDPRPopup(), [](GDPRPopup* p) { return p->init(); });
}

bool GDPRPopup::init()
{
    if (!SBPopup::init()) return false;
    const eng::Size win = eng::Director::get()->getWinSize();
    const float W = win.width, H = win.height;
    // The menu under it darkens, as under every other popup.
    addChild(makeDimmer(), -1);
    if (eng::Sprite* board = eng::Sprite::create(themed("res/gdpr/board.webp"))) {
        board->setPosition(0.5f * W, 0.5f * H);
        addChild(board);
    }
    title = eng::Sprite::create(themed("res/gdpr/title_gdpr.webp"));
    content = eng::Sprite::create(themed("res/gdpr/content_gdpr.webp"));
    // showNotice() uses both without a check, so the popup is not created if either is missing.
    if (!title || !content) return false;
    title->setPosition(0.5f * W, 0.72f * H);
    content->setPosition(0.5f * W, 0.58f * H);
    addChild(title, 5);
    addChild(content, 5);

    Button* more = makeButton(themed("res/gdpr/learnmore.webp"), TAG_BTN(GDPRScene::TAG_LEARN_MORE));
    answerYes = makeButton("res/gdpr/bt_agree_b.webp", TAG_BTN(GDPRScene::TAG_AGREE));
    answerNo = makeButton("res/gdpr/bt_disagree.webp", TAG_BTN(GDPRScene::TAG_DISAGREE));
    if (!more || !answerYes || !answerNo) return false;
    more->setPosition(0.81f * W, 0.46f * H);
    answerYes->setPosition(0.26f * W, 0.34f * H);
    answerNo->setPosition(0.74f * W, 0.34f * H);
    for (Button* b : {more, answerYes, answerNo}) {
        addChild(b, 10);
        addButton(b);
    }
    return true;
}

void GDPRPopup::close()
{
    removeFromParent();
}

// The buttons keep their tags: from now on TAG_AGREE confirms the withdrawal and TAG_DISAGREE
// calls it off.
void GDPRPopup::showNotice()
{
    title->setTexture(eng::Texture::load(themed("res/gdpr/title_notice.webp")));
    content->setTexture(eng::Texture::load(themed("res/gdpr/content_notice.webp")));
    answerYes->setButton("res/gdpr/bt_yes.webp", "");
    answerNo->setButton("res/gdpr/bt_no.webp", "");
    noticeShown = true;
}

void GDPRPopup::callback_btn(Button*, TAG_BTN tag)
{
    // Once the withdrawal is confirmed, further presses are ignored for the 0.3 seconds until the
    // quit, Back included.
    if (quitting) return;
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    switch (int(tag)) {
    case GDPRScene::TAG_LEARN_MORE: GdprManager::getInstance()->goDetailView(); return;
    // Back leaves the consent as it was, at either step.
    case TAG_BACK: close(); return;
    case GDPRScene::TAG_AGREE:
        if (!noticeShown) {
            close();   // the agreement stays
            return;
        }
        // Recorded at once, not when the timer fires, so the answer does not depend on the delayed
        // quit.
        GdprManager::getInstance()->setDisAgree();
        quitting = true;
        scheduleOnce([this](float dt) { quitApp(dt); }, QUIT_DELAY, QUIT_KEY);
        return;
    case GDPRScene::TAG_DISAGREE:
        if (!noticeShown) showNotice();
        else close();
        return;
    default: return;
    }
}

void GDPRPopup::quitApp(float)
{
    gdprQuitApp();
}
