#pragma once
// Plain colour rectangles that screens and popups lay over the design canvas
// (backgrounds, dimmers, message bands): centred on the canvas and stretched
// with the background, so they also cover the margins a screen of another
// shape leaves around the canvas.
#include "engine/Director.h"
#include "engine/Sprite.h"

eng::ColorRect* canvasRect(eng::Color4B colour, eng::Size size = eng::DESIGN_SIZE);

// Black over the whole canvas at opacity 204: what a popup dims the screen with.
eng::ColorRect* makeDimmer();
