/*
 * Checks a number drawn as a row of digit pictures: where the pictures stand, which texts are
 * accepted, and how moves, colours, actions and scale reach them. The fixture makes a number at
 * (100, 50) with a pitch of 30, and most tests change it and compare the pictures' x positions
 * with exact values. Pictures are rebuilt when the text changes, so the tests fetch them again
 * after each setNum.
 */
#include "UiFixture.h"

#include "services/SpriteNumber.h"

namespace {

using eng::Vec2;

// Positions are relative to the pictures' parent, in text order, so moving the number node itself
// leaves them unchanged.
std::vector<float> xs(const SpriteNumber* n)
{
    std::vector<float> out;
    for (const auto& p : n->pictures()) out.push_back(p->getPositionX());
    return out;
}

struct SpriteNumberTest : UiTest {
    // Alignment starts centred: two digits stand half a pitch either side of x 100, at 85 and 115.
    SpriteNumber* make(const std::string& text, eng::Node* container = nullptr)
    {
        SpriteNumber* n = SpriteNumber::create(text, 100, 50, 30, 40, 3, "res/test/num", "webp", container);
        screen->addChild(n);
        return n;
    }
};

TEST_F(SpriteNumberTest, PicturesSitOnAFixedPitchForEachAlignment)
{
    SpriteNumber* n = make("0");
    n->setNum(1234);
    // With four digits, centring starts at 100 - 1.5 * 30 = 55. Left alignment puts the first
    // centre half a pitch past the anchor, at 115; right alignment puts the last one half a pitch
    // before it, at 85.
    const struct { int align; std::vector<float> want; } cases[] = {
        {SpriteNumber::ALIGN_CENTER, {55, 85, 115, 145}},
        {SpriteNumber::ALIGN_LEFT, {115, 145, 175, 205}},
        {SpriteNumber::ALIGN_RIGHT, {-5, 25, 55, 85}},
        {7, {-5, 25, 55, 85}},   // anything else aligns right
    };
    for (auto& c : cases) {
        n->setAlign(c.align);
        EXPECT_EQ(xs(n), c.want) << c.align;
        for (const auto& p : n->pictures()) {
            EXPECT_EQ(p->getPositionY(), 50);
            EXPECT_EQ(p->getTag(), 88);
            EXPECT_EQ(p->getOpacity(), 225);
            EXPECT_EQ(p->getLocalZOrder(), 3);
            EXPECT_EQ(p->getParent(), n);
        }
    }
}

TEST_F(SpriteNumberTest, TextsAndValues)
{
    // A negative value is shown as 0.
    SpriteNumber* n = SpriteNumber::create(-5, 0, 0, 10, 10, 0, "res/test/num", "webp");
    EXPECT_EQ(n->getText(), "0");
    n->setNum("100");
    EXPECT_EQ(n->pictures().size(), 3u);
    n->setNum("7");
    EXPECT_EQ(n->pictures().size(), 1u);
    EXPECT_EQ(n->getChildrenCount(), 1u);
    EXPECT_EQ(n->getNum(), 7);
    // The value is read from the leading digits only, so this gives 0 although both characters
    // have pictures.
    n->setNum("x3");
    EXPECT_EQ(n->getNum(), 0);
    EXPECT_EQ(n->pictures().size(), 2u);
    n->setNum("12x");
    EXPECT_EQ(n->getNum(), 12);
    // Overlong text is cut to 19 characters.
    n->setNum(std::string(40, '9'));
    EXPECT_EQ(n->getText().size(), 19u);
    n->setNum("");
    EXPECT_TRUE(n->pictures().empty());
    EXPECT_EQ(n->getBoundingBox(), eng::Rect());
    n->setNum("1q2");   // no picture for q: that character is left out
    EXPECT_EQ(n->pictures().size(), 2u);
    // The second argument is the pictures' new z order.
    n->setNum(5, 9);
    EXPECT_EQ(n->pictures()[0]->getLocalZOrder(), 9);
}

TEST_F(SpriteNumberTest, MovingKeepsTheSpacing)
{
    SpriteNumber* n = make("42");
    n->setPositionNum(Vec2(130, 70));
    EXPECT_EQ(xs(n), (std::vector<float>{115, 145}));
    EXPECT_EQ(n->pictures()[0]->getPositionY(), 70);
    n->setNum("42");   // a rebuild starts from the new place
    EXPECT_EQ(xs(n), (std::vector<float>{115, 145}));
    // Half a second is 30 frames at 60 frames a second.
    n->moveTo(0.5f, 100, 70);
    testsupport::stepFrames(30);
    EXPECT_EQ(xs(n), (std::vector<float>{85, 115}));
    // Two floats choose a different overload from the Vec2 call above, which shifted the pictures
    // instead.
    n->setPositionNum(7.0f, 8.0f);   // the node itself moves
    EXPECT_EQ(n->getPosition(), Vec2(7, 8));
    EXPECT_EQ(xs(n), (std::vector<float>{85, 115}));
}

TEST_F(SpriteNumberTest, AContainerHoldsThePictures)
{
    eng::Node* box = eng::Node::create();
    screen->addChild(box);
    SpriteNumber* n = make("12", box);
    EXPECT_EQ(box->getChildrenCount(), 2u);
    EXPECT_EQ(n->getChildrenCount(), 0u);
    // The old pictures must leave the container too, or the count would stay above one.
    n->setNum("3");
    EXPECT_EQ(box->getChildrenCount(), 1u);
    eng::Sprite* p = n->pictures()[0];
    EXPECT_EQ(p->getParent(), box);
}

TEST_F(SpriteNumberTest, LooksActionsScaleAndBox)
{
    SpriteNumber* n = make("12");
    // The box runs from 85 - 10 to 115 + 10 across and 50 - 14 to 50 + 14 up.
    const eng::Rect b = n->getBoundingBox();   // pictures are 20 x 28 at x 85 and 115
    EXPECT_FLOAT_EQ(b.minX(), 75);
    EXPECT_FLOAT_EQ(b.maxX(), 125);
    EXPECT_FLOAT_EQ(b.minY(), 36);
    EXPECT_FLOAT_EQ(b.maxY(), 64);
    n->setColorNum({10, 20, 30});
    n->setVisibleNum(false);
    for (const auto& p : n->pictures()) {
        EXPECT_EQ(p->getColor(), eng::Color3B(10, 20, 30));
        EXPECT_FALSE(p->isVisible());
    }
    n->setVisibleNum(true);
    n->runActionNum(eng::act::fadeTo(0.1f, 0));
    testsupport::stepFrames(6);
    for (const auto& p : n->pictures()) EXPECT_EQ(p->getOpacity(), 0);
    // Scaling widens the pitch as well, to 60, so the two centres lie 30 either side of 100.
    n->setNumScale(2);
    EXPECT_EQ(xs(n), (std::vector<float>{70, 130}));
    EXPECT_FLOAT_EQ(n->pictures()[0]->getScale(), 2);
}

} // namespace
