#include "engine/render/Fonts.h"

#include "engine/Files.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

namespace {
struct FontState {
    PangoFontMap* map = nullptr;
    PangoContext* ctx = nullptr;
    std::vector<std::string> roots;        // the Files roots last looked at
    std::unordered_set<std::string> dirs;  // fonts/ folders already registered
};

FontState& state() {
    static FontState s;
    return s;
}

// Registers the fonts/ folders of new roots; true when one was added.
bool registerFontDirs(FontState& s) {
    const auto& roots = Files::get()->getSearchPaths();
    if (s.map && roots == s.roots) return false;
    s.roots = roots;
    FcInit();
    bool added = false;
    for (const std::string& root : roots) {
        std::string dir = root;
        if (!dir.empty() && dir.back() != '/') dir += '/';
        dir += "fonts/";
        if (s.dirs.count(dir)) continue;
        if (!FcConfigAppFontAddDir(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(dir.c_str()))) continue;
        s.dirs.insert(dir);
        added = true;
    }
    return added;
}
} // namespace

PangoContext* fontContext() {
    FontState& s = state();
    const bool added = registerFontDirs(s);
    if (s.ctx && !added) return s.ctx;
    // A new font map sees the fonts registered since the old one was made.
    if (s.ctx) g_object_unref(s.ctx);
    if (s.map) g_object_unref(s.map);
    s.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!s.map) s.map = pango_cairo_font_map_new();
    s.ctx = pango_font_map_create_context(s.map);
    // Unhinted metrics: a label measures the same at any size and position,
    // and design points map to texture pixels one to one.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(s.ctx, o);
    cairo_font_options_destroy(o);
    pango_cairo_context_set_resolution(s.ctx, 72.0);
    return s.ctx;
}

} // namespace eng
