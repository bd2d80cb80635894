// The primitive actions: tweens of a node's state, delays and instants.
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/actions/Kinds.h"

#include <cmath>
#include <utility>

namespace eng {
namespace act_detail {

// The begin() overrides dereference target_ unchecked, which holds because begin() runs only for a
// non-null target. Resetting elapsed_ and done_ lets a finished action start over.
void Interval::start(Node* target)
{
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
    if (target) begin();
}

// Returns the part of dt left over after the end: 0 while running, the whole dt once done. With d_
// = 1, 0.9 elapsed and dt = 0.25, the tween ends and about 0.15 comes back. A zero duration ends
// on the first step of a non-negative dt, before the division by d_ is reached.
float Interval::step(float dt)
{
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + TIME_SLACK >= d_) {
        done_ = true;
        tween(1.0f);
        // TIME_SLACK can end the tween just short of d_, making the difference negative; max()
        // then reports no leftover.
        return float(std::max(0.0, elapsed_ - d_));
    }
    tween(float(elapsed_ / d_));
    return 0;
}

float Instant::step(float dt)
{
    if (!done_) {
        // Set before fire(), so a step() reached from inside fire() cannot fire a second time.
        // Afterwards only the dt argument is read, whatever firing did to the node or the action.
        done_ = true;
        fire();
    }
    return dt;
}

namespace {

// The end value is returned as is because float rounding can miss it: from 100000000 to 1, b - a
// rounds to -100000000 and the sum would be 0.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

uint8_t lerp8(uint8_t a, uint8_t b, float t)
{
    if (t == 1.0f) return b;
    // Halves round away from zero, so 255 to 0 at t = 0.5 gives 128. The clamp below covers a t
    // outside 0..1, whose result might not fit a uint8_t.
    const float v = std::round(float(a) + (float(b) - float(a)) * t);
    return uint8_t(std::clamp(v, 0.0f, 255.0f));
}

class MoveTo : public Interval {
public:
    MoveTo(float d, Vec2 to) : Interval(d), to_(to) {}
    // A clone gets the parameters but not from_, which begin() reads afresh from the node the
    // clone is started on.
    Action* clone() const override { return adopt(new MoveTo(d_, to_)); }
    void begin() override { from_ = target_->getPosition(); }
    // Each tween places the node from from_ and to_ alone, so a move made by something else in
    // between is overwritten, unlike in MoveBy.
    void tween(float t) override { if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)); }

private:
    Vec2 to_, from_;
};

// Moves by an offset; another mover acting on the same node in the meantime adds up.
class MoveBy : public Interval {
public:
    MoveBy(float d, Vec2 delta) : Interval(d), delta_(delta) {}
    Action* clone() const override { return adopt(new MoveBy(d_, delta_)); }
    // Starting last_ at the current position keeps the first tween from seeing an outside move.
    void begin() override { from_ = last_ = target_->getPosition(); }
    void tween(float t) override
    {
        if (!target_) return;
        const Vec2 now = target_->getPosition();
        // Whatever moved the node since the last tween is folded into the start point. With from_
        // 0 and delta_ 100, t = 0.5 puts x at 50; if another mover then makes it 60, from_ becomes
        // 10 and t = 0.6 gives 70.
        if (!(now == last_)) from_ += now - last_;
        const Vec2 p = t == 1.0f ? from_ + delta_ : from_ + delta_ * t;
        target_->setPosition(p);
        last_ = p;
    }

private:
    Vec2 delta_, from_, last_;
};

class ScaleTo : public Interval {
public:
    ScaleTo(float d, float sx, float sy) : Interval(d), sx_(sx), sy_(sy) {}
    Action* clone() const override { return adopt(new ScaleTo(d_, sx_, sy_)); }
    void begin() override { fx_ = target_->getScaleX(); fy_ = target_->getScaleY(); }
    void tween(float t) override { if (target_) target_->setScale(lerp(fx_, sx_, t), lerp(fy_, sy_, t)); }

private:
    float sx_, sy_, fx_ = 1, fy_ = 1;
};

