/*
 * Keeps one factory pointer per id in two tables, one for scenes and one for popups. Entries start
 * as null, so an unregistered id yields nullptr, and only the scene lookup logs it.
 */
#include "ui/SceneRegistry.h"

#include "engine/Log.h"

#include <array>

namespace {
// EDITOR is 7, which gives 8 slots. Lookups are unchecked, so an id added after it must take its
// place here.
constexpr size_t SCENE_COUNT = size_t(SceneId::EDITOR) + 1;
std::array<SceneRegistry::Factory, SCENE_COUNT> factories{};
constexpr size_t POPUP_COUNT = size_t(PopupId::GDPR_WITHDRAWAL) + 1;
std::array<SceneRegistry::PopupFactory, POPUP_COUNT> popupFactories{};
}

void SceneRegistry::set(SceneId id, Factory factory) { factories[size_t(id)] = factory; }

bool SceneRegistry::has(SceneId id) { return factories[size_t(id)] != nullptr; }

eng::Scene* SceneRegistry::create(SceneId id)
{
    const Factory factory = factories[size_t(id)];
    if (!factory) {
        eng::log("no scene registered for id %d", int(id));
        return nullptr;
    }
    return factory();
}

bool SceneRegistry::open(SceneId id, eng::Transition transition, float duration)
{
    eng::Scene* next = create(id);
    // Tested before the director is called, so a failure leaves the running scene alone.
    if (!next) return false;
    eng::Director::get()->replaceScene(next, transition, duration);
    return true;
}

void SceneRegistry::setPopup(PopupId id, PopupFactory factory) { popupFactories[size_t(id)] = factory; }

SBPopup* SceneRegistry::createPopup(PopupId id)
{
    const PopupFactory factory = popupFactories[size_t(id)];
    return factory ? factory() : nullptr;
}
