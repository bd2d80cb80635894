// What the desktop (libcurl) and browser (fetch) HTTP clients do alike: the
// address check, the log's method name, and handing a poll's finished
// requests to their callbacks.
#pragma once

#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng::http {

inline const char* methodName(HttpMethod m) { return m == HttpMethod::Post ? "POST" : "GET"; }

inline bool hasWebScheme(const std::string& url)
{
    auto starts = [&](const char* p) {
        const size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Calls back in request order. A callback may cancel a later request of the
// same batch; `delivering` holds the ones still owed an answer, so a
// cancelled one is skipped and isPending() stays true until its turn.
template <class Transfer>
void deliverInOrder(std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>>& done,
                    std::set<uint64_t>& delivering, const std::function<void(const HttpLogEntry&)>& log)
{
    std::sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.first->id < b.first->id; });
    for (auto& d : done) delivering.insert(d.first->id);
    for (auto& [t, r] : done) {
        if (!delivering.count(t->id)) continue;
        if (log) log({methodName(t->request.method), r.url, r.status, r.body.size(), r.seconds, r.error});
        delivering.erase(t->id);
        if (t->callback) t->callback(r);
    }
}

} // namespace eng::http
