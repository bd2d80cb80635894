/*
 * Goes through SDL surfaces to write a colour function out as a PNG and to read a picture back.
 * Both directions use RGBA32, whose bytes lie in R, G, B, A order on any machine, so pixels read
 * back can be compared with the colours written.
 */
#include "support/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace testsupport {

bool writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int, int)>& colour)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = colour(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool readPng(const std::string& path, Rgba& out)
{
    out = {};
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.pixels.resize(size_t(s->w) * size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        // pitch may include padding at the end of a row, which is left out here: with w = 3, row 2
        // starts at byte 24.
        std::copy(row, row + s->w * 4, out.pixels.begin() + ptrdiff_t(size_t(y) * size_t(s->w) * 4));
    }
    SDL_FreeSurface(s);
    return true;
}

} // namespace testsupport
