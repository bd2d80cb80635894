/*
 * Runs HTTP requests on libcurl without blocking the frame. send() gives a request its id and
 * starts the transfer, but the answer, even for a request that could not start, comes from a later
 * poll(). There libcurl advances, finished transfers leave the running map and give up their
 * libcurl handles, and the responses go on to delivery. An id is pending while it is in the
 * running map or the delivering set, so cancelling has to clear both.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClientParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace eng {

namespace {
// Rounds up, so a tiny positive time stays a limit: 0.0004 s gives 1 ms, where 0 would mean no
// limit or the default to libcurl. Zero and negative times give 0.
long millis(float seconds) { return seconds > 0 ? long(std::ceil(double(seconds) * 1000.0)) : 0; }
} // namespace

struct HttpClient::Impl {
    // Must keep its address from start() to release(): libcurl holds pointers to it, to its error
    // buffer and to the request body. The unique_ptr around it can move between containers while
    // the transfer stays put.
    struct Transfer {
        uint64_t id = 0;
        HttpRequest request;
        Callback callback;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        bool overCap = false;
        std::string startError;   // set when the request could not start
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // libcurl and its transfer set, both made when the first request is sent.
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::string unavailable;   // why there is no libcurl
    // Counting from 1 leaves 0 for a handle that has no request.
    uint64_t nextId = 1;

    // A failure is remembered too: the reason stays in unavailable, and later requests fail with
    // it without another try.
    bool ready()
    {
        if (multi) return true;
        if (!unavailable.empty()) return false;
        curl = CurlLibrary::get(&unavailable);
        if (curl) multi = curl->multi_init();
        if (!multi && unavailable.empty()) unavailable = "libcurl cannot make a transfer set";
        return multi != nullptr;
    }
    std::map<uint64_t, std::unique_ptr<Transfer>> running;   // in id order
    std::set<uint64_t> delivering;                           // finished, callback not yet run
    std::function<void(const HttpLogEntry&)> log;

    static size_t onBody(char* data, size_t size, size_t count, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // A body of exactly maxBytes passes. With a cap of 1000 and 900 bytes held, a piece of 101
        // aborts, and overCap lets finish() tell this from another write error.
        if (t->body.size() + n > t->request.maxBytes) {
            t->overCap = true;
            return 0;   // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }

    void release(Transfer& t)
    {
        // The handle leaves the transfer set before it is freed, and the header list goes last
        // because the handle still refers to it. Clearing the pointers makes a second call
        // harmless.
        if (t.easy) {
            curl->multi_remove_handle(multi, t.easy);
            curl->easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) curl->slist_free_all(t.headers);
        t.headers = nullptr;
    }

    bool start(Transfer& t)
    {
        const HttpRequest& r = t.request;
        if (r.url.empty()) { t.startError = "no address"; return false; }
        if (!http::hasWebScheme(r.url)) { t.startError = "not an http or https address"; return false; }
        if (!ready()) { t.startError = unavailable; return false; }
        CURL* e = curl->easy_init();
        if (!e) { t.startError = "cannot start a transfer"; return false; }
        t.easy = e;
        curl->easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl->easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
        curl->easy_setopt(e, CURLOPT_MAXREDIRS, long(std::max(r.maxRedirects, 0)));
        // Certificates are checked against the system's store (libcurl's default bundle).
        curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(millis(r.connectTimeout), 1L));
        // A stalled answer: under one byte a second for the read time-out.
        curl->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Whole seconds here, rounded up: 2.5 becomes 3, and 0 becomes 1 because 0 would switch
        // the check off.
        curl->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(long(std::ceil(r.readTimeout)), 1L));
        if (r.totalTimeout > 0) curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(r.totalTimeout));
        // This catches a body whose announced length is too large; onBody() catches one that grows
        // past the cap unannounced.
        curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBytes));
        curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl->easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl->easy_setopt(e, CURLOPT_USERAGENT, "tessarinth/" TESS_VERSION);
        if (r.method == HttpMethod::Post) {
            curl->easy_setopt(e, CURLOPT_POST, 1L);
            curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            // libcurl does not copy the body, so it has to stay unchanged in the Transfer; the
            // explicit size lets it contain zero bytes.
            curl->easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
            if (!r.contentType.empty())
                t.headers = curl->slist_append(t.headers, ("Content-Type: " + r.contentType).c_str());
            t.headers = curl->slist_append(t.headers, "Expect:");   // no 100-continue round trip
            curl->easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        }
        if (curl->multi_add_handle(multi, e) != CURLM_OK) {
            t.startError = "cannot start a transfer";
            release(t);
            return false;
        }
        return true;
    }

    HttpResponse finish(Transfer& t, CURLcode code)
    {
        HttpResponse r;
        r.url = t.request.url;
        // Checked first: such a transfer has no easy handle to ask.
        if (!t.startError.empty()) {
            r.error = t.startError;
            return r;
        }
        long status = 0;
        double seconds = 0;
        curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        curl->easy_getinfo(t.easy, CURLINFO_TOTAL_TIME, &seconds);
        r.seconds = seconds;
        if (code == CURLE_OK) {
            r.succeeded = true;
            r.status = status;
            r.body = std::move(t.body);
            return r;
        }
        // A status that did arrive is dropped: a 200 whose body is cut off reports 0.
        r.status = 0;
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
            r.error = "body over " + std::to_string(t.request.maxBytes) + " bytes";
        else if (code == CURLE_OPERATION_TIMEDOUT)
            r.error = "timed out";
        else if (code == CURLE_PARTIAL_FILE)
            r.error = "body cut off";
        else if (code == CURLE_TOO_MANY_REDIRECTS)
            r.error = "too many redirects";
        else
            r.error = t.errorText[0] ? t.errorText : curl->easy_strerror(code);
        return r;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient()
{
    cancelAll();
    if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
}

HttpRequestHandle HttpClient::send(HttpRequest request, Callback callback)
{
    auto t = std::make_unique<Impl::Transfer>();
    t->id = impl_->nextId++;
    t->request = std::move(request);
    t->callback = std::move(callback);
    if (networkOn_) impl_->start(*t);   // a request that cannot start fails at the next poll
    else t->startError = "network off";
    const uint64_t id = t->id;
    impl_->running.emplace(id, std::move(t));
    return HttpRequestHandle(id);
}

void HttpClient::poll()
{
    Impl& m = *impl_;
    if (m.running.empty()) return;
    std::vector<std::pair<std::unique_ptr<Impl::Transfer>, HttpResponse>> done;
    int still = 0, left = 0;
    if (m.multi) m.curl->multi_perform(m.multi, &still);
    while (CURLMsg* msg = m.multi ? m.curl->multi_info_read(m.multi, &left) : nullptr) {
        if (msg->msg != CURLMSG_DONE) continue;
        Impl::Transfer* t = nullptr;
        m.curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        auto it = m.running.find(t->id);
        if (it == m.running.end()) continue;
        // The result and the timings are read before release(), which frees the handle and makes
        // msg invalid.
        HttpResponse r = m.finish(*t, msg->data.result);
        m.release(*t);
        done.emplace_back(std::move(it->second), std::move(r));
        m.running.erase(it);
    }
    // What is left without an easy handle never started; finish() answers from startError, so the
    // code passed here is not looked at.
    for (auto it = m.running.begin(); it != m.running.end();) {
        if (it->second->easy) { ++it; continue; }
        HttpResponse r = m.finish(*it->second, CURLE_OK);
        done.emplace_back(std::move(it->second), std::move(r));
        it = m.running.erase(it);
    }
    // Runs after both loops, so callbacks that send or cancel requests cannot disturb the
    // iteration over running.
    http::deliverInOrder(done, m.delivering, m.log);
}

void HttpClient::cancel(uint64_t id)
{
    Impl& m = *impl_;
    // A finished request waiting for its callback is no longer in running, so it is dropped here;
    // an unknown id does nothing.
    m.delivering.erase(id);
    auto it = m.running.find(id);
    if (it == m.running.end()) return;
    m.release(*it->second);
    m.running.erase(it);
}

bool HttpClient::isPending(uint64_t id) const
{
    return impl_->running.count(id) || impl_->delivering.count(id);
}

void HttpClient::cancelAll()
{
    Impl& m = *impl_;
    for (auto& [id, t] : m.running) m.release(*t);
    m.running.clear();
    m.delivering.clear();
}

// Finished requests still awaiting their callback are not counted.
size_t HttpClient::inFlight() const { return impl_->running.size(); }

void HttpClient::setRequestLog(std::function<void(const HttpLogEntry&)> log) { impl_->log = std::move(log); }

} // namespace eng
