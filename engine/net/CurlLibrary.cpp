/*
 * Loads libcurl at run time, looks up the functions the HTTP client calls and runs curl's global
 * start-up. The first get() does this work and keeps the outcome, so a failed load is not tried
 * again. Success is decided by the reason string being empty.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/LateLibrary.h"
#include "engine/Log.h"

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
    LateLibrary lib("libcurl", {"libcurl.so.4", "libcurl.so"});
    CurlLibrary& a = l.api;
    lib.take(a.global_init, "curl_global_init");
    lib.take(a.easy_init, "curl_easy_init");
    lib.take(a.easy_setopt, "curl_easy_setopt");
    lib.take(a.easy_getinfo, "curl_easy_getinfo");
    lib.take(a.easy_cleanup, "curl_easy_cleanup");
    lib.take(a.easy_strerror, "curl_easy_strerror");
    lib.take(a.multi_init, "curl_multi_init");
    lib.take(a.multi_add_handle, "curl_multi_add_handle");
    lib.take(a.multi_remove_handle, "curl_multi_remove_handle");
    lib.take(a.multi_perform, "curl_multi_perform");
    lib.take(a.multi_info_read, "curl_multi_info_read");
    lib.take(a.multi_cleanup, "curl_multi_cleanup");
    lib.take(a.slist_append, "curl_slist_append");
    lib.take(a.slist_free_all, "curl_slist_free_all");
    l.why = lib.why();
    // The table starts zeroed, so global_init is called only after complete() has confirmed the
    // lookups.
    if (lib.complete() && a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.why = "libcurl did not start";
    l.ok = l.why.empty();
    if (!l.ok) log("http: %s; every request fails", l.why.c_str());
    return l;
}

} // namespace

const CurlLibrary* CurlLibrary::get(std::string* why)
{
    // Opened once for the process and never closed.
    static const Loaded* loaded = new Loaded(open());
    // Written on success too, as an empty string, which replaces whatever the caller's string
    // held.
    if (why) *why = loaded->why;
    return loaded->ok ? &loaded->api : nullptr;
}

} // namespace eng
