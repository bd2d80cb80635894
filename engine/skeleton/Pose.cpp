// Sampling: setup pose plus the animation's timelines, then parent-first
// world transforms. Allocation-free; called every frame a skeleton plays.
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace eng::skel {

// Evaluates keyframes and turns setup values into bone transforms and slot colours for one moment.
// pose adds sampled translation and rotation to each bone's setup values, multiplies its scale,
// and joins the result to its parent's transform; sampled colours replace the setup ones instead.
// sampleTimeline serves both loops and needs at least one key, since it reads the first without a
// check.
void sampleTimeline(const Timeline& tl, float t, int fields, float* out)
{
    const std::vector<Key>& k = tl.keys;
    // The first key later than t; keys are sorted, so the pair around t is (i-1, i).
    const auto later = std::upper_bound(k.begin(), k.end(), t, [](float v, const Key& key) { return v < key.time; });
    const Key* from = nullptr;
    const Key* to = nullptr;
    // The negated test also sends a NaN time to the first key.
    if (!(t > k.front().time)) from = &k.front();            // before (or at) the first key
    else if (later == k.end()) from = &k.back();              // after the last key
    else {
        from = &*(later - 1);
        // A stepped key leaves `to` null, so its value is held until the next key.
        if (!from->stepped) to = &*later;
    }
    if (!to) {
        for (int i = 0; i < fields; ++i) out[i] = from->v[i];
        return;
    }
    // Never divides by zero, as from->time <= t < to->time here. Keys of 10 at 1 s and 20 at 3 s
    // give u = 0.25 and 12.5 at 1.5 s.
    const float u = (t - from->time) / (to->time - from->time);
    for (int i = 0; i < fields; ++i) out[i] = from->v[i] + (to->v[i] - from->v[i]) * u;
}

void pose(const SkeletonData& data, int anim, float t, Affine* world, RGBA* colors)
{
    // An index out of range gives the setup pose, just as -1 does.
    const AnimationData* a =
        anim >= 0 && size_t(anim) < data.animations.size() ? &data.animations[size_t(anim)] : nullptr;
    constexpr float DEG = 3.14159265358979323846f / 180.0f;
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const BoneData& b = data.bones[i];
        float x = b.x, y = b.y, rot = b.rotation, sx = b.scaleX, sy = b.scaleY;
        if (a) {
            float v[2];
            if (int tl = a->boneTimelines[i * 3 + 0]; tl >= 0) {
                sampleTimeline(a->timelines[size_t(tl)], t, 2, v);
                x += v[0];
                y += v[1];
            }
            if (int tl = a->boneTimelines[i * 3 + 1]; tl >= 0) {
                sampleTimeline(a->timelines[size_t(tl)], t, 1, v);
                rot += v[0];
            }
            if (int tl = a->boneTimelines[i * 3 + 2]; tl >= 0) {
                sampleTimeline(a->timelines[size_t(tl)], t, 2, v);
                sx *= v[0];
                sy *= v[1];
            }
        }
        // Degrees counter-clockwise in the y-up skeleton space.
        const float c = std::cos(rot * DEG), s = std::sin(rot * DEG);
        const Affine local{c * sx, s * sx, -s * sy, c * sy, x, y};
        // The parent's entry is already final because parents come earlier in `bones`.
        world[i] = b.parent >= 0 ? world[size_t(b.parent)] * local : local;
    }
    for (size_t i = 0; i < data.slots.size(); ++i) {
        RGBA col = data.slots[i].color;
        if (a) {
            float v[4];
            if (int tl = a->slotTimelines[i * 2 + 0]; tl >= 0) {
                sampleTimeline(a->timelines[size_t(tl)], t, 4, v);
                col = {v[0], v[1], v[2], v[3]};
            }
            // Sampled after the colour, so an alpha timeline overrides the colour timeline's
            // alpha.
            if (int tl = a->slotTimelines[i * 2 + 1]; tl >= 0) {
                sampleTimeline(a->timelines[size_t(tl)], t, 1, v);
                col.a = v[0];
            }
        }
        colors[i] = col;
    }
}

} // namespace eng::skel
