#include "engine/render/Fonts.h"

#include "engine/Files.h"
#include "engine/render/TextLibrary.h"

#include <cctype>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

namespace {
struct FontState {
    PangoFontMap* map = nullptr;
    PangoContext* ctx = nullptr;
    std::vector<std::string> roots;        // the Files roots last looked at
    std::unordered_set<std::string> dirs;  // fonts/ folders already registered
    std::unordered_map<std::string, std::string> files;   // font file name -> its family ("" = unusable)
    bool stale = false;                    // a font was added since the map was made
};

FontState& state() {
    static FontState s;
    return s;
}

// Registers the fonts/ folders of new roots; true when one was added.
bool registerFontDirs(FontState& s, const TextLibrary* T) {
    const auto& roots = Files::get()->getSearchPaths();
    if (s.map && roots == s.roots) return false;
    s.roots = roots;
    T->FcInit();
    bool added = false;
    for (const std::string& root : roots) {
        std::string dir = root;
        if (!dir.empty() && dir.back() != '/') dir += '/';
        dir += "fonts/";
        if (s.dirs.count(dir)) continue;
        if (!T->FcConfigAppFontAddDir(T->FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(dir.c_str()))) continue;
        s.dirs.insert(dir);
        added = true;
    }
    return added;
}
} // namespace

PangoContext* fontContext() {
    const TextLibrary* T = TextLibrary::get();
    if (!T) return nullptr;
    FontState& s = state();
    const bool added = registerFontDirs(s, T) || s.stale;
    s.stale = false;
    if (s.ctx && !added) return s.ctx;
    // A new font map sees the fonts registered since the old one was made.
    if (s.ctx) T->g_object_unref(s.ctx);
    if (s.map) T->g_object_unref(s.map);
    s.map = T->pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!s.map) s.map = T->pango_cairo_font_map_new();
    s.ctx = T->pango_font_map_create_context(s.map);
    // Unhinted metrics: a label measures the same at any size and position,
    // and design points map to texture pixels one to one.
    cairo_font_options_t* o = T->cairo_font_options_create();
    T->cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    T->cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    T->cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    T->pango_cairo_context_set_font_options(s.ctx, o);
    T->cairo_font_options_destroy(o);
    T->pango_cairo_context_set_resolution(s.ctx, 72.0);
    return s.ctx;
}

namespace {
bool isFontFile(const std::string& name) {
    auto ends = [&](const char* ext) {
        const size_t n = std::char_traits<char>::length(ext);
        if (name.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != ext[i]) return false;
        return true;
    };
    return ends(".ttf") || ends(".otf") || ends(".ttc");
}

std::string familyOfFile(FontState& s, const std::string& name) {
    if (auto it = s.files.find(name); it != s.files.end()) return it->second;
    const TextLibrary* T = TextLibrary::get();
    if (!T) return "";
    std::string family;
    const std::string path = Files::get()->fullPath(name);
    const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
    T->FcInit();
    if (path.empty()) {
        Files::get()->noteMissing(name);
    } else if (T->FcConfigAppFontAddFile(T->FcConfigGetCurrent(), file)) {
        int count = 0;
        if (FcPattern* p = T->FcFreeTypeQuery(file, 0, nullptr, &count)) {
            FcChar8* f = nullptr;
            if (T->FcPatternGetString(p, FC_FAMILY, 0, &f) == FcResultMatch) family = reinterpret_cast<const char*>(f);
            T->FcPatternDestroy(p);
        }
        s.stale = true;
    }
    if (!path.empty() && family.empty()) Files::get()->noteMissing(name);   // not a font we can read
    s.files.emplace(name, family);
    return family;
}
} // namespace

std::string resolveFamilies(const std::string& families, const char* fallback) {
    if (families.empty()) return fallback;
    if (!isFontFile(families)) return families;
    const std::string family = familyOfFile(state(), families);
    return family.empty() ? std::string(fallback) : family + ", " + fallback;
}

} // namespace eng
