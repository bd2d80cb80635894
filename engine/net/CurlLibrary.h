#pragma once
// libcurl, opened the first time a request is made. The library and the two
// dozen it brings (TLS, Kerberos, LDAP, ...) cost a start-up several
// milliseconds before the first frame, and most starts make no request at all.
#include <curl/curl.h>

#include <string>

namespace eng {

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* easy);
    const char* (*easy_strerror)(CURLcode code);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_cleanup)(CURLM* multi);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);

    // Opens the library once (and initialises it); null when it cannot be
    // opened, with the reason in `why` (also logged, once).
    static const CurlLibrary* get(std::string* why = nullptr);
};

} // namespace eng
