// The skeleton JSON: bones, slots and keyframed animations. Every member's
// type is checked before it is read (JsonCpp asserts on a wrong-type read).
#include "engine/skeleton/SkeletonData.h"
#include "engine/Json.h"

#include <json/json.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_map>

namespace eng::skel {

namespace {

// Turns skeleton JSON into SkeletonData, checking as it goes and stopping at the first error.
// parseSkeleton parses the text and hands the root to a Reader, which reads bones, then slots,
// then animations. That order is needed because slots name bones and timelines name both, and the
// names become indices through maps filled on the way. Attachments become atlas region indices, so
// the atlas must be parsed first. A failure leaves an empty skeleton and a one-line reason.
constexpr const char* FORMAT = "tessarinth-skeleton";

// Collects the first failure; every reader returns false once it is set.
struct Reader {
    std::string error;

    // Returns false in every case so that a check can report and leave in one statement. Later
    // calls keep the first message, which is the one closest to the cause.
    bool fail(const std::string& where, const std::string& why)
    {
        if (error.empty()) error = where + ": " + why;
        return false;
    }

    // Gives null both for a missing key and for a parent that is not an object. A member written
    // as JSON null is still found, so callers must check its type. Unlike operator[], the lookup
    // adds nothing to the object.
    static const Json::Value* member(const Json::Value& obj, const char* key)
    {
        return obj.isObject() ? obj.find(key, key + std::strlen(key)) : nullptr;
    }

    // An optional number (absent: `def`); present, it must be a finite number.
    bool number(const Json::Value& obj, const char* key, float def, float& out, const std::string& where)
    {
        const Json::Value* v = member(obj, key);
        if (!v) {
            out = def;
            return true;
        }
        if (!v->isNumeric()) return fail(where, std::string(key) + " must be a number");
        const double d = v->asDouble();
        out = float(d);
        // Checked again after narrowing: 1e39 is finite as a double but infinite as a float. `out`
        // has been overwritten by then, so callers must drop it on failure.
        if (!std::isfinite(d) || !std::isfinite(out)) return fail(where, std::string(key) + " is out of range");
        return true;
    }

    // A required member, unlike number(): absence is an error. An empty string is accepted.
    bool text(const Json::Value& obj, const char* key, std::string& out, const std::string& where)
    {
        const Json::Value* v = member(obj, key);
        if (!v) return fail(where, std::string("needs ") + key);
        if (!v->isString()) return fail(where, std::string(key) + " must be text");
        out = v->asString();
        return true;
    }

