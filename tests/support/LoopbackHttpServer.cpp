/*
 * Answers one HTTP request per connection on a loopback socket. start() binds the socket and
 * launches the accept loop, which gives each accepted connection a worker thread; the worker reads
 * the request, logs it, picks a reply and writes it out, whole or deliberately cut short. mutex_
 * guards the routes, the handler, the log and the worker list, while the atomic stopping_ tells
 * waiting threads to give up. url() has a usable port once start() has returned true.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace testsupport {

namespace {
using Clock = std::chrono::steady_clock;

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// send() may take just part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a client that has gone away into an error return instead of a SIGPIPE that would end the
// test process.
bool sendAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

// Reads until the end of the headers and the declared body, or 2 s of silence.
bool readRequest(int fd, std::string& head, std::string& body)
{
    std::string buf;
    size_t headerEnd = std::string::npos;
    size_t want = 0;
    char chunk[4096];
    for (;;) {
        if (headerEnd == std::string::npos) {
            headerEnd = buf.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                head = buf.substr(0, headerEnd);
                std::string lower = head;
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                const size_t cl = lower.find("content-length:");
                // Lowering keeps each byte in place, so a position in the lowered copy also fits
                // head; 15 is the length of "content-length:", and strtoul skips the space after
                // it. Without the header, want stays 0.
                if (cl != std::string::npos) want = size_t(std::strtoul(head.c_str() + cl + 15, nullptr, 10));
            }
        }
        // With the headers ending at 40 and a declared body of 5, this needs 40 + 4 + 5 = 49
        // bytes, the 4 being the CR LF CR LF after the headers.
        if (headerEnd != std::string::npos && buf.size() >= headerEnd + 4 + want) {
            body = buf.substr(headerEnd + 4, want);
            return true;
        }
        if (buf.size() > (1u << 20)) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return false;
        const ssize_t r = ::recv(fd, chunk, sizeof chunk, 0);
        if (r <= 0) return false;
        buf.append(chunk, size_t(r));
    }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer(double lifetimeSeconds, int maxConnections)
    : lifetime_(lifetimeSeconds), maxConnections_(maxConnections)
{
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::route(const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
}

void LoopbackHttpServer::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

bool LoopbackHttpServer::start()
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 64) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

void LoopbackHttpServer::stop()
{
    stopping_ = true;
    // The acceptor goes first: it is the one thread that adds workers, so once it has ended the
    // list is complete.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    // Joined without the lock, since a worker still needs mutex_ to log its request and look up
    // its reply; holding it here would deadlock.
    for (auto& w : workers) w.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

size_t LoopbackHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_.size();
}

void LoopbackHttpServer::acceptLoop()
{
    const auto until = Clock::now() + std::chrono::milliseconds(long(lifetime_ * 1000));
    int accepted = 0;
    while (!stopping_ && Clock::now() < until && accepted < maxConnections_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets the loop look at stopping_ and the deadline again even when nobody
        // connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted;
        std::lock_guard<std::mutex> lock(mutex_);
        workers_.emplace_back([this, fd] { serve(fd); ::close(fd); });
    }
}

LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const Request& r) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = routes_.find(r.path);
    if (it != routes_.end()) return it->second;
    // The handler runs with mutex_ held, so it must not call route(), setHandler(), requests() or
    // requestCount() on this server: the mutex is not recursive.
    if (handler_) return handler_(r);
    Reply missing;
    missing.status = 404;
    missing.body = "not here";
    return missing;
}

void LoopbackHttpServer::serve(int fd)
{
    std::string head, body;
    if (!readRequest(fd, head, body)) return;
    Request req;
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return;
    req.method = head.substr(0, sp1);
    req.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    req.body = body;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the reply is chosen or delayed, so a test can count a request whose client
        // gave up waiting.
        seen_.push_back(req);
    }
    const Reply reply = replyFor(req);

    // A slow server: wait in small steps so that stop() is never held up long.
    const auto answerAt = Clock::now() + std::chrono::milliseconds(long(reply.delaySeconds * 1000));
    while (Clock::now() < answerAt) {
        if (stopping_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
    // Content-Length gives the full size even if cutAfter sends less, so a client can notice the
    // missing bytes.
    if (reply.chunked) out += "Transfer-Encoding: chunked\r\n";
    else out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "\r\n";
    if (!sendAll(fd, out.data(), out.size())) return;
    const std::string& b = reply.body;
    const size_t n = std::min(b.size(), reply.cutAfter);
    if (reply.chunked) {
        // A body of 40000 bytes goes out as chunks of 16384, 16384 and 7232, with the sizes in
        // hex: 4000, 4000 and 1c40.
        for (size_t at = 0; at < n; at += 16384) {
            const size_t len = std::min<size_t>(16384, n - at);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", len);
            if (!sendAll(fd, size, std::strlen(size)) || !sendAll(fd, b.data() + at, len) || !sendAll(fd, "\r\n", 2))
                return;
        }
        // The zero chunk marks a complete body; a cut one is left without it, so the client can
        // tell that the transfer broke off.
        if (n == b.size()) sendAll(fd, "0\r\n\r\n", 5);
    } else {
        sendAll(fd, b.data(), n);
    }
    ::shutdown(fd, SHUT_WR);
}

} // namespace testsupport
