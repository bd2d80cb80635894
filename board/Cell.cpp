#include "board/Cell.h"

Cell* Cell::create()
{
    return eng::createWith(new Cell(), [](Cell* c) { return c->init(); });
}
