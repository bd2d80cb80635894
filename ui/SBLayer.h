#pragma once
// Base of every full-screen scene layer: owns the screen's buttons and routes
// touches and the back key to them (ButtonLayer). A press reaches callback_btn
// with the button's tag; the back key arrives as tag 1 with no button.
#include "ui/ButtonLayer.h"

class SBLayer : public ButtonLayer {
public:
    bool init() override;
    // Listeners live from the end of the entering transition to the start of the exit.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

protected:
    SBLayer() : ButtonLayer(false) {}
};

// What every scene class's createScene does: a new scene holding its root
// layer scaled by the screen scale (no layer when its set-up failed).
eng::Scene* sceneWithLayer(eng::Node* layer);
