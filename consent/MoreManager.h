#pragma once
// More-games promotion. The catalogue fetch and its page come with their own
// issue; until then the promotion is never shown.
#include "engine/Scene.h"

class MoreManager {
public:
    static MoreManager* getInstance();
    bool isMoreViewOk();

private:
    MoreManager() = default;
};

class MoreScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static MoreScene* create();
    bool init() override;
};
