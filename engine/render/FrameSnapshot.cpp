/*
 * Records a frame's draw calls as a list, finds how far that list matches the previous frame's,
 * and reuses a stored picture of the unchanged leading part. startFrame hands out an emptied
 * recording, the scene is drawn into it, and drawFrame then picks a mark, replays the calls onto
 * the real context and swaps the recording into last_ for the next comparison. The picture lives
 * either in a render-target texture or in the driver's blit copy, and both share valid_ and end_.
 */
#include "engine/render/FrameSnapshot.h"

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/render/SdlRenderContext.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
bool sameRect(const Rect& a, const Rect& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}
bool sameAffine(const Affine& a, const Affine& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool sameColour(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Exact float comparison, here and in the helpers above: the smallest movement counts as a change,
// and a NaN never matches, so doubt leads to redrawing.
bool sameVertex(const Vertex& a, const Vertex& b)
{
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
           sameColour(a.color, b.color);
}
} // namespace

// --- DrawRecording ------------------------------------------------------------

DrawRecording::~DrawRecording() { clear(); }

void DrawRecording::clear()
{
    // Each recorded call holds its own reference, so a texture used by three calls is released
    // three times.
    for (const Op& op : ops_)
        if (op.tex) op.tex->release();
    ops_.clear();
    verts_.clear();
    indices_.clear();
    marks_.clear();
    depth_ = 0;
}

// The texture references travel with the calls, so no retain or release is needed.
void DrawRecording::swap(DrawRecording& o) noexcept
{
    ops_.swap(o.ops_);
    verts_.swap(o.verts_);
    indices_.swap(o.indices_);
    marks_.swap(o.marks_);
    std::swap(depth_, o.depth_);
}

void DrawRecording::keep(Texture* tex)
{
    if (tex) tex->retain();
}

// Invisible quads leave no entry, so they can't make two frames differ.
void DrawRecording::drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint, bool flipX,
                             bool flipY)
{
    if (!tex || tint.a == 0) return;
    Op op;
    op.kind = Kind::Quad;
    op.tex = tex;
    op.texRect = texRect;
    op.local = local;
    op.world = world;
    op.color = tint;
    op.flipX = flipX;
    op.flipY = flipY;
    keep(tex);
    ops_.push_back(op);
}

void DrawRecording::fillRect(Rect local, const Affine& world, Color4B color)
{
    if (color.a == 0) return;
    Op op;
    op.kind = Kind::Fill;
    op.local = local;
    op.world = world;
    op.color = color;
    ops_.push_back(op);
}

void DrawRecording::drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount)
{
    if (!v || count <= 0) return;
    Op op;
    op.kind = Kind::Triangles;
    op.tex = tex;
    // Offsets rather than pointers, because the shared arrays may reallocate as they grow. After
    // one call with 4 vertices, the next gets v0 = 4.
    op.v0 = int(verts_.size());
    op.vn = count;
    verts_.insert(verts_.end(), v, v + count);
    op.i0 = int(indices_.size());
    if (indices && indexCount > 0) {
        op.in = indexCount;
        indices_.insert(indices_.end(), indices, indices + indexCount);
    }
    keep(tex);
    ops_.push_back(op);
}

void DrawRecording::pushClip(Rect designRect)
{
    Op op;
    op.kind = Kind::Push;
    op.local = designRect;
    ops_.push_back(op);
    ++depth_;
}

void DrawRecording::popClip()
{
    // An unmatched pop is dropped, which keeps depth_ from going below zero.
    if (depth_ == 0) return;
    Op op;
    op.kind = Kind::Pop;
    ops_.push_back(op);
    --depth_;
}

void DrawRecording::markOpaque(Rect local, const Affine& world)
{
    Op op;
    op.kind = Kind::Opaque;
    op.local = local;
    op.world = world;
    ops_.push_back(op);
}

// A mark is the number of calls recorded so far: mark 12 puts calls 0 to 11 beneath and starts the
// rest at 12. Since ops_ only grows between clears and repeats are skipped, marks_ is strictly
// ascending, which the binary search in hasMark relies on.
void DrawRecording::markBeneath()
{
    // Inside a clip the picture would have to carry the clip across; such a
    // mark is not used.
    if (depth_ == 0 && (marks_.empty() || marks_.back() != ops_.size())) marks_.push_back(ops_.size());
}

