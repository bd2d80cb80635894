#include "engine/net/CurlLibrary.h"

#include "engine/Log.h"

#include <dlfcn.h>

#include <type_traits>

namespace eng {

namespace {

struct Loaded {
    CurlLibrary api{};
    bool ok = false;
    std::string why;
};

Loaded open()
{
    Loaded l;
    // The versioned name of a Linux system; the plain one as an app packs it.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) lib = dlopen("libcurl.so", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        l.why = std::string("cannot open libcurl (") + (e ? e : "libcurl.so.4") + ")";
        log("http: %s; every request fails", l.why.c_str());
        return l;
    }
    bool all = true;
    auto take = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
        if (!slot && all) {
            all = false;
            l.why = std::string("libcurl has no ") + name;
        }
    };
    CurlLibrary& a = l.api;
    take(a.global_init, "curl_global_init");
    take(a.easy_init, "curl_easy_init");
    take(a.easy_setopt, "curl_easy_setopt");
    take(a.easy_getinfo, "curl_easy_getinfo");
    take(a.easy_cleanup, "curl_easy_cleanup");
    take(a.easy_strerror, "curl_easy_strerror");
    take(a.multi_init, "curl_multi_init");
    take(a.multi_add_handle, "curl_multi_add_handle");
    take(a.multi_remove_handle, "curl_multi_remove_handle");
    take(a.multi_perform, "curl_multi_perform");
    take(a.multi_info_read, "curl_multi_info_read");
    take(a.multi_cleanup, "curl_multi_cleanup");
    take(a.slist_append, "curl_slist_append");
    take(a.slist_free_all, "curl_slist_free_all");
    if (all && a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        all = false;
        l.why = "libcurl did not start";
    }
    if (!all) {
        log("http: %s; every request fails", l.why.c_str());
        return l;   // the library stays open: nothing may point into a closed one
    }
    l.ok = true;
    return l;
}

} // namespace

const CurlLibrary* CurlLibrary::get(std::string* why)
{
    // Opened once for the process and never closed.
    static const Loaded* loaded = new Loaded(open());
    if (why) *why = loaded->why;
    return loaded->ok ? &loaded->api : nullptr;
}

} // namespace eng
