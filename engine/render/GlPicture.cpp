#include "engine/render/GlPicture.h"

#include "engine/Log.h"

#include <cstring>

namespace eng {

namespace {
// The few GL names used here, spelled out so that no GL header is needed
// (the browser build has none of the desktop's).
using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLbitfield = unsigned int;
using GLboolean = unsigned char;

constexpr GLenum READ_FRAMEBUFFER = 0x8CA8, DRAW_FRAMEBUFFER = 0x8CA9;
constexpr GLenum READ_FRAMEBUFFER_BINDING = 0x8CAA, DRAW_FRAMEBUFFER_BINDING = 0x8CA6;
constexpr GLenum RENDERBUFFER = 0x8D41, RENDERBUFFER_BINDING = 0x8CA7, RGBA8 = 0x8058;
constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0, FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr GLbitfield COLOR_BUFFER_BIT = 0x4000;
constexpr GLenum NEAREST = 0x2600, SCISSOR_TEST = 0x0C11;

struct Gl {
    void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
    GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
    void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    void (*genRenderbuffers)(GLsizei, GLuint*) = nullptr;
    void (*deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bindRenderbuffer)(GLenum, GLuint) = nullptr;
    void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
    void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                      GLenum) = nullptr;
    void (*getIntegerv)(GLenum, GLint*) = nullptr;
    GLboolean (*isEnabled)(GLenum) = nullptr;
    void (*enable)(GLenum) = nullptr;
    void (*disable)(GLenum) = nullptr;
    GLenum (*getError)() = nullptr;
    bool loaded = false;
};

Gl gl;
bool allowed = true;
bool broken = false;   // the driver refused once: the texture path from then on

template <typename F>
bool load(F& f, const char* name)
{
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

bool loadGl()
{
    if (gl.loaded) return true;
    bool ok = load(gl.genFramebuffers, "glGenFramebuffers") && load(gl.deleteFramebuffers, "glDeleteFramebuffers") &&
              load(gl.bindFramebuffer, "glBindFramebuffer") &&
              load(gl.checkFramebufferStatus, "glCheckFramebufferStatus") &&
              load(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
              load(gl.genRenderbuffers, "glGenRenderbuffers") &&
              load(gl.deleteRenderbuffers, "glDeleteRenderbuffers") &&
              load(gl.bindRenderbuffer, "glBindRenderbuffer") &&
              load(gl.renderbufferStorage, "glRenderbufferStorage") &&
              load(gl.blitFramebuffer, "glBlitFramebuffer") && load(gl.getIntegerv, "glGetIntegerv") &&
              load(gl.isEnabled, "glIsEnabled") && load(gl.enable, "glEnable") && load(gl.disable, "glDisable") &&
              load(gl.getError, "glGetError");
    gl.loaded = ok;
    return ok;
}

// Errors SDL's own calls left behind must not be taken for the blit's.
void drainErrors()
{
    int left = 16;
    while (left-- > 0 && gl.getError() != 0) continue;
}

// Restores the framebuffer bindings, the renderbuffer binding and the
// scissor as SDL left them, whatever happens in between.
struct SavedState {
    GLint read = 0, draw = 0, rb = 0;
    bool scissor = false;
    SavedState()
    {
        gl.getIntegerv(READ_FRAMEBUFFER_BINDING, &read);
        gl.getIntegerv(DRAW_FRAMEBUFFER_BINDING, &draw);
        gl.getIntegerv(RENDERBUFFER_BINDING, &rb);
        scissor = gl.isEnabled(SCISSOR_TEST) != 0;
        if (scissor) gl.disable(SCISSOR_TEST);   // a blit honours the scissor
    }
    ~SavedState()
    {
        gl.bindFramebuffer(READ_FRAMEBUFFER, GLuint(read));
        gl.bindFramebuffer(DRAW_FRAMEBUFFER, GLuint(draw));
        gl.bindRenderbuffer(RENDERBUFFER, GLuint(rb));
        if (scissor) gl.enable(SCISSOR_TEST);
    }
};
} // namespace

void GlPicture::setAllowed(bool on) { allowed = on; }

bool GlPicture::available(SDL_Renderer* r)
{
    if (!allowed || broken || !r || !SDL_GL_GetCurrentContext()) return false;
    SDL_RendererInfo info;
    // Only desktop GL: in Chromium's WebGL 2 (on SwiftShader) a blit made the
    // board's drag frame three times slower than drawing the picture, and no
    // phone's GLES was measured.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0) return false;
    // The driver is asked once per renderer.
    static SDL_Renderer* asked = nullptr;
    static bool answer = false;
    if (asked != r) {
        asked = r;
        answer = SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") && loadGl();
    }
    return answer;
}

void GlPicture::release()
{
    // Without a context the renderer and its objects are gone already.
    if ((fbo_ || rb_) && gl.loaded && SDL_GL_GetCurrentContext()) {
        if (fbo_) gl.deleteFramebuffers(1, &fbo_);
        if (rb_) gl.deleteRenderbuffers(1, &rb_);
    }
    fbo_ = rb_ = 0;
    owner_ = nullptr;
    w_ = h_ = 0;
    saved_ = false;
}

bool GlPicture::prepare(SDL_Renderer* r, int w, int h)
{
    if (fbo_ && owner_ == r && w_ == w && h_ == h) return true;
    release();
    if (!available(r) || w < 1 || h < 1) return false;
    SavedState keep;
    drainErrors();
    gl.genRenderbuffers(1, &rb_);
    gl.bindRenderbuffer(RENDERBUFFER, rb_);
    // The canvas's format, so that a blit is a plain copy of its bytes.
    gl.renderbufferStorage(RENDERBUFFER, RGBA8, w, h);
    gl.genFramebuffers(1, &fbo_);
    gl.bindFramebuffer(DRAW_FRAMEBUFFER, fbo_);
    gl.framebufferRenderbuffer(DRAW_FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, rb_);
    const bool ok = gl.checkFramebufferStatus(DRAW_FRAMEBUFFER) == FRAMEBUFFER_COMPLETE && gl.getError() == 0;
    owner_ = r;
    w_ = w;
    h_ = h;
    if (!ok) {
        log("display: the driver keeps no %dx%d picture; pictures go through a texture", w, h);
        broken = true;
        release();
    }
    return ok;
}

bool GlPicture::blit(bool toPicture)
{
    SavedState keep;
    drainErrors();
    const GLint target = keep.draw;   // SDL binds one framebuffer for both reading and drawing
    gl.bindFramebuffer(READ_FRAMEBUFFER, toPicture ? GLuint(target) : fbo_);
    gl.bindFramebuffer(DRAW_FRAMEBUFFER, toPicture ? fbo_ : GLuint(target));
    gl.blitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, COLOR_BUFFER_BIT, NEAREST);
    if (gl.getError() == 0) return true;
    log("display: the driver refused to copy a kept picture; pictures go through a texture");
    broken = true;
    return false;
}

bool GlPicture::save(SDL_Renderer* r, int w, int h)
{
    saved_ = false;
    SDL_RenderFlush(r);   // everything drawn so far is in the target, and GL is SDL's to touch
    if (!prepare(r, w, h)) return false;
    saved_ = blit(true);
    return saved_;
}

bool GlPicture::restore(SDL_Renderer* r, int w, int h)
{
    if (!holds() || owner_ != r || w != w_ || h != h_) return false;
    SDL_RenderFlush(r);
    return blit(false);
}

} // namespace eng
