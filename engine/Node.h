#pragma once
// The scene-graph node: children with drawing order and tags, transform,
// visibility, cascading opacity and colour, actions and timers.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Redraw.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
class Scene;
class RenderContext;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // --- hierarchy -------------------------------------------------------
    // Drawing order ("z"): higher draws later (on top); ties keep insertion order.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Detaches the child; it stays alive until the frame's safe point.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    // Children in drawing order (sorted lazily; stable for equal orders).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    void reorderChild(Node* child, int zOrder);

    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);
    // A float drawing layer across the whole scene; 0 for almost every node.
    // Children inherit it unless they set their own; input follows the same layers.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Bits the game may use to mark nodes for its own walks (the layout's
    // roots, bars and backgrounds); the engine never reads them.
    uint32_t getUserFlags() const { return userFlags_; }
    void setUserFlags(uint32_t f) { userFlags_ = f; }

    // True while the node is part of the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }
    Scene* getScene() const;

    // --- transform ---------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return pos_; }
    float getPositionX() const { return pos_.x; }
    float getPositionY() const { return pos_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, pos_.y)); }
    void setPositionY(float y) { setPosition(Vec2(pos_.x, y)); }
    // Anchor in unit coordinates of the content size; plain nodes default to (0,0),
    // pictures, labels and colour rectangles to (0.5,0.5).
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    // Layers: the position names the bottom-left corner, while scale and
    // rotation still pivot on the anchor.
    void setIgnoreAnchorForPosition(bool on);
    bool isIgnoreAnchorForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float deg);
    float getRotation() const { return rotation_; }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Content rectangle in the parent's coordinates.
    virtual Rect getBoundingBox() const;

    // --- appearance ----------------------------------------------------------
    virtual void setVisible(bool v);
    virtual bool isVisible() const { return visible_; }
    // Opacity and colour cascade: a node is drawn with the product of its own
    // and its ancestors' values.
    void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c);
    Color3B getColor() const { return color_; }
    void setCascadeOpacity(bool on);
    void setCascadeColor(bool on);

    // --- actions -------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // --- timers (run while the node is in the running scene) --------------
    using TimerFn = std::function<void(float)>;
    // Calls fn every `interval` seconds (0: every frame); repeats forever.
    void schedule(TimerFn fn, float interval, const std::string& key);
    // Calls fn once after `delay` seconds (0: at the next frame's timer pass).
    void scheduleOnce(TimerFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update(dt) while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // --- lifecycle (called by the engine; overrides must call the base) ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- drawing -------------------------------------------------------------
    // Draws this node's own content with its world transform and the cascaded
    // opacity (0..1) and colour. Plain nodes draw nothing.
    virtual void draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color);
    // Walks the subtree in drawing order.
    virtual void visit(RenderContext& ctx, const Affine& parentWorld, float parentOpacity, Color3B parentColor);
    // Draws a whole tree, one pass per global drawing layer in ascending order.
    static void drawTree(Node* root, RenderContext& ctx, const Affine& world, float opacity, Color3B color);

    // Where a modal layer's beneath ends: Before, the frame drawn up to this
    // node; Through, up to the end of its subtree (a popup's dimmer). The
    // display keeps that part as one picture while it stays the same.
    enum class BeneathMark : uint8_t { None, Before, Through };
    void setBeneathMark(BeneathMark m);
    BeneathMark getBeneathMark() const { return beneathMark_; }
    // Nodes in a running scene that carry a mark.
    static int beneathMarks();

protected:
    Node();
    void sortChildren() const;

private:
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    uint64_t arrival_ = 0;   // insertion counter, breaks drawing-order ties
    int z_ = 0;
    float globalZ_ = 0;
    int tag_ = -1;
    uint32_t userFlags_ = 0;
    std::string name_;
    bool running_ = false;
    bool enterFinished_ = false;   // onEnterTransitionDidFinish seen since the last enter
    bool updateScheduled_ = false;

    Vec2 pos_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;
    BeneathMark beneathMark_ = BeneathMark::None;
};

} // namespace eng
