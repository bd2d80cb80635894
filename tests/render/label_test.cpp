// Labels: measurement right after every change, every script the text files
// use, wrapping in a box, alignment and colour on screen.
#include "MediaFixture.h"

#include <fontconfig/fontconfig.h>

#include <fstream>

using namespace eng;

namespace {

// Draws labels through the shared media fixture and measures them in two ways: by the size a label
// reports and by the pixels it leaves on screen. Tests of size need no drawing, because the label
// is asked directly after each change. Tests of placement put labels in a scene, draw a frame and
// then scan a design rectangle for lit pixels, so drawing has to come before scanning.
struct LabelTest : media_test::MediaTest {
    // Horizontal and vertical extent of the lit pixels inside a design rectangle.
    struct Ink {
        // The extent starts inside out, so the first lit pixel sets both ends. If none is found,
        // x1 stays below x0 and any() is false.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        bool any() const { return x1 >= x0; }
    };
    // Samples one point per unit at pixel centres, with y growing upwards: a rectangle from x 160
    // to 560 is read at 160.5, 161.5 and so on up to 559.5.
    Ink inkIn(Rect r) const {
        Ink k;
        for (float y = r.minY() + 0.5f; y < r.maxY(); y += 1)
            for (float x = r.minX() + 0.5f; x < r.maxX(); x += 1) {
                const auto p = at(x, y);
                // The threshold drops the black background and faint antialiased edges: a grey of
                // 60 sums to 180 and is skipped, one of 70 sums to 210 and counts.
                if (p.r + p.g + p.b < 200) continue;
                k.x0 = std::min(k.x0, x); k.x1 = std::max(k.x1, x);
                k.y0 = std::min(k.y0, y); k.y1 = std::max(k.y1, y);
            }
        return k;
    }
};

TEST_F(LabelTest, ContentSizeFollowsEveryChangeAtOnce)
{
    auto* l = Label::create("A", 24);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const Size one = l->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 20);
    l->setString("AAAA");
    const Size four = l->getContentSize();
    // Three times, not four, leaves room for side bearings and rounding in the measured width.
    EXPECT_GT(four.width, one.width * 3);
    EXPECT_EQ(four.height, one.height);
    l->setFontSize(48);
    EXPECT_NEAR(l->getContentSize().height, 2 * one.height, 3);
    // Back to the first size, so that bold "AAAA" is compared with regular "AAAA" and the weight
    // is the one difference.
    l->setFontSize(24);
    l->setBold(true);
    EXPECT_GT(l->getContentSize().width, four.width);
    l->setString("A\nA");
    EXPECT_NEAR(l->getContentSize().height, 2 * one.height, 3);
    l->setString("");
    EXPECT_EQ(l->getContentSize().width, 0);
}

TEST_F(LabelTest, EveryScriptIsShapedWithAFont)
{
    const struct { const char* what; const char* text; } cases[] = {
        {"Latin", "Stage 12 cleared!"},
        {"accents", "Niveau réussi — ¡Olé! Größe"},
        {"Hangul", "스테이지 클리어"},
        {"Japanese", "ステージクリア 日本語"},
        {"Chinese", "关卡完成 繁體中文"},
        {"Devanagari", "स्तर पूरा हुआ क्षत्रिय"},
        {"Thai", "ผ่านด่านแล้ว ที่นี่"},
        {"Cyrillic", "Уровень пройден"},
        {"mixed", "Player 김철수 vs राहुल"},
    };
    Scene* scene = newScene();
    float y = 1200;
    for (auto& c : cases) {
        auto* l = Label::create(c.text, 32);
        ASSERT_NE(l, nullptr) << c.what;
        EXPECT_GT(l->getContentSize().width, 32) << c.what;
        EXPECT_GT(l->getContentSize().height, 30) << c.what;
        // Width and ink alone would not reveal a missing glyph, since a replacement box has both.
        EXPECT_EQ(l->missingGlyphs(), 0) << c.what;
        l->setPosition(360, y);
        y -= 60;
        scene->addChild(l);
    }
    draw();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Repeats the positions given above: rows run from 1200 down to 720. Each band reaches 20
        // points either way, so row 0 covers 1180 to 1220 and row 1 covers 1120 to 1160, and ink
        // from one row's centre cannot pass for another's.
        const float cy = 1200 - 60 * float(i);
        EXPECT_TRUE(inkIn(Rect(0, cy - 20, 720, 40)).any()) << cases[i].what;
    }
}

// A system face (file and family) to stand in for a bundled one.
std::pair<std::string, std::string> someSystemFace() {
    FcInit();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    // Fontconfig expects both substitutions before a match; they fill in the configured rules and
    // the defaults the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // The match is the closest installed face, not necessarily the one asked for, which is why the
    // family is read back from the result.
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    std::pair<std::string, std::string> out;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        out = {reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(family)};
    // The file and family strings belong to the match, so they are copied into the result before
    // it is destroyed. If nothing matched, the pair stays empty and the callers stop on their
    // assertion.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return out;
}

