// The skeleton and atlas parsers on any bytes, and the pose pass on whatever
// they accept. An input "ATLAS\n---\nJSON" feeds both; an input without the
// separator is tried as an atlas and as a skeleton over a fixed atlas.
// Nothing may crash, read outside the data or leave an accepted skeleton
// that the pose pass cannot walk.
#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view SEPARATOR = "\n---\n";
constexpr std::string_view FIXED_ATLAS = "atlas 1\npage p.webp 64 64\nregion r 0 0 32 32\nregion q 32 32 32 32\n";

void check(const eng::skel::AtlasData& atlas, const eng::skel::SkeletonData& data)
{
    // What the runtime relies on without checking again.
    for (size_t i = 0; i < data.bones.size(); ++i)
        if ((i == 0) != (data.bones[i].parent < 0) || data.bones[i].parent >= int(i)) std::abort();
    for (const auto& s : data.slots) {
        if (s.bone < 0 || size_t(s.bone) >= data.bones.size()) std::abort();
        if (s.region >= int(atlas.regions.size())) std::abort();
    }
    for (const auto& r : atlas.regions)
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > atlas.pageW || r.y + r.h > atlas.pageH) std::abort();
    std::vector<eng::Affine> world(data.bones.size());
    std::vector<eng::SlotColor> colors(data.slots.size());
    eng::skel::pose(data, -1, 0, world.data(), colors.data());
    for (size_t a = 0; a < data.animations.size(); ++a) {
        const auto& anim = data.animations[a];
        if (anim.boneTimelines.size() != data.bones.size() * 3 || anim.slotTimelines.size() != data.slots.size() * 2)
            std::abort();
        for (const auto& tl : anim.timelines)
            if (tl.keys.empty()) std::abort();
        const float d = anim.duration;
        for (float t : {-1.0f, 0.0f, d * 0.3f, d * 0.5f, d, d + 1})
            eng::skel::pose(data, int(a), t, world.data(), colors.data());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // An exact-size copy so that any read past the end is caught.
    const std::vector<char> buf(bytes, bytes + size);
    const std::string_view in(buf.data(), buf.size());
    std::string error;
    eng::skel::AtlasData atlas;
    eng::skel::SkeletonData data;
    if (const size_t cut = in.find(SEPARATOR); cut != std::string_view::npos) {
        if (eng::skel::parseAtlas(in.substr(0, cut), atlas, error) &&
            eng::skel::parseSkeleton(in.substr(cut + SEPARATOR.size()), atlas, data, error))
            check(atlas, data);
        return 0;
    }
    if (eng::skel::parseAtlas(in, atlas, error)) check(atlas, data);
    if (!eng::skel::parseAtlas(FIXED_ATLAS, atlas, error)) std::abort();
    if (eng::skel::parseSkeleton(in, atlas, data, error)) check(atlas, data);
    return 0;
}
