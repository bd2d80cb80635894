/*
 * Gives menu tests a prepared session and short helpers to drive and inspect the screens. A test
 * runs a scene, sends touches or keys through the director's dispatcher, steps frames so that the
 * results appear, and then searches the node tree of the running scene. The helpers keep no state
 * of their own: they work on the shared director, player and sound manager, so whatever one step
 * leaves there is seen by the next.
 */
#pragma once
// The menus on the game's own pictures, with a recording host, a fresh save
// and the fixed clock; touches go through the event dispatcher like a finger's.
#include "app/Scenes.h"
#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "bridge/RecordingHost.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Scene.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "support/Headless.h"
#include "support/Session.h"
#include "ui/SBPopup.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

class MenusTest : public testsupport::SessionTest<RecordingHost> {
protected:
    // A derived fixture that overrides this must call it before entering a menu, as the scenes are
    // registered here.
    void SetUp() override
    {
        SessionTest::SetUp();
        registerScenes();
    }

    static PlayerInfo& player() { return *PlayerInfo::getInstance(); }
    static void frames(int n) { testsupport::stepFrames(n); }
    // Sixty frames make a second, and adding 0.5 rounds to the nearest frame: 0.99 s is 59.4 and
    // steps 59.
    static void seconds(double s) { testsupport::stepFrames(int(s * 60 + 0.5)); }

    // Runs `scene` and lets it settle for a frame.
    static void run(eng::Scene* scene)
    {
        eng::Director::get()->runWithScene(scene);
        frames(1);
    }

    static eng::EventDispatcher* input() { return eng::Director::get()->getEventDispatcher(); }
    static void down(eng::Vec2 p) { input()->touchBegan(p); }
    static void move(eng::Vec2 p) { input()->touchMoved(p); }
    static void up(eng::Vec2 p) { input()->touchEnded(p); }
    // No frame passes between press and release or afterwards, so a test steps frames itself
    // before checking anything that appears later.
    static void tap(eng::Vec2 p)
    {
        down(p);
        up(p);
    }
    static void back()
    {
        input()->keyPressed(eng::KeyCode::Back);
        input()->keyReleased(eng::KeyCode::Back);
    }

    // The first node of type T under the running scene, or nullptr.
    template <class T>
    static T* find()
    {
        eng::Scene* s = eng::Director::get()->getRunningScene();
        return s ? findIn<T>(s) : nullptr;
    }
    template <class T>
    static T* findIn(eng::Node* n)
    {
        // Depth first with the node itself before its children, so a parent wins over its
        // descendants. The cast also accepts classes derived from T.
        if (auto* t = dynamic_cast<T*>(n)) return t;
        for (eng::Node* c : n->getChildren())
            if (T* t = findIn<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    static int count()
    {
        int n = 0;
        walk([&](eng::Node* node) { n += dynamic_cast<T*>(node) != nullptr; });
        return n;
    }
    static void walk(const std::function<void(eng::Node*)>& fn)
    {
        // A std::function held by name, because a lambda cannot call itself directly.
        std::function<void(eng::Node*)> rec = [&](eng::Node* n) {
            fn(n);
            for (eng::Node* c : n->getChildren()) rec(c);
        };
        if (eng::Scene* s = eng::Director::get()->getRunningScene()) rec(s);
    }
    static std::vector<std::string> openPopups()
    {
        std::vector<std::string> out;
        // Dereferencing gives the popup's actual class instead of SBPopup. The text of these names
        // depends on the compiler, so compare them with typeid(...).name() and not with literals.
        for (SBPopup* p : SBPopup::openPopups()) out.push_back(typeid(*p).name());
        return out;
    }
    // Reading also empties the list, so tests call this and drop the result to forget earlier
    // sounds.
    std::vector<int> effects() { return SoundManager::getInstance()->takePlayedEffects(); }
};