TEST_F(LabelTest, FontsFolderOfAResourceRootIsRegistered)
{
    const auto [file, family] = someSystemFace();
    ASSERT_FALSE(file.empty());
    const auto root = dir_ / "fontroot";
    const auto fonts = root / "fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(file, fonts / "bundled.ttf", std::filesystem::copy_options::overwrite_existing);

    Files::get()->setSearchPaths({root.string() + "/"});
    Label::create("x", 20);   // the first label after the roots changed registers their fonts/
    // The application set holds fonts added at run time, apart from the system's own. It can be
    // null, hence the check in the loop.
    FcFontSet* app = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    bool found = false;
    for (int i = 0; app && i < app->nfont; ++i) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(app->fonts[i], FC_FILE, 0, &f) == FcResultMatch)
            found = found || std::string(reinterpret_cast<const char*>(f)) == (fonts / "bundled.ttf").string();
    }
    EXPECT_TRUE(found);
}

TEST_F(LabelTest, FontFileNamesTheFaceOrFallsBack)
{
    const auto [file, family] = someSystemFace();
    ASSERT_FALSE(file.empty());
    std::filesystem::create_directories(dir_ / "fonts");
    std::filesystem::copy_file(file, dir_ / "fonts" / "face.ttf", std::filesystem::copy_options::overwrite_existing);
    { std::ofstream(dir_ / "fonts" / "junk.ttf") << "not a font"; }
    const std::string text = "Sample wording 123";
    auto widthWith = [&](const std::string& fam) {
        auto* l = Label::create(text, 30);
        l->setFontFamily(fam);
        return l->getContentSize().width;
    };
    // The copied file and the installed family are the same face, so equal widths show that the
    // path led to the right font.
    EXPECT_EQ(widthWith("fonts/face.ttf"), widthWith(family));
    EXPECT_EQ(widthWith("fonts/nowhere.ttf"), widthWith(""));
    EXPECT_EQ(widthWith("fonts/junk.ttf"), widthWith(""));
    // The whole list is compared, so the usable file must not appear in it, and the absent and the
    // unreadable one are noted in the order they were asked for.
    EXPECT_EQ(Files::get()->missing(), (std::vector<std::string>{"fonts/nowhere.ttf", "fonts/junk.ttf"}));
}

TEST_F(LabelTest, BrokenTextIsDrawnNotRefused)
{
    // Bytes that cannot occur in UTF-8, a two-byte sequence cut after its lead, a three-byte one
    // cut after two, and text with nothing visible.
    for (const char* t : {"\xff\xfe broken", "ok\xc3", "\xe0\xa4", "   ", "\t\n"}) {
        auto* l = Label::create(t, 24);
        ASSERT_NE(l, nullptr);
        l->layout();
    }
    auto* l = Label::create("x", -5);   // a nonsense size still gives a label
    ASSERT_NE(l, nullptr);
    EXPECT_GT(l->getContentSize().height, 0);
}

TEST_F(LabelTest, BoxWrapsAndFixesTheContentSize)
{
    const std::string text = "A rather long sentence that cannot fit on one line of this box";
    auto* free = Label::create(text, 24);
    // A height of 0 leaves the height to the wrapped lines, while the width is reported as 200
    // however short the lines are.
    auto* wrapped = Label::create(text, 24, Size(200, 0));
    auto* boxed = Label::create(text, 24, Size(300, 100));
    EXPECT_GT(free->getContentSize().width, 400);
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_GT(wrapped->getContentSize().height, 3 * free->getContentSize().height);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 100));
    wrapped->setBox(Size());
    EXPECT_EQ(wrapped->getContentSize(), free->getContentSize());
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsBox)
{
    const struct { HAlign h; VAlign v; bool left, right, top, bottom; } cases[] = {
        {HAlign::Left, VAlign::Top, true, false, true, false},
        {HAlign::Right, VAlign::Bottom, false, true, false, true},
        {HAlign::Center, VAlign::Center, false, false, false, false},
    };
    const Rect box(160, 500, 400, 200);   // the label's box on screen
    for (auto& c : cases) {
        auto* l = Label::create("Mid", 40, box.size, c.h, c.v);
        l->setPosition(box.midX(), box.midY());
        show(l);
        draw();
        const Ink k = inkIn(box);
        ASSERT_TRUE(k.any());
        // Comparing truth values checks both directions: a left-aligned label must start before x
        // 170, and a centred or right-aligned one must not.
        EXPECT_EQ(k.x0 < box.minX() + 10, c.left);
        EXPECT_EQ(k.x1 > box.maxX() - 10, c.right);
        // The vertical margin is 20 points, not 10, because a line keeps space above and below its
        // letters.
        EXPECT_EQ(k.y1 > box.maxY() - 20, c.top);
        EXPECT_EQ(k.y0 < box.minY() + 20, c.bottom);
        if (!c.left && !c.right) EXPECT_NEAR((k.x0 + k.x1) / 2, box.midX(), 4);
        EXPECT_FALSE(inkIn(Rect(0, 0, 720, box.minY() - 5)).any());   // nothing outside the box
    }
}

TEST_F(LabelTest, TextColourAndNodeTintMultiply)
{
    auto* l = Label::create("HHHH", 80);
    l->setTextColor({255, 200, 0, 255});
    l->setColor({255, 128, 255});
    l->setPosition(360, 640);
    show(l);
    draw();
    // The strongest pixel is fully covered text: (255, 200*128/255, 0).
    media_test::Px best{0, 0, 0, 0};
    for (float x = 200; x < 520; x += 1)
        for (float y = 600; y < 680; y += 1) {
            auto p = at(x, y);
            // Both colours have full red, so red follows coverage, and the reddest pixel is one
            // the background has not darkened.
            if (p.r > best.r) best = p;
        }
    EXPECT_TRUE(media_test::near(best, {255, 100, 0, 255}, 3));
}

} // namespace
