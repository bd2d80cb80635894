// The skeletal-animation node: loading (shared per file), playback by the
// frame delta, and drawing each slot's region through its bone.
#include "engine/Skeleton.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonData.h"

#include <cmath>
#include <unordered_map>

namespace eng {

namespace {

// A parsed atlas together with the texture its regions are cut from. An entry exists only once
// both have loaded and their sizes agree.
struct AtlasEntry {
    std::shared_ptr<const skel::AtlasData> data;
    RefPtr<Texture> page;
};

// Holds successful loads only, so a file that failed is read again by the next create. Nodes keep
// their own references to what they use.
struct Cache {
    std::unordered_map<std::string, AtlasEntry> atlases;
    // Keyed by skeleton and atlas name: attachments are resolved against the atlas.
    std::unordered_map<std::string, std::shared_ptr<const skel::SkeletonData>> skeletons;
};

// Never destroyed: textures must not be released after the display is gone.
Cache& cache()
{
    static Cache* c = new Cache();
    return *c;
}

// Missing and unreadable files are both noted and both return false; only an unreadable one is
// logged as well.
bool readResource(const std::string& name, std::string& out)
{
    Files* files = Files::get();
    if (files->fullPath(name).empty()) {
        files->noteMissing(name);
        return false;
    }
    if (!files->readAll(name, out)) {
        log("skeleton: %s cannot be read", name.c_str());
        files->noteMissing(name);
        return false;
    }
    return true;
}

// The returned pointer leads into the cache. Later inserts don't move it, since unordered_map
// keeps element addresses, but purgeCache ends its life, so callers copy the shared pointers out
// rather than keep it.
const AtlasEntry* loadAtlas(const std::string& atlasFile)
{
    Cache& c = cache();
    if (auto it = c.atlases.find(atlasFile); it != c.atlases.end()) return &it->second;
    std::string text, error;
    if (!readResource(atlasFile, text)) return nullptr;
    auto data = std::make_shared<skel::AtlasData>();
    if (!skel::parseAtlas(text, *data, error)) {
        log("skeleton: atlas %s is malformed: %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    // The page is looked up beside the atlas: "res/spine/ice.atlas" naming "ice.png" gives
    // "res/spine/ice.png". Without a slash the page name is used alone.
    const size_t slash = atlasFile.find_last_of('/');
    const std::string pageName = (slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1)) + data->page;
    Texture* page = Texture::load(pageName);   // notes a missing page itself
    if (!page) return nullptr;
    // Regions are pixel rectangles that draw passes on unscaled, so a page of another size would
    // show the wrong parts.
    if (page->width() != data->pageW || page->height() != data->pageH) {
        log("skeleton: atlas %s is malformed: its page is %dx%d, %s is %dx%d", atlasFile.c_str(), data->pageW, data->pageH,
            pageName.c_str(), page->width(), page->height());
        return nullptr;
    }
    // Inserted only after every check, because operator[] creates the entry and a half-filled one
    // would count as a hit next time.
    AtlasEntry& e = c.atlases[atlasFile];
    e.data = std::move(data);
    e.page = page;
    return &e;
}

std::shared_ptr<const skel::SkeletonData> loadSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                                       const skel::AtlasData& atlas)
{
    Cache& c = cache();
    // The line break keeps the two names apart, so "a" with "bc" and "ab" with "c" get different
    // keys.
    const std::string key = jsonFile + '\n' + atlasFile;
    if (auto it = c.skeletons.find(key); it != c.skeletons.end()) return it->second;
    std::string text, error;
    if (!readResource(jsonFile, text)) return nullptr;
    auto data = std::make_shared<skel::SkeletonData>();
    if (!skel::parseSkeleton(text, atlas, *data, error)) {
        log("skeleton: %s is malformed: %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    c.skeletons.emplace(key, data);
    return data;
}

// Scales a 0..1 factor by a byte and rounds to nearest: 0.5 of 255 gives 128. The clamp keeps the
// result within 0..by, so the cast can't wrap.
uint8_t channel(float unit, uint8_t by)
{
    return uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * float(by)));
}

// Gives getAnimation something lasting to return by reference before any play.
const std::string& emptyName()
{
    static const std::string s;
    return s;
}

} // namespace

Skeleton::Skeleton() = default;
Skeleton::~Skeleton() = default;

Skeleton* Skeleton::create(const std::string& jsonFile, const std::string& atlasFile)
{
    return createWith(new Skeleton(), [&](Skeleton* s) { return s->initWithFiles(jsonFile, atlasFile); });
}

bool Skeleton::initWithFiles(const std::string& jsonFile, const std::string& atlasFile)
{
    if (jsonFile.empty() || atlasFile.empty()) return false;
    // Both files are looked up before either is parsed, so one run notes every missing name.
    const bool haveJson = !Files::get()->fullPath(jsonFile).empty();
    const AtlasEntry* atlas = loadAtlas(atlasFile);
    if (!haveJson) {
        Files::get()->noteMissing(jsonFile);
        return false;
    }
    if (!atlas) return false;
    data_ = loadSkeleton(jsonFile, atlasFile, *atlas->data);
    if (!data_) return false;
    atlas_ = atlas->data;
    page_ = atlas->page;
    setName(jsonFile);
    // Sized here once; pose writes through bare pointers, so there must be one element per bone
    // and per slot before it runs.
    world_.resize(data_->bones.size());
    colors_.resize(data_->slots.size());
    // Animation -1 selects the setup pose.
    skel::pose(*data_, -1, 0, world_.data(), colors_.data());
    scheduleUpdate();
    return true;
}

// Living nodes go on drawing, as they share ownership of their data and page.
void Skeleton::purgeCache()
{
    cache().atlases.clear();
    cache().skeletons.clear();
}

bool Skeleton::hasAnimation(const std::string& animation) const { return data_->findAnimation(animation) >= 0; }

const std::string& Skeleton::getAnimation() const
{
    return anim_ >= 0 ? data_->animations[size_t(anim_)].name : emptyName();
}

float Skeleton::getDuration() const { return anim_ >= 0 ? data_->animations[size_t(anim_)].duration : 0.0f; }

int Skeleton::getBoneCount() const { return int(data_->bones.size()); }
int Skeleton::findBone(const std::string& name) const { return data_->findBone(name); }
int Skeleton::getSlotCount() const { return int(data_->slots.size()); }
int Skeleton::findSlot(const std::string& name) const { return data_->findSlot(name); }

// Both checks come before any member changes, so a refused call leaves the current playback
// running. Playing the current animation again restarts it.
void Skeleton::play(const std::string& animation, bool loop, int track)
{
    if (track != 0) {
        log("skeleton %s: only track 0 exists, not %d", getName().c_str(), track);
        return;
    }
    const int a = data_->findAnimation(animation);
    if (a < 0) {
        log("skeleton %s: no animation named \"%s\"", getName().c_str(), animation.c_str());
        return;
    }
    anim_ = a;
    loop_ = loop;
    time_ = 0;
    playing_ = true;
    // Shows the first pose at once instead of the old one until the next update. sample doesn't
    // ask for a redraw, hence the call after it.
    sample(0);
    markRedraw();
}

void Skeleton::stop() { playing_ = false; }

// Leaves time_ alone, so a playing node returns to its own time at the next update. A NaN or
// infinite time is taken as 0.
void Skeleton::sample(float t)
{
    if (!std::isfinite(t)) t = 0;
    skel::pose(*data_, anim_, t, world_.data(), colors_.data());
}

void Skeleton::update(float dt)
{
    if (!playing_ || anim_ < 0) return;
    // Written as a negation so that NaN also becomes 0, as it would otherwise stay in time_ for
    // good.
    if (!(dt > 0)) dt = 0;
    markRedraw();   // a playing skeleton moves every frame
    const double duration = data_->animations[size_t(anim_)].duration;
    time_ += dt;
    // With duration 1.0, time 0.9 and a step of 0.25, the loop continues at 0.15. A time just
    // short of the end, within the slack, wraps to 0.
    if (loop_) {
        // A loop without length stays at 0; fmod by zero would give NaN.
        if (duration <= 0) {
            time_ = 0;
        } else if (time_ + TIME_SLACK >= duration) {
            // Keep the remainder so a long loop does not drift from the clock.
            time_ = std::max(0.0, std::fmod(time_ + TIME_SLACK, duration) - TIME_SLACK);
        }
        sample(float(time_));
        return;
    }
    if (time_ + TIME_SLACK < duration) {
        sample(float(time_));
        return;
    }
    time_ = duration;
    // Cleared before the callback, so that a play() made inside it stays in force.
    playing_ = false;
    sample(float(duration));
    // A copy: the callback may replace itself, or remove this node (which
    // stays alive until the frame ends).
    if (onComplete_) {
        auto fn = onComplete_;
        fn(this);
    }
}

// Slots are drawn in file order, later ones over earlier ones.
void Skeleton::draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color)
{
    if (!page_ || opacity <= 0) return;
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        const skel::SlotData& slot = data_->slots[i];
        if (slot.region < 0) continue;
        const SlotColor& c = colors_[i];
        // Slot alpha 0.5 under node opacity 0.5 gives 64. What rounds to 0 is skipped.
        const uint8_t alpha = channel(c.a * opacity, 255);
        if (alpha == 0) continue;
        // The index fits only the atlas the skeleton was parsed against, which is why atlas_ is
        // kept with data_.
        const skel::Region& r = atlas_->regions[size_t(slot.region)];
        // The quad is centred on the bone's origin: a 40x20 region spans -20..20 by -10..10 before
        // the bone's transform.
        const float w = float(r.w), h = float(r.h);
        // Region pixels are y down, the skeleton y up: drawQuad puts the
        // region's top row at the local rectangle's top (larger y).
        ctx.drawQuad(page_.get(), Rect(float(r.x), float(r.y), w, h), Rect(-w * 0.5f, -h * 0.5f, w, h),
                     world * world_[size_t(slot.bone)],
                     {channel(c.r, color.r), channel(c.g, color.g), channel(c.b, color.b), alpha});
    }
}

} // namespace eng
