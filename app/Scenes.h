#pragma once
// The one place that names every screen: fills the scene registry
// (ui/SceneRegistry.h). Start-up calls it before the first scene; calling it
// again changes nothing.
void registerScenes();