bool DrawRecording::hasMark(size_t at) const
{
    return std::binary_search(marks_.begin(), marks_.end(), at);
}

// Replays the half-open range [from, to), cut off at the end of the list. Starting at a mark is
// sound because marks are taken only with no clip open.
void DrawRecording::replay(RenderContext& ctx, size_t from, size_t to) const
{
    for (size_t k = from; k < to && k < ops_.size(); ++k) {
        const Op& op = ops_[k];
        switch (op.kind) {
        case Kind::Quad: ctx.drawQuad(op.tex, op.texRect, op.local, op.world, op.color, op.flipX, op.flipY); break;
        case Kind::Fill: ctx.fillRect(op.local, op.world, op.color); break;
        case Kind::Triangles:
            ctx.drawTriangles(op.tex, verts_.data() + op.v0, op.vn, op.in ? indices_.data() + op.i0 : nullptr, op.in);
            break;
        case Kind::Push: ctx.pushClip(op.local); break;
        case Kind::Pop: ctx.popClip(); break;
        case Kind::Opaque: ctx.markOpaque(op.local, op.world); break;
        }
    }
}

// Comparing texture pointers is enough to tell textures apart: both recordings hold references, so
// an address can't be reused by another texture while either lists it.
bool DrawRecording::same(const Op& a, const Op& b)
{
    if (a.kind != b.kind || a.tex != b.tex) return false;
    switch (a.kind) {
    case Kind::Quad:
        return a.flipX == b.flipX && a.flipY == b.flipY && sameRect(a.texRect, b.texRect) &&
               sameRect(a.local, b.local) && sameAffine(a.world, b.world) && sameColour(a.color, b.color);
    case Kind::Fill: return sameRect(a.local, b.local) && sameAffine(a.world, b.world) && sameColour(a.color, b.color);
    // Counts only; the vertices and indices sit in each recording's own arrays, where
    // firstDifference compares them.
    case Kind::Triangles: return a.vn == b.vn && a.in == b.in;
    case Kind::Push: return sameRect(a.local, b.local);
    case Kind::Pop: return true;
    case Kind::Opaque: return sameRect(a.local, b.local) && sameAffine(a.world, b.world);
    }
    return false;
}

// Returns the length of the common beginning. If 10 calls are followed by 2 more in the other
// list, the result is 10.
size_t DrawRecording::firstDifference(const DrawRecording& o) const
{
    const size_t n = std::min(ops_.size(), o.ops_.size());
    for (size_t k = 0; k < n; ++k) {
        const Op& a = ops_[k];
        const Op& b = o.ops_[k];
        if (!same(a, b)) return k;
        if (a.kind != Kind::Triangles) continue;
        for (int i = 0; i < a.vn; ++i)
            if (!sameVertex(verts_[size_t(a.v0 + i)], o.verts_[size_t(b.v0 + i)])) return k;
        for (int i = 0; i < a.in; ++i)
            if (indices_[size_t(a.i0 + i)] != o.indices_[size_t(b.i0 + i)]) return k;
    }
    return n;
}

// --- BeneathSnapshot -----------------------------------------------------------

DrawRecording& BeneathSnapshot::startFrame()
{
    frame_.clear();
    return frame_;
}

// Forgets the last frame along with the pictures, so the next drawFrame finds nothing to match and
// draws in full. It has to run while the renderer still exists, as target_ belongs to it.
void BeneathSnapshot::release()
{
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    blitPicture_.release();
    texOwner_ = lastR_ = nullptr;
    valid_ = haveLast_ = fromPicture_ = false;
    end_ = 0;
    frame_.clear();
    last_.clear();
}

// Draws calls [0, end) of the frame into the picture, then leaves the
// renderer's target as it found it.
bool BeneathSnapshot::makePicture(SdlRenderContext& ctx, SDL_Renderer* r, int w, int h, size_t end)
{
    if (target_ && (texOwner_ != r || texW_ != w || texH_ != h)) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (!target_) {
        // The canvas's own format: the picture's bytes are the frame's bytes.
        target_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target_) {
            log("display: no %dx%d picture of what lies beneath: %s", w, h, SDL_GetError());
            return false;
        }
        texOwner_ = r;
        texW_ = w;
        texH_ = h;
        // Copied 1:1 over the whole target: every byte as it is, none sampled between texels.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    }
    // Remembered so that the frame itself, drawn after this, lands in the window or canvas it was
    // meant for.
    SDL_Texture* frameTarget = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, target_) != 0) return false;
    ctx.begin(r, w, h, design_, clear_);
    frame_.replay(ctx, 0, end);
    ctx.end();
    return SDL_SetRenderTarget(r, frameTarget) == 0;
}

