// The action base and the manager that steps every node's actions once a frame.
#include "engine/Action.h"

#include <algorithm>

namespace eng {

void Action::start(Node* target) { target_ = target; }

void ActionManager::add(Action* a, Node* target, bool paused)
{
    if (!a || !target) return;
    for (const Entry& e : entries_)
        if (e.action == a && !e.dead) return;   // already running
    a->retain();
    entries_.push_back({a, target, paused, false});
    a->start(target);
}

void ActionManager::remove(Action* a)
{
    bool any = false;
    for (Entry& e : entries_)
        if (e.action == a && !e.dead) { e.dead = true; a->stop(); any = true; }
    if (any) compact();
}

void ActionManager::removeAll(Node* target)
{
    bool any = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target != target || e.dead) continue;
        e.dead = true;
        any = true;
        entries_[i].action->stop();   // a stop handler may add actions: index again
    }
    if (any) compact();
}

void ActionManager::removeByTag(int tag, Node* target)
{
    bool any = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target != target || e.dead || e.action->getTag() != tag) continue;
        e.dead = true;
        any = true;
        entries_[i].action->stop();
    }
    if (any) compact();
}

bool ActionManager::hasRunning() const
{
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead && !e.paused; });
}

size_t ActionManager::count(Node* target) const
{
    size_t n = 0;
    for (const Entry& e : entries_)
        if (e.target == target && !e.dead) ++n;
    return n;
}

void ActionManager::setPaused(Node* target, bool paused)
{
    for (Entry& e : entries_)
        if (e.target == target) e.paused = paused;
}

void ActionManager::update(float dt)
{
    if (!(dt >= 0)) dt = 0;
    updating_ = true;
    // Actions started by a callback begin stepping next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].paused) continue;
        Action* a = entries_[i].action;
        a->step(dt);                       // may add or stop actions (the vector may move)
        if (entries_[i].dead || !a->isDone()) continue;
        entries_[i].dead = true;
        a->stop();
    }
    updating_ = false;
    compact();
}

void ActionManager::compact()
{
    if (updating_) return;
    if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; })) return;
    std::vector<Action*> gone;
    auto keep = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->dead) gone.push_back(it->action);
        else *keep++ = *it;
    }
    entries_.erase(keep, entries_.end());
    // Releasing may free nodes held by call-backs, and they remove their own actions.
    for (Action* a : gone) a->release();
}

void ActionManager::clear()
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        entries_[i].dead = true;
        entries_[i].action->stop();
    }
    compact();
}

} // namespace eng