class FadeTo : public Interval {
public:
    FadeTo(float d, uint8_t to) : Interval(d), to_(to) {}
    Action* clone() const override { return adopt(new FadeTo(d_, to_)); }
    void begin() override { from_ = target_->getOpacity(); }
    void tween(float t) override { if (target_) target_->setOpacity(lerp8(from_, to_, t)); }

private:
    uint8_t to_, from_ = 255;
};

class TintTo : public Interval {
public:
    TintTo(float d, Color3B to) : Interval(d), to_(to) {}
    Action* clone() const override { return adopt(new TintTo(d_, to_)); }
    void begin() override { from_ = target_->getColor(); }
    void tween(float t) override
    {
        if (target_) target_->setColor({lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)});
    }

private:
    Color3B to_, from_;
};

class RotateBy : public Interval {
public:
    RotateBy(float d, float deg) : Interval(d), by_(deg) {}
    Action* clone() const override { return adopt(new RotateBy(d_, by_)); }
    void begin() override { from_ = target_->getRotation(); }
    // The end angle is fixed by the rotation read in begin(), so outside rotation during the tween
    // is overwritten rather than added.
    void tween(float t) override { if (target_) target_->setRotation(lerp(from_, from_ + by_, t)); }

private:
    float by_, from_ = 0;
};

// Each of `times` slices is hidden for its first half and shown for its second.
class Blink : public Interval {
public:
    Blink(float d, int times) : Interval(d), times_(times) {}
    Action* clone() const override { return adopt(new Blink(d_, times_)); }
    // The node's own flag: a subclass may fold its ancestors into isVisible().
    void begin() override { wasVisible_ = target_->Node::isVisible(); }
    void tween(float t) override
    {
        if (!target_) return;
        // The last tween restores the starting flag instead of forcing the node visible. Handling
        // times_ <= 0 here also keeps zero out of the division below.
        if (t >= 1.0f || times_ <= 0) { target_->setVisible(wasVisible_); return; }
        const float slice = 1.0f / float(times_);
        // With times_ = 2 a slice is 0.5: t = 0.3 is past 0.25, so the node shows; t = 0.6 is 0.1
        // into the second slice, so it hides.
        target_->setVisible(std::fmod(t, slice) > slice * 0.5f);
    }
    void stop() override
    {
        // Stopping in a hidden half would otherwise leave the node invisible.
        if (target_) target_->setVisible(wasVisible_);
        Interval::stop();
    }

private:
    int times_;
    bool wasVisible_ = true;
};

class ResizeTo : public Interval {
public:
    ResizeTo(float d, Size to) : Interval(d), to_(to) {}
    Action* clone() const override { return adopt(new ResizeTo(d_, to_)); }
    void begin() override { from_ = target_->getContentSize(); }
    void tween(float t) override
    {
        if (target_) target_->setContentSize({lerp(from_.width, to_.width, t), lerp(from_.height, to_.height, t)});
    }

private:
    Size to_, from_;
};