void BeneathSnapshot::drawFrame(SdlRenderContext& ctx, SDL_Renderer* r, int outW, int outH, Size design,
                                Color4B clear)
{
    // The same target too, not only its size: a window and a canvas of one
    // size need not hold their bytes alike.
    const bool sameTarget = haveLast_ && lastR_ == r && lastTarget_ == SDL_GetRenderTarget(r) && lastW_ == outW &&
                            lastH_ == outH && design_ == design &&
                            clear_.r == clear.r && clear_.g == clear.g && clear_.b == clear.b && clear_.a == clear.a;
    // A part is kept only once it has stood still for a frame: what moves
    // every frame (a board's animation under a popup that opens) is drawn as
    // it comes, without the copy on top.
    size_t n = 0;
    if (sameTarget) {
        // Marks ascend, so the last one that passes is the largest. With still = 40 and marks 12,
        // 30 and 55, n becomes 30, provided the last frame was marked at 30 too.
        const size_t still = frame_.firstDifference(last_);
        for (size_t m : frame_.marks())
            if (m <= still && m > 0 && last_.hasMark(m)) n = m;
    }
    // The picture holds exactly the first end_ calls. Comparing with the previous frame alone
    // suffices, because any frame that breaks the match clears valid_ here.
    if (n == 0 || n != end_) valid_ = false;
    // Set only after the comparison above has used the old values, and before the picture is made,
    // which reads the new ones.
    design_ = design;
    clear_ = clear;
    fromPicture_ = false;
    if (n > 0 && drawWithBlit(ctx, r, outW, outH, n)) return finishFrame(r, outW, outH);
    // Also reached when restoring the blit picture failed, as that clears valid_; the texture
    // picture is then made within the same frame.
    if (n > 0 && !valid_) {
        valid_ = makePicture(ctx, r, outW, outH, n);
        end_ = valid_ ? n : 0;
    }
    ctx.begin(r, outW, outH, design, clear);
    if (n > 0 && valid_) {
        ctx.drawPicture(target_);
        frame_.replay(ctx, n, frame_.size());
        fromPicture_ = true;
    } else {
        frame_.replay(ctx, 0, frame_.size());
    }
    ctx.end();
    finishFrame(r, outW, outH);
}

// With the driver's blit the picture is made from the frame's own target once
// its kept part is drawn there, and put back in later frames by a copy of
// memory; false leaves the frame to the texture picture.
bool BeneathSnapshot::drawWithBlit(SdlRenderContext& ctx, SDL_Renderer* r, int outW, int outH, size_t n)
{
    if (!GlPicture::available(r)) return false;
    if (valid_ && !blitPicture_.holds()) valid_ = false;   // the texture path's picture
    if (valid_) {
        if (blitPicture_.restore(r, outW, outH)) {
            ctx.beginOver(r, outW, outH, design_);
            frame_.replay(ctx, n, frame_.size());
            ctx.end();
            fromPicture_ = true;
            return true;
        }
        valid_ = false;
        return false;
    }
    ctx.begin(r, outW, outH, design_, clear_);
    frame_.replay(ctx, 0, n);
    // The save reads the frame's target, so the first n calls must have reached it and none of the
    // later ones may have.
    ctx.submitSoFar();
    valid_ = blitPicture_.save(r, outW, outH);
    end_ = valid_ ? n : 0;
    frame_.replay(ctx, n, frame_.size());
    ctx.end();
    fromPicture_ = valid_;
    // True even if the save failed: the whole frame has been drawn, and the cleared valid_ merely
    // makes a later frame try again.
    return true;
}

// Without marks there is nothing to reuse, so haveLast_ stays false and the next frame skips the
// comparison.
void BeneathSnapshot::finishFrame(SDL_Renderer* r, int outW, int outH)
{
    last_.swap(frame_);
    haveLast_ = !last_.marks().empty();
    if (!haveLast_) valid_ = false;
    lastR_ = r;
    lastTarget_ = SDL_GetRenderTarget(r);
    lastW_ = outW;
    lastH_ = outH;
}

} // namespace eng
