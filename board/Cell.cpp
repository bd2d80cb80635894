/*
 * Creates cells and draws a hit count as a child of the content picture, placed at half that
 * picture's size.
 */
#include "board/Cell.h"

#include "services/SpriteNumber.h"

Cell* Cell::create()
{
    return eng::createWith(new Cell(), [](Cell* c) { return c->init(); });
}

void Cell::showHpNumber(int hits)
{
    hpNumber = SpriteNumber::create(hits, 0, 0, 17, 21, 0, "res/ingame/num_hp", "webp");
    const eng::Size size = picture->getContentSize();
    hpNumber->setPositionNum(eng::Vec2(size.width / 2, size.height / 2));
    picture->addChild(hpNumber);
}
