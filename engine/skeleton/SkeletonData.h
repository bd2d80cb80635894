#pragma once
// The parsed form of our skeleton and atlas files (docs/SKELETON-FORMAT.md),
// shared by every Skeleton node made from the same files, and the pose pass
// that samples an animation into bone transforms and slot colours.
//
// The parsers take the file text and never trust it: any statement, member or
// type out of place gives false and a one-line reason, never a crash.
#include "engine/Math.h"
#include "engine/Skeleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng::skel {

struct Region {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;   // page pixels, origin top-left
};

struct AtlasData {
    std::string page;                 // picture file, relative to the atlas's folder
    int pageW = 0, pageH = 0;
    std::vector<Region> regions;
    int findRegion(std::string_view name) const;
};

struct BoneData {
    std::string name;
    int parent = -1;                  // always an earlier bone; -1 only for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

using RGBA = SlotColor;

struct SlotData {
    std::string name;
    int bone = 0;
    int region = -1;                  // atlas region drawn, -1 for nothing
    RGBA color;
};

struct Key {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
    bool stepped = false;
};

enum class TimelineKind { Translate, Rotate, Scale, Color, Alpha };

struct Timeline {
    TimelineKind kind = TimelineKind::Translate;
    std::vector<Key> keys;            // sorted by time, at least one
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
    // Per bone: index into timelines of its translate, rotate and scale (-1: none);
    // per slot: of its colour and alpha.
    std::vector<int> boneTimelines;   // bones.size() * 3
    std::vector<int> slotTimelines;   // slots.size() * 2
};

struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;
    int findAnimation(std::string_view name) const;
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
};

// Parses atlas text. On failure returns false with the reason in `error`
// ("line N: ..." where a line is at fault).
bool parseAtlas(std::string_view text, AtlasData& out, std::string& error);
// Parses skeleton JSON, resolving attachments against `atlas`.
bool parseSkeleton(std::string_view text, const AtlasData& atlas, SkeletonData& out, std::string& error);

// A timeline's value at time t: the first key's before it, the last key's
// after it, linear or held ("stepped") between keys. Writes `fields` values.
void sampleTimeline(const Timeline& tl, float t, int fields, float* out);

// Poses `data` at time t of animation `anim` (-1: the setup pose). `world`
// gets one transform per bone (skeleton space, y up), `colors` one per slot.
// Both must already hold bones.size() and slots.size() entries.
void pose(const SkeletonData& data, int anim, float t, Affine* world, RGBA* colors);

} // namespace eng::skel
