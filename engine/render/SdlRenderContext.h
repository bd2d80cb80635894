#pragma once
// The RenderContext on an SDL renderer: collects textured triangles into
// batches (one SDL_RenderGeometry call per run of the same texture and clip)
// and maps design points (origin bottom-left, y up) to output pixels with
// independent x and y factors.
#include "engine/Renderer.h"

#include <SDL.h>

#include <vector>

namespace eng {

class SdlRenderContext : public RenderContext {
public:
    // Starts a frame on the renderer's current target of `outW` x `outH` pixels.
    void begin(SDL_Renderer* r, int outW, int outH, Size design);
    // Submits what is still batched and leaves clipping off.
    void end();

    void drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint,
                  bool flipX = false, bool flipY = false) override;
    void fillRect(Rect local, const Affine& world, Color4B color) override;
    void drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) override;
    void pushClip(Rect designRect) override;
    void popClip() override;

    // Batches submitted in the last frame (for the performance notes).
    int batches() const { return batches_; }

private:
    struct Clip {
        SDL_Rect px;
        bool empty;
    };
    void use(SDL_Texture* t);
    void flush();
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
};

} // namespace eng
