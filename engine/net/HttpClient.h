#pragma once
// Asynchronous HTTP on libcurl's multi interface. Requests run while the
// director steps frames (it polls the client once per frame, before the
// timers), so every answer reaches its callback on the main thread, inside a
// frame, like any other game event. Nothing here blocks.
//
// A request is owned by the handle send() returns: dropping the handle (its
// owner going away) cancels the request and its callback is never called.
// cancelAll() does the same for every request (the game quitting).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;                   // http:// or https:// only
    std::string body;                  // sent with POST (may be empty)
    std::string contentType;           // POST with a body; empty: none sent
    float connectTimeout = 10;         // seconds to get a connection
    float readTimeout = 10;            // seconds the answer may stall
    float totalTimeout = 60;           // seconds for the whole exchange
    int maxRedirects = 3;              // more is a failed request
    size_t maxBytes = 4u << 20;        // a larger body is a failed request
};

struct HttpResponse {
    // A whole answer arrived (whatever its status); false on any network
    // failure, time-out, cut-off body, body over the cap or redirect loop.
    bool succeeded = false;
    long status = 0;                   // 0 without an answer
    std::string body;                  // empty unless succeeded
    std::string error;                 // why it failed (empty when it did not)
    std::string url;                   // as requested
    double seconds = 0;                // time the exchange took
    bool ok() const { return succeeded && status >= 200 && status < 300; }
};

// One finished request, for a request log (cancelled requests are not logged).
struct HttpLogEntry {
    const char* method;
    std::string url;
    long status;
    size_t bytes;
    double seconds;
    std::string error;
};

class HttpClient;

class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    ~HttpRequestHandle() { cancel(); }
    HttpRequestHandle(HttpRequestHandle&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    HttpRequestHandle& operator=(HttpRequestHandle&& o) noexcept;
    HttpRequestHandle(const HttpRequestHandle&) = delete;
    HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;

    // Drops the request; its callback will not be called.
    void cancel();
    // True until the callback has run (or the request was cancelled).
    bool pending() const;
    uint64_t id() const { return id_; }

private:
    friend class HttpClient;
    explicit HttpRequestHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient* get();
    // Polls the client if any request was ever made (the director calls this).
    static void pollShared();

    // Starts a request. A request that cannot even start (no address, a
    // scheme other than http/https) still answers, as a failure, on a later
    // frame: callers see one path for every failure.
    [[nodiscard]] HttpRequestHandle send(HttpRequest request, Callback callback);

    // Advances every transfer and delivers the finished ones. Main thread.
    void poll();
    // The game quits: every request is dropped without an answer.
    void cancelAll();
    size_t inFlight() const;

    // Off: no request reaches the network; each fails ("network off") on the
    // next poll, like one that cannot connect. Fuzzing and offline runs.
    void setNetworkEnabled(bool on) { networkOn_ = on; }
    bool isNetworkEnabled() const { return networkOn_; }

    // Called once per finished request, on the main thread.
    void setRequestLog(std::function<void(const HttpLogEntry&)> log);

    ~HttpClient();

private:
    friend class HttpRequestHandle;
    HttpClient();
    void cancel(uint64_t id);
    bool isPending(uint64_t id) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool networkOn_ = true;
};

} // namespace eng
