#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1 only (a port the
// system picks), answers canned replies by path, one thread per connection,
// and stops by itself after its lifetime or a bounded number of connections.
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method, path, body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;   // extra headers (Location ...)
        double delaySeconds = 0;                  // wait before answering (a slow server)
        size_t cutAfter = std::string::npos;      // close after this many body bytes (a broken server)
        bool chunked = false;                     // no Content-Length: the body is sent in chunks
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(double lifetimeSeconds = 30, int maxConnections = 400);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Fixed replies by path (the query is part of the path); others get 404,
    // unless a handler is set.
    void route(const std::string& path, Reply reply);
    void setHandler(Handler handler);
    bool start();
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path
    std::string url(const std::string& path = "") const;
    std::vector<Request> requests() const;
    size_t requestCount() const;

private:
    void acceptLoop();
    void serve(int fd);
    Reply replyFor(const Request& r) const;

    double lifetime_;
    int maxConnections_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::map<std::string, Reply> routes_;
    Handler handler_;
    std::vector<Request> seen_;
};

} // namespace testsupport
