#pragma once
// Pictures: shared textures, sprites with texture rectangles, nine-slice
// pictures, plain colour rectangles and a rectangular clipping container.
#include "engine/Node.h"
#include "engine/render/OpaqueRect.h"

#include <map>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

// A decoded picture. Loaded once per resource name and shared. The pixels stay
// in memory as a surface; the GPU copy is made lazily by the renderer, so
// headless runs that never draw pay only for decoding.
class Texture : public Ref {
public:
    // Looks the name up through Files; nullptr (and a missing-resource note)
    // when absent or undecodable.
    static Texture* load(const std::string& name);
    // Wraps an RGBA8 pixel buffer (row-major, top row first; null = transparent).
    // Without a key the texture is autoreleased; with one it is cached under it.
    static Texture* fromPixels(int w, int h, const uint8_t* rgba, const std::string& key = "");
    ~Texture() override;

    int width() const { return w_; }
    int height() const { return h_; }
    const std::string& name() const { return name_; }
    SDL_Surface* surface() const { return surface_; }
    // Renderer-side handle (created on first draw).
    SDL_Texture* gpu(void* sdlRenderer);
    // Drops every cached texture nobody else holds.
    static void purgeUnused();
    static size_t cachedCount();
    // Forgets the renderer-side copies made for `sdlRenderer` (every renderer
    // when null); a display calls this before it destroys its renderer.
    static void dropRendererCopies(void* sdlRenderer);
    // For a picture from a file: a convex polygon (texture pixels, origin
    // top-left) outside which drawing it never changes a pixel (see
    // render/VisibleHull.h); made on first use. Empty when unknown: pixels
    // made in memory may still be drawn into, and a fully clear picture.
    const std::vector<Vec2>& visibleHull();
    // For a picture from a file: its largest rectangle of fully opaque pixels
    // (texture pixels, origin top-left; see render/OpaqueRect.h), made on
    // first use. Empty when unknown or when no pixel is opaque.
    Rect opaqueRect();
    // For a picture from a file: each row's not fully clear part and its
    // longest fully opaque run (see render/OpaqueRect.h), made on first use.
    // Empty when unknown.
    const std::vector<RowSpan>& rowSpans();

private:
    Texture() = default;
    std::string name_;
    int w_ = 0, h_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* gpu_ = nullptr;
    void* gpuOwner_ = nullptr;
    std::vector<Vec2> hull_;
    Rect opaque_;
    std::vector<RowSpan> rows_;
    bool fromFile_ = false, hullMade_ = false, opaqueMade_ = false, rowsMade_ = false;
};

// A textured quad. Anchor (0.5, 0.5); content size = texture rectangle size.
class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* tex);
    static Sprite* createWithTexture(Texture* tex, Rect rect);
    // A named frame registered in SpriteFrames (atlas pictures).
    static Sprite* createWithFrameName(const std::string& frame);
    ~Sprite() override;

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* tex, Rect rect);

    Texture* getTexture() const { return tex_.get(); }
    void setTexture(Texture* tex);            // whole texture
    void setTextureRect(Rect rect);           // in texture pixels, origin top-left
    Rect getTextureRect() const { return rect_; }
    void setFlippedX(bool f)
    {
        if (f != flipX_) markRedraw();
        flipX_ = f;
    }
    void setFlippedY(bool f)
    {
        if (f != flipY_) markRedraw();
        flipY_ = f;
    }

    void draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) override;

protected:
    Sprite();
    RefPtr<Texture> tex_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
};

// Named texture rectangles (atlas frames), shared process-wide.
class SpriteFrames {
public:
    static void add(const std::string& name, Texture* tex, Rect rect);
    static bool find(const std::string& name, Texture** tex, Rect* rect);
    static void clear();
};

// A picture stretched by nine-slice rules: the centre rectangle `capInsets`
// (texture pixels, origin top-left) stretches, the borders keep their size.
// A zero cap rectangle means "the middle third".
class NineSlice : public Node {
public:
    static NineSlice* create(const std::string& file, Rect capInsets);
    static NineSlice* createWithTexture(Texture* tex, Rect capInsets);
    bool initWithTexture(Texture* tex, Rect capInsets);
    Texture* getTexture() const { return tex_.get(); }
    Rect getCapInsets() const { return caps_; }
    void draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) override;

protected:
    NineSlice();
    RefPtr<Texture> tex_;
    Rect caps_;
};

// A plain filled rectangle of its content size. Anchor (0.5, 0.5).
// Its opacity comes from the colour's alpha.
class ColorRect : public Node {
public:
    static ColorRect* create(Color4B color, float width, float height);
    void draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) override;

protected:
    ColorRect();
};

// Clips its children to its content rectangle (axis-aligned in world space).
class ClipRect : public Node {
public:
    static ClipRect* create(Size size);
    void visit(RenderContext& ctx, const Affine& parentWorld, float parentOpacity, Color3B parentColor) override;

protected:
    ClipRect();
};

} // namespace eng
