#include "engine/render/TextLibrary.h"

#include "engine/Log.h"

#include <dlfcn.h>

#include <type_traits>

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
    // pangocairo brings pango, cairo, glib and fontconfig with it; a symbol
    // looked up through its handle is found in any of them.
    void* lib = dlopen("libpangocairo-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) lib = dlopen("libpangocairo-1.0.so", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        l.why = std::string("cannot open pango (") + (e ? e : "libpangocairo-1.0.so.0") + ")";
    } else {
        bool all = true;
        auto take = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
            if (!slot && all) {
                all = false;
                l.why = std::string("the text libraries have no ") + name;
            }
        };
#define TESS_TEXT_TAKE(name) take(l.api.name, #name);
        TESS_TEXT_FUNCTIONS(TESS_TEXT_TAKE)
#undef TESS_TEXT_TAKE
        l.ok = all;   // the library stays open either way: nothing may point into a closed one
    }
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
