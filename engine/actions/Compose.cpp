// Composition: sequences, parallel groups, repeats and easing.
#include "engine/actions/Kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace act_detail {
namespace {

// Steps one by one; the time left when a step ends goes to the next, and
// instants after a finished step fire in the same frame.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<RefPtr<Action>> steps) : steps_(std::move(steps)) {}
    // Clones its steps as well, so each copy keeps its own progress.
    Action* clone() const override { return adopt(new Sequence(cloneAll(steps_))); }
    void start(Node* target) override
    {
        Action::start(target);
        i_ = 0;
        // Later steps start only when reached, so a tween captures the state left by the step
        // before it.
        if (!steps_.empty()) steps_[0]->start(target);
    }
    float step(float dt) override
    {
        while (i_ < steps_.size()) {
            Action* cur = steps_[i_];
            // If the first step needs 0.3 of a dt of 0.4 and returns 0.1, the next pass hands 0.1
            // to the second step.
            dt = cur->step(dt);
            if (!target_) return 0;          // stopped from inside the step
            if (!cur->isDone()) return 0;
            cur->stop();
            if (++i_ < steps_.size()) steps_[i_]->start(target_);
        }
        // Time left after the last step goes back to the caller; an empty sequence returns all of
        // dt.
        return dt;
    }
    bool isDone() const override { return i_ >= steps_.size(); }
    void stop() override
    {
        // Only the current step can be running: earlier ones were stopped as they finished, later
        // ones were never started.
        if (i_ < steps_.size() && steps_[i_]->getTarget()) steps_[i_]->stop();
        Action::stop();
    }
    float duration() const override
    {
        float d = 0;
        for (auto& s : steps_) d += s->duration();
        return d;
    }
    static std::vector<RefPtr<Action>> cloneAll(const std::vector<RefPtr<Action>>& v)
    {
        std::vector<RefPtr<Action>> out;
        out.reserve(v.size());
        for (auto& a : v) out.emplace_back(a->clone());
        return out;
    }

private:
    std::vector<RefPtr<Action>> steps_;
    size_t i_ = 0;
};

// Runs its parts side by side; done when the longest is.
class Together : public Action {
public:
    explicit Together(std::vector<RefPtr<Action>> parts) : parts_(std::move(parts)) {}
    Action* clone() const override { return adopt(new Together(Sequence::cloneAll(parts_))); }
    void start(Node* target) override
    {
        Action::start(target);
        for (auto& p : parts_) p->start(target);
    }
    float step(float dt) override
    {
        float left = dt;
        for (auto& p : parts_) {
            // Relies on isDone() staying true after stop(), so a finished part is not stepped
            // again.
            if (p->isDone()) continue;
            const float l = p->step(dt);
            if (!target_) return 0;
            if (!p->isDone()) { left = 0; continue; }
            p->stop();
            // The part that finishes last decides the time left: parts returning 0.3 and 0.1 leave
            // 0.1, and one still running leaves 0.
            left = std::min(left, l);
        }
        return isDone() ? left : 0;
    }
    bool isDone() const override
    {
        return std::all_of(parts_.begin(), parts_.end(), [](const RefPtr<Action>& p) { return p->isDone(); });
    }
    void stop() override
    {
        for (auto& p : parts_)
            if (!p->isDone() && p->getTarget()) p->stop();
        Action::stop();
    }
    float duration() const override
    {
        float d = 0;
        for (auto& p : parts_) d = std::max(d, p->duration());
        return d;
    }

private:
    std::vector<RefPtr<Action>> parts_;
};

// times < 0 repeats forever.
class Repeat : public Action {
public:
    Repeat(RefPtr<Action> inner, int times) : inner_(std::move(inner)), times_(times) {}
    Action* clone() const override { return adopt(new Repeat(inner_->clone(), times_)); }
    void start(Node* target) override
    {
        Action::start(target);
        done_ = 0;
        // With zero times the action is done from the start and the body is never started.
        if (times_ != 0) inner_->start(target);
    }
    float step(float dt) override
    {
        // The cap only guards against a zero-length body eating a whole step.
        for (int guard = 0; !isDone() && guard < 100000; ++guard) {
            // A body of 0.2 repeated three times with dt 0.5 passes on 0.3, then 0.1, and the
            // third run is still going when the frame ends.
            dt = inner_->step(dt);
            if (!target_) return 0;
            if (!inner_->isDone()) return 0;
            inner_->stop();
            ++done_;
            // Leaves before the restart, so a completed repeat does not keep its body running.
            if (isDone()) break;
            inner_->start(target_);
            // A body without duration runs once a frame when repeated forever.
            if (times_ < 0 && inner_->duration() <= TIME_SLACK) return 0;
        }
        // Not done here means the guard ran out: the rest of dt is dropped and the already
        // restarted body continues next frame.
        return isDone() ? dt : 0;
    }
    bool isDone() const override { return times_ >= 0 && done_ >= times_; }
    void stop() override
    {
        if (inner_->getTarget()) inner_->stop();
        Action::stop();
    }
    float duration() const override
    {
        return times_ < 0 ? std::numeric_limits<float>::infinity() : inner_->duration() * float(times_);
    }

private:
    RefPtr<Action> inner_;
    int times_;
    int done_ = 0;
};

