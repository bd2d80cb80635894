#pragma once
// WebSocket connections for players whose client cannot send UDP (a browser
// build). One binary WebSocket message carries exactly the bytes of one ENet
// packet, so the rules see a WebSocket player as any other peer.
//
// libwebsockets runs on a thread of its own (its poll loop cannot be shared
// with ENet's sockets in Debian's build); what it receives is queued for the
// server's thread, which is woken through wakeFd(), and what the server sends
// is queued the other way. Only this class touches the library.
#include "platform/match/MatchWire.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct lws_context;

namespace match {

struct WsEvent {
    enum Kind { Connected, Received, Closed, Log } kind = Received;
    uint32_t conn = 0;
    Bytes data;          // Received
    std::string text;    // Log
};

class WsListener {
public:
    WsListener();
    ~WsListener();
    WsListener(const WsListener&) = delete;
    WsListener& operator=(const WsListener&) = delete;

    // Listens on host:port (port 0: any free one) for upgrades on `path` only.
    // A connection that answers no ping for peerTimeoutMs is closed.
    bool open(const std::string& host, uint16_t port, const std::string& path, uint32_t peerTimeoutMs, std::string& error);
    bool isOpen() const { return context_ != nullptr; }
    uint16_t port() const { return port_; }
    // Readable while events wait to be taken.
    int wakeFd() const { return wakeFd_; }
    // Moves every waiting event to `out` (appended).
    void take(std::vector<WsEvent>& out);
    // Queued until flush(): a message, or closing after what is queued for it went out.
    void send(uint32_t conn, const uint8_t* data, size_t length);
    void close(uint32_t conn);
    void flush();
    void stop();

    // A client that reads nothing is closed once this many messages wait for it.
    static constexpr size_t MAX_QUEUED = 1024;

    struct Shared;   // state both threads see (WsListener.cpp)

private:
    lws_context* context_ = nullptr;
    std::unique_ptr<Shared> shared_;
    std::thread thread_;
    int wakeFd_ = -1;
    uint16_t port_ = 0;
    bool pendingFlush_ = false;
};

} // namespace match
