#pragma once
// Terms-and-privacy agreement for Korean players. The policy check and the
// agreement screen come with their own issue; until then no player is asked.
#include "engine/Ref.h"
#include "engine/Scene.h"

class AgreeManager : public eng::Ref {
public:
    static AgreeManager* getInstance();
    static void closeInstance();
    // Whether the first scene must be the agreement screen.
    bool is_AgreeSceneView();

private:
    AgreeManager() = default;
};

class AgreeLayer : public eng::Layer {
public:
    static eng::Scene* scene();
    static AgreeLayer* create();
    bool init() override;
};
