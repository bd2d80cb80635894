/*
 * Builds a hexagon piece from a numeric code: the code picks a constant list of axial offsets, and
 * each offset becomes a cell node with its picture, a hidden gray overlay and, when frozen, ice.
 * createBlock runs the whole path in order: empty the piece, add the cells, centre them on the
 * node, then make shadows from the cells' textures. Cell i and shadow i share a slot index, and
 * both arrays hold raw pointers to children of this node, so removing a child also means clearing
 * its slot.
 */
#include "board/Block.h"

#include "board/GameScene.h"
#include "engine/Action.h"

#include <cstdio>

namespace {

using Shape = Block::Shape;

// Offsets in slot order (axial x, y); slot 0 is always the anchor (0, 0).
constexpr Shape SINGLE{1, {0}, {0}};
// The anchor and its six neighbours; this fills all MAX_CELLS slots.
constexpr Shape FLOWER{7, {0, -1, -1, 0, 1, 1, 0}, {0, 1, 0, -1, -1, 0, 1}};
constexpr Shape FAN{4, {0, -1, 0, 1}, {0, 0, -1, -1}};
constexpr Shape SHAPE_300{4, {0, 0, 0, 1}, {0, 1, -1, 0}};
constexpr Shape SHAPE_301{4, {0, 0, 0, -1}, {0, 1, -1, 1}};
constexpr Shape SHAPE_302{4, {0, 0, 0, 1}, {0, 1, -1, -1}};
constexpr Shape SHAPE_303{4, {0, 0, 0, -1}, {0, 1, -1, 0}};
constexpr Shape SHAPE_400{3, {0, -1, 1}, {0, 0, 0}};
constexpr Shape SHAPE_401{3, {0, -1, 1}, {0, 1, -1}};
constexpr Shape SHAPE_402{3, {0, 0, 0}, {0, 1, -1}};
constexpr Shape SHAPE_500{4, {0, -2, -1, 1}, {0, 0, 0, 0}};
constexpr Shape SHAPE_501{4, {0, -1, 1, 2}, {0, 1, -1, -2}};
constexpr Shape SHAPE_502{4, {0, 0, 0, 0}, {0, 1, -1, -2}};
constexpr Shape SHAPE_600{2, {0, -1}, {0, 0}};
constexpr Shape SHAPE_601{2, {0, 1}, {0, -1}};
constexpr Shape SHAPE_602{2, {0, 0}, {0, -1}};
constexpr Shape SHAPE_700{3, {0, 0, 1}, {0, -1, 0}};
constexpr Shape SHAPE_701{3, {0, -1, 0}, {0, 1, -1}};
constexpr Shape SHAPE_702{3, {0, 0, 1}, {0, 1, -1}};
constexpr Shape SHAPE_703{3, {0, -1, 0}, {0, 0, 1}};
constexpr Shape SHAPE_704{3, {0, -1, 1}, {0, 0, -1}};
constexpr Shape SHAPE_705{3, {0, -1, 1}, {0, 1, 0}};
constexpr Shape SHAPE_800{5, {0, -2, -1, 1, 2}, {0, 0, 0, 0, 0}};
constexpr Shape SHAPE_801{5, {0, -2, -1, 1, 2}, {0, 2, 1, -1, -2}};
constexpr Shape SHAPE_802{5, {0, 0, 0, 0, 0}, {0, 2, 1, -1, -2}};

// Each family's codes must stay together in ascending order, because fitShapeOf turns a code into
// an index here through FIRST and SHAPES. Adding or moving a code means updating those tables as
// well as shapeOf.
constexpr std::array<int, 25> DEAL_CODES{0,   100, 200, 300, 301, 302, 303, 400, 401, 402, 500, 501, 502,
                                         600, 601, 602, 700, 701, 702, 703, 704, 705, 800, 801, 802};

std::string cellPicture(int colour)
{
    char name[48];
    std::snprintf(name, sizeof name, "res/ingame/hexa%d.webp", colour);
    return name;
}

} // namespace

// Code 0 has no case of its own and takes the default along with unknown codes.
const Block::Shape& Block::shapeOf(int code)
{
    switch (code) {
    case 100: return FLOWER;
    case 200: case REMOVER_CODE: return FAN;
    case 300: return SHAPE_300;
    case 301: return SHAPE_301;
    case 302: return SHAPE_302;
    case 303: return SHAPE_303;
    case 400: return SHAPE_400;
    case 401: return SHAPE_401;
    case 402: return SHAPE_402;
    case 500: return SHAPE_500;
    case 501: return SHAPE_501;
    case 502: return SHAPE_502;
    case 600: return SHAPE_600;
    case 601: return SHAPE_601;
    case 602: return SHAPE_602;
    case 700: return SHAPE_700;
    case 701: return SHAPE_701;
    case 702: return SHAPE_702;
    case 703: return SHAPE_703;
    case 704: return SHAPE_704;
    case 705: return SHAPE_705;
    case 800: return SHAPE_800;
    case 801: return SHAPE_801;
    case 802: return SHAPE_802;
    default: return SINGLE;
    }
}

