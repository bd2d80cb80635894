// Labels: pango does itemisation, font fallback and shaping; the text is laid
// out at once on every change (so the content size is always valid) and
// rasterised into a texture the first time it is drawn after a change.
//
// The texture holds white text with its coverage as alpha; the text colour is
// applied as the vertex tint, so a colour change costs nothing and stays exact.
#include "engine/Label.h"

#include "engine/Renderer.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextLibrary.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace eng {

namespace {
}

struct Label::Shaped {
    PangoLayout* layout = nullptr;
    int rx = 0, ry = 0, rw = 0, rh = 0;   // rasterised region in layout pixels
    ~Shaped() {
        if (layout) TextLibrary::get()->g_object_unref(layout);   // a layout means the library is open
    }
};

Label::~Label() { delete shaped_; }

void Label::shape() {
    markRedraw();
    const std::string families = resolveFamilies(family_, defaultFontFamilies());
    PangoContext* ctx = fontContext();
    if (!shaped_) shaped_ = new Shaped();
    Shaped& s = *shaped_;
    const TextLibrary* T = TextLibrary::get();
    if (!ctx || !T) {
        // Without the text libraries a label keeps its box and shows nothing.
        textSize_ = Size();
        setContentSize(Size(box_.width > 0 && std::isfinite(box_.width) ? box_.width : 0.0f,
                            box_.height > 0 && std::isfinite(box_.height) ? box_.height : 0.0f));
        s.rw = s.rh = 0;
        dirty_ = true;
        return;
    }
    if (s.layout && T->pango_layout_get_context(s.layout) != ctx) {
        T->g_object_unref(s.layout);
        s.layout = nullptr;
    }
    if (!s.layout) s.layout = T->pango_layout_new(ctx);

    PangoFontDescription* desc = T->pango_font_description_new();
    T->pango_font_description_set_family(desc, families.c_str());
    const float size = std::isfinite(fontSize_) ? std::clamp(fontSize_, 1.0f, 1000.0f) : 24.0f;
    T->pango_font_description_set_absolute_size(desc, double(size) * PANGO_SCALE);
    T->pango_font_description_set_weight(desc, bold_ ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    T->pango_layout_set_font_description(s.layout, desc);
    T->pango_font_description_free(desc);

    // Bad UTF-8 (a name from the network, say) is drawn with replacement marks.
    if (T->g_utf8_validate(text_.data(), gssize(text_.size()), nullptr)) {
        T->pango_layout_set_text(s.layout, text_.data(), int(text_.size()));
    } else {
        gchar* valid = T->g_utf8_make_valid(text_.data(), gssize(text_.size()));
        T->pango_layout_set_text(s.layout, valid, -1);
        T->g_free(valid);
    }

    const bool boxed = box_.width > 0 && std::isfinite(box_.width);
    T->pango_layout_set_width(s.layout, boxed ? int(box_.width * PANGO_SCALE) : -1);
    T->pango_layout_set_wrap(s.layout, PANGO_WRAP_WORD_CHAR);
    T->pango_layout_set_alignment(s.layout, h_ == HAlign::Left    ? PANGO_ALIGN_LEFT
                                         : h_ == HAlign::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_CENTER);

    PangoRectangle ink, logical;
    T->pango_layout_get_pixel_extents(s.layout, &ink, &logical);

    const Box region = placeLayout(boxed, {logical.x, logical.y, logical.width, logical.height},
                                   {ink.x, ink.y, ink.width, ink.height});
    s.rx = region.x;
    s.ry = region.y;
    s.rw = region.w;
    s.rh = region.h;
}

void Label::renderTexture() {
    dirty_ = false;
    tex_.reset();
    if (!shaped_ || shaped_->rw <= 0 || shaped_->rh <= 0) return;
    const Shaped& s = *shaped_;
    const TextLibrary* T = TextLibrary::get();   // a visible region means it is open
    Texture* tex = Texture::fromPixels(s.rw, s.rh, nullptr);
    if (!tex || !tex->surface()) return;
    SDL_Surface* surf = tex->surface();
    auto* pixels = static_cast<uint8_t*>(surf->pixels);
    const int pitch = surf->pitch;

    // Cairo draws premultiplied native-endian ARGB straight into the surface's
    // memory; it is turned into straight RGBA in place afterwards.
    cairo_surface_t* cs = T->cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, s.rw, s.rh, pitch);
    if (T->cairo_surface_status(cs) != CAIRO_STATUS_SUCCESS) {
        T->cairo_surface_destroy(cs);
        return;
    }
    cairo_t* cr = T->cairo_create(cs);
    T->cairo_translate(cr, -s.rx, -s.ry);
    T->cairo_set_source_rgb(cr, 1, 1, 1);
    T->pango_cairo_show_layout(cr, s.layout);
    T->cairo_destroy(cr);
    T->cairo_surface_flush(cs);
    T->cairo_surface_destroy(cs);

    for (int y = 0; y < s.rh; ++y) {
        uint8_t* row = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < s.rw; ++x) {
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            const unsigned a = p >> 24;
            uint8_t* o = row + x * 4;
            if (a == 0) {
                // White, not black, under transparent texels: no dark fringe when filtered.
                o[0] = o[1] = o[2] = 255;
                o[3] = 0;
                continue;
            }
            const unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            o[0] = uint8_t(std::min(255u, (r * 255 + a / 2) / a));
            o[1] = uint8_t(std::min(255u, (g * 255 + a / 2) / a));
            o[2] = uint8_t(std::min(255u, (b * 255 + a / 2) / a));
            o[3] = uint8_t(a);
        }
    }
    tex_ = tex;
}

int Label::missingGlyphs() const {
    return shaped_ && shaped_->layout ? TextLibrary::get()->pango_layout_get_unknown_glyphs_count(shaped_->layout) : 0;
}

} // namespace eng
