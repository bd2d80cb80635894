#include "engine/render/TextLibrary.h"

#include "engine/LateLibrary.h"
#include "engine/Log.h"

namespace eng {

namespace {

struct Loaded {
    TextLibrary api{};
    bool ok = false;
    std::string why;
};

Loaded open()
{
    Loaded l;
    // pangocairo brings pango, cairo, glib and fontconfig with it; a function
    // looked up through it is found in any of them.
    LateLibrary lib("pango", {"libpangocairo-1.0.so.0", "libpangocairo-1.0.so"});
#define TESS_TEXT_TAKE(name) lib.take(l.api.name, #name);
    TESS_TEXT_FUNCTIONS(TESS_TEXT_TAKE)
#undef TESS_TEXT_TAKE
    l.ok = lib.complete();
    l.why = lib.why();
    if (!l.ok) log("text: %s; labels show no text", l.why.c_str());
    return l;
}

} // namespace

const TextLibrary* TextLibrary::get(std::string* why)
{
    // Opened once for the process and never closed.
    static const Loaded* loaded = new Loaded(open());
    if (why) *why = loaded->why;
    return loaded->ok ? &loaded->api : nullptr;
}

} // namespace eng
