#pragma once
// Process-wide scale holder. The design canvas is stretched over the window
// with independent factors; the root layer of every scene is scaled by the
// screen scale so that it keeps its proportions (centred, at the largest size
// that fits), and full-screen backgrounds and dimmers inside it by the
// background scale so that they still fill the whole window. Top and bottom
// bars sit in containers that move out to the window's edges, or to the safe
// area's edges where the host reports insets (a notch, rounded corners, the
// gesture bar).
#include "engine/Math.h"

namespace eng {
class Node;
}

// Window pixels the host says are covered, per edge.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

class SafeareaManager {
public:
    static SafeareaManager* getInstance();
    void setScreenScale(eng::Vec2 s) { screenScale_ = s; }
    eng::Vec2 getScreenScale() const { return screenScale_; }
    void setBgScale(eng::Vec2 s) { bgScale_ = s; }
    eng::Vec2 getBgScale() const { return bgScale_; }

    // Sets both scales and the bar offsets for a window of `frame` pixels.
    void fitFrame(eng::Size frame);
    void setSafeInsets(SafeInsets px) { insets_ = px; }
    SafeInsets getSafeInsets() const { return insets_; }
    // The whole window and its safe part, in the root layer's design points.
    eng::Rect getVisibleRect() const { return visible_; }
    eng::Rect getSafeRect() const { return safe_; }
    // How far a top bar moves up and a bottom bar down (negative: inwards)
    // to sit at the safe area's edge, in the root layer's design points.
    float getTopShift() const { return topShift_; }
    float getBottomShift() const { return bottomShift_; }
    // A design point of the root layer (on a bar: its design position) to the
    // canvas point it shows at, and back.
    enum class Edge { None, Top, Bottom };
    eng::Vec2 designToCanvas(eng::Vec2 p, Edge edge = Edge::None) const;

    // Builders and markers: a plain container for a bar, added to `parent`;
    // the root layer of a scene, scaled; a full-screen background, scaled.
    eng::Node* addTopBar(eng::Node* parent, int z);
    eng::Node* addBottomBar(eng::Node* parent, int z);
    void fitRoot(eng::Node* root);
    void fitBackground(eng::Node* background);
    // A band across the whole window (a strip behind a message): as wide as
    // the window, its height at design scale.
    void fitBand(eng::Node* band);
    // A frame drawn around the window's edges (a nine-slice whose corners must
    // keep their shape): sized to the whole window and centred in it.
    void fitWindow(eng::Node* frame);
    // Applies the current scales and offsets again to every marked node under
    // `root` (a window that changed size while a scene runs).
    void refit(eng::Node* root);

private:
    SafeareaManager() = default;
    eng::Vec2 screenScale_{1, 1};
    eng::Vec2 bgScale_{1, 1};
    SafeInsets insets_;
    eng::Rect visible_{0, 0, 720, 1280};
    eng::Rect safe_{0, 0, 720, 1280};
    float topShift_ = 0, bottomShift_ = 0;
};
