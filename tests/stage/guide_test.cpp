// Guide tips: the picture chosen for the device language, the band, the 2.5 s
// on screen.
#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "bridge/HostCalls.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "stage/GuidePopup.h"
#include "support/Headless.h"
#include "support/Session.h"

#include <gtest/gtest.h>

namespace {

// Checks guide tips from the host's language tag to the picture on screen. The tests set the
// language on this fake host before they create a popup, GameManager turns the tag into the game's
// language code, and GuidePopup picks the picture from that code and the tip's name. The popup is
// then added to a running scene and stepped by frames to check its band and how long it stays.
struct LanguageHost : HostCalls {
    std::string language;
    std::string getLanguage() override { return language; }
};

class GuideTest : public testsupport::SessionTest<LanguageHost> {
protected:
    // The texture file of the tip picture the popup shows, "" if none.
    static std::string shownPicture(const GuidePopup* p)
    {
        for (eng::Node* child : p->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getTexture()) return s->getTexture()->name();
        return "";
    }
};

} // namespace

TEST_F(GuideTest, TipPictureFollowsTheDeviceLanguage)
{
    struct Case { const char* deviceTag; const char* tip; const char* picture; };
    // Tags come with hyphens or underscores, and Chinese is split by script or region. Dutch has
    // no pictures and an empty tag names no language, so both end at English.
    const Case cases[] = {
        {"ko-KR", "line", "res/guide/ko_line.webp"},
        {"ja-JP", "frozen", "res/guide/ja_frozen.webp"},
        {"zh-Hant-TW", "color", "res/guide/zh_hant_color.webp"},
        {"zh_CN", "solid", "res/guide/zh_hans_solid.webp"},
        {"nl-NL", "line", "res/guide/en_line.webp"},
        {"in-ID", "score", "res/guide/in_score.webp"},
        {"", "vertical", "res/guide/en_vertical.webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceTag);
        // Clears the session before the tag changes, so that nothing from the previous row can
        // decide the language.
        GameManager::getInstance()->reset();
        host.language = c.deviceTag;
        EXPECT_EQ(GuidePopup::tipPicture(GameManager::getInstance()->getMyLanguage(), c.tip), c.picture);
        eng::Director::get()->runWithScene(eng::Scene::create());
        GuidePopup* p = GuidePopup::create();
        p->setText(c.tip);
        eng::Director::get()->getRunningScene()->addChild(p, 99);
        EXPECT_TRUE(eng::Files::get()->exists(c.picture));
        // Searches for the path inside the texture name instead of comparing the two, so a name
        // with a folder in front passes as well.
        EXPECT_TRUE(shownPicture(p).find(c.picture) != std::string::npos) << shownPicture(p);
        eng::Director::get()->reset();
    }
    // Codes are taken as they are, and only the known ones have pictures.
    EXPECT_EQ(GuidePopup::tipLanguage("zht"), "zh_hant");
    EXPECT_EQ(GuidePopup::tipLanguage("zhs"), "zh_hans");
    EXPECT_EQ(GuidePopup::tipLanguage("en"), "en");
    EXPECT_EQ(GuidePopup::tipLanguage("xx"), "en");
    EXPECT_EQ(GuidePopup::tipLanguage(nullptr), "en");
}

TEST_F(GuideTest, ATipIsABandThatStaysTwoAndAHalfSeconds)
{
    host.language = "en";
    eng::Scene* scene = eng::Scene::create();
    eng::Director::get()->runWithScene(scene);
    GuidePopup* p = GuidePopup::create();
    p->setText("line");
    scene->addChild(p, 99);
    testsupport::stepFrames(1);
    ASSERT_EQ(SBPopup::openPopups().size(), 1u);
    EXPECT_EQ(p->currentView(), "line");
    // The band across the middle.
    bool band = false;
    // Each ColorRect child overwrites the result, so the last one must be the band. Opacity 204 is
    // 80 percent of 255.
    for (eng::Node* child : p->getChildren())
        if (auto* r = dynamic_cast<eng::ColorRect*>(child))
            band = r->getContentSize().width == 720 && r->getContentSize().height == 300 && r->getOpacity() == 204 &&
                   r->getPosition() == eng::Vec2(360, 640);
    EXPECT_TRUE(band);

    testsupport::stepFrames(145);   // 2.43 s in all
    EXPECT_EQ(SBPopup::openPopups().size(), 1u);
    // 1 + 145 + 10 frames make 156, or 2.6 s at 60 a second, just past the 2.5 s limit.
    testsupport::stepFrames(10);
    EXPECT_TRUE(SBPopup::openPopups().empty());
}
