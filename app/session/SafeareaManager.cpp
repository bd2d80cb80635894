/*
 * Works out how the design area, backgrounds and bars sit in the current window, and keeps nodes
 * in line with it. fitFrame() turns the window size and stored insets into scales, rectangles and
 * shifts; the other methods only apply those results. Each node set up here carries a role in its
 * user flags, which refit() reads to place it again. New insets therefore take effect only after
 * fitFrame(), and reach existing nodes only through refit().
 */
#include "app/session/SafeareaManager.h"

#include "engine/Director.h"
#include "engine/Node.h"

#include <algorithm>

namespace {
// What a node is to the layout, in its user flags.
constexpr uint32_t ROOT = 1, BACKGROUND = 2, TOP = 3, BOTTOM = 4, BAND = 5, WINDOW = 6;
constexpr uint32_t ROLE_MASK = 7;

// Replaces just the low three bits, so other flags on the node survive.
void mark(eng::Node* n, uint32_t role) { n->setUserFlags((n->getUserFlags() & ~ROLE_MASK) | role); }
} // namespace

SafeareaManager* SafeareaManager::getInstance()
{
    static SafeareaManager* instance = new SafeareaManager();
    return instance;
}

void SafeareaManager::fitFrame(eng::Size frame)
{
    const eng::Size d = eng::DESIGN_SIZE;
    if (!(frame.width > 0 && frame.height > 0)) return;
    // Window pixels per design point along each axis, and the one the root
    // keeps: the design area fits the window and, centred, stays clear of the
    // insets (on a tall phone the bands above and below it usually hold them).
    const float fx = frame.width / d.width, fy = frame.height / d.height;
    // Doubled because the area is centred: a 40 pixel inset on one side needs 40 pixels free on
    // both.
    const float insetX = 2 * std::max({0.0f, insets_.left, insets_.right});
    const float insetY = 2 * std::max({0.0f, insets_.top, insets_.bottom});
    float f = std::min({fx, fy, (frame.width - insetX) / d.width, (frame.height - insetY) / d.height});
    // An inset of half the window is enough to get here. The safe rectangle below still subtracts
    // it, so a bar shift can turn negative.
    if (!(f > 0)) f = std::min(fx, fy);   // insets as big as the window: ignore them
    // A 1080 x 2400 window gives fx 1.5, fy 1.875 and f 1.5: the root scales by (1, 0.8) and
    // backgrounds by (1, 1.25), which cancel out inside it.
    screenScale_ = {f / fx, f / fy};
    bgScale_ = {fx / f, fy / f};
    // The window in the root's design points: centred on the design's centre.
    const float halfW = frame.width / (2 * f), halfH = frame.height / (2 * f);
    visible_ = eng::Rect(d.width / 2 - halfW, d.height / 2 - halfH, 2 * halfW, 2 * halfH);
    const float l = std::max(0.0f, insets_.left) / f, r = std::max(0.0f, insets_.right) / f;
    const float t = std::max(0.0f, insets_.top) / f, b = std::max(0.0f, insets_.bottom) / f;
    safe_ = eng::Rect(visible_.origin.x + l, visible_.origin.y + b, std::max(0.0f, visible_.size.width - l - r),
                      std::max(0.0f, visible_.size.height - t - b));
    // In that window the visible area runs from y -160 to 1440; a 90 pixel top inset takes 60
    // points, so the top shift is 100 and the bottom shift 160.
    topShift_ = safe_.origin.y + safe_.size.height - d.height;
    bottomShift_ = -safe_.origin.y;
}

eng::Vec2 SafeareaManager::designToCanvas(eng::Vec2 p, Edge edge) const
{
    // Shifts are in the root's design points, so they go in before the scaling.
    if (edge == Edge::Top) p.y += topShift_;
    else if (edge == Edge::Bottom) p.y -= bottomShift_;
    const eng::Vec2 c = eng::DESIGN_CENTRE;
    return {c.x + (p.x - c.x) * screenScale_.x, c.y + (p.y - c.y) * screenScale_.y};
}

eng::Node* SafeareaManager::addTopBar(eng::Node* parent, int z)
{
    eng::Node* bar = eng::Node::create();
    mark(bar, TOP);
    bar->setPosition(0, topShift_);
    if (parent) parent->addChild(bar, z);
    return bar;
}

eng::Node* SafeareaManager::addBottomBar(eng::Node* parent, int z)
{
    eng::Node* bar = eng::Node::create();
    mark(bar, BOTTOM);
    bar->setPosition(0, -bottomShift_);
    if (parent) parent->addChild(bar, z);
    return bar;
}

void SafeareaManager::fitRoot(eng::Node* root)
{
    if (!root) return;
    mark(root, ROOT);
    root->setScale(screenScale_.x, screenScale_.y);
}

void SafeareaManager::fitBackground(eng::Node* background)
{
    if (!background) return;
    mark(background, BACKGROUND);
    background->setScale(bgScale_.x, bgScale_.y);
}

void SafeareaManager::fitBand(eng::Node* band)
{
    if (!band) return;
    mark(band, BAND);
    band->setScale(bgScale_.x, 1);
}

void SafeareaManager::fitWindow(eng::Node* frame)
{
    if (!frame) return;
    mark(frame, WINDOW);
    frame->setContentSize(visible_.size);
    frame->setPosition(visible_.origin.x + visible_.size.width / 2, visible_.origin.y + visible_.size.height / 2);
}

void SafeareaManager::refit(eng::Node* root)
{
    if (!root) return;
    const uint32_t name = root->getUserFlags() & ROLE_MASK;
    if (name == ROOT) root->setScale(screenScale_.x, screenScale_.y);
    else if (name == BACKGROUND) root->setScale(bgScale_.x, bgScale_.y);
    else if (name == TOP) root->setPositionY(topShift_);
    else if (name == BOTTOM) root->setPositionY(-bottomShift_);
    else if (name == BAND) fitBand(root);
    else if (name == WINDOW) fitWindow(root);
    // Unmarked nodes are left as they are but still searched, so marked ones are found at any
    // depth.
    for (eng::Node* child : root->getChildren()) refit(child);
}
