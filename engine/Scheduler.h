#pragma once
// Timers keyed by (owner, key). Iteration survives timers being added or
// removed from inside a callback. Timers of an owner that is not in the
// running scene are paused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Fn = std::function<void(float)>;
    // repeat < 0: forever; repeat = 0: once. interval 0 fires every frame.
    void schedule(void* owner, const std::string& key, Fn fn, float interval, int repeat, float delay, bool paused);
    void unschedule(void* owner, const std::string& key);
    void unscheduleAll(void* owner);
    bool isScheduled(void* owner, const std::string& key) const;
    void setPaused(void* owner, bool paused);
    // Runs every due timer; a timer that falls behind fires once per frame at most.
    void update(float dt);
    void clear();
    size_t count() const;
    // Seconds until the earliest running timer is due (0 when a per-frame
    // timer runs or one is already due); a negative value when none runs.
    double timeToNext() const;

private:
    struct Entry {
        void* owner;
        std::string key;
        Fn fn;
        double interval, delay;
        double elapsed;   // towards the next firing (keeps the remainder)
        double since;     // since the last firing: what the callback is told
        int repeat;       // remaining repeats after the first firing; <0 forever
        bool firstDone, paused, dead;
    };
    void compact();
    // Entries live on the heap so a callback can add timers while it runs.
    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
};

} // namespace eng
