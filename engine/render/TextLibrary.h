#pragma once
// pango, cairo and fontconfig, opened the first time a label is laid out. The
// two dozen libraries they bring cost a start-up several milliseconds before
// the first frame (every symbol the GL driver looks up searches them too), and
// the first frame draws no text. The engine takes their headers only.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <string>

// Every function the labels call, each a slot of the same name.
#define TESS_TEXT_FUNCTIONS(X)                                                                                  \
    X(pango_cairo_font_map_new_for_font_type) X(pango_cairo_font_map_new) X(pango_font_map_create_context)      \
    X(pango_cairo_context_set_font_options) X(pango_cairo_context_set_resolution) X(pango_cairo_show_layout)    \
    X(pango_layout_get_context) X(pango_layout_new) X(pango_layout_set_font_description)                        \
    X(pango_layout_set_text) X(pango_layout_set_width) X(pango_layout_set_wrap) X(pango_layout_set_alignment)   \
    X(pango_layout_get_pixel_extents) X(pango_layout_get_unknown_glyphs_count)                                   \
    X(pango_font_description_new) X(pango_font_description_set_family)                                          \
    X(pango_font_description_set_absolute_size) X(pango_font_description_set_weight)                            \
    X(pango_font_description_free)                                                                              \
    X(cairo_font_options_create) X(cairo_font_options_set_antialias) X(cairo_font_options_set_hint_style)       \
    X(cairo_font_options_set_hint_metrics) X(cairo_font_options_destroy) X(cairo_image_surface_create_for_data) \
    X(cairo_surface_status) X(cairo_surface_flush) X(cairo_surface_destroy) X(cairo_create) X(cairo_translate)  \
    X(cairo_set_source_rgb) X(cairo_destroy)                                                                    \
    X(g_object_unref) X(g_utf8_validate) X(g_utf8_make_valid) X(g_free)                                         \
    X(FcInit) X(FcConfigGetCurrent) X(FcConfigAppFontAddDir) X(FcConfigAppFontAddFile) X(FcFreeTypeQuery)       \
    X(FcPatternGetString) X(FcPatternDestroy)

namespace eng {

struct TextLibrary {
#define TESS_TEXT_SLOT(name) decltype(&::name) name;
    TESS_TEXT_FUNCTIONS(TESS_TEXT_SLOT)
#undef TESS_TEXT_SLOT

    // Opens the libraries once; null when they cannot be opened, with the
    // reason in `why` (also logged, once). Labels then show no text.
    static const TextLibrary* get(std::string* why = nullptr);
};

} // namespace eng
