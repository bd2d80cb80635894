/*
 * Builds rectangles sized in design units and then scaled on each axis by the background scale, so
 * the covered area can differ from `size`.
 */
#include "ui/CanvasRect.h"

#include "app/session/SafeareaManager.h"

eng::ColorRect* canvasRect(eng::Color4B colour, eng::Size size)
{
    eng::ColorRect* r = eng::ColorRect::create(colour, size.width, size.height);
    r->setPosition(eng::DESIGN_CENTRE);
    const eng::Vec2 bg = SafeareaManager::getInstance()->getBgScale();
    r->setScale(bg.x, bg.y);
    return r;
}

eng::ColorRect* makeDimmer() { return canvasRect({0, 0, 0, 204}); }
