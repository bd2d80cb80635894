// The director: one running scene, replacements at the frame's safe point, transitions.
#include "engine/Director.h"

#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/net/HttpClient.h"

#include <algorithm>

namespace eng {

namespace {

// Created on first use and never destroyed, so nodes released during static
// destruction still find them.
template <class T>
T* service()
{
    static T* s = new T();
    return s;
}

// The old scene goes to the pool: it dies at this frame's drain, after every handler ran.
void discard(Scene* s)
{
    // Gives up the director's own reference. Callers take the scene out of their member pointer
    // first, so handlers run from here no longer find it through the director.
    s->onExit();
    s->cleanup();
    s->autorelease();
}
} // namespace

Director* Director::get()
{
    static Director* d = new Director();
    return d;
}

void Director::setDesignSize(Size s)
{
    // Both sides must be positive, otherwise the old size stays; getFitScale() divides by these
    // values.
    if (s.width > 0 && s.height > 0) design_ = s;
}

Size Director::getFrameSize() const { return frame_; }

void Director::setFrameSize(Size s)
{
    if (s.width <= 0 || s.height <= 0 || s == frame_) return;
    frame_ = s;
    markRedraw();
}

// A 1080 x 1920 frame over the 720 x 1280 design gives 1.5 on both axes.
Vec2 Director::getFitScale() const { return {frame_.width / design_.width, frame_.height / design_.height}; }

Scheduler* Director::getScheduler() const { return service<Scheduler>(); }
ActionManager* Director::getActionManager() const { return service<ActionManager>(); }
EventDispatcher* Director::getEventDispatcher() const { return service<EventDispatcher>(); }

void Director::runWithScene(Scene* s)
{
    if (!s) return;
    // With a scene already running or waiting, this becomes a plain replacement without a
    // transition, applied at a later frame step. Only the first scene enters at once.
    if (running_ || next_) { replaceScene(s); return; }
    s->retain();
    running_ = s;
    s->onEnter();
    s->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* s, Transition t, float duration)
{
    if (!s || s == running_) return;
    // Retained before the older request is released, so asking again for the scene that is already
    // waiting can't free it.
    s->retain();
    if (next_) next_->release();   // a newer request wins; the older scene never entered
    next_ = s;
    pendingT_ = t;
    pendingDur_ = duration;
}

bool Director::isInTransition() const { return transition_ != Transition::None; }

void Director::stepFrame(float dt)
{
    if (!animating_) return;
    // Written as a negation so that NaN becomes 0 as well as negative steps; the frame still runs
    // and is counted.
    if (!(dt >= 0)) dt = 0;
    ++frames_;
    dt_ = dt;
    HttpClient::pollShared();   // answers arrive before this frame's timers
    service<Scheduler>()->update(dt);
    service<ActionManager>()->update(dt);
    if (transition_ != Transition::None) {
        tElapsed_ += dt;
        if (tElapsed_ + TIME_SLACK >= tDuration_) finishTransition();
    }
    // A request made during a transition waits for its end, then is applied in the same step that
    // finished it. A transition started here gets its first time in the next step, so it is first
    // drawn at progress 0.
    if (next_ && transition_ == Transition::None) applyPendingScene();
    AutoreleasePool::drain();
}

void Director::applyPendingScene()
{
    markRedraw();
    Scene* in = next_;
    next_ = nullptr;
    Scene* out = running_;
    running_ = in;
    if (!out) {
        in->onEnter();
        in->onEnterTransitionDidFinish();
        return;
    }
    out->onExitTransitionDidStart();
    if (pendingT_ == Transition::None || pendingDur_ <= 0) {
        discard(out);
        in->onEnter();
        in->onEnterTransitionDidFinish();
        return;
    }
    outgoing_ = out;
    transition_ = pendingT_;
    tDuration_ = pendingDur_;
    tElapsed_ = 0;
    in->onEnter();
}

void Director::finishTransition()
{
    markRedraw();   // the last frame of the transition shows the scene at rest
    Scene* out = outgoing_;
    outgoing_ = nullptr;
    transition_ = Transition::None;
    if (out) discard(out);
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::drawScene(RenderContext& ctx)
{
    const Color3B white = Color3B::white();
    if (transition_ == Transition::None || !outgoing_) {
        Node::drawTree(running_, ctx, Affine::identity(), 1.0f, white);
        return;
    }
    const float p = tDuration_ > 0 ? std::clamp(tElapsed_ / tDuration_, 0.0f, 1.0f) : 1.0f;
    const float w = design_.width;
    Affine outAt, inAt;
    float inOpacity = 1.0f;
    switch (transition_) {
    // Only the incoming scene changes opacity; it is drawn over the outgoing one, which stays
    // opaque.
    case Transition::Fade: inOpacity = p; break;
    // The two scenes stay exactly one design width apart. At p = 0.25 and width 720 the old scene
    // stands at 180 and the new one at -540.
    case Transition::SlideInLeft: outAt.tx = w * p; inAt.tx = -w * (1 - p); break;
    case Transition::SlideInRight: outAt.tx = -w * p; inAt.tx = w * (1 - p); break;
    case Transition::None: break;
    }
    Node::drawTree(outgoing_, ctx, outAt, 1.0f, white);
    Node::drawTree(running_, ctx, inAt, inOpacity, white);
}

bool Director::needsRedraw() const
{
    return redrawMarked() || transition_ != Transition::None || next_ || service<ActionManager>()->hasRunning();
}

double Director::idleFor() const
{
    if (!animating_) return -1;
    if (needsRedraw()) return 0;
    // An answer may arrive at any moment; it is polled once a frame.
    if (HttpClient::get()->inFlight() > 0) return interval_;
    return service<Scheduler>()->timeToNext();
}

void Director::reset()
{
    // The outgoing scene had its onExitTransitionDidStart when the transition began, so here it is
    // only discarded.
    if (outgoing_) {
        Scene* out = outgoing_;
        outgoing_ = nullptr;
        discard(out);
    }
    transition_ = Transition::None;
    if (running_) {
        Scene* s = running_;
        running_ = nullptr;
        s->onExitTransitionDidStart();
        discard(s);
    }
    if (next_) {
        // A waiting scene never entered, so it is released without any exit calls.
        next_->release();
        next_ = nullptr;
    }
    // Cleared after the scenes have ended, so whatever their exit handlers added goes too.
    service<Scheduler>()->clear();
    service<ActionManager>()->clear();
    service<EventDispatcher>()->clear();
    // No drain here: objects the caller created and has not attached yet stay valid;
    // the ended scenes go at the next drain.
    frames_ = 0;
    dt_ = 0;
    tElapsed_ = tDuration_ = 0;
    endRequested_ = false;
    animating_ = true;
}

} // namespace eng