enum class Curve { In, Out, InOut, BounceOut };

// Four arcs of one parabola, each shifted to its own low point, meeting at 1. For t = 0.5 the
// second arc applies: t becomes about -0.0455 and the result is about 0.766.
float bounce(float t)
{
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float shape(Curve c, float rate, float t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (c) {
    case Curve::In: return std::pow(t, rate);
    case Curve::Out: return std::pow(t, 1.0f / rate);
    case Curve::InOut:
        // Each half covers one unit of the doubled t and they meet at 0.5: with rate 2, t = 0.25
        // gives 0.125 and t = 0.75 gives 0.875.
        t *= 2;
        return t < 1 ? 0.5f * std::pow(t, rate) : 1.0f - 0.5f * std::pow(2.0f - t, rate);
    case Curve::BounceOut: return bounce(t);
    }
    return t;
}

// Reshapes the progress of the action it wraps. A tween is driven at the eased
// progress directly; a composite is advanced to the eased time, which only
// moves forward (a bounce shows fully on tweens).
class Ease : public Interval {
public:
    // The base is built first, so the duration is read before inner is moved from. A rate of zero
    // or less becomes 1, which also avoids dividing by zero in shape().
    Ease(RefPtr<Action> inner, Curve c, float rate)
        : Interval(inner->duration()), inner_(std::move(inner)), tween_(dynamic_cast<Interval*>(inner_.get())),
          curve_(c), rate_(rate > 0 ? rate : 1) {}
    Action* clone() const override { return adopt(new Ease(inner_->clone(), curve_, rate_)); }
    void begin() override
    {
        inner_->start(target_);
        innerTime_ = 0;
    }
    void tween(float t) override
    {
        const float e = shape(curve_, rate_, t);
        // The inner tween's own step() is not used; this action's clock decides when both end.
        if (tween_) { tween_->tween(e); return; }
        // For a duration of 2 and eased progress 0.25, the composite is advanced to 0.5. At the
        // end TIME_SLACK is added so that rounding does not leave its last step unfinished.
        const double to = t >= 1 ? double(d_) + TIME_SLACK : double(d_) * e;
        if (to > innerTime_ && !inner_->isDone()) {
            inner_->step(float(to - innerTime_));
            innerTime_ = to;
        }
    }
    void stop() override
    {
        if (inner_->getTarget()) inner_->stop();
        Interval::stop();
    }

private:
    RefPtr<Action> inner_;
    Interval* tween_;
    Curve curve_;
    float rate_;
    double innerTime_ = 0;
};

std::vector<RefPtr<Action>> hold(const Action* const* begin, const Action* const* end)
{
    std::vector<RefPtr<Action>> v;
    // Null entries are skipped, so callers may pass optional steps and the composites need no null
    // checks.
    for (auto it = begin; it != end; ++it)
        if (*it) v.emplace_back(const_cast<Action*>(*it));
    return v;
}

Action* ease(Action* a, Curve c, float rate) { return a ? adopt(new Ease(a, c, rate)) : nullptr; }

} // namespace
} // namespace act_detail

namespace act {
using namespace act_detail;

Action* sequence(std::initializer_list<Action*> steps) { return adopt(new Sequence(hold(steps.begin(), steps.end()))); }
Action* sequence(const std::vector<Action*>& steps)
{
    return adopt(new Sequence(hold(steps.data(), steps.data() + steps.size())));
}
Action* together(std::initializer_list<Action*> parts) { return adopt(new Together(hold(parts.begin(), parts.end()))); }
// Negative counts become 0, because Repeat reads them as forever.
Action* repeat(Action* a, int times) { return a ? adopt(new Repeat(a, std::max(times, 0))) : nullptr; }
Action* forever(Action* a) { return a ? adopt(new Repeat(a, -1)) : nullptr; }
Action* easeIn(Action* a, float rate) { return ease(a, Curve::In, rate); }
Action* easeOut(Action* a, float rate) { return ease(a, Curve::Out, rate); }
Action* easeInOut(Action* a, float rate) { return ease(a, Curve::InOut, rate); }
Action* bounceOut(Action* a) { return ease(a, Curve::BounceOut, 1); }

} // namespace act
} // namespace eng
