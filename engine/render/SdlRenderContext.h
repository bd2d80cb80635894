#pragma once
// The RenderContext on an SDL renderer: collects textured triangles into
// batches (one SDL_RenderGeometry call per texture) and maps design points
// (origin bottom-left, y up) to output pixels with independent x and y
// factors. Two shortcuts that never change a pixel:
// - The frame's clear waits for the first thing drawn: opaque fills that
//   cover the whole target before anything else only set its colour (a
//   screen's background costs nothing).
// - Draws are put in an order that brings each texture's draws together,
//   keeping the given order between any two that can touch a common pixel
//   (their visible hulls are not apart): a board of cells in nine colours
//   draws in a few batches instead of one per cell, and wherever pictures
//   overlap they are drawn exactly as given.
// - A large draw skips the pixels that a later draw of the same frame paints
//   opaquely whatever lies beneath (a picture's fully opaque rectangle, drawn
//   unturned at full opacity): the draw is made in bands round that rectangle
//   with the scissor, which only leaves pixels out and never changes one.
// - A large picture drawn unturned (a board, a card) is made in scissored
//   bands found from its rows: the clear sides of each band are left out (a
//   clear sample blends to the same bytes) and its opaque middle is drawn
//   without blending (an opaque sample blends to itself), which costs the
//   rasteriser less; one that a later picture's opaque rows hide wholly is
//   left out.
#include "engine/Renderer.h"

#include <SDL.h>

#include <set>
#include <utility>
#include <vector>

namespace eng {

class SdlRenderContext : public RenderContext {
public:
    // Starts a frame on the renderer's current target of `outW` x `outH`
    // pixels, which is cleared to `clear` before anything is drawn.
    void begin(SDL_Renderer* r, int outW, int outH, Size design, Color4B clear = {0, 0, 0, 255});
    // Starts a frame over what the target holds already (a kept picture put
    // back): nothing is cleared.
    void beginOver(SDL_Renderer* r, int outW, int outH, Size design);
    // Submits what is batched so far (and the clear); the frame goes on.
    // Outside every clip only.
    void submitSoFar();
    // Submits what is still batched (and the clear) and leaves clipping off.
    void end();
    // Draws `picture`, a texture of the target's size that blends nothing (a
    // kept part of the frame, render/FrameSnapshot.h), 1:1 over the whole
    // target, as the first draw of the frame instead of the clear. Like any
    // opaque draw, what later draws cover opaquely is left out of it.
    void drawPicture(SDL_Texture* picture);

    void drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint,
                  bool flipX = false, bool flipY = false) override;
    void fillRect(Rect local, const Affine& world, Color4B color) override;
    void drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) override;
    void pushClip(Rect designRect) override;
    void popClip() override;
    void markOpaque(Rect local, const Affine& world) override;

    // Batches submitted in the last frame (for the performance notes).
    int batches() const { return batches_; }
    // Draws made in bands round a part that a later draw covers.
    int covered() const { return covered_; }
    // Off: every fill is drawn, even one that only repaints the clear, and
    // draws are batched only while the texture stays the same (for tests
    // that compare both ways).
    void setShortcuts(bool on) { shortcuts_ = on; }

