#pragma once
// The RenderContext on an SDL renderer: collects textured triangles into
// batches (one SDL_RenderGeometry call per run of the same texture and clip)
// and maps design points (origin bottom-left, y up) to output pixels with
// independent x and y factors. The frame's clear waits for the first thing
// drawn: opaque fills that cover the whole target before anything else is
// drawn only change the clear's colour (a screen's background costs nothing).
#include "engine/Renderer.h"

#include <SDL.h>

#include <vector>

namespace eng {

class SdlRenderContext : public RenderContext {
public:
    // Starts a frame on the renderer's current target of `outW` x `outH`
    // pixels, which is cleared to `clear` before anything is drawn.
    void begin(SDL_Renderer* r, int outW, int outH, Size design, Color4B clear = {0, 0, 0, 255});
    // Submits what is still batched (and the clear) and leaves clipping off.
    void end();

    void drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint,
                  bool flipX = false, bool flipY = false) override;
    void fillRect(Rect local, const Affine& world, Color4B color) override;
    void drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) override;
    void pushClip(Rect designRect) override;
    void popClip() override;

    // Batches submitted in the last frame (for the performance notes).
    int batches() const { return batches_; }
    // Off: every fill is drawn, even one that only repaints the clear (for
    // tests that compare both ways).
    void setBackgroundsAsClear(bool on) { backgroundsAsClear_ = on; }

private:
    struct Clip {
        SDL_Rect px;
        bool empty;
    };
    void use(SDL_Texture* t);
    void flush();
    void clearIfPending();
    bool coversTarget(Rect local, const Affine& world) const;
    void applyClip();
    SDL_FPoint toPixels(Vec2 p) const { return {p.x * sx_, (designH_ - p.y) * sy_}; }

    SDL_Renderer* r_ = nullptr;
    float sx_ = 1, sy_ = 1, designH_ = 0;
    int outW_ = 0, outH_ = 0;
    SDL_Texture* current_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Clip> clips_;
    int batches_ = 0;
    Color4B clear_;
    bool clearPending_ = false;
    bool backgroundsAsClear_ = true;
};

} // namespace eng
