#pragma once
// The hub: stage and endless play, a two-player match where the host has a
// match service, the shop, settings, the game-service slide menu, the outside
// links and the quit choice. The first menu entry of each local calendar day
// opens the attendance card.
#include "engine/Label.h"
#include "menus/MenuCommon.h"
#include "ui/SBLayer.h"

#include <vector>

class MainScene : public SBLayer {
public:
    static eng::Scene* createScene();
    static MainScene* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    // Opens the attendance card when today's key is newer than the saved one.
    void checkAttendance();
    int getAppliedColor() const { return background.applied(); }
    int getShownGold() const { return gold.shown(); }

    // Development builds show a map editor button (tag 56) beside the gold bar;
    // the desktop turns it on with --dev-menu.
    static void setEditorButtonShown(bool on);
    static bool isEditorButtonShown();

    // The bottom bar's word under each picture, for the dump and tests.
    static constexpr float BAR_LABEL_FONT = 20;

private:
    void buildButtons();
    void labelBarButton(Button* button, const char* key);
    void colourBarLabels();
    void openPopup(eng::Node* popup);
    MenuBackground background;
    GoldCounter gold;
    std::vector<eng::Label*> barLabels;
    int labelsTheme = -1;   // the background the labels were coloured for
    bool leaving = false;   // a scene replacement is on its way
};