    bool hexColor(const Json::Value& v, RGBA& out, const std::string& where)
    {
        if (!v.isString()) return fail(where, "a colour must be text rrggbbaa");
        const std::string s = v.asString();
        if (s.size() != 8) return fail(where, "a colour must be rrggbbaa");
        float c[4];
        for (int i = 0; i < 4; ++i) {
            int byte = 0;
            for (int k = 0; k < 2; ++k) {
                const char ch = s[size_t(i * 2 + k)];
                int d = -1;
                if (ch >= '0' && ch <= '9') d = ch - '0';
                else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
                else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
                if (d < 0) return fail(where, "a colour must be hexadecimal rrggbbaa");
                // Two digits make one channel, high digit first: "80" gives 8 * 16 + 0 = 128, then
                // 128 / 255, about 0.502.
                byte = byte * 16 + d;
            }
            c[i] = float(byte) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    // A timeline's keys: a non-empty array, sorted, within [0, duration].
    bool keys(const Json::Value& arr, TimelineKind kind, double duration, Timeline& tl, const std::string& where)
    {
        if (!arr.isArray() || arr.empty()) return fail(where, "a timeline must be a non-empty array of keys");
        tl.kind = kind;
        tl.keys.reserve(arr.size());
        double last = 0;
        for (Json::ArrayIndex i = 0; i < arr.size(); ++i) {
            const Json::Value& k = arr[i];
            const std::string at = where + " key " + std::to_string(i);
            if (!k.isObject()) return fail(at, "a key must be an object");
            const Json::Value* time = member(k, "time");
            if (!time) return fail(at, "needs time");
            if (!time->isNumeric()) return fail(at, "time must be a number");
            const double t = time->asDouble();
            // Equal times pass, so two keys can form a jump. The small tolerance admits a last key
            // that rounding put just past the duration. Order is compared in doubles, and
            // narrowing to float keeps it, so the sorted order sampleTimeline searches by still
            // holds.
            if (!std::isfinite(t) || t < 0 || t > duration + 1e-9 || (i > 0 && t < last))
                return fail(at, "keys must be sorted by time within the duration");
            last = t;
            Key key;
            key.time = float(t);
            if (const Json::Value* curve = member(k, "curve")) {
                if (!curve->isString()) return fail(at, "curve must be text");
                const std::string c = curve->asString();
                if (c == "stepped") key.stepped = true;
                else if (c != "linear") return fail(at, "curve must be linear or stepped");
            }
            // A field a key leaves out counts as 0, as the reference player reads it.
            bool ok = true;
            switch (kind) {
            case TimelineKind::Translate:
            case TimelineKind::Scale:
                // The zero default matters for scale: a key with only x gets y = 0, and pose
                // multiplies by it, so the bone is flat in y at that key.
                ok = number(k, "x", 0, key.v[0], at) && number(k, "y", 0, key.v[1], at);
                break;
            case TimelineKind::Rotate: ok = number(k, "angle", 0, key.v[0], at); break;
            case TimelineKind::Alpha: ok = number(k, "value", 0, key.v[0], at); break;
            case TimelineKind::Color: {
                const Json::Value* c = member(k, "color");
                if (!c) return fail(at, "needs color");
                RGBA rgba;
                ok = hexColor(*c, rgba, at);
                key.v[0] = rgba.r;
                key.v[1] = rgba.g;
                key.v[2] = rgba.b;
                key.v[3] = rgba.a;
                break;
            }
            }
            if (!ok) return false;
            tl.keys.push_back(key);
        }
        return true;
    }

    // `data` must already hold all bones and slots, since the index tables below are sized from
    // them and the maps point into them.
    bool animation(const std::string& name, const Json::Value& a, SkeletonData& data,
                   const std::unordered_map<std::string, int>& bones,
                   const std::unordered_map<std::string, int>& slots, AnimationData& out)
    {
        const std::string where = "animation \"" + name + "\"";
        if (!a.isObject()) return fail(where, "must be an object");
        out.name = name;
        const Json::Value* dur = member(a, "duration");
        if (!dur) return fail(where, "needs duration");
        if (!dur->isNumeric()) return fail(where, "duration must be a number");
        const double duration = dur->asDouble();
        if (!std::isfinite(duration) || duration < 0 || !std::isfinite(float(duration)))
            return fail(where, "duration must be a number of seconds >= 0");
        out.duration = float(duration);
        // -1 marks a bone or slot property without a timeline; pose then keeps its setup value.
        // Both tables are filled even when the animation has no timelines, because pose reads them
        // without checking their size.
        out.boneTimelines.assign(data.bones.size() * 3, -1);
        out.slotTimelines.assign(data.slots.size() * 2, -1);

        // Describes one kind of target so that a single loop reads both. `stride` is the number of
        // timeline kinds as well as the width of one target's row in `index`.
        struct Group {
            const char* member;
            const char* what;
            const std::unordered_map<std::string, int>* targets;
            const char* kinds[3];
            TimelineKind kindOf[3];
            std::vector<int>* index;
            int stride;
        };
        // The order of the kinds is the order of the offsets pose reads: translate, rotate, scale
        // at 0, 1, 2 and colour, alpha at 0, 1. Changing it here alone would feed timelines to the
        // wrong property. The third slot entry only fills the array.
        const Group groups[2] = {
            {"bones", "bone", &bones, {"translate", "rotate", "scale"},
             {TimelineKind::Translate, TimelineKind::Rotate, TimelineKind::Scale}, &out.boneTimelines, 3},
            {"slots", "slot", &slots, {"color", "alpha", nullptr},
             {TimelineKind::Color, TimelineKind::Alpha, TimelineKind::Alpha}, &out.slotTimelines, 2},
        };
        for (const Group& g : groups) {
            const Json::Value* m = member(a, g.member);
            // Both groups are optional; an animation without them simply holds the setup pose.
            if (!m) continue;
            if (!m->isObject()) return fail(where, std::string(g.member) + " must be an object");
            for (auto it = m->begin(); it != m->end(); ++it) {
                const std::string target = it.name();
                const std::string at = where + " " + g.what + " " + target;
                auto found = g.targets->find(target);
                if (found == g.targets->end()) return fail(at, "no such " + std::string(g.what));
                if (!it->isObject()) return fail(at, "timelines must be an object");
                for (auto tl = it->begin(); tl != it->end(); ++tl) {
                    const std::string kind = tl.name();
                    int k = -1;
                    // Stops at `stride`, so the null third name of the slot group is never
                    // compared.
                    for (int i = 0; i < g.stride; ++i)
                        if (kind == g.kinds[i]) k = i;
                    if (k < 0) return fail(at, "unknown timeline " + kind);
                    Timeline timeline;
                    if (!keys(*tl, g.kindOf[k], duration, timeline, at + " " + kind)) return false;
                    (*g.index)[size_t(found->second * g.stride + k)] = int(out.timelines.size());
                    // The index stored just above is the size before this push, hence this
                    // timeline's position. For bone 2's rotate it goes to entry 2 * 3 + 1 = 7.
                    out.timelines.push_back(std::move(timeline));
                }
            }
        }
        return true;
    }

    bool skeleton(const Json::Value& root, const AtlasData& atlas, SkeletonData& out)
    {
        if (!root.isObject()) return fail("skeleton", "must be a JSON object");
        const Json::Value* format = member(root, "format");
        if (!format || !format->isString() || format->asString() != FORMAT)
            return fail("skeleton", "format must be \"tessarinth-skeleton\"");
        const Json::Value* version = member(root, "version");
        // Compared as a double, so 1.0 passes as well as 1.
        if (!version || !version->isNumeric() || version->asDouble() != 1) return fail("skeleton", "version must be 1");
        if (member(root, "name") && !text(root, "name", out.name, "skeleton")) return false;
        // Only the type is checked here; attachments are resolved against the atlas passed in.
        if (const Json::Value* a = member(root, "atlas"); a && !a->isString()) return fail("skeleton", "atlas must be text");

        const Json::Value* bones = member(root, "bones");
        if (!bones || !bones->isArray() || bones->empty()) return fail("skeleton", "bones must be a non-empty array");
        std::unordered_map<std::string, int> boneIndex;
        for (Json::ArrayIndex i = 0; i < bones->size(); ++i) {
            const Json::Value& b = (*bones)[i];
            // Errors name the bone by its position until its name has been read, then by name.
            std::string where = "bone " + std::to_string(i);
            if (!b.isObject()) return fail(where, "must be an object");
            BoneData bone;
            if (!text(b, "name", bone.name, where)) return false;
            where = "bone " + bone.name;
            if (boneIndex.count(bone.name)) return fail(where, "named twice");
            const Json::Value* parent = member(b, "parent");
            if (i == 0) {
                if (parent) return fail(where, "the first bone is the root and has no parent");
            } else {
                if (!parent || !parent->isString()) return fail(where, "needs the name of its parent");
                // The map holds only bones already read, so a parent's index is always lower than
                // its child's. pose depends on this, and it also rules out cycles.
                auto p = boneIndex.find(parent->asString());
                if (p == boneIndex.end()) return fail(where, "the parent must be an earlier bone");
                bone.parent = p->second;
            }
            if (!number(b, "x", 0, bone.x, where) || !number(b, "y", 0, bone.y, where) ||
                !number(b, "rotation", 0, bone.rotation, where) || !number(b, "scaleX", 1, bone.scaleX, where) ||
                !number(b, "scaleY", 1, bone.scaleY, where))
                return false;
            // Added after the parent lookup, so a bone cannot name itself as parent, and before
            // the push, which moves the name out of `bone`.
            boneIndex.emplace(bone.name, int(i));
            out.bones.push_back(std::move(bone));
        }

        const Json::Value* slots = member(root, "slots");
        // Required like the bones, but the array may be empty.
        if (!slots || !slots->isArray()) return fail("skeleton", "slots must be an array");
        std::unordered_map<std::string, int> slotIndex;
        for (Json::ArrayIndex i = 0; i < slots->size(); ++i) {
            const Json::Value& s = (*slots)[i];
            std::string where = "slot " + std::to_string(i);
            if (!s.isObject()) return fail(where, "must be an object");
            SlotData slot;
            if (!text(s, "name", slot.name, where)) return false;
            where = "slot " + slot.name;
            if (slotIndex.count(slot.name)) return fail(where, "named twice");
            std::string boneName;
            if (!text(s, "bone", boneName, where)) return false;
            auto b = boneIndex.find(boneName);
            if (b == boneIndex.end()) return fail(where, "unknown bone");
            slot.bone = b->second;
            // A missing or null attachment leaves the region at -1, so the slot draws nothing.
            if (const Json::Value* att = member(s, "attachment"); att && !att->isNull()) {
                if (!att->isString()) return fail(where, "attachment must be a region name or null");
                // Stored as an index into atlas.regions, so the skeleton only makes sense together
                // with this atlas.
                slot.region = atlas.findRegion(att->asString());
                if (slot.region < 0) return fail(where, "attachment not in the atlas");
            }
            if (const Json::Value* c = member(s, "color"); c && !hexColor(*c, slot.color, where)) return false;
            slotIndex.emplace(slot.name, int(i));
            out.slots.push_back(std::move(slot));
        }

        const Json::Value* anims = member(root, "animations");
        if (!anims || !anims->isObject()) return fail("skeleton", "animations must be an object");
        // JsonCpp keeps members sorted by name, so animation indices follow the names and not the
        // order in the file.
        for (auto it = anims->begin(); it != anims->end(); ++it) {
            AnimationData anim;
            if (!animation(it.name(), *it, out, boneIndex, slotIndex, anim)) return false;
            out.animations.push_back(std::move(anim));
        }
        return true;
    }
};

// Returns the first match or -1, by a linear search. Bone and slot names are unique once parsed,
// so for them the first match is the only one.
int findByName(const auto& items, std::string_view name)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return int(i);
    return -1;
}

} // namespace

int SkeletonData::findAnimation(std::string_view n) const { return findByName(animations, n); }
int SkeletonData::findBone(std::string_view n) const { return findByName(bones, n); }
int SkeletonData::findSlot(std::string_view n) const { return findByName(slots, n); }

bool parseSkeleton(std::string_view text, const AtlasData& atlas, SkeletonData& out, std::string& error)
{
    out = SkeletonData{};
    Json::Value root;
    std::string errors;
    if (!parseJson(text, root, &errors, true)) {
        // JsonCpp's report spans lines ("* Line 1, Column 2\n  Syntax error: ..."); keep one.
        std::string line;
        for (char c : errors) {
            if (c == '\n' || c == '*') c = ' ';
            if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
            line += c;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // 157 characters plus the three dots keep the report at 160.
        if (line.size() > 160) line = line.substr(0, 157) + "...";
        error = "not JSON: " + line;
        return false;
    }
    Reader r;
    if (!r.skeleton(root, atlas, out)) {
        error = r.error;
        // Drops what was read before the failure, so the caller never gets bones without their
        // slots or animations.
        out = SkeletonData{};
        return false;
    }
    return true;
}

} // namespace eng::skel
