// Timers keyed by owner and name.
#include "engine/Scheduler.h"

#include "engine/Clock.h"

#include <algorithm>

namespace eng {

void Scheduler::schedule(void* owner, const std::string& key, Fn fn, float interval, int repeat, float delay, bool paused)
{
    if (!fn) return;
    // Re-scheduling a key replaces the timer; the old one may be the callback running now,
    // so it is only marked and goes at the end of the pass.
    unschedule(owner, key);
    auto e = std::make_unique<Entry>();
    e->owner = owner;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = std::max(0.0f, interval);
    e->delay = std::max(0.0f, delay);
    e->elapsed = 0;
    e->since = 0;
    e->repeat = repeat;
    e->firstDone = false;
    e->paused = paused;
    e->dead = false;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule(void* owner, const std::string& key)
{
    bool any = false;
    for (auto& e : entries_)
        if (!e->dead && e->owner == owner && e->key == key) { e->dead = true; any = true; }
    if (any) compact();
}

void Scheduler::unscheduleAll(void* owner)
{
    bool any = false;
    for (auto& e : entries_)
        if (!e->dead && e->owner == owner) { e->dead = true; any = true; }
    if (any) compact();
}

bool Scheduler::isScheduled(void* owner, const std::string& key) const
{
    for (auto& e : entries_)
        if (!e->dead && e->owner == owner && e->key == key) return true;
    return false;
}

void Scheduler::setPaused(void* owner, bool paused)
{
    for (auto& e : entries_)
        if (e->owner == owner) e->paused = paused;
}

void Scheduler::update(float dt)
{
    if (!(dt >= 0)) dt = 0;
    updating_ = true;
    // Timers added by a callback wait for the next pass.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.paused) continue;
        e.elapsed += dt;
        e.since += dt;
        const double due = e.firstDone ? e.interval : e.delay;
        if (e.elapsed + TIME_SLACK < due) continue;
        const float told = float(e.since);
        e.since = 0;
        e.firstDone = true;
        // A timer that falls behind fires once a frame and carries at most one interval.
        e.elapsed = e.interval > 0 ? std::min(e.elapsed - due, e.interval) : 0;
        if (e.repeat == 0) e.dead = true;
        else if (e.repeat > 0) --e.repeat;
        e.fn(told);   // may add, remove or replace timers, including this one
    }
    updating_ = false;
    compact();
}

void Scheduler::compact()
{
    if (updating_) return;
    if (std::none_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; })) return;
    auto mid = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
    // Destroying a callback may release nodes whose destructors unschedule: do it outside the list.
    std::vector<std::unique_ptr<Entry>> gone(std::make_move_iterator(mid), std::make_move_iterator(entries_.end()));
    entries_.erase(mid, entries_.end());
    gone.clear();
}

void Scheduler::clear()
{
    for (auto& e : entries_) e->dead = true;
    compact();
}

double Scheduler::timeToNext() const
{
    double next = -1;
    for (const auto& e : entries_) {
        if (e->dead || e->paused) continue;
        const double due = e->firstDone ? e->interval : e->delay;
        const double left = std::max(0.0, due - e->elapsed);
        if (next < 0 || left < next) next = left;
    }
    return next;
}

size_t Scheduler::count() const
{
    size_t n = 0;
    for (auto& e : entries_)
        if (!e->dead) ++n;
    return n;
}

} // namespace eng
