#pragma once
// The one place that names every screen: fills the scene registry
// (ui/SceneRegistry.h). Start-up calls it before the first scene; calling it
// again changes nothing.
void registerScenes();

namespace eng { class Scene; }
// The board for the session's game mode, with that mode's parts installed.
eng::Scene* createBoardScene();
