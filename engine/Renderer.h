#pragma once
// What nodes draw into. The SDL implementation batches textured triangles
// (SDL_RenderGeometry) so rotation, scale, tint and opacity are exact.
// Coordinates handed in are design-canvas points (origin bottom-left, y up).
#include "engine/Math.h"

#include <string>
#include <vector>

namespace eng {

class Texture;

struct Vertex {
    Vec2 pos;       // design points
    Vec2 uv;        // 0..1, v=0 at the top row of the texture
    Color4B color;
};

class RenderContext {
public:
    virtual ~RenderContext() = default;
    // Texture rectangle `texRect` (pixels, origin top-left) drawn over the local
    // rectangle `local`, mapped by `world`.
    virtual void drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint,
                          bool flipX = false, bool flipY = false) = 0;
    virtual void fillRect(Rect local, const Affine& world, Color4B color) = 0;
    // Triangles in design points; tex may be null for flat colour.
    virtual void drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) = 0;
    // Axis-aligned clip in design points; nested clips intersect.
    virtual void pushClip(Rect designRect) = 0;
    virtual void popClip() = 0;
    // Says that the last draw painted the local rectangle `local` (mapped by
    // `world`) fully opaquely, whatever was beneath: a context may then leave
    // out what earlier draws put there. Only ever a promise about pixels.
    virtual void markOpaque(Rect local, const Affine& world) { (void)local; (void)world; }
    // Says that what was drawn so far in this frame lies beneath a modal
    // layer (a popup over its dimmer): a context may keep it as one picture
    // while the same calls come again (render/FrameSnapshot.h).
    virtual void markBeneath() {}
};

// The display: a real window, or SDL's offscreen driver for headless runs
// (same renderer, so a headless screenshot shows what a player sees).
struct DisplayOptions {
    std::string title = "tessarinth";
    int width = 450, height = 800;   // window pixels
    bool headless = false;
    bool resizable = true;
    // SDL render driver to try first ("opengl", "opengles2", "software");
    // empty = opengl, then opengles2, then software as the last resort.
    std::string renderer;
    // The GL drawing surface asked for: bits per channel, depth and stencil
    // bits, and multisamples (0: none).
    struct Surface {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
    } surface;
};

class Display {
public:
    static Display* get();
    bool open(const DisplayOptions& opts);
    void close();
    bool isOpen() const;
    bool isHeadless() const;
    // Window size in pixels (the "frame size").
    Size pixelSize() const;
    void setPixelSize(Size s);
    // Draws the director's current frame (clear, visit, present). Headless,
    // the frame goes into the canvas that screenshots use: the director's frame
    // size (720x1280, the design size, unless a run set another).
    void renderFrame();
    // The same, only when the director says the frame could differ from the
    // last one drawn (Director::needsRedraw); true when it drew and presented.
    bool renderFrameIfChanged();
    // Draws a frame into that canvas and writes a PNG.
    bool screenshot(const std::string& pngPath);
    // Reads back the last drawn frame as RGBA8 (for benchmarks and tests);
    // with a window, the current scene is drawn into the canvas first.
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h);
    // Waits until the last frame is complete on the renderer (reads back one
    // pixel), so a benchmark times the drawing and not only its submission.
    bool finish();
    // The SDL renderer (for texture uploads); null when no display is open.
    // Headless, the renderer is made on first use (a draw, a screenshot, or
    // this call), so runs that never draw never load the GL driver.
    void* sdlRenderer() const;
    // Renderer name (e.g. "opengl"), for the performance notes.
    std::string rendererName() const;
    // Draw calls (batches) the last drawn frame handed to the renderer.
    int lastFrameBatches() const;
    // Draws of the last frame that left out a part a later draw painted over.
    int lastFrameCovered() const;
    // Whether the last frame took what lies beneath an open popup from its
    // kept picture, and whether such a picture is held (render/FrameSnapshot.h).
    bool lastFrameFromPicture() const;
    bool holdsBeneathPicture() const;
    // ... and whether the GL driver holds it (copied by a blit, not drawn).
    bool beneathPictureInDriver() const;
    // The drawing shortcuts that never change a pixel (on by default): an
    // opaque fill of the whole target drawn first becomes the clear, and
    // pictures whose visible parts are apart share batches of their texture.
    // Off draws every node as it comes, for tests that compare both ways.
    void setDrawShortcuts(bool on);

private:
    Display() = default;
    struct Impl;
    Impl* impl_ = nullptr;
};

} // namespace eng
