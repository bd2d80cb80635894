#pragma once
// The skeletal-animation node: a JSON skeleton with an atlas of one page
// (docs/SKELETON-FORMAT.md), posed from keyframed bone and slot timelines and
// drawn slot by slot through the bones' transforms.
//
//   eng::Skeleton* fx = eng::Skeleton::create("res/spine/ice.json", "res/spine/ice.atlas");
//   if (fx) {
//       fx->setPosition(cell->getPosition());
//       fx->setCompletionCallback([](eng::Skeleton* s) { s->removeFromParent(); });
//       fx->play("animation", false);
//       board->addChild(fx, 50);
//   }
//
// The node's position is the skeleton's origin (the root bone's space);
// opacity, colour, scale and rotation of the node and its ancestors apply to
// every slot. Parsed files and the page picture are shared by every node made
// from the same files.
#include "engine/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

namespace skel {
struct SkeletonData;
struct AtlasData;
} // namespace skel

class Texture;

// A slot's colour: red, green, blue and alpha, each 0..1.
struct SlotColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const SlotColor&) const = default;
};

class Skeleton : public Node {
public:
    // nullptr when a file (or the atlas's page picture) is missing, with the
    // name noted in Files::missing(); nullptr and a log line when a file is
    // malformed. Starts in the setup pose, playing nothing.
    static Skeleton* create(const std::string& jsonFile, const std::string& atlasFile);
    ~Skeleton() override;

    // Plays `animation` from time 0, once or looping. Only track 0 exists;
    // another track, or an unknown name, logs and leaves the node as it was.
    void play(const std::string& animation, bool loop, int track = 0);
    // Stops where it is (the pose stays); no completion is reported.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    bool hasAnimation(const std::string& animation) const;
    // The animation last played ("" before any), its duration and the time reached.
    const std::string& getAnimation() const;
    float getDuration() const;
    float getTime() const { return float(time_); }

    // Called once when an animation played without looping reaches its duration
    // (with the final pose in place). The callback may remove the node, play
    // again or replace the callback.
    void setCompletionCallback(std::function<void(Skeleton*)> fn) { onComplete_ = std::move(fn); }

    // Poses the skeleton at time t of the current animation (the setup pose
    // before any play) without touching playback; drawing shows this pose
    // until the next frame of play.
    void sample(float t);
    // The current pose: bones and slots in file order.
    int getBoneCount() const;
    int findBone(const std::string& name) const;
    // A bone's transform in the skeleton's space (y up, the node's own space).
    const Affine& getBoneWorld(int bone) const { return world_[size_t(bone)]; }
    int getSlotCount() const;
    int findSlot(const std::string& name) const;
    // A slot's colour in the current pose, before the node's own tint.
    SlotColor getSlotColor(int slot) const { return colors_[size_t(slot)]; }

    void update(float dt) override;
    void draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) override;

    // Forgets the cached files (tests; the next create reads them again).
    static void purgeCache();

private:
    Skeleton();
    bool initWithFiles(const std::string& jsonFile, const std::string& atlasFile);

    std::shared_ptr<const skel::SkeletonData> data_;
    std::shared_ptr<const skel::AtlasData> atlas_;
    RefPtr<Texture> page_;
    std::vector<Affine> world_;
    std::vector<SlotColor> colors_;
    int anim_ = -1;
    double time_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    std::function<void(Skeleton*)> onComplete_;
};

} // namespace eng
