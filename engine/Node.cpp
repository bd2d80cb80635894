// Scene-graph nodes: hierarchy, transform, appearance, lifecycle and drawing walk.
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Keeps a tree of nodes and draws it. Parents hold a reference to each child, and addChild and
// removeChild drive the enter and exit callbacks, which in turn pause or resume the node's timers
// and actions. Setters only store values and raise the redraw flag; transforms and cascaded
// opacity and colour are worked out afresh when visit walks down from drawTree. The counters below
// are shared by all nodes and must stay in step with node state, since drawTree picks its
// single-pass route from one of them.
uint64_t g_arrivals = 0;        // insertion counter shared by every node
int g_layeredNodes = 0;         // nodes with a non-zero global drawing layer
int g_beneathMarks = 0;         // running nodes with a beneath mark
float g_inheritedLayer = 0;     // layer of the node being visited, for its children
float g_drawLayer = 0;          // layer drawn by the current pass

// Shares the per-node key space with callers' timers; the leading control character keeps it apart
// from ordinary keys.
const std::string UPDATE_KEY = "\x01update";

Scheduler* scheduler() { return Director::get()->getScheduler(); }
ActionManager* actions() { return Director::get()->getActionManager(); }

// Adding 127 rounds to nearest, so 255 stays neutral: 255 * 255 gives 255, and 128 * 128 gives 64.
uint8_t mul8(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u); }

// Exact sines for the right angles, so a quarter turn leaves no float dust.
void sinCos(float deg, float& s, float& c)
{
    // fmod keeps the sign, so -90 stays -90 and the next line turns it into 270, which then hits
    // an exact case.
    double d = std::fmod(double(deg), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0) { s = 0; c = 1; return; }
    if (d == 90) { s = 1; c = 0; return; }
    if (d == 180) { s = 0; c = -1; return; }
    if (d == 270) { s = -1; c = 0; return; }
    const double r = d * M_PI / 180.0;
    s = float(std::sin(r));
    c = float(std::cos(r));
}

// Children are copied before a lifecycle walk, so handlers may add or remove siblings.
std::vector<Node*> snapshot(const std::vector<Node*>& v) { return v; }

// Gathers the distinct layers of the visible tree. It must skip hidden nodes and resolve
// inheritance just as visit does, because visit later compares layers for exact float equality.
void collectLayers(const Node* n, float inherited, std::vector<float>& out)
{
    if (!n->isVisible()) return;
    const float layer = n->getGlobalZOrder() != 0 ? n->getGlobalZOrder() : inherited;
    if (std::find(out.begin(), out.end(), layer) == out.end()) out.push_back(layer);
    for (const Node* c : n->getChildren()) collectLayers(c, layer, out);
}

} // namespace

Node* Node::create()
{
    return createWith(new Node(), [](Node* n) { return n->init(); });
}

Node::Node() = default;

Node::~Node()
{
    // A child that someone else retains outlives this node, so its parent pointer is cleared
    // before the reference is dropped.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    if (globalZ_ != 0) --g_layeredNodes;
    // onExit is not run from here, so a node destroyed while running takes its own mark off the
    // count.
    if (running_ && beneathMark_ != BeneathMark::None) --g_beneathMarks;
    Director* d = Director::get();
    d->getActionManager()->removeAll(this);
    // The update timer's callback captures this node's raw pointer, so it must not outlive the
    // node.
    d->getScheduler()->unscheduleAll(this);
    d->getEventDispatcher()->removeForNode(this);
}

namespace {
// Stores a new value and raises the redraw flag only when it differs.
template <class T>
void change(T& field, const T& value)
{
    if (field == value) return;
    field = value;
    markRedraw();
}
} // namespace

// --- hierarchy -----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

