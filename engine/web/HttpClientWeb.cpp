// The browser build's HTTP client: the page's fetch, behind the same handle,
// time-outs, body cap and cancellation as the desktop's libcurl client. The
// page answers into a queue (tess_http_done); poll() hands the finished
// requests to their callbacks on the next frame, in request order, so nothing
// reaches game code outside a frame.
#include "engine/net/HttpClient.h"
#include "engine/net/HttpClientParts.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace eng {

namespace {
// One answer from the page, kept under its request id from tess_http_done until a poll() collects
// it.
struct Finished {
    bool succeeded = false;
    long status = 0;
    std::string body, error;
    double seconds = 0;
};
// The answers sit outside the client because tess_http_done is a plain C function that receives an
// id and no client pointer.
std::map<uint64_t, Finished>* arrived()
{
    static std::map<uint64_t, Finished> m;
    return &m;
}
} // namespace

// clang-format off
EM_JS(void, tess_http_start, (double id, int post, const char* url, const char* body, int bodyLen,
                              const char* type, double connectMs, double readMs, double totalMs,
                              int redirects, double maxBytes), {
    const req = {id: id, ctl: new AbortController(), why: "", started: performance.now()};
    const m = Module.tessHttp || (Module.tessHttp = new Map());
    m.set(id, req);
    const done = (ok, status, bytes, error) => {
        if (!m.has(id)) return;          // cancelled
        m.delete(id);
        clearTimeout(req.timer); clearTimeout(req.total);
        const n = bytes ? bytes.length : 0;
        const p = n ? _malloc(n) : 0;
        if (n) HEAPU8.set(bytes, p);
        const es = error || ""; const el = lengthBytesUTF8(es) + 1; const e = _malloc(el); stringToUTF8(es, e, el);
        _tess_http_done(id, ok ? 1 : 0, status, p, n, e, (performance.now() - req.started) / 1000);
        if (p) _free(p);
        _free(e);
    };
    const stop = (why) => { req.why = why; req.ctl.abort(); };
    const arm = (ms, why) => { clearTimeout(req.timer); req.timer = setTimeout(() => stop(why), Math.max(ms, 1)); };
    if (totalMs > 0) req.total = setTimeout(() => stop("timed out"), totalMs);
    arm(connectMs, "timed out");
    const init = {method: post ? "POST" : "GET", signal: req.ctl.signal, cache: "no-store",
                  redirect: redirects > 0 ? "follow" : "manual", credentials: "omit"};
    if (post) {
        // slice copies the bytes out of the wasm heap, so the upload does not depend on that
        // memory afterwards.
        init.body = HEAPU8.slice(body, body + bodyLen);
        const t = UTF8ToString(type);
        if (t) init.headers = {"Content-Type": t};
    }
    (async () => {
        try {
            // An async function runs synchronously up to its first await, so url is read from the
            // heap before tess_http_start returns.
            const r = await fetch(UTF8ToString(url), init);
            if (r.type === "opaqueredirect") return done(false, 0, null, "too many redirects");
            const announced = Number(r.headers.get("Content-Length"));
            // A missing header gives 0 and an unreadable one NaN; neither is greater than
            // maxBytes, so the running count below then decides.
            if (announced > maxBytes) { req.ctl.abort(); return done(false, 0, null, "body over " + maxBytes + " bytes"); }
            const parts = []; let total = 0;
            if (r.body) {
                const reader = r.body.getReader();
                for (;;) {
                    // Armed again before each read, replacing the connect timer and then the
                    // previous read's. It limits the silence between chunks, not the whole
                    // download: with 1000 ms, ten chunks 900 ms apart all pass.
                    arm(readMs, "timed out");
                    const {done: end, value} = await reader.read();
                    if (end) break;
                    total += value.length;
                    // Checked before the chunk is kept, so parts never holds more than maxBytes; a
                    // body of exactly maxBytes passes.
                    if (total > maxBytes) { req.ctl.abort(); return done(false, 0, null, "body over " + maxBytes + " bytes"); }
                    parts.push(value);
                }
            }
            const all = new Uint8Array(total); let at = 0;
            for (const p of parts) { all.set(p, at); at += p.length; }
            // Any HTTP status that arrives with its whole body counts as success here, a 404
            // included.
            done(true, r.status, all, "");
        } catch (e) {
            // Only a timer sets req.why, so its reason wins over the abort error it causes. fetch
            // reports a network failure as a TypeError.
            done(false, 0, null, req.why || (e && e.name === "TypeError" ? "cannot connect" : String(e && e.message || e)));
        }
    })();
});

// The entry goes before the abort: when the abort rejects the fetch, done() finds no id and never
// calls into C++.
EM_JS(void, tess_http_cancel, (double id), {
    const m = Module.tessHttp;
    const req = m && m.get(id);
    if (!req) return;
    m.delete(id);
    clearTimeout(req.timer); clearTimeout(req.total);
    req.ctl.abort();
});
// clang-format on

} // namespace eng