// The table is filled once, on the first call, in DEAL_CODES order with the remover's shape in one
// extra entry at the end. Later calls only compute an index: 704 gives family 7, variant 4, so
// entry 16 + 4 = 20.
const FreeCells::Shape& Block::fitShapeOf(int code)
{
    static const auto table = [] {
        std::array<FreeCells::Shape, DEAL_CODES.size() + 1> t{};
        auto fill = [](FreeCells::Shape& f, const Shape& s) {
            for (int i = 0; i < s.count; ++i) f.add(s.dx[i], s.dy[i]);
        };
        for (size_t i = 0; i < DEAL_CODES.size(); ++i) fill(t[i], shapeOf(DEAL_CODES[i]));
        fill(t.back(), shapeOf(REMOVER_CODE));
        return t;
    }();
    if (code == REMOVER_CODE) return table.back();
    // Where each family starts in DEAL_CODES, and how many shapes it has.
    static constexpr int FIRST[9] = {0, 1, 2, 3, 7, 10, 13, 16, 22}, SHAPES[9] = {1, 1, 1, 4, 3, 3, 3, 6, 3};
    const int family = code / 100, variant = code % 100;
    // The order matters: family is range-checked before it indexes SHAPES. The test for negatives
    // catches NO_CODE, where -1 gives family 0 and variant -1 and would otherwise index before the
    // table. A gap such as 305 fails on its variant, as family 3 has only 4 shapes.
    if (code < 0 || family > 8 || variant >= SHAPES[family]) return table[0];   // a single cell
    return table[size_t(FIRST[family] + variant)];
}

std::vector<eng::Vec2> Block::getCellIndex(int code)
{
    const Shape& s = shapeOf(code);
    std::vector<eng::Vec2> out;
    out.reserve(size_t(s.count));
    for (int i = 0; i < s.count; ++i) out.emplace_back(float(s.dx[i]), float(s.dy[i]));
    return out;
}

const std::array<int, 25>& Block::dealCodes()
{
    return DEAL_CODES;
}

Block* Block::create()
{
    return eng::createWith(new Block(), [](Block* b) { return b->init(); });
}

// The hundreds of the code are the colour, so 704 makes cells of colour 7 and REMOVER_CODE makes
// cells of colour 101.
void Block::createBlock(int c, bool frozen)
{
    clearBlock();
    const Shape& s = shapeOf(c);
    for (int i = 0; i < s.count; ++i)
        addCell(&cells[size_t(i)], c / 100, eng::Vec2(float(s.dx[i]), float(s.dy[i])), frozen);
    // Set only after clearBlock, which resets it to NO_CODE.
    code = c;
    organizerlBlock();
    createShadow();
    refreshFitShape();
}

// Reads the axial index of each cell, not its position, so centring the piece does not alter the
// fit.
void Block::refreshFitShape()
{
    fitShape_ = FreeCells::Shape{};
    for (const Cell* c : cells)
        if (c) fitShape_.add(int(c->index.x), int(c->index.y));
}

// The slot should be an empty one of this piece's cells: its old pointer is overwritten without
// removing that child, and refreshFitShape looks only at that array.
void Block::addCell(Cell** slot, int colour, eng::Vec2 offset, bool frozen)
{
    Cell* c = Cell::create();
    c->index = offset;
    // The third cube coordinate makes the three sum to zero: offset (-1, 1) becomes (-1, 1, 0).
    c->setPosition(GameScene::index2localPos({offset.x, offset.y, -offset.x - offset.y}));
    addChild(c, 1);
    if (eng::Sprite* pic = eng::Sprite::create(cellPicture(colour))) {
        pic->setScale(GameScene::CELL_DEFAULT_SCALE);
        c->addChild(pic);
        c->picture = pic;
    }
    c->contentCode = colour;
    if (eng::Sprite* gray = eng::Sprite::create("res/ingame/hexa_gray.webp")) {
        gray->setOpacity(0);
        gray->setVisible(false);
        c->addChild(gray, 5);
        c->grayPicture = gray;
    }
    if (frozen) {
        c->frozen = true;
        if (eng::Sprite* ice = eng::Sprite::create("res/ingame/hexa_ice.webp")) {
            c->addChild(ice, 5);
            c->icePicture = ice;
        }
    }
    *slot = c;
    refreshFitShape();
}

