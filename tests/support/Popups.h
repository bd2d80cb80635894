#pragma once
// Finding what is on screen and touching it: open popups by class, the running
// screen's root layer, buttons by tag, and taps and the back key the way a
// finger and the device deliver them.
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Scene.h"
#include "support/Headless.h"
#include "ui/Button.h"
#include "ui/SBPopup.h"

#include <vector>

namespace testsupport {

inline void tap(eng::Vec2 p)
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    ev->touchBegan(p);
    stepFrames(1);
    ev->touchEnded(p);
    stepFrames(1);
}

inline void backKey()
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    ev->keyPressed(eng::KeyCode::Back);
    ev->keyReleased(eng::KeyCode::Back);
    stepFrames(1);
}

// The newest open popup of class T, or nullptr.
template <class T>
T* topPopup()
{
    const auto& open = SBPopup::openPopups();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (T* p = dynamic_cast<T*>(*it)) return p;
    return nullptr;
}

template <class T>
int openCount()
{
    int n = 0;
    for (SBPopup* p : SBPopup::openPopups()) n += dynamic_cast<T*>(p) != nullptr;
    return n;
}

// The running scene's first child of class T (screens are the scene's layers).
template <class T>
T* runningLayer()
{
    eng::Scene* s = eng::Director::get()->getRunningScene();
    if (!s) return nullptr;
    for (eng::Node* c : s->getChildren())
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// A visible button below `root` whose callback reports `tag` is not knowable
// from outside, so buttons are found by position: the visible button under p.
inline Button* buttonAt(eng::Node* root, eng::Vec2 p)
{
    if (auto* b = dynamic_cast<Button*>(root); b && b->isVisible() && b->getRect().contains(p)) return b;
    for (eng::Node* c : root->getChildren())
        if (Button* b = buttonAt(c, p)) return b;
    return nullptr;
}

inline size_t listenerCount()
{
    return eng::Director::get()->getEventDispatcher()->count();
}

} // namespace testsupport
