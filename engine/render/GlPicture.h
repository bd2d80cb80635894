#pragma once
// A picture of the whole render target kept in the GL driver, saved from and
// put back onto the renderer's current target with a framebuffer blit. On
// Mesa's software driver a blit between targets of one format is a copy of
// memory (0.15 ms for 720x1280 on one thread), where drawing the same picture
// as a texture sends every pixel through the rasteriser (4.4 ms).
//
// For SDL's "opengl" renderer on a driver with framebuffer objects; the
// caller falls back to a target texture elsewhere (GLES, WebGL, software).
// The blit leaves every piece of GL state SDL caches as it found it.
#include <SDL.h>

namespace eng {

class GlPicture {
public:
    GlPicture() = default;
    GlPicture(const GlPicture&) = delete;
    GlPicture& operator=(const GlPicture&) = delete;
    ~GlPicture() { release(); }

    // Whether `r` can keep pictures this way (asked of the driver once per renderer).
    static bool available(SDL_Renderer* r);
    // Turns the blit off for every renderer (tests that compare both paths).
    static void setAllowed(bool on);

    // Copies the current target's `w` x `h` pixels into the picture; false
    // when the driver refused (the picture then holds nothing).
    bool save(SDL_Renderer* r, int w, int h);
    // Copies the picture onto the current target, which must be the same size.
    bool restore(SDL_Renderer* r, int w, int h);
    bool holds() const { return fbo_ != 0 && saved_; }
    // Frees the driver's objects while `r`'s context is still alive.
    void release();

private:
    bool prepare(SDL_Renderer* r, int w, int h);
    bool blit(bool toPicture);

    SDL_Renderer* owner_ = nullptr;
    unsigned fbo_ = 0, rb_ = 0;
    int w_ = 0, h_ = 0;
    bool saved_ = false;
};

} // namespace eng