// Moves all cells by one vector so that their joint box is centred on the node's position. With
// the node at x 100 and a box from 80 to 160, the centre is 120 and each cell shifts by -20. The
// node itself stays put.
void Block::organizerlBlock()
{
    const eng::Rect box = getBoundingBox();
    const eng::Vec2 centre((box.minX() + box.maxX()) / 2, (box.minY() + box.maxY()) / 2);
    const eng::Vec2 shift = getPosition() - centre;
    for (Cell* c : cells)
        if (c) c->setPosition(c->getPosition() + shift);
}

// Overwrites the slot without removing an earlier shadow, so call removeShadow before making a
// second set. A null texture leaves the slot as it was.
void Block::addShadow(int i, eng::Texture* texture)
{
    if (!texture) return;
    eng::Sprite* s = eng::Sprite::createWithTexture(texture);
    if (!s) return;
    s->setScale(GameScene::CELL_DEFAULT_SCALE);
    s->setOpacity(128);
    s->setVisible(false);
    addChild(s, 0);
    shadows[size_t(i)] = s;
}

void Block::createShadow()
{
    for (int i = 0; i < MAX_CELLS; ++i) {
        Cell* c = cells[size_t(i)];
        if (!c) continue;
        // A frozen cell casts the shadow of its ice, falling back to the colour picture if the ice
        // did not load.
        eng::Sprite* source = c->frozen && c->icePicture ? c->icePicture : c->picture;
        addShadow(i, source ? source->getTexture() : nullptr);
    }
}

void Block::createGrayShadow()
{
    for (int i = 0; i < MAX_CELLS; ++i) {
        if (!cells[size_t(i)]) continue;
        eng::RefPtr<eng::Texture> gray(eng::Texture::load("res/ingame/hexa_gray.webp"));
        addShadow(i, gray.get());
    }
}

// Only hides the shadows; they stay in their slots to be shown again.
void Block::resetShadow()
{
    for (eng::Sprite* s : shadows)
        if (s) s->setVisible(false);
}

void Block::removeShadow()
{
    // Iterates by reference so that the null reaches the array and no slot keeps a removed sprite.
    for (eng::Sprite*& s : shadows) {
        if (s) removeChild(s);
        s = nullptr;
    }
}

void Block::clearBlock()
{
    for (int i = 0; i < MAX_CELLS; ++i) {
        if (cells[size_t(i)]) removeChild(cells[size_t(i)]);
        if (shadows[size_t(i)]) removeChild(shadows[size_t(i)]);
        cells[size_t(i)] = nullptr;
        shadows[size_t(i)] = nullptr;
    }
    code = NO_CODE;
    refreshFitShape();
}

bool Block::isEnabledBlock() const
{
    for (const Cell* c : cells)
        if (c) return true;
    return false;
}

eng::Rect Block::getBoundingBox() const
{
    const eng::Vec2 pos = getPosition();
    eng::Rect box(pos.x, pos.y, 0, 0);
    // The first cell replaces the starting box instead of joining it; otherwise the node's own
    // point would stretch the result. An empty piece returns that zero-sized box at its position.
    bool first = true;
    for (const Cell* c : cells) {
        if (!c) continue;
        // Without art a cell still counts as a point, so shapes centre the same way.
        eng::Rect r = c->picture ? c->picture->getBoundingBox() : eng::Rect();
        // Shifts the box by the cell's and the piece's positions only; the piece's own scale is
        // not applied.
        r.origin += c->getPosition() + pos;
        box = first ? r : box.unite(r);
        first = false;
    }
    return box;
}

// Follows the anchor in slot 0, which centring usually moves off the node's position: in a
// two-cell piece the node lies midway between the cells.
eng::Vec2 Block::getCenterPos() const
{
    return cells[0] ? getPosition() + cells[0]->getPosition() : getPosition();
}

void Block::setDisableAnimation()
{
    for (Cell* c : cells) {
        if (!c || !c->grayPicture) continue;
        // Stops a running setEnableAnimation, whose final hide would otherwise make the overlay
        // vanish again.
        c->grayPicture->stopAllActions();
        c->grayPicture->setVisible(true);
        c->grayPicture->runAction(eng::act::fadeTo(0.3f, 255));
    }
}

void Block::setEnableAnimation()
{
    for (Cell* c : cells) {
        if (!c || !c->grayPicture) continue;
        c->grayPicture->stopAllActions();
        // Hides the overlay only once the fade has ended, so the fade stays visible.
        c->grayPicture->runAction(eng::act::sequence({eng::act::fadeTo(0.3f, 0), eng::act::hide()}));
    }
}