private:
    struct Clip {
        SDL_Rect px;
        bool empty;
    };
    // One call's triangles: indices [i0, i0 + in) of indices_, and the
    // convex polygon outside which they leave no mark, [h0, h0 + hn) of hull_.
    struct Draw {
        SDL_Texture* tex;
        int i0, in, h0, hn;
        float x0, y0, x1, y1;   // the polygon's box
        // Pixels [ox0, ox1) x [oy0, oy1) that this draw paints opaquely.
        int ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0;
        // A large picture's pixel rows [ry0, ry0 + rn), rows_[r0...]: where
        // it can change pixels and where it paints them opaquely (rn 0: unknown).
        int r0 = 0, rn = 0, ry0 = 0;
    };
    // One pixel row of a large picture: [v0, v1) may change, [o0, o1) is
    // painted opaquely whatever lies beneath.
    struct PixelRow {
        int v0, v1, o0, o1;
    };
    // A scissored piece of a draw; `opaque`: every pixel of it is painted
    // opaquely, so it is drawn without blending (the same bytes, less work).
    struct Piece {
        SDL_Rect r;
        bool opaque;
    };
    // Pixel rows [y0, y1) of a large picture: [v0, v1) may change, [o0, o1)
    // is painted opaquely (empty: none); `empty`, no row changes a pixel.
    struct Band {
        int y0, y1, v0, v1, o0, o1;
        bool empty;
    };
    // Adds a quad's corners (top-left, top-right, bottom-right, bottom-left)
    // as two triangles; returns where its indices start.
    int pushQuad(const SDL_Vertex (&corners)[4]);
    // ... and records it as a draw whose hull is the quad itself.
    void addQuadDraw(SDL_Texture* t, const SDL_Vertex (&corners)[4]);
    // Records the draw whose indices were added since `i0`, with its hull.
    void addDraw(SDL_Texture* t, int i0, const SDL_FPoint* hull, int hn);
    bool touches(const Draw& a, const Draw& b) const;
    void orderByTexture();
    // Marks the last draw as painting opaquely the pixels whose centres map
    // into the rectangle of corners `a` and `b` (pixels), less a pixel's margin.
    void setOpaquePixels(SDL_FPoint a, SDL_FPoint b);
    void markOpaquePart(Texture* tex, Rect texRect, Rect local, const Affine& world, bool flipX, bool flipY);
    // For a large unturned picture, the last draw's pixel rows from the
    // picture's row spans, grown by the filter's reach (clear) or shrunk by it
    // (opaque) and by a pixel's margin.
    void addPixelRows(Texture* tex, Rect local, const Affine& world, bool opaque);
    // The last draw's rows as bands: pieces that leave out its clear sides and
    // draw its opaque middles unblended, less `covers`; false when that does
    // not pay for the extra calls.
    // `cut`: a cover took a part out.
    bool bandPieces(const Draw& d, const std::vector<SDL_Rect>& covers, std::vector<Piece>& out, bool& cut);
    // Whether a later draw's opaque rows hold every pixel row of `d`.
    bool hiddenBy(const Draw& d, const Draw& later) const;
    // For each position of order_, the pieces of its draw that later draws do
    // not cover, when leaving the rest out is worth the extra calls.
    void findCovers();
    void submit(const Draw& d, int p0, int pn);
    // The target pixels a draw's polygon box can touch.
    SDL_Rect pixelBox(const Draw& d) const;
    void flush();
    void clearIfPending();
    bool coversTarget(Rect local, const Affine& world) const;
    void applyClip();
    SDL_FPoint toPixels(Vec2 p) const { return {p.x * sx_, (designH_ - p.y) * sy_}; }

    SDL_Renderer* r_ = nullptr;
    float sx_ = 1, sy_ = 1, designH_ = 0;
    int outW_ = 0, outH_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Draw> draws_;
    std::vector<SDL_FPoint> hull_;
    std::vector<int> batchIndices_;
    // Working space of orderByTexture, kept between frames.
    std::vector<int> order_, waits_, seen_;
    std::vector<std::pair<int, int>> pieceSpan_;   // per order position: first piece, count
    std::vector<char> hidden_;                     // per order position: a later draw hides it
    std::vector<char> cut_;                        // ... or paints over a part left out
    std::vector<Piece> pieces_, bandScratch_;
    std::vector<SDL_Rect> coverScratch_, partScratch_;
    std::vector<PixelRow> rows_;
    std::vector<Band> chunkScratch_, bandScratch2_;
    std::vector<double> bestScratch_;
    std::vector<int> fromScratch_;
    std::vector<std::vector<int>> after_, grid_;
    std::set<int> ready_;
    std::vector<Clip> clips_;
    int batches_ = 0, covered_ = 0;
    Color4B clear_;
    bool clearPending_ = false;
    bool shortcuts_ = true;
    bool lastDrawn_ = false;   // the last call added a draw (markOpaque applies to it)
};

} // namespace eng
