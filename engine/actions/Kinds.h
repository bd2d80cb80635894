#pragma once
// The two kinds of primitive actions the composites are built from (engine-internal).
#include "engine/Action.h"
#include "engine/Clock.h"

namespace eng::act_detail {

// A tween over a duration: tween(t) sets the state for progress t (0 at the start,
// exactly 1 on the frame the duration is reached).
class Interval : public Action {
public:
    explicit Interval(float d) : d_(d > 0 ? d : 0) {}
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float duration() const override { return d_; }
    virtual void tween(float t) = 0;

protected:
    // Called by start() once the target is set: capture the starting state.
    virtual void begin() {}
    float d_;
    double elapsed_ = 0;
    bool done_ = false;
};

// Happens once, on its first step; passes the whole step on.
class Instant : public Action {
public:
    void start(Node* target) override { Action::start(target); done_ = false; }
    float step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    virtual void fire() = 0;
    bool done_ = false;
};

template <class T>
Action* adopt(T* a) { return static_cast<Action*>(a->autorelease()); }

} // namespace eng::act_detail
