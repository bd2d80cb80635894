#pragma once
// Runs one scene at a time; scenes only replace one another (no stack).
// One frame = input already dispatched, then timers, actions, transitions,
// then the autorelease pool is drained (the safe point for frees).
#include "engine/Math.h"
#include "engine/Redraw.h"

#include <cstdint>

namespace eng {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;

enum class Transition { None, Fade, SlideInLeft, SlideInRight };

// The design canvas the game places everything on (points, origin at the
// bottom left). A director starts with it; the platform stretches it to fill
// the screen.
inline constexpr Size DESIGN_SIZE{720, 1280};
inline constexpr Vec2 DESIGN_CENTRE{DESIGN_SIZE.width / 2, DESIGN_SIZE.height / 2};

class Director {
public:
    static Director* get();

    // Design canvas; the fit is stretch-to-fill (independent x and y factors).
    void setDesignSize(Size s);
    Size getDesignSize() const { return design_; }
    Size getWinSize() const { return design_; }
    // The window's frame size in pixels as the game last set it (the shell sets
    // it at start; the screen-size handler updates it).
    Size getFrameSize() const;
    void setFrameSize(Size s);
    // True once a display (window or headless offscreen) is open.
    bool hasWindow() const { return hasWindow_; }
    void setHasWindow(bool on) { hasWindow_ = on; }
    // Design points per pixel mapping, (frame / design) per axis.
    Vec2 getFitScale() const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }

    void runWithScene(Scene* s);
    // Replaces at the next frame step (never inside the caller's callback).
    void replaceScene(Scene* s, Transition t = Transition::None, float duration = 0.4f);
    // During a transition this is already the incoming scene.
    Scene* getRunningScene() const { return running_; }
    // The scene being left while a transition plays, else null.
    Scene* getOutgoingScene() const { return outgoing_; }
    // True while a transition is playing.
    bool isInTransition() const;
    // True from replaceScene until the frame step that applies it.
    bool hasPendingScene() const { return next_ != nullptr; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Advances the game by dt seconds: timers, actions, pending scene change,
    // transition, pool drain. Does nothing while the loop is stopped.
    void stepFrame(float dt);
    uint64_t getFrameCount() const { return frames_; }
    float getDeltaTime() const { return dt_; }

    // Background / foreground: a stopped loop steps nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation()
    {
        animating_ = true;
        markRedraw();
    }
    bool isAnimating() const { return animating_; }
    // Asks the platform loop to end the application after this frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // Draw the running scene (and, during a transition, both scenes).
    void drawScene(class RenderContext& ctx);

    // True when a frame drawn now could differ from the last one drawn: a node
    // changed (see Redraw.h), an action or a transition runs, a scene change
    // waits. A window may then skip drawing and presenting.
    bool needsRedraw() const;
    // Seconds the platform loop may wait for input before the next step is
    // worth taking: 0 while something moves or a per-frame timer runs, else
    // until the next timer is due; negative when only input can change anything.
    double idleFor() const;

    // Ends the running scene and clears timers, actions and listeners (tests, exit).
    // The ended scenes are freed at the next pool drain.
    void reset();

private:
    Director() = default;
    void applyPendingScene();
    void finishTransition();

    Size design_ = DESIGN_SIZE;
    Size frame_ = DESIGN_SIZE;
    double interval_ = 1.0 / 60;
    bool stats_ = false, animating_ = true, hasWindow_ = false, endRequested_ = false;
    uint64_t frames_ = 0;
    float dt_ = 0;
    Scene* running_ = nullptr;     // retained
    Scene* next_ = nullptr;        // retained, pending replacement
    Scene* outgoing_ = nullptr;    // retained while a transition plays
    Transition pendingT_ = Transition::None, transition_ = Transition::None;
    float pendingDur_ = 0, tDuration_ = 0, tElapsed_ = 0;
};

} // namespace eng
