/*
 * Builds a colour rectangle centred on the design canvas, then lets SafeareaManager fit it as a
 * background.
 */
#include "ui/CanvasRect.h"

#include "app/session/SafeareaManager.h"

eng::ColorRect* canvasRect(eng::Color4B colour, eng::Size size)
{
    eng::ColorRect* r = eng::ColorRect::create(colour, size.width, size.height);
    r->setPosition(eng::DESIGN_CENTRE);
    SafeareaManager::getInstance()->fitBackground(r);
    return r;
}

eng::ColorRect* makeDimmer() { return canvasRect({0, 0, 0, 204}); }
