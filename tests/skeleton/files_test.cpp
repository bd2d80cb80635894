// Loading: missing files are noted as missing resources, broken ones are
// logged, and neither crashes or gives a half-made node. Parsed files are
// shared per file name.
#include "SkeletonFixture.h"

#include <algorithm>
#include <filesystem>

using namespace eng;

namespace {

struct FilesTest : skeltest::SkeletonTest {
    // Writes a plain white page. The default name and size agree with kAtlas; the loader compares
    // the size stated in the atlas with the picture, so a different size here makes the load fail.
    void writePage(const std::string& name = "p.png", int w = 16, int h = 16)
    {
        skeltest::writePng(dir + name, w, h, [](int, int) { return Color4B{255, 255, 255, 255}; });
    }
    bool noted(const std::string& name) const
    {
        const auto& m = Files::get()->missing();
        return std::find(m.begin(), m.end(), name) != m.end();
    }
};

// Two regions of 8 by 8 that fit the 16 by 16 page exactly, one in the top left corner and one in
// the bottom right. The default slot uses r. The page is named relative to the atlas, so its
// picture has to lie in the same folder.
constexpr const char* kAtlas = "atlas 1\npage p.png 16 16\nregion r 0 0 8 8\nregion q 8 8 8 8\n";

// A small valid skeleton whose parts a case replaces one at a time.
struct Parts {
    // The four fields are raw JSON text, not values, so a case can put in anything, even text that
    // is not valid. This one holds the members without braces around them, which lets a case leave
    // out a member such as the format.
    std::string head = R"("format": "tessarinth-skeleton", "version": 1, "name": "t")";
    // The second bone names the first as its parent. Parents must come earlier in the list, so the
    // order of the two is part of what makes this valid.
    std::string bones = R"([{"name": "root"}, {"name": "b", "parent": "root", "x": 1, "rotation": 2}])";
    std::string slots = R"([{"name": "s", "bone": "b", "attachment": "r", "color": "ffffffff"}])";
    // The keys of the rotation lie at both ends of the duration, 0 and 1, which are allowed times.
    // The timelines refer to bone b and slot s by name and so depend on the two parts above.
    std::string anims = R"({"animation": {"duration": 1, "bones": {"b": {"rotate": [{"time": 0, "angle": 0},
        {"time": 1, "angle": 90, "curve": "linear"}]}}, "slots": {"s": {"alpha": [{"time": 0.5, "value": 0}]}}}})";
    std::string json() const
    {
        // Joins the parts without checking them; faults put into a field reach the loader
        // unchanged.
        return "{" + head + ", \"bones\": " + bones + ", \"slots\": " + slots + ", \"animations\": " + anims + "}";
    }
};

// These helpers replace one part and leave the others as they are, references included: the
// default slot hangs on bone b, and the default animation names b and s. A case that should load
// must keep those names or replace the dependent parts too. A case that should fail relies on the
// loader meeting the intended fault before a broken reference.
Parts withHead(std::string v) { Parts p; p.head = std::move(v); return p; }
Parts withBones(std::string v) { Parts p; p.bones = std::move(v); return p; }
Parts withSlots(std::string v) { Parts p; p.slots = std::move(v); return p; }
Parts withAnims(std::string v) { Parts p; p.anims = std::move(v); return p; }
// The body is inserted as it stands under the name "animation", so anim("1") gives an animation
// that is a number instead of an object.
std::string anim(const std::string& body) { return R"({"animation": )" + body + "}"; }
// Wraps the keys in an animation of one second with a single timeline on bone b.
// boneTimeline("rotate", "[]") gives an animation with duration 1 whose bone b has an empty rotate
// list. Because the duration is fixed at 1, a key at 1.5 falls outside it and one at 0.5 does not.
std::string boneTimeline(const std::string& kind, const std::string& keys)
{
    return anim(R"({"duration": 1, "bones": {"b": {")" + kind + R"(": )" + keys + "}}}");
}

