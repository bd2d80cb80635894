/*
 * Checks pieces on their own, without a board scene: the cells a code stands for, where they sit
 * around the piece's origin, and the pictures of shadows and grey cover. The tests share one
 * fixture piece and rebuild it with createBlock, often several times in a test, so they also show
 * that nothing of the previous shape is left behind.
 */
#include "BoardFixture.h"

#include <set>

namespace {

using eng::Vec2;

struct BlockTest : BoardTest {
    void SetUp() override
    {
        BoardTest::SetUp();
        // No board scene is started to set the metrics, so they are set here, before the piece is
        // made.
        GameScene::setBoardMetrics(5);
        piece = Block::create();
        // The fixture keeps its own reference, as most tests never add the piece to a parent;
        // TearDown gives it back.
        piece->retain();
        piece->setPosition(200, 300);
    }
    void TearDown() override
    {
        piece->release();
        BoardTest::TearDown();
    }
    Block* piece = nullptr;
};

// The third cube coordinate follows from the other two, as the three add up to 0. A step of (1,
// -1) gives dz = 0 and a largest part of 1, so the cells touch; (1, 1) gives dz = -2, so they do
// not. A cell is not adjacent to itself.
bool adjacent(Vec2 p, Vec2 q)
{
    const int dx = int(q.x - p.x), dy = int(q.y - p.y), dz = -dx - dy;
    return std::max({std::abs(dx), std::abs(dy), std::abs(dz)}) == 1;
}

// Every shape the deal can produce: anchor first, distinct connected cells,
// the count the tray rules use, and the family's colour.
TEST_F(BlockTest, CatalogueShapesAreWellFormed)
{
    for (int code : Block::dealCodes()) {
        const auto cells = Block::getCellIndex(code);
        ASSERT_FALSE(cells.empty()) << code;
        EXPECT_EQ(cells[0], Vec2(0, 0)) << code;
        EXPECT_EQ(int(cells.size()), GameScene::getBlockCellCount(code)) << code;
        std::set<std::pair<int, int>> distinct;
        for (Vec2 c : cells) distinct.insert({int(c.x), int(c.y)});
        // The set drops duplicates, so equal sizes mean that no cell occurs twice.
        EXPECT_EQ(distinct.size(), cells.size()) << code;
        for (size_t i = 0; i < cells.size(); ++i) {
            // A single cell has no neighbour to touch and passes from the start; in larger shapes
            // each cell needs at least one.
            bool touches = cells.size() == 1;
            for (size_t j = 0; j < cells.size(); ++j) touches = touches || (i != j && adjacent(cells[i], cells[j]));
            EXPECT_TRUE(touches) << code << " cell " << i;
        }
        piece->createBlock(code, false);
        EXPECT_EQ(piece->piece().colour(), code / 100) << code;
        // The same piece is rebuilt for each code, so slots past the new shape must be null even
        // if the shape before was larger.
        for (int i = int(cells.size()); i < Block::MAX_CELLS; ++i) EXPECT_EQ(piece->cell(i), nullptr) << code;
        EXPECT_EQ(piece->getCode(), code);
    }
    // Straight lines run along the three axes; spot-check one of each and a bend.
    const struct { int code; std::vector<Vec2> cells; } spots[] = {
        {800, {{0, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}}},
        {801, {{0, 0}, {-2, 2}, {-1, 1}, {1, -1}, {2, -2}}},
        {802, {{0, 0}, {0, 2}, {0, 1}, {0, -1}, {0, -2}}},
        {705, {{0, 0}, {-1, 1}, {1, 0}}},
        {10100, {{0, 0}, {-1, 0}, {0, -1}, {1, -1}}},
        {10000, {{0, 0}}},
        {123, {{0, 0}}},
    };
    // The lists are compared in order, so the order of the cells after the anchor counts too.
    for (auto& s : spots) EXPECT_EQ(Block::getCellIndex(s.code), s.cells) << s.code;
}

TEST_F(BlockTest, UnknownCodesAreSingleCellsOfTheirColour)
{
    piece->createBlock(100, false);
    for (int i = 0; i < 7; ++i) ASSERT_NE(piece->cell(i), nullptr);
    EXPECT_EQ(piece->cell(0)->index, Vec2(0, 0));
    EXPECT_EQ(piece->piece().colour(), 1);
    // 123 has no shape of its own and becomes one cell, with colour 123 / 100 = 1. Coming after a
    // piece of seven cells, it also shows that the other slots are emptied.
    piece->createBlock(123, false);
    EXPECT_NE(piece->cell(0), nullptr);
    EXPECT_EQ(piece->cell(1), nullptr);
    EXPECT_EQ(piece->piece().colour(), 1);
}

// The drawn middle of a piece sits on its origin: symmetric shapes keep the
// anchor there, a straight four is half a step off towards its (1, 0) cell.
TEST_F(BlockTest, PiecesAreCentredOnTheirOrigin)
{
    piece->createBlock(800, false);
    EXPECT_NEAR(piece->cell(0)->getPosition().x, 0, 1e-4);
    EXPECT_NEAR(piece->cell(0)->getPosition().y, 0, 1e-4);
    piece->createBlock(100, false);
    EXPECT_NEAR(piece->cell(0)->getPosition().x, 0, 1e-4);
    EXPECT_NEAR(piece->cell(0)->getPosition().y, 0, 1e-4);

    piece->createBlock(500, false);
    // The cells of the straight four lie at -2, -1, 0 and 1 along the axis, with their middle at
    // -0.5. Centring the piece therefore moves the anchor by +0.5 of a step.
    const Vec2 half = GameScene::index2localPos({1, 0, -1}) * 0.5f;
    EXPECT_NEAR(piece->cell(0)->getPosition().x, half.x, 1e-3);
    EXPECT_NEAR(piece->cell(0)->getPosition().y, half.y, 1e-3);
    // The cells keep their relative places.
    const Vec2 d = piece->cell(3)->getPosition() - piece->cell(0)->getPosition();
    EXPECT_NEAR(d.x, 2 * half.x, 1e-3);
    EXPECT_NEAR(d.y, 2 * half.y, 1e-3);

    // The box is centred on the position the fixture gave the piece, although no cell of this
    // shape sits there.
    const eng::Rect box = piece->getBoundingBox();
    EXPECT_NEAR(box.midX(), 200, 1e-3);
    EXPECT_NEAR(box.midY(), 300, 1e-3);
}

TEST_F(BlockTest, CentreAndEmptiness)
{
    EXPECT_EQ(piece->getCenterPos(), Vec2(200, 300));
    EXPECT_FALSE(piece->isEnabledBlock());
    // Code 500 is used because its anchor lies off the origin: this shows that the centre follows
    // the anchor cell, while an empty piece reports its plain position.
    piece->createBlock(500, false);
    EXPECT_TRUE(piece->isEnabledBlock());
    EXPECT_EQ(piece->getCenterPos(), Vec2(200, 300) + piece->cell(0)->getPosition());
    piece->clearBlock();
    EXPECT_FALSE(piece->isEnabledBlock());
    EXPECT_EQ(piece->getCode(), Block::NO_CODE);
    EXPECT_EQ(piece->getChildrenCount(), 0u);
    EXPECT_EQ(piece->getCenterPos(), Vec2(200, 300));
}

TEST_F(BlockTest, ShadowsShareTheLookOfTheirCells)
{
    piece->createBlock(602, false);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(piece->shadow(i), nullptr);
        EXPECT_EQ(piece->shadow(i)->getTexture(), piece->cell(i)->picture->getTexture());
        EXPECT_FALSE(piece->shadow(i)->isVisible());
        EXPECT_EQ(piece->shadow(i)->getOpacity(), 128);
        EXPECT_EQ(piece->shadow(i)->getLocalZOrder(), 0);
    }
    // The same shape dealt frozen: the shadow now takes the ice picture instead of the colour.
    piece->createBlock(602, true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(piece->piece().frozen);
        ASSERT_NE(piece->cell(i)->icePicture, nullptr);
        EXPECT_EQ(piece->shadow(i)->getTexture(), piece->cell(i)->icePicture->getTexture());
    }
    piece->removeShadow();
    piece->createGrayShadow();
    // Textures are compared by pointer, which relies on load returning the same object for the
    // same name.
    eng::Texture* gray = eng::Texture::load("res/ingame/hexa_gray.webp");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(piece->shadow(i)->getTexture(), gray);
    // Code 602 has two cells, so there is no third shadow.
    EXPECT_EQ(piece->shadow(2), nullptr);
}

TEST_F(BlockTest, GreyCoverFadesInAndOut)
{
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(piece);
    // The fades advance with the director's frames, so the piece has to be in the running scene.
    eng::Director::get()->runWithScene(scene);
    piece->createBlock(400, false);
    Cell* c = piece->cell(1);
    EXPECT_FALSE(c->grayPicture->isVisible());
    piece->setDisableAnimation();
    EXPECT_TRUE(c->grayPicture->isVisible());
    testsupport::stepFrames(18);
    EXPECT_EQ(c->grayPicture->getOpacity(), 255);
    piece->setEnableAnimation();
    // The fade out takes 18 frames. One frame before its end the cover must still be visible, and
    // the last frame both brings the opacity to 0 and hides it.
    testsupport::stepFrames(17);
    EXPECT_TRUE(c->grayPicture->isVisible());
    testsupport::stepFrames(1);
    EXPECT_EQ(c->grayPicture->getOpacity(), 0);
    EXPECT_FALSE(c->grayPicture->isVisible());
}

} // namespace
