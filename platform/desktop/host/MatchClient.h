#pragma once
// The desktop host's side of the match service: one ENet connection to
// tessarinth-match, made when the game asks for a match. What the server says
// comes back through the callbacks during poll(), once a frame.
#include "platform/match/MatchWire.h"

#include <cstdint>
#include <functional>
#include <string>

struct _ENetHost;
struct _ENetPeer;

class MatchClient {
public:
    struct Callbacks {
        std::function<void()> queued;
        std::function<void(bool meFirst, const match::Record& opponent, const std::string& name)> start;
        std::function<void()> ready;
        std::function<void(const uint8_t* event, size_t length)> event;
        std::function<void(int code)> result;
        // The service cannot be reached, refused us, or the connection dropped
        // (inMatch: while a match was being played).
        std::function<void(const std::string& why, bool inMatch)> failed;
    };

    explicit MatchClient(Callbacks callbacks);
    ~MatchClient();
    MatchClient(const MatchClient&) = delete;
    MatchClient& operator=(const MatchClient&) = delete;

    // "HOST:PORT"; false with a message when it is not one.
    bool setAddress(const std::string& address, std::string& error);
    // Where the address comes from, for that message: a flag on the desktop, a page parameter in the browser.
    static const char* const ADDRESS_OPTION;
    const std::string& address() const { return address_; }

    // Asks for a match, connecting first when needed.
    void request(const match::Record& record, const std::string& name);
    void ready();
    void event(const uint8_t* data, size_t length);
    void end(bool won);
    void leave();
    // Handles what has arrived; never blocks.
    void poll();
    void close();

    bool isConnected() const { return connected_; }
    bool isConnecting() const { return peer_ && !connected_; }
    bool inMatch() const { return inMatch_; }
    uint64_t eventsSent() const { return eventsSent_; }
    uint64_t eventsReceived() const { return eventsReceived_; }

    static constexpr uint32_t CONNECT_TIMEOUT_MS = 5000;
    // Closing waits this long at most for queued messages and the goodbye.
    static constexpr uint32_t CLOSE_WAIT_MS = 300;
    void setConnectTimeout(uint32_t ms) { connectTimeoutMs_ = ms; }
    // The connection is given up when the server stops acknowledging for this long.
    static constexpr uint32_t PEER_TIMEOUT_MS = 8000;

private:
    // The transport's own: starts the connection to host_:port_, setting peer_ while it is under way.
    void connect();
    void sendBytes(const match::Bytes& b);
    void fail(const std::string& why);
    void deliver(const uint8_t* data, size_t length);

    Callbacks cb_;
    std::string address_, host_;
    uint16_t port_ = 0;
    _ENetHost* enet_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool inMatch_ = false;
    bool wantPending_ = false;
    match::Bytes want_;
    uint64_t connectStarted_ = 0;
    uint32_t connectTimeoutMs_ = CONNECT_TIMEOUT_MS;
    uint64_t eventsSent_ = 0, eventsReceived_ = 0;
};