// The base for the cases of broken files: each of those changes something in this set, so they
// prove their point only while the unchanged set loads without a log line.
TEST_F(FilesTest, TheValidFixtureLoads)
{
    writePage();
    skeltest::writeText(dir + "a.atlas", kAtlas);
    skeltest::writeText(dir + "s.json", Parts().json());
    Skeleton* s = Skeleton::create(dir + "s.json", dir + "a.atlas");
    ASSERT_NE(s, nullptr) << (logged.empty() ? "" : logged.back());
    EXPECT_TRUE(s->hasAnimation("animation"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(FilesTest, MissingFilesAreNotedAndGiveNothing)
{
    // The last field lists the names in the order in which they must be noted. When both files are
    // absent the atlas comes first and the skeleton is still tried, so one attempt reports both.
    const struct { const char* what; bool json, atlas, page; std::vector<std::string> missing; } cases[] = {
        {"no skeleton", false, true, true, {"s.json"}},
        {"no atlas", true, false, true, {"a.atlas"}},
        {"neither", false, false, true, {"a.atlas", "s.json"}},
        {"no page picture", true, true, false, {"p.png"}},
    };
    for (auto& c : cases) {
        testsupport::removeTree(dir);
        std::filesystem::create_directories(dir);
        // The cases use the same file names, so emptying the folder is not enough. An atlas or
        // skeleton parsed in an earlier case would come from the cache and never be noted as
        // missing; the page's texture is dropped for the same reason.
        Skeleton::purgeCache();
        Texture::purgeUnused();
        Files::get()->clearMissing();
        if (c.page) writePage();
        if (c.atlas) skeltest::writeText(dir + "a.atlas", kAtlas);
        if (c.json) skeltest::writeText(dir + "s.json", Parts().json());
        EXPECT_EQ(Skeleton::create(dir + "s.json", dir + "a.atlas"), nullptr) << c.what;
        std::vector<std::string> want;
        for (auto& m : c.missing) want.push_back(dir + m);
        // Compares the complete list, so an extra or repeated entry fails as well. The entries are
        // the paths as they were passed to create, with the page's path built from the atlas
        // folder.
        EXPECT_EQ(Files::get()->missing(), want) << c.what;
    }
    // Resource names go through the search path like any other resource.
    Files::get()->clearMissing();
    // The atlas exists and only the skeleton is absent. It is noted under the name that was asked
    // for, not under a path made from one of the search folders.
    EXPECT_EQ(Skeleton::create("res/spine/none.json", "res/spine/ice.atlas"), nullptr);
    EXPECT_EQ(Files::get()->missing(), std::vector<std::string>{"res/spine/none.json"});
}

TEST_F(FilesTest, MalformedFilesAreLoggedAndGiveNothing)
{
    // One hundred thousand open brackets. A parser that recursed once per level without a limit
    // would run out of stack; the expected result is an ordinary "not JSON".
    const std::string deep(100000, '[');
    // Each case breaks one file, and why is a piece of text its log line must contain. Some
    // numbers are chosen for their limits: 2147483647 plus 2147483647 overflows 32 bits, so the
    // region check must not be fooled by a wrapped sum. 1e400 exceeds a double and already fails
    // as JSON, while 1e300 fits a double but not a float and is reported as out of range.
    const struct { const char* what; std::string atlas; std::string json; const char* why; } cases[] = {
        // --- atlas
        {"empty atlas", "", Parts().json(), "empty atlas"},
        {"only comments", "# nothing\n\n", Parts().json(), "empty atlas"},
        {"no version line", "page p.png 16 16\nregion r 0 0 8 8\n", Parts().json(), "expected 'atlas 1' first"},
        {"version 2", "atlas 2\npage p.png 16 16\nregion r 0 0 8 8\n", Parts().json(), "expected 'atlas 1' first"},
        {"no page", "atlas 1\n", Parts().json(), "no page"},
        {"region before the page", "atlas 1\nregion r 0 0 8 8\npage p.png 16 16\n", Parts().json(), "a region before the page"},
        {"two pages", "atlas 1\npage p.png 16 16\npage p.png 16 16\nregion r 0 0 8 8\n", Parts().json(), "a second page"},
        {"page size not a number", "atlas 1\npage p.png 16 x\nregion r 0 0 8 8\n", Parts().json(), "page size must be two positive numbers"},
        {"page size zero", "atlas 1\npage p.png 0 16\n", Parts().json(), "page size must be two positive numbers"},
        {"page bigger than its picture", "atlas 1\npage p.png 32 32\nregion r 0 0 8 8\n", Parts().json(), "its page is 32x32"},
        {"region outside the page", "atlas 1\npage p.png 16 16\nregion r 10 0 8 8\n", Parts().json(), "region outside the page"},
        {"region of no size", "atlas 1\npage p.png 16 16\nregion r 0 0 0 8\n", Parts().json(), "region outside the page"},
        {"region negative", "atlas 1\npage p.png 16 16\nregion r -1 0 8 8\n", Parts().json(), "region outside the page"},
        {"region wraps around", "atlas 1\npage p.png 16 16\nregion r 2147483647 0 2147483647 8\n", Parts().json(), "region outside the page"},
        {"region number too big", "atlas 1\npage p.png 16 16\nregion r 99999999999 0 8 8\n", Parts().json(), "region needs whole numbers x y w h"},
        {"region fraction", "atlas 1\npage p.png 16 16\nregion r 0.5 0 8 8\n", Parts().json(), "region needs whole numbers x y w h"},
        {"region short", "atlas 1\npage p.png 16 16\nregion r 0 0 8\n", Parts().json(), "unknown statement"},
        {"region named twice", "atlas 1\npage p.png 16 16\nregion r 0 0 8 8\nregion r 8 8 8 8\n", Parts().json(), "region named twice"},
        {"unknown statement", "atlas 1\npage p.png 16 16\nframe r 0 0 8 8\n", Parts().json(), "unknown statement"},
        {"absolute page", "atlas 1\npage /p.png 16 16\n", Parts().json(), "the page must be relative to the atlas"},
        // --- JSON syntax
        {"empty JSON", kAtlas, "", "not JSON"},
        {"not JSON", kAtlas, "bones: root", "not JSON"},
        {"truncated", kAtlas, Parts().json().substr(0, 60), "not JSON"},
        {"trailing text", kAtlas, Parts().json() + " extra", "not JSON"},
        {"comment", kAtlas, "// c\n" + Parts().json(), "not JSON"},
        {"deep nesting", kAtlas, deep, "not JSON"},
        {"huge number", kAtlas, withBones(R"([{"name": "root", "x": 1e400}])").json(), "not JSON"},
        {"root is an array", kAtlas, "[" + Parts().json() + "]", "must be a JSON object"},
        // --- top level
        {"other format", kAtlas, withHead(R"("format": "spine", "version": 1)").json(), "format must be \"tessarinth-skeleton\""},
        {"no format", kAtlas, withHead(R"("version": 1)").json(), "format must be \"tessarinth-skeleton\""},
        {"version 2", kAtlas, withHead(R"("format": "tessarinth-skeleton", "version": 2)").json(), "version must be 1"},
        {"version as text", kAtlas, withHead(R"("format": "tessarinth-skeleton", "version": "1")").json(), "version must be 1"},
        {"name not text", kAtlas, withHead(R"("format": "tessarinth-skeleton", "version": 1, "name": 3)").json(), "name must be text"},
        {"atlas not text", kAtlas, withHead(R"("format": "tessarinth-skeleton", "version": 1, "atlas": [])").json(), "atlas must be text"},
        // --- bones
        {"no bones", kAtlas, withBones("[]").json(), "bones must be a non-empty array"},
        {"bones an object", kAtlas, withBones(R"({"name": "root"})").json(), "bones must be a non-empty array"},
        {"bone not an object", kAtlas, withBones(R"(["root"])").json(), "must be an object"},
        {"bone without name", kAtlas, withBones(R"([{"x": 1}])").json(), "needs name"},
        {"bone name a number", kAtlas, withBones(R"([{"name": 7}])").json(), "name must be text"},
        {"root with a parent", kAtlas, withBones(R"([{"name": "root", "parent": "root"}])").json(), "the first bone is the root and has no parent"},
        {"second root", kAtlas, withBones(R"([{"name": "root"}, {"name": "b"}])").json(), "needs the name of its parent"},
        {"parent null", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": null}])").json(), "needs the name of its parent"},
        {"parent later", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": "c"}, {"name": "c", "parent": "root"}])").json(), "the parent must be an earlier bone"},
        {"parent itself", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": "b"}])").json(), "the parent must be an earlier bone"},
        {"bone named twice", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": "root"}, {"name": "b", "parent": "root"}])").json(), "named twice"},
        {"x as text", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": "root", "x": "1"}])").json(), "x must be a number"},
        {"rotation true", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": "root", "rotation": true}])").json(), "rotation must be a number"},
        {"scale null", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": "root", "scaleX": null}])").json(), "scaleX must be a number"},
        {"float overflow", kAtlas, withBones(R"([{"name": "root"}, {"name": "b", "parent": "root", "y": 1e300}])").json(), "y is out of range"},
        // --- slots
        {"no slots", kAtlas, R"({"format": "tessarinth-skeleton", "version": 1, "bones": [{"name": "root"}], "animations": {}})", "slots must be an array"},
        {"slots an object", kAtlas, withSlots("{}").json(), "slots must be an array"},
        {"slot without bone", kAtlas, withSlots(R"([{"name": "s"}])").json(), "needs bone"},
        {"slot unknown bone", kAtlas, withSlots(R"([{"name": "s", "bone": "x"}])").json(), "unknown bone"},
        {"slot named twice", kAtlas, withSlots(R"([{"name": "s", "bone": "b"}, {"name": "s", "bone": "root"}])").json(), "named twice"},
        {"attachment not in the atlas", kAtlas, withSlots(R"([{"name": "s", "bone": "b", "attachment": "zz"}])").json(), "attachment not in the atlas"},
        {"attachment a number", kAtlas, withSlots(R"([{"name": "s", "bone": "b", "attachment": 1}])").json(), "attachment must be a region name or null"},
        {"colour short", kAtlas, withSlots(R"([{"name": "s", "bone": "b", "color": "ffffff"}])").json(), "a colour must be rrggbbaa"},
        {"colour not hex", kAtlas, withSlots(R"([{"name": "s", "bone": "b", "color": "ffffffgg"}])").json(), "a colour must be hexadecimal rrggbbaa"},
        {"colour with sign", kAtlas, withSlots(R"([{"name": "s", "bone": "b", "color": "+fffffff"}])").json(), "a colour must be hexadecimal rrggbbaa"},
        {"colour a number", kAtlas, withSlots(R"([{"name": "s", "bone": "b", "color": 4294967295}])").json(), "a colour must be text rrggbbaa"},
        // --- animations
        {"animations an array", kAtlas, withAnims("[]").json(), "animations must be an object"},
        {"animation not an object", kAtlas, withAnims(anim("1")).json(), "must be an object"},
        {"no duration", kAtlas, withAnims(anim("{}")).json(), "needs duration"},
        {"duration negative", kAtlas, withAnims(anim(R"({"duration": -1})")).json(), "duration must be a number of seconds >= 0"},
        {"duration as text", kAtlas, withAnims(anim(R"({"duration": "1"})")).json(), "duration must be a number"},
        {"bones timelines an array", kAtlas, withAnims(anim(R"({"duration": 1, "bones": []})")).json(), "bones must be an object"},
        {"timeline of an unknown bone", kAtlas, withAnims(anim(R"({"duration": 1, "bones": {"x": {}}})")).json(), "no such bone"},
        {"timeline of an unknown slot", kAtlas, withAnims(anim(R"({"duration": 1, "slots": {"x": {}}})")).json(), "no such slot"},
        {"unknown bone timeline", kAtlas, withAnims(boneTimeline("shear", R"([{"time": 0}])")).json(), "unknown timeline shear"},
        {"slot timeline on a bone", kAtlas, withAnims(boneTimeline("alpha", R"([{"time": 0, "value": 1}])")).json(), "unknown timeline alpha"},
        {"bone timeline on a slot", kAtlas, withAnims(anim(R"({"duration": 1, "slots": {"s": {"rotate": [{"time": 0}]}}})")).json(), "unknown timeline rotate"},
        {"no keys", kAtlas, withAnims(boneTimeline("rotate", "[]")).json(), "a timeline must be a non-empty array of keys"},
        {"keys an object", kAtlas, withAnims(boneTimeline("rotate", R"({"time": 0})")).json(), "a timeline must be a non-empty array of keys"},
        {"key not an object", kAtlas, withAnims(boneTimeline("rotate", "[0]")).json(), "a key must be an object"},
        {"key without time", kAtlas, withAnims(boneTimeline("rotate", R"([{"angle": 1}])")).json(), "needs time"},
        {"time as text", kAtlas, withAnims(boneTimeline("rotate", R"([{"time": "0"}])")).json(), "time must be a number"},
        {"keys out of order", kAtlas, withAnims(boneTimeline("rotate", R"([{"time": 0.5}, {"time": 0.2}])")).json(), "keys must be sorted by time within the duration"},
        {"key before zero", kAtlas, withAnims(boneTimeline("rotate", R"([{"time": -0.1}])")).json(), "keys must be sorted by time within the duration"},
        {"key after the duration", kAtlas, withAnims(boneTimeline("rotate", R"([{"time": 1.5}])")).json(), "keys must be sorted by time within the duration"},
        {"unknown curve", kAtlas, withAnims(boneTimeline("rotate", R"([{"time": 0, "curve": "bezier"}])")).json(), "curve must be linear or stepped"},
        {"curve a number", kAtlas, withAnims(boneTimeline("rotate", R"([{"time": 0, "curve": 1}])")).json(), "curve must be text"},
        {"angle as text", kAtlas, withAnims(boneTimeline("rotate", R"([{"time": 0, "angle": "90"}])")).json(), "angle must be a number"},
        {"translate x null", kAtlas, withAnims(boneTimeline("translate", R"([{"time": 0, "x": null}])")).json(), "x must be a number"},
        {"colour key without colour", kAtlas, withAnims(anim(R"({"duration": 1, "slots": {"s": {"color": [{"time": 0}]}}})")).json(), "needs color"},
        {"colour key bad colour", kAtlas, withAnims(anim(R"({"duration": 1, "slots": {"s": {"color": [{"time": 0, "color": "red"}]}}})")).json(), "a colour must be rrggbbaa"},
        {"alpha as text", kAtlas, withAnims(anim(R"({"duration": 1, "slots": {"s": {"alpha": [{"time": 0, "value": "1"}]}}})")).json(), "value must be a number"},
    };
    // Written once, since the cases share the page. Its 16 by 16 pixels are what the atlas that
    // claims 32 by 32 is measured against.
    writePage();
    int n = 0;
    for (auto& c : cases) {
        // Fresh names per case: parsed files are cached by name.
        const std::string json = dir + "s" + std::to_string(n) + ".json";
        const std::string atlas = dir + "a" + std::to_string(n) + ".atlas";
        ++n;
        skeltest::writeText(json, c.json);
        skeltest::writeText(atlas, c.atlas);
        // Both records are emptied before the load, so the counts below concern this case alone.
        logged.clear();
        Files::get()->clearMissing();
        EXPECT_EQ(Skeleton::create(json, atlas), nullptr) << c.what;
        // Exactly one line: loading stops at the first fault and adds no complaints about what
        // follows from it, such as a slot whose bone was never read.
        EXPECT_EQ(logged.size(), 1u) << c.what;
        // EXPECT does not end the test, so without this guard a case that logged nothing would
        // read an element that is not there.
        if (!logged.empty()) EXPECT_NE(logged[0].find(std::string("malformed: ")), std::string::npos) << logged[0];
        if (!logged.empty()) EXPECT_NE(logged[0].find(c.why), std::string::npos) << c.what << ": " << logged[0];
        // The line has to stay short whatever the file holds. The case of deep nesting would break
        // this if the text of the file were copied into the message.
        EXPECT_TRUE(logged.empty() || logged[0].size() < 300) << c.what << ": " << logged[0];
        // A file that exists but cannot be used is logged and not listed as missing; the two
        // reports stay apart.
        EXPECT_TRUE(Files::get()->missing().empty()) << c.what;
    }
}

