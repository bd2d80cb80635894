/*
 * Collects the presses reported to a screen or a popup in one shared log, so a test can check who
 * was told, by which button and with what tag. Screen and Pop append to the log from callback_btn,
 * and UiTest empties it and runs a scene holding one Screen before each test body. Touches and
 * keys go in through the director's event dispatcher.
 */
#pragma once
// A running screen layer with recording callbacks, and popups that record theirs.
#include "board/TestPictures.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/Headless.h"
#include "ui/SBLayer.h"
#include "ui/SBPopup.h"

#include <string>
#include <vector>

struct Press {
    std::string who;
    Button* button;
    int tag;
    // Lets a test compare a whole log at once; button is compared by address, so a match means the
    // same object.
    bool operator==(const Press&) const = default;
};

inline std::vector<Press>& pressLog()
{
    static std::vector<Press> log;
    return log;
}

class Screen : public SBLayer {
public:
    static Screen* create() { return eng::createWith(new Screen(), [](Screen* s) { return s->init(); }); }
    void callback_btn(Button* b, TAG_BTN tag) override { pressLog().push_back({"screen", b, tag}); }
};

class Pop : public SBPopup {
public:
    static Pop* create(std::string name)
    {
        return eng::createWith(new Pop(), [&](Pop* p) { p->name = std::move(name); return p->init(); });
    }
    void callback_btn(Button* b, TAG_BTN tag) override { pressLog().push_back({name, b, tag}); }
    std::string name;
};

class UiTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Has to follow the base SetUp, which sets a list holding the source tree alone.
        eng::Files::get()->setSearchPaths({testpics::sharedRoot(), testsupport::sourceDir()});
        pressLog().clear();
        scene = eng::Scene::create();
        screen = Screen::create();
        scene->addChild(screen);
        eng::Director::get()->runWithScene(scene);
        testsupport::stepFrames(1);
    }

    // A plain square button of `size` at (x, y) that reports `tag` to its owner.
    template <class Owner>
    static Button* square(Owner* owner, eng::Node* parent, float x, float y, TAG_BTN tag, int z = 0, float size = 100)
    {
        Button* b = Button::create(eng::ColorRect::create({200, 200, 200, 255}, size, size),
                                   [owner, tag](Button* btn) { owner->callback_btn(btn, tag); });
        b->setPosition(x, y);
        parent->addChild(b, z);
        // addChild puts the button in the tree and addButton makes it known to the owner. The two
        // can differ: a button on a panel has the panel as parent and the popup as owner.
        owner->addButton(b);
        return b;
    }

    // No frame is stepped here, unlike testsupport::tap, so a press must reach the log within the
    // touchEnded call itself.
    static void tap(eng::Vec2 p)
    {
        eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
        ev->touchBegan(p);
        ev->touchEnded(p);
    }
    static void back()
    {
        eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
        ev->keyPressed(eng::KeyCode::Back);
        ev->keyReleased(eng::KeyCode::Back);
    }

    eng::Scene* scene = nullptr;
    Screen* screen = nullptr;
};