// A null child gets a placeholder tag here and is turned away by the full overload.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) return;
    if (child->parent_) {
        log("addChild: node already has a parent");
        return;
    }
    // The walk starts at this node, so it also catches a node being added to itself. Without it, a
    // parentless root could be put under its own descendant and the upward walks would never end.
    for (const Node* n = this; n; n = n->parent_)
        if (n == child) { log("addChild: a node cannot be its own descendant"); return; }
    // This reference is given back by removeChild through the pool, or by the parent's destructor.
    child->retain();
    child->parent_ = this;
    child->z_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = ++g_arrivals;
    children_.push_back(child);
    childrenDirty_ = true;
    markRedraw();
    if (running_) {
        child->onEnter();
        // The child's onEnter may have removed it again, hence the second look at its parent. If
        // this node's own transition is still going on, the child gets the call later from
        // onEnterTransitionDidFinish.
        if (enterFinished_ && child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanupChild)
{
    if (!child || child->parent_ != this) return;
    // The exit and cleanup handlers run while the child is still attached, so they can still reach
    // the parent and the scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);
    // A nested removal has already handed the parent's reference to the pool; going on would
    // release it twice.
    if (it == children_.end() || child->parent_ != this) return;   // a handler already took it out
    children_.erase(it);
    child->parent_ = nullptr;
    markRedraw();
    // The parent's reference goes to the pool, so a callback running on the child survives.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanupChild)
{
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild)
{
    // A handler may remove later siblings during the loop; removeChild's parent check then skips
    // them.
    for (Node* c : snapshot(children_)) removeChild(c, cleanupChild);
}

void Node::removeFromParent(bool cleanupSelf)
{
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

// Looks at direct children only and returns the first match in drawing order. Untagged nodes carry
// -1, so asking for -1 finds the first of those.
Node* Node::getChildByTag(int tag) const
{
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const
{
    sortChildren();
    return children_;
}

void Node::sortChildren() const
{
    if (!childrenDirty_) return;
    // std::sort is not stable, but arrival numbers are unique, so ties cannot occur. Children
    // given as (z, arrival) (0, 5), (0, 9), (-1, 12) come out as 12, 5, 9.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void Node::reorderChild(Node* child, int zOrder)
{
    // Setting the same order again returns early, so the node keeps its place among its equals.
    if (!child || child->parent_ != this || child->z_ == zOrder) return;
    child->z_ = zOrder;
    child->arrival_ = ++g_arrivals;   // a moved node goes on top of its new equals
    childrenDirty_ = true;
    markRedraw();
}

void Node::setLocalZOrder(int z)
{
    // With a parent, the change must go through it so that its list is marked for sorting. Without
    // one the value is just kept, and addChild(child) uses it later.
    if (parent_) parent_->reorderChild(this, z);
    else z_ = z;
}

void Node::setGlobalZOrder(float z)
{
    // Only a move between zero and non-zero counts: 0 to 2 adds one, 2 to 3 changes nothing, 3 to
    // 0 takes one off.
    if ((globalZ_ != 0) != (z != 0)) g_layeredNodes += z != 0 ? 1 : -1;
    change(globalZ_, z);
}

Scene* Node::getScene() const
{
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Gives null when the topmost ancestor is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- transform -------------------------------------------------------------------

void Node::setPosition(Vec2 p) { change(pos_.x, p.x); change(pos_.y, p.y); }
void Node::setAnchorPoint(Vec2 a) { change(anchor_.x, a.x); change(anchor_.y, a.y); }
void Node::setIgnoreAnchorForPosition(bool on) { change(ignoreAnchor_, on); }
void Node::setContentSize(Size s) { change(size_.width, s.width); change(size_.height, s.height); }
void Node::setScale(float s) { change(scaleX_, s); change(scaleY_, s); }
void Node::setScale(float sx, float sy) { change(scaleX_, sx); change(scaleY_, sy); }
void Node::setScaleX(float s) { change(scaleX_, s); }
void Node::setScaleY(float s) { change(scaleY_, s); }
void Node::setRotation(float deg) { change(rotation_, deg); }
void Node::setVisible(bool v) { change(visible_, v); }
void Node::setOpacity(uint8_t o) { change(opacity_, o); }
void Node::setColor(Color3B c)
{
    if (color_.r == c.r && color_.g == c.g && color_.b == c.b) return;
    color_ = c;
    markRedraw();
}
void Node::setCascadeOpacity(bool on) { change(cascadeOpacity_, on); }
void Node::setCascadeColor(bool on) { change(cascadeColor_, on); }

Affine Node::nodeToParentTransform() const
{
    // Scale and rotation pivot on the anchor; y points up, so clockwise is a negative angle.
    float s, c;
    sinCos(rotation_, s, c);
    Affine t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 ap(anchor_.x * size_.width, anchor_.y * size_.height);
    // When the anchor is ignored, the position names the unscaled bottom-left corner, so the pivot
    // lies one anchor offset further in.
    const Vec2 at = ignoreAnchor_ ? pos_ + ap : pos_;
    // Picks the translation that lands the anchor point on `at`. For size 100x50, anchor (0.5,
    // 0.5), position (200, 100), scale 2 and no rotation, ap is (50, 25) and the translation is
    // (100, 50), so the centre maps to (200, 100).
    t.tx = at.x - (t.a * ap.x + t.c * ap.y);
    t.ty = at.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const
{
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the innermost transform applies first, matching
    // the order in visit.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const
{
    return nodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    // An action started on a node outside the running scene is added paused; onEnter resumes it.
    actions()->add(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAll(this); }
void Node::stopAction(Action* action) { if (action) actions()->remove(action); }
void Node::stopActionByTag(int tag) { actions()->removeByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->count(const_cast<Node*>(this)); }

// --- timers -------------------------------------------------------------------------

void Node::schedule(TimerFn fn, float interval, const std::string& key)
{
    // The repeat count -1 means forever, and the first call also waits one full interval.
    scheduler()->schedule(this, key, std::move(fn), interval, -1, interval, !running_);
}

void Node::scheduleOnce(TimerFn fn, float delay, const std::string& key)
{
    scheduler()->schedule(this, key, std::move(fn), 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(const_cast<Node*>(this), key); }

void Node::unscheduleAllCallbacks()
{
    scheduler()->unscheduleAll(this);
    // The update timer went with the others; a flag left set would make the next scheduleUpdate
    // return without doing anything.
    updateScheduled_ = false;
}

void Node::scheduleUpdate()
{
    if (updateScheduled_) return;
    updateScheduled_ = true;
    scheduler()->schedule(this, UPDATE_KEY, [this](float dt) { update(dt); }, 0, -1, 0, !running_);
}

void Node::unscheduleUpdate()
{
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    scheduler()->unschedule(this, UPDATE_KEY);
}

// --- lifecycle ------------------------------------------------------------------------

int Node::beneathMarks() { return g_beneathMarks; }

void Node::setBeneathMark(BeneathMark m)
{
    // The count covers running nodes only, so a stopped node just stores its mark and onEnter
    // counts it. Switching from Before to Through leaves the count alone.
    if (running_ && (beneathMark_ != BeneathMark::None) != (m != BeneathMark::None))
        g_beneathMarks += m != BeneathMark::None ? 1 : -1;
    change(beneathMark_, m);
}

void Node::onEnter()
{
    if (running_) return;
    running_ = true;
    if (beneathMark_ != BeneathMark::None) ++g_beneathMarks;
    enterFinished_ = false;
    scheduler()->setPaused(this, false);
    actions()->setPaused(this, false);
    // Handlers may detach or enter nodes from the copied list, so each one is checked again before
    // its turn.
    for (Node* c : snapshot(getChildren()))
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the walk, so a child added by a handler gets its call from addChild; the check on
    // the child's own flag prevents a second one.
    enterFinished_ = true;
    for (Node* c : snapshot(getChildren()))
        if (c->parent_ == this && c->running_ && !c->enterFinished_) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    // Cleared at once, so children added while the exit transition runs are not told that entering
    // has finished.
    enterFinished_ = false;
    for (Node* c : snapshot(getChildren()))
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit()
{
    if (!running_) return;
    running_ = false;
    if (beneathMark_ != BeneathMark::None) --g_beneathMarks;
    enterFinished_ = false;
    // Timers and actions are only paused, ready for onEnter to resume them; cleanup is what drops
    // them. Event listeners, by contrast, are removed here.
    scheduler()->setPaused(this, true);
    actions()->setPaused(this, true);
    Director::get()->getEventDispatcher()->removeForNode(this);
    for (Node* c : snapshot(getChildren()))
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : snapshot(children_))
        if (c->parent_ == this) c->cleanup();
}

// --- drawing ----------------------------------------------------------------------------

void Node::draw(RenderContext&, const Affine&, float, Color3B) {}

void Node::visit(RenderContext& ctx, const Affine& parentWorld, float parentOpacity, Color3B parentColor)
{
    if (!isVisible()) return;
    const Affine world = parentWorld * nodeToParentTransform();
    const float opacity = parentOpacity * (float(opacity_) / 255.0f);
    const Color3B color(mul8(parentColor.r, color_.r), mul8(parentColor.g, color_.g), mul8(parentColor.b, color_.b));
    // With cascading off, children skip this node's own value but still get what its ancestors
    // passed down.
    const float childOpacity = cascadeOpacity_ ? opacity : parentOpacity;
    const Color3B childColor = cascadeColor_ ? color : parentColor;

    // Saved here and put back at the end, so this node's layer reaches its subtree but not its
    // siblings.
    const float outerLayer = g_inheritedLayer;
    const float layer = globalZ_ != 0 ? globalZ_ : outerLayer;
    g_inheritedLayer = layer;

    if (beneathMark_ == BeneathMark::Before && layer == g_drawLayer) ctx.markBeneath();
    sortChildren();
    size_t i = 0;
    // Children with negative order draw beneath the node's own content and the rest above it:
    // orders -1, 0, 3 give -1, the node, 0, 3. Children are visited even when this node's layer is
    // not the current one, since they may have layers of their own.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(ctx, world, childOpacity, childColor);
    if (layer == g_drawLayer) draw(ctx, world, opacity, color);
    for (; i < children_.size(); ++i) children_[i]->visit(ctx, world, childOpacity, childColor);
    if (beneathMark_ == BeneathMark::Through && layer == g_drawLayer) ctx.markBeneath();

    g_inheritedLayer = outerLayer;
}

void Node::drawTree(Node* root, RenderContext& ctx, const Affine& world, float opacity, Color3B color)
{
    if (!root) return;
    g_inheritedLayer = 0;
    // The count covers every living node, not just this tree. At zero, everything lies on layer 0
    // and one pass is enough.
    if (g_layeredNodes == 0) {
        g_drawLayer = 0;
        root->visit(ctx, world, opacity, color);
        return;
    }
    std::vector<float> layers;
    collectLayers(root, 0, layers);
    std::sort(layers.begin(), layers.end());
    // Each pass walks the whole visible tree, but a node draws only in the pass of its own layer.
    // A root on 0 with a child on 5 takes two passes, 0 and then 5.
    for (float l : layers) {
        g_drawLayer = l;
        g_inheritedLayer = 0;
        root->visit(ctx, world, opacity, color);
    }
    g_drawLayer = 0;
}

} // namespace eng
