#pragma once
// The hub. This first version offers the two single-player modes; the full
// menu (shop, settings, rewards, game service) comes with its own issue.
#include "engine/Event.h"
#include "engine/Scene.h"

class MainScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static MainScene* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void startStage();
    void startEndless();

private:
    eng::Node* addMenuButton(const char* text, float y);
    eng::RefPtr<eng::TouchListener> touch;
    eng::Node* stageButton = nullptr;
    eng::Node* endlessButton = nullptr;
    bool leaving = false;
};
