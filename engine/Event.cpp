// Touch and key dispatch with scene-graph and fixed priorities.
#include "engine/Event.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <algorithm>

namespace eng {

// Routes one touch at a time, and key events, to registered listeners. Each dispatch asks
// ordered() for the listeners by priority, holds references to them, and checks canHear() just
// before calling each one, because an earlier handler may have removed, disabled or detached a
// later one. A touch that begins gathers claimers, and its moves and its end or cancel go to those
// claimers alone. A stopped event ends the round it was sent in.
TouchListener* TouchListener::create()
{
    return createWith(new TouchListener(), [](TouchListener*) { return true; });
}

KeyListener* KeyListener::create()
{
    return createWith(new KeyListener(), [](KeyListener*) { return true; });
}

// The listener is retained until erase() releases it, but the node is not retained here, so
// removeForNode() has to run before the node dies. A null argument or a second registration
// changes nothing.
void EventDispatcher::addWithSceneGraphPriority(Listener* l, Node* node)
{
    if (!l || !node) return;
    if (l->registered_) { log("listener registered twice"); return; }
    l->retain();
    l->registered_ = true;
    l->node_ = node;
    l->fixed_ = 0;
    listeners_.push_back(l);
}

void EventDispatcher::addWithFixedPriority(Listener* l, int priority)
{
    if (!l) return;
    if (l->registered_) { log("listener registered twice"); return; }
    l->retain();
    l->registered_ = true;
    l->node_ = nullptr;
    l->fixed_ = priority;
    listeners_.push_back(l);
}

void EventDispatcher::erase(Listener* l)
{
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // Both fields are reset before the release, which may destroy the listener.
    l->registered_ = false;
    l->node_ = nullptr;
    // A dispatch in progress holds its own references, so this never frees a running handler.
    l->release();
}

void EventDispatcher::remove(Listener* l)
{
    if (l && l->registered_) erase(l);
}

void EventDispatcher::removeForNode(Node* node)
{
    if (!node) return;
    // Walks backwards so an erase does not shift entries still to be visited. Releasing a listener
    // can free objects that remove further listeners, hence the second bounds check.
    for (size_t i = listeners_.size(); i-- > 0;)
        if (i < listeners_.size() && listeners_[i]->node_ == node) erase(listeners_[i]);
}

// Drops a touch in progress without calling onCancelled. The loop rereads the list's end each
// time, so it copes with a release that removes other listeners.
void EventDispatcher::clear()
{
    claimers_.clear();
    down_ = false;
    while (!listeners_.empty()) erase(listeners_.back());
}

size_t EventDispatcher::count() const { return listeners_.size(); }

namespace {

struct Place {
    const Node* node;
    float layer = 0;
    long order = -1;   // position in drawing order; -1: not drawn
};

// Numbers the nodes the way they are drawn (children behind, the node, children in front).
void number(const Node* n, float inherited, long& next, std::vector<Place>& want)
{
    // A hidden node ends the walk here, so its whole subtree keeps order -1 and hears nothing.
    if (!n->isVisible()) return;
    // A global z of 0 means "same as the parent": under a parent in layer 5, a child with 0 is
    // also in layer 5.
    const float layer = n->getGlobalZOrder() != 0 ? n->getGlobalZOrder() : inherited;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by local z. With children at -1, 0 and 2, the first gets
    // number 0, the node 1, and the others 2 and 3.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) number(kids[i], layer, next, want);
    const long mine = next++;
    for (Place& p : want)
        if (p.node == n) { p.layer = layer; p.order = mine; }
    for (; i < kids.size(); ++i) number(kids[i], layer, next, want);
}

bool isTouchListener(const Listener* l) { return dynamic_cast<const TouchListener*>(l) != nullptr; }

} // namespace

// Returns negative fixed priorities first, then node listeners from the top down, then fixed
// priorities of zero and above: -5, -1, nodes, 0, 3.
std::vector<Listener*> EventDispatcher::ordered(bool touch) const
{
    std::vector<Listener*> before, graph, after;
    for (Listener* l : listeners_) {
        if (isTouchListener(l) != touch) continue;
        if (l->node_) graph.push_back(l);
        else (l->fixed_ < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](const Listener* a, const Listener* b) { return a->fixed_ < b->fixed_; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    std::vector<Place> places;
    for (Listener* l : graph)
        if (l->node_->isRunning()) places.push_back({l->node_});
    Director* d = Director::get();
    long next = 0;
    // Numbering runs on from the outgoing scene into the running one, so within a layer the
    // incoming scene hears first, as it is drawn on top.
    if (Scene* out = d->getOutgoingScene()) number(out, 0, next, places);
    if (Scene* run = d->getRunningScene()) number(run, 0, next, places);
    auto placeOf = [&](const Listener* l) -> const Place* {
        for (const Place& p : places)
            if (p.node == l->node_) return p.order >= 0 ? &p : nullptr;
        return nullptr;
    };
    // Hidden or detached nodes hear nothing; the node drawn on top hears first.
    std::vector<std::pair<const Place*, Listener*>> drawn;
    // These pairs point into places, which must not grow from here on.
    for (Listener* l : graph)
        if (const Place* p = placeOf(l)) drawn.emplace_back(p, l);
    // Stable, so two listeners on the same node keep their registration order.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
        if (a.first->layer != b.first->layer) return a.first->layer > b.first->layer;
        return a.first->order > b.first->order;
    });

    std::vector<Listener*> out = std::move(before);
    for (auto& [p, l] : drawn) out.push_back(l);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

namespace {
// Fixed-priority listeners have no node and need only be registered and enabled.
bool canHear(const Listener* l, bool registered)
{
    if (!registered || !l->isEnabled()) return false;
    return !l->node() || l->node()->isRunning();
}
} // namespace

void EventDispatcher::touchBegan(Vec2 p)
{
    markRedraw();   // a finger on the glass: draw the next frame
    if (down_) return;
    Director* d = Director::get();
    // No touch starts while scenes change, though one already down still gets its moves and its
    // end.
    if (d->isInTransition() || d->hasPendingScene()) return;
    touch_ = Touch{};
    touch_.location = touch_.startLocation = touch_.previousLocation = p;
    down_ = true;
    claimers_.clear();

    std::vector<RefPtr<Listener>> held;
    for (Listener* l : ordered(true)) held.emplace_back(l);
    Event ev;
    for (auto& ref : held) {
        auto* l = static_cast<TouchListener*>(ref.get());
        l->claimed_ = false;
        if (!canHear(l, l->registered_) || !l->onBegan) continue;
        auto began = l->onBegan;   // a handler may replace its own function
        if (!began(&touch_, &ev)) {
            if (ev.isStopped()) break;
            continue;
        }
        // The handler may have unregistered its own listener; it then claims nothing, but its
        // swallow setting still ends the round.
        if (l->registered_) {
            l->claimed_ = true;
            claimers_.emplace_back(l);
        }
        if (l->swallow_ || ev.isStopped()) break;
    }
}

void EventDispatcher::touchMoved(Vec2 p)
{
    markRedraw();   // a finger on the glass: draw the next frame
    if (!down_) return;
    touch_.previousLocation = touch_.location;
    touch_.location = p;
    // Iterates over a copy, since a handler may call clear() and empty claimers_.
    std::vector<RefPtr<TouchListener>> held = claimers_;
    Event ev;
    for (auto& l : held) {
        if (!canHear(l.get(), l->registered_) || !l->onMoved) continue;
        auto fn = l->onMoved;
        fn(&touch_, &ev);
        if (ev.isStopped()) break;
    }
}

void EventDispatcher::touchEnded(Vec2 p)
{
    markRedraw();   // a finger on the glass: draw the next frame
    if (!down_) return;
    touch_.previousLocation = touch_.location;
    touch_.location = p;
    releaseClaimers(&TouchListener::onEnded);
}

void EventDispatcher::touchCancelled()
{
    markRedraw();   // a finger on the glass: draw the next frame
    if (!down_) return;
    releaseClaimers(&TouchListener::onCancelled);
}

// The touch is over: every claimer hears the last event once and is released.
void EventDispatcher::releaseClaimers(TouchHandler TouchListener::*handler)
{
    // The touch is closed before any handler runs, so a handler that starts a new touch finds
    // clean state and its claimers are kept.
    down_ = false;
    std::vector<RefPtr<TouchListener>> held;
    held.swap(claimers_);
    Event ev;
    for (auto& l : held) {
        l->claimed_ = false;
        if (!canHear(l.get(), l->registered_) || !((*l).*handler)) continue;
        auto fn = (*l).*handler;   // a copy: the handler may replace itself
        fn(&touch_, &ev);
        if (ev.isStopped()) break;
    }
}

void EventDispatcher::keyPressed(KeyCode k)
{
    markRedraw();
    dispatchKey(k, true);
}
void EventDispatcher::keyReleased(KeyCode k) { dispatchKey(k, false); }

void EventDispatcher::dispatchKey(KeyCode k, bool pressed)
{
    std::vector<RefPtr<Listener>> held;
    for (Listener* l : ordered(false)) held.emplace_back(l);
    Event ev;
    for (auto& ref : held) {
        auto* l = static_cast<KeyListener*>(ref.get());
        if (!canHear(l, l->registered_)) continue;
        auto fn = pressed ? l->onPressed : l->onReleased;
        if (!fn) continue;
        fn(k, &ev);
        if (ev.isStopped()) break;
    }
}

} // namespace eng