class Animate : public Interval {
public:
    // The base is initialised before the members, so frames.size() is read before frames is moved
    // from. A perFrame of zero or less gives a zero duration, and the first step goes straight to
    // the end state.
    Animate(std::vector<RefPtr<Texture>> frames, float perFrame, bool restore)
        : Interval(perFrame > 0 ? perFrame * float(frames.size()) : 0), frames_(std::move(frames)),
          perFrame_(perFrame), restore_(restore) {}
    Action* clone() const override { return adopt(new Animate(frames_, perFrame_, restore_)); }
    void begin() override
    {
        // On a target that is not a Sprite this is null: tween() then draws nothing, but the
        // duration still runs.
        sprite_ = dynamic_cast<Sprite*>(target_);
        // No frame has index -1, so the first show() after each start sets its texture.
        shown_ = -1;
        if (!sprite_) return;
        original_ = sprite_->getTexture();
        originalRect_ = sprite_->getTextureRect();
    }
    void tween(float t) override
    {
        if (!sprite_ || !target_ || frames_.empty()) return;
        if (t >= 1.0f) {
            if (restore_) {
                sprite_->setTexture(original_.get());
                sprite_->setTextureRect(originalRect_);
            } else {
                show(int(frames_.size()) - 1);
            }
            return;
        }
        // The slack keeps a time that rounds just under a frame boundary from showing the previous
        // frame: at 0.1 per frame, 0.1999999 should count as frame 2. Since it can also push past
        // the end, the index is capped at the last frame.
        const double at = double(t) * d_ + TIME_SLACK;
        show(std::min(int(frames_.size()) - 1, perFrame_ > 0 ? int(at / perFrame_) : 0));
    }

private:
    void show(int i)
    {
        // Sets the texture only when the frame changes, not on every tween.
        if (i == shown_) return;
        shown_ = i;
        sprite_->setTexture(frames_[size_t(i)].get());
    }
    std::vector<RefPtr<Texture>> frames_;
    float perFrame_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    RefPtr<Texture> original_;
    Rect originalRect_;
    int shown_ = -1;
};

class Delay : public Interval {
public:
    explicit Delay(float d) : Interval(d) {}
    Action* clone() const override { return adopt(new Delay(d_)); }
    // Nothing to change; Interval::step() still counts the time and returns the leftover.
    void tween(float) override {}
};

class Call : public Instant {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    // The function object is copied, so clones have their own captured values, but captured
    // pointers and references lead to the same objects.
    Action* clone() const override { return adopt(new Call(fn_)); }
    void fire() override { if (fn_) fn_(); }

private:
    std::function<void()> fn_;
};

class RemoveSelf : public Instant {
public:
    Action* clone() const override { return adopt(new RemoveSelf()); }
    void fire() override { if (target_) target_->removeFromParent(true); }
};

class SetVisible : public Instant {
public:
    explicit SetVisible(bool v) : v_(v) {}
    Action* clone() const override { return adopt(new SetVisible(v_)); }
    void fire() override { if (target_) target_->setVisible(v_); }

private:
    bool v_;
};

} // namespace
} // namespace act_detail

namespace act {
using namespace act_detail;

Action* moveTo(float d, Vec2 p) { return adopt(new MoveTo(d, p)); }
Action* moveBy(float d, Vec2 delta) { return adopt(new MoveBy(d, delta)); }
Action* scaleTo(float d, float s) { return adopt(new ScaleTo(d, s, s)); }
Action* scaleTo(float d, float sx, float sy) { return adopt(new ScaleTo(d, sx, sy)); }
Action* fadeTo(float d, uint8_t opacity) { return adopt(new FadeTo(d, opacity)); }
// Starts from the node's current opacity, not from 0, so a node already at 255 shows no change.
Action* fadeIn(float d) { return adopt(new FadeTo(d, 255)); }
Action* fadeOut(float d) { return adopt(new FadeTo(d, 0)); }
Action* tintTo(float d, Color3B c) { return adopt(new TintTo(d, c)); }
Action* rotateBy(float d, float degrees) { return adopt(new RotateBy(d, degrees)); }
Action* blink(float d, int times) { return adopt(new Blink(d, times)); }
Action* resizeTo(float d, Size s) { return adopt(new ResizeTo(d, s)); }
Action* delay(float d) { return adopt(new Delay(d)); }

Action* animate(std::vector<Texture*> frames, float perFrame, bool restoreOriginal)
{
    std::vector<RefPtr<Texture>> held;
    // Null textures are dropped, which also shortens the animation: four entries with one null at
    // 0.1 each run for 0.3.
    for (Texture* t : frames)
        if (t) held.emplace_back(t);
    return adopt(new Animate(std::move(held), perFrame, restoreOriginal));
}

Action* call(std::function<void()> fn) { return adopt(new Call(std::move(fn))); }
Action* removeSelf() { return adopt(new RemoveSelf()); }
Action* show() { return adopt(new SetVisible(true)); }
Action* hide() { return adopt(new SetVisible(false)); }

} // namespace act
} // namespace eng
