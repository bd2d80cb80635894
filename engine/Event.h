#pragma once
// Input: one-touch-at-a-time listeners and key listeners, with scene-graph
// priority (drawn on top hears first) or a fixed priority (negative numbers
// before the scene graph, positive after; smaller first).
#include "engine/Math.h"
#include "engine/Ref.h"

#include <functional>
#include <vector>

namespace eng {

class Node;

enum class KeyCode { Unknown = 0, Back, Escape, Backspace, Enter, Space, Left, Right, Up, Down, Menu };

struct Touch {
    int id = 0;
    Vec2 location;        // design points (origin bottom-left)
    Vec2 startLocation;
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

class Listener : public Ref {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    Node* node() const { return node_; }
    int fixedPriority() const { return fixed_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;   // scene-graph priority owner (not retained)
    int fixed_ = 0;
};

class TouchListener : public Listener {
public:
    static TouchListener* create();
    // Claiming (returning true) makes the listener receive moved/ended/cancelled.
    std::function<bool(Touch*, Event*)> onBegan;
    std::function<void(Touch*, Event*)> onMoved, onEnded, onCancelled;
    // A swallowing listener that claims a touch hides it from later listeners.
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool claimed_ = false;
};

class KeyListener : public Listener {
public:
    static KeyListener* create();
    std::function<void(KeyCode, Event*)> onPressed, onReleased;
};

class EventDispatcher {
public:
    // The dispatcher retains listeners until removed; a scene-graph listener is
    // removed automatically when its node leaves the scene.
    void addWithSceneGraphPriority(Listener* l, Node* node);
    void addWithFixedPriority(Listener* l, int priority);
    void remove(Listener* l);
    void removeForNode(Node* node);
    void clear();
    size_t count() const;

    // Input entry points (design points). One touch at a time: a began while
    // another touch is down is ignored.
    void touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(Vec2 p);
    void touchCancelled();
    bool isTouchDown() const { return down_; }
    void keyPressed(KeyCode k);
    void keyReleased(KeyCode k);

private:
    std::vector<Listener*> ordered(bool touch) const;
    void dispatchKey(KeyCode k, bool pressed);
    void erase(Listener* l);
    std::vector<Listener*> listeners_;               // retained
    using TouchHandler = std::function<void(Touch*, Event*)>;
    void releaseClaimers(TouchHandler TouchListener::*handler);
    std::vector<RefPtr<TouchListener>> claimers_;    // claimers of the current touch, in order
    Touch touch_;
    bool down_ = false;
};

} // namespace eng
