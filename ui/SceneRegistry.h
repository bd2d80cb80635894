#pragma once
// Screens open one another by id, never by including each other's headers.
// app/Scenes.cpp fills in one factory per id at start-up (registerScenes);
// a screen asks for the id it wants. The board's factory builds the board for
// the session's game mode.
#include "engine/Director.h"

enum class SceneId { INTRO, AGREE, GDPR, MORE, MAIN, STAGE_SELECT, BOARD, EDITOR };

// Popups that one screen folder shows over another's screen (the shop over
// the board), filled in beside the scenes.
enum class PopupId { SHOP_CASH, SHOP_ITEMS, BONUS_REWARD, GDPR_WITHDRAWAL };

class SBPopup;

namespace SceneRegistry {

using Factory = eng::Scene* (*)();

// Registering an id again replaces its factory; nullptr removes it.
void set(SceneId id, Factory factory);
bool has(SceneId id);
// A new scene for `id`, or nullptr when none is registered or set-up failed.
eng::Scene* create(SceneId id);
// Replaces the running scene with a new `id` scene. False, and the running
// scene stays, when there is no scene to show.
bool open(SceneId id, eng::Transition transition = eng::Transition::None, float duration = 0.4f);

using PopupFactory = SBPopup* (*)();
void setPopup(PopupId id, PopupFactory factory);
// A new popup for the caller to add, or nullptr while none is registered.
SBPopup* createPopup(PopupId id);

} // namespace SceneRegistry
