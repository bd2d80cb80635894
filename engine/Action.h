#pragma once
// Actions are small values composed from a few primitives. Each advances by
// the frame's delta and lands exactly on its end value on the frame its
// duration ends. Build them with the factories in `act::`.
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace eng {

class Node;
class Texture;

class Action : public Ref {
public:
    ~Action() override = default;
    virtual Action* clone() const = 0;
    virtual void start(Node* target);
    // Advances by dt; returns the time left over after the action finished
    // (so sequences hand the remainder to the next step).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    virtual float duration() const { return 0; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Actions are many, small and short-lived (a line clear makes 150 of them):
    // their memory comes from free lists of recycled blocks.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

protected:
    Node* target_ = nullptr;   // not retained: the node owns its actions
    int tag_ = -1;
};

// Runs every node's actions once per frame; actions of nodes outside the
// running scene are paused.
class ActionManager {
public:
    void add(Action* a, Node* target, bool paused);
    void removeAll(Node* target);
    void remove(Action* a);
    void removeByTag(int tag, Node* target);
    size_t count(Node* target) const;
    // True while any action runs (not paused, not finished).
    bool hasRunning() const;
    void setPaused(Node* target, bool paused);
    void update(float dt);
    void clear();

private:
    struct Entry { Action* action; Node* target; bool paused; bool dead; };
    void compact();
    std::vector<Entry> entries_;   // actions retained
    bool updating_ = false;
};

namespace act {
// Intervals
Action* moveTo(float d, Vec2 p);
Action* moveBy(float d, Vec2 delta);
Action* scaleTo(float d, float s);
Action* scaleTo(float d, float sx, float sy);
Action* fadeTo(float d, uint8_t opacity);
Action* fadeIn(float d);
Action* fadeOut(float d);
Action* tintTo(float d, Color3B c);
Action* rotateBy(float d, float degrees);
// Toggles visibility `times` times over d seconds, restoring visibility at the end.
Action* blink(float d, int times);
// Content size change (nine-slice frames grow and shrink with this).
Action* resizeTo(float d, Size s);
// Frame animation: shows each texture for `perFrame` seconds (on a Sprite).
Action* animate(std::vector<Texture*> frames, float perFrame, bool restoreOriginal = false);
Action* delay(float d);
// Instants
Action* call(std::function<void()> fn);
Action* removeSelf();
Action* show();
Action* hide();
// Composition
Action* sequence(std::initializer_list<Action*> steps);
Action* sequence(const std::vector<Action*>& steps);
Action* together(std::initializer_list<Action*> parts);   // parallel group
Action* repeat(Action* a, int times);
Action* forever(Action* a);
// Easing (rate as in t^rate)
Action* easeIn(Action* a, float rate);
Action* easeOut(Action* a, float rate);
Action* easeInOut(Action* a, float rate);
Action* bounceOut(Action* a);
} // namespace act

} // namespace eng
