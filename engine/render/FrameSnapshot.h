#pragma once
// What lies under an open popup (the screen, the popup's dimmer and its
// panel) rarely changes while the popup is open, yet it is most of a frame's
// pixels. A frame with beneath marks (RenderContext::markBeneath) is recorded
// first; the part before the latest mark that is the same call for call as in
// the frame before is drawn once into a picture of the whole target, and the
// picture is copied 1:1, without blending, in its place while that part stays
// the same. Anything beneath that moves changes the recorded calls, so it
// shows in the very frame it moves (the picture then ends at an earlier mark,
// or there is none).
// Where the GL driver can blit (render/GlPicture.h) the picture is saved from
// the frame's own target once that part is drawn there, and put back by a
// copy of memory; elsewhere it is a target texture drawn as the first call.
#include "engine/Renderer.h"
#include "engine/render/GlPicture.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace eng {

class SdlRenderContext;

// A RenderContext that keeps the calls made to it, to compare and replay.
// It holds a reference on every texture it names, so no texture it names can
// be freed and another made at the same address while the calls are kept.
class DrawRecording : public RenderContext {
public:
    DrawRecording() = default;
    DrawRecording(const DrawRecording&) = delete;
    DrawRecording& operator=(const DrawRecording&) = delete;
    ~DrawRecording() override;

    void clear();
    void swap(DrawRecording& o) noexcept;

    void drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint, bool flipX = false,
                  bool flipY = false) override;
    void fillRect(Rect local, const Affine& world, Color4B color) override;
    void drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) override;
    void pushClip(Rect designRect) override;
    void popClip() override;
    void markOpaque(Rect local, const Affine& world) override;
    void markBeneath() override;

    size_t size() const { return ops_.size(); }
    // Where beneath marks made outside every clip fall (the calls before each), ascending.
    const std::vector<size_t>& marks() const { return marks_; }
    bool hasMark(size_t at) const;
    // The first call that differs from `o`'s (the shorter size when one is the other's start).
    size_t firstDifference(const DrawRecording& o) const;
    // Makes calls [from, to) on `ctx`, as they were made here.
    void replay(RenderContext& ctx, size_t from, size_t to) const;

private:
    enum class Kind : uint8_t { Quad, Fill, Triangles, Push, Pop, Opaque };
    struct Op {
        Kind kind = Kind::Quad;
        bool flipX = false, flipY = false;
        Texture* tex = nullptr;
        Rect texRect, local;
        Affine world;
        Color4B color;
        int v0 = 0, vn = 0, i0 = 0, in = 0;   // Triangles: its vertices and indices
    };
    static bool same(const Op& a, const Op& b);
    void keep(Texture* tex);

    std::vector<Op> ops_;
    std::vector<Vertex> verts_;
    std::vector<int> indices_;
    std::vector<size_t> marks_;
    int depth_ = 0;   // clips open now
};

// The picture of what lies beneath, for one SDL renderer.
class BeneathSnapshot {
public:
    BeneathSnapshot() = default;
    BeneathSnapshot(const BeneathSnapshot&) = delete;
    BeneathSnapshot& operator=(const BeneathSnapshot&) = delete;
    ~BeneathSnapshot() { release(); }

    // Where the next frame is recorded (cleared here); pass it to drawFrame.
    DrawRecording& startFrame();
    // Draws the recorded frame on `ctx` into the renderer's current target of
    // `outW` x `outH` pixels: up to the latest mark before which the calls are
    // the same as last frame's from the picture, the rest as recorded.
    void drawFrame(SdlRenderContext& ctx, SDL_Renderer* r, int outW, int outH, Size design, Color4B clear);
    // Frees the picture and the kept calls (no popup open, the renderer goes).
    void release();

    // Whether the last frame drew beneath from the picture (tests, benchmarks).
    bool lastFromPicture() const { return fromPicture_; }
    bool holdsPicture() const { return target_ != nullptr || blitPicture_.holds(); }
    bool pictureInDriver() const { return blitPicture_.holds(); }

private:
    bool makePicture(SdlRenderContext& ctx, SDL_Renderer* r, int w, int h, size_t end);
    bool drawWithBlit(SdlRenderContext& ctx, SDL_Renderer* r, int outW, int outH, size_t n);
    void finishFrame(SDL_Renderer* r, int outW, int outH);

    DrawRecording frame_, last_;
    SDL_Texture* target_ = nullptr;
    // The driver's picture where it can blit (render/GlPicture.h), else target_.
    GlPicture blitPicture_;
    SDL_Renderer* texOwner_ = nullptr;
    int texW_ = 0, texH_ = 0;
    // The last frame's target: the picture holds its beneath only for the same.
    SDL_Renderer* lastR_ = nullptr;
    SDL_Texture* lastTarget_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    Size design_;
    Color4B clear_;
    bool valid_ = false;        // target_ holds last_'s calls [0, end_)
    size_t end_ = 0;
    bool haveLast_ = false;
    bool fromPicture_ = false;
};

} // namespace eng
