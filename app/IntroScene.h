#pragma once
// The logo screen: stays at least 1 s and until the platform's consent flow
// has ended, then opens the first real scene. It takes no touches or keys.
#include "engine/Scene.h"

class IntroScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static IntroScene* create();
    bool init() override;
    void skip(float elapsed);
    int getTickCount() const { return ticks; }

private:
    int ticks = 0;
};