// The page frees both buffers as soon as this returns, so they are copied. No callback runs here;
// the answer waits for poll(). An id crosses as a double, which is exact up to 2^53.
extern "C" EMSCRIPTEN_KEEPALIVE void tess_http_done(double id, int ok, int status, const char* body, int length,
                                                    const char* error, double seconds)
{
    eng::Finished f;
    f.succeeded = ok != 0;
    f.status = ok ? status : 0;
    if (ok && body && length > 0) f.body.assign(body, size_t(length));
    if (!ok) f.error = error ? error : "failed";
    f.seconds = seconds;
    (*eng::arrived())[uint64_t(id)] = std::move(f);
}

namespace eng {

struct HttpClient::Impl {
    struct Transfer {
        uint64_t id = 0;
        HttpRequest request;
        Callback callback;
        std::string startError;   // set when the request could not start
        bool started = false;
    };
    uint64_t nextId = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> running;   // in id order
    // Ids passed to deliverInOrder; isPending() still counts them although they have left running.
    std::set<uint64_t> delivering;
    std::function<void(const HttpLogEntry&)> log;

    // Rounds up so that 0.0004 s becomes 1 ms and not 0, which tess_http_start takes as no total
    // limit. Zero and negative values give 0.
    static double millis(float seconds) { return seconds > 0 ? std::ceil(double(seconds) * 1000.0) : 0; }

    // A refused address only sets startError; poll() turns that into a failed response, so send()
    // itself reports nothing.
    void start(Transfer& t)
    {
        const HttpRequest& r = t.request;
        if (r.url.empty()) { t.startError = "no address"; return; }
        if (!http::hasWebScheme(r.url)) { t.startError = "not an http or https address"; return; }
        // The connect limit is at least 1 ms and the read limit at least 1000 ms, so 0.2 s is
        // raised to 1000 ms. The total may stay 0, meaning none.
        tess_http_start(double(t.id), r.method == HttpMethod::Post, r.url.c_str(), r.body.data(), int(r.body.size()),
                        r.contentType.c_str(), std::max(millis(r.connectTimeout), 1.0),
                        std::max(millis(r.readTimeout), 1000.0), millis(r.totalTimeout), r.maxRedirects,
                        double(r.maxBytes));
        t.started = true;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

// Aborts what is still running, so no late answer is queued for a client that is gone.
HttpClient::~HttpClient() { cancelAll(); }

HttpRequestHandle HttpClient::send(HttpRequest request, Callback callback)
{
    auto t = std::make_unique<Impl::Transfer>();
    t->id = impl_->nextId++;
    t->request = std::move(request);
    t->callback = std::move(callback);
    if (networkOn_) impl_->start(*t);
    else t->startError = "network off";
    // Read before the move, which leaves t null.
    const uint64_t id = t->id;
    impl_->running.emplace(id, std::move(t));
    return HttpRequestHandle(id);
}

// Collects first and delivers after the loop, so a callback that sends or cancels cannot
// invalidate the iterator.
void HttpClient::poll()
{
    Impl& m = *impl_;
    if (m.running.empty()) return;
    std::vector<std::pair<std::unique_ptr<Impl::Transfer>, HttpResponse>> done;
    for (auto it = m.running.begin(); it != m.running.end();) {
        Impl::Transfer& t = *it->second;
        HttpResponse r;
        r.url = t.request.url;
        if (!t.started) {
            r.error = t.startError;
        } else {
            auto a = arrived()->find(t.id);
            // A slow request does not hold up later ones: if 1 is waiting and 2 has answered, 2 is
            // delivered now.
            if (a == arrived()->end()) { ++it; continue; }
            r.succeeded = a->second.succeeded;
            r.status = a->second.status;
            r.body = std::move(a->second.body);
            r.error = std::move(a->second.error);
            r.seconds = a->second.seconds;
            arrived()->erase(a);
        }
        done.emplace_back(std::move(it->second), std::move(r));
        it = m.running.erase(it);
    }
    http::deliverInOrder(done, m.delivering, m.log);
}

// Covers a request being delivered, one in flight and one whose answer is queued; an unknown id
// changes nothing.
void HttpClient::cancel(uint64_t id)
{
    Impl& m = *impl_;
    m.delivering.erase(id);
    auto it = m.running.find(id);
    if (it == m.running.end()) return;
    if (it->second->started) tess_http_cancel(double(id));
    arrived()->erase(id);
    m.running.erase(it);
}

bool HttpClient::isPending(uint64_t id) const { return impl_->running.count(id) || impl_->delivering.count(id); }

void HttpClient::cancelAll()
{
    Impl& m = *impl_;
    for (auto& [id, t] : m.running)
        if (t->started) tess_http_cancel(double(id));
    m.running.clear();
    m.delivering.clear();
    arrived()->clear();
}

// Includes answered requests until poll() collects them.
size_t HttpClient::inFlight() const { return impl_->running.size(); }

void HttpClient::setRequestLog(std::function<void(const HttpLogEntry&)> log) { impl_->log = std::move(log); }

} // namespace eng