TEST_F(FilesTest, LogLinesNameTheFileAndTheFault)
{
    writePage();
    skeltest::writeText(dir + "a.atlas", "atlas 1\npage p.png 16 16\n\nregion r 10 0 8 8\n");
    skeltest::writeText(dir + "s.json", Parts().json());
    EXPECT_EQ(Skeleton::create(dir + "s.json", dir + "a.atlas"), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(dir + "a.atlas"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("line 4: region outside the page"), std::string::npos) << logged[0];

    logged.clear();
    // New names for both files, so nothing remembered from the first half can take part in this
    // load.
    skeltest::writeText(dir + "b.atlas", kAtlas);
    skeltest::writeText(dir + "t.json", withBones(R"([{"name": "root"}, {"name": "b", "parent": "nope"}])").json());
    EXPECT_EQ(Skeleton::create(dir + "t.json", dir + "b.atlas"), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(dir + "t.json"), std::string::npos) << logged[0];
    // A fault in the skeleton is placed by the name of the bone, where the atlas gives a line
    // number.
    EXPECT_NE(logged[0].find("bone b: the parent must be an earlier bone"), std::string::npos) << logged[0];
}

TEST_F(FilesTest, ToleratedVariants)
{
    // What the format allows besides the plain form: CRLF and lone CR line ends,
    // tabs, comments, stepped and linear curves, null and absent attachments,
    // upper-case hex, fields a key leaves out (0), an animation of no length.
    writePage();
    // Each case must give a node. The atlas with lone CR line ends also has a tab before a
    // statement and no line end after the last one. The case without slots clears the animations
    // too, because the default animation has a timeline for slot s and would fail with "no such
    // slot". The key with only a time relies on the missing x and y counting as 0.
    const struct { const char* what; std::string atlas; std::string json; } cases[] = {
        {"CRLF atlas", "# c\r\natlas 1\r\npage p.png 16 16\r\nregion r 0 0 8 8\r\n", Parts().json()},
        {"CR atlas with tabs", "atlas\t1\rpage  p.png\t16 16\r\tregion r 0 0 8 8", Parts().json()},
        {"null attachment", kAtlas, withSlots(R"([{"name": "s", "bone": "b", "attachment": null, "color": "FFFFFF80"}])").json()},
        {"no slots at all", kAtlas, [] { Parts p = withSlots("[]"); p.anims = "{}"; return p.json(); }()},
        {"key without values", kAtlas, withAnims(boneTimeline("translate", R"([{"time": 0}, {"time": 1, "curve": "stepped"}])")).json()},
        {"zero duration", kAtlas, withAnims(anim(R"({"duration": 0})")).json()},
        {"no animations", kAtlas, withAnims("{}").json()},
    };
    int n = 0;
    for (auto& c : cases) {
        // As with the malformed files, each case gets its own names, or the cache would answer
        // with the first one that loaded.
        const std::string json = dir + "v" + std::to_string(n) + ".json";
        const std::string atlas = dir + "v" + std::to_string(n) + ".atlas";
        ++n;
        skeltest::writeText(json, c.json);
        skeltest::writeText(atlas, c.atlas);
        logged.clear();
        // The message is put together only when the check fails, and then shows the loader's
        // reason if it logged one.
        EXPECT_NE(Skeleton::create(json, atlas), nullptr) << c.what << ": " << (logged.empty() ? "" : logged[0]);
    }
}

TEST_F(FilesTest, ParsedFilesAreSharedByName)
{
    writePage();
    skeltest::writeText(dir + "a.atlas", kAtlas);
    skeltest::writeText(dir + "s.json", Parts().json());
    // This first load fills the cache that the next steps depend on.
    ASSERT_NE(Skeleton::create(dir + "s.json", dir + "a.atlas"), nullptr);
    // Later nodes of the same files do not read them again...
    skeltest::writeText(dir + "s.json", "broken");
    // With both files overwritten, a load that read either of them again would fail and log, so
    // success shows that the parsed data was reused.
    skeltest::writeText(dir + "a.atlas", "broken");
    EXPECT_NE(Skeleton::create(dir + "s.json", dir + "a.atlas"), nullptr);
    EXPECT_TRUE(logged.empty());
    // ...until the cache is dropped.
    Skeleton::purgeCache();
    EXPECT_EQ(Skeleton::create(dir + "s.json", dir + "a.atlas"), nullptr);
    // Both files are broken by now, yet one line is expected: the loader gives up at the first
    // broken file, unlike missing files, which are noted together.
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(FilesTest, ZeroLengthAnimationCompletesOnTheFirstFrame)
{
    writePage();
    skeltest::writeText(dir + "a.atlas", kAtlas);
    // Replaces the whole animation list, so "blink" is the only animation and has neither length
    // nor timelines.
    skeltest::writeText(dir + "s.json", withAnims(R"({"blink": {"duration": 0}})").json());
    Scene* scene = runScene();
    Skeleton* s = Skeleton::create(dir + "s.json", dir + "a.atlas");
    ASSERT_NE(s, nullptr);
    int done = 0;
    s->setCompletionCallback([&](Skeleton*) { ++done; });
    // The node has to be in the running scene, or stepping frames would not move its time.
    scene->addChild(s);
    s->play("blink", true);
    testsupport::stepFrames(3);
    // A loop usually brings its time back by the duration, which cannot work with 0. The node must
    // keep playing at time 0 without hanging or producing an invalid number.
    EXPECT_TRUE(s->isPlaying());   // a loop of no length stays at 0
    EXPECT_EQ(s->getTime(), 0.0f);
    s->play("blink", false);
    testsupport::stepFrames(1);
    // One call in total covers both plays: the three looped frames must not have reported a
    // completion, and the single play must do so on its first frame.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s->isPlaying());
}

} // namespace
