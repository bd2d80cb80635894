/*
 * Builds a playable piece out of hexagonal cells and keeps its look up to date. A piece code
 * yields a shape and a colour; each cell becomes a child node with its pictures, the group is
 * centred on the block's own position, and hidden half-transparent shadow sprites are made from
 * the finished cells. The cell and shadow arrays share an index, and a null slot means nothing is
 * there, which the loops rely on.
 */
#include "board/Block.h"

#include "board/GameScene.h"
#include "engine/Action.h"

#include <cstdio>

namespace {

std::string cellPicture(int colour)
{
    // The longest int takes 11 characters, so the path needs at most 32 bytes with its terminator.
    char name[48];
    std::snprintf(name, sizeof name, "res/ingame/hexa%d.webp", colour);
    return name;
}

} // namespace

std::vector<eng::Vec2> Block::getCellIndex(int code)
{
    const Shape& s = shapeOf(code);
    std::vector<eng::Vec2> out;
    out.reserve(size_t(s.count));
    for (int i = 0; i < s.count; ++i) out.emplace_back(float(s.dx[i]), float(s.dy[i]));
    return out;
}

Block* Block::create()
{
    return eng::createWith(new Block(), [](Block* b) { return b->init(); });
}

// Clearing comes first because it also resets piece_. Shadows come last because they copy the
// textures of the cells just made.
void Block::createBlock(int c, bool frozen)
{
    clearBlock();
    const Shape& s = shapeOf(c);
    for (int i = 0; i < s.count; ++i)
        addCell(&cells[size_t(i)], c / 100, eng::Vec2(float(s.dx[i]), float(s.dy[i])), frozen);
    piece_ = Piece{c, frozen};
    organizerlBlock();
    createShadow();
}

void Block::addCell(Cell** slot, int colour, eng::Vec2 offset, bool frozen)
{
    Cell* c = Cell::create();
    c->index = offset;
    // The three hex coordinates sum to zero, so an offset of (1, 0) becomes (1, 0, -1).
    c->setPosition(GameScene::index2localPos({offset.x, offset.y, -offset.x - offset.y}));
    addChild(c, 1);
    if (eng::Sprite* pic = eng::Sprite::create(cellPicture(colour))) {
        pic->setScale(GameScene::CELL_DEFAULT_SCALE);
        c->addChild(pic);
        c->picture = pic;
    }
    if (eng::Sprite* gray = eng::Sprite::create("res/ingame/hexa_gray.webp")) {
        gray->setOpacity(0);
        gray->setVisible(false);
        c->addChild(gray, 5);
        c->grayPicture = gray;
    }
    if (frozen) {
        if (eng::Sprite* ice = eng::Sprite::create("res/ingame/hexa_ice.webp")) {
            c->addChild(ice, 5);
            c->icePicture = ice;
        }
    }
    *slot = c;
}

// Moves the cells, not the block: with the block at x 100 and a box from 60 to 180, the centre is
// 120 and every cell shifts by -20.
void Block::organizerlBlock()
{
    const eng::Rect box = getBoundingBox();
    const eng::Vec2 centre((box.minX() + box.maxX()) / 2, (box.minY() + box.maxY()) / 2);
    const eng::Vec2 shift = getPosition() - centre;
    for (Cell* c : cells)
        if (c) c->setPosition(c->getPosition() + shift);
}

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
        // A frozen cell casts the shadow of its ice.
        eng::Sprite* source = c->icePicture ? c->icePicture : c->picture;
        addShadow(i, source ? source->getTexture() : nullptr);
    }
}

// Fills the same slots as createShadow without removing what they hold, so call removeShadow
// first.
void Block::createGrayShadow()
{
    for (int i = 0; i < MAX_CELLS; ++i) {
        if (!cells[size_t(i)]) continue;
        eng::RefPtr<eng::Texture> gray(eng::Texture::load("res/ingame/hexa_gray.webp"));
        addShadow(i, gray.get());
    }
}

void Block::resetShadow()
{
    for (eng::Sprite* s : shadows)
        if (s) s->setVisible(false);
}

void Block::removeShadow()
{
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
    piece_ = Piece{};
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
    // The first cell replaces the starting box; uniting with it would pull the block's position
    // into the result. An empty block returns that zero-sized box.
    bool first = true;
    for (const Cell* c : cells) {
        if (!c) continue;
        // Without art a cell still counts as a point, so shapes centre the same way.
        eng::Rect r = c->picture ? c->picture->getBoundingBox() : eng::Rect();
        r.origin += c->getPosition() + pos;
        box = first ? r : box.unite(r);
        first = false;
    }
    return box;
}

// Gives the first cell's position in the parent's space, not the middle of the shape.
eng::Vec2 Block::getCenterPos() const
{
    return cells[0] ? getPosition() + cells[0]->getPosition() : getPosition();
}

void Block::setDisableAnimation()
{
    for (Cell* c : cells) {
        if (!c || !c->grayPicture) continue;
        // Stops a running setEnableAnimation, whose final hide would otherwise make the gray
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
        c->grayPicture->runAction(eng::act::sequence({eng::act::fadeTo(0.3f, 0), eng::act::hide()}));
    }
}
