#pragma once
// A minimal WebSocket client of the match service's framing (one binary
// message per protocol message), for the tests and the load generator. It
// also sends raw bytes, so tests can hand the server broken frames.
#include "platform/match/MatchWire.h"

#include <cstdint>
#include <string>
#include <vector>

namespace match {

class WsClient {
public:
    WsClient() = default;
    ~WsClient();
    WsClient(const WsClient&) = delete;
    WsClient& operator=(const WsClient&) = delete;

    // Connects and upgrades, waiting at most timeoutMs; false with the reason.
    bool connect(const std::string& host, uint16_t port, const std::string& path, uint32_t timeoutMs,
                 std::string& error);
    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // One masked binary message.
    bool sendMessage(const uint8_t* data, size_t length);
    bool sendMessage(const Bytes& b) { return sendMessage(b.data.data(), b.length); }
    // Bytes exactly as given.
    bool sendRaw(const uint8_t* data, size_t length);
    // Reads what has arrived without blocking; whole binary messages are
    // appended to `out`. False once the connection has closed.
    bool poll(std::vector<Bytes>& out);
    // The code of the server's close frame, 0 if none came.
    uint16_t closeCode() const { return closeCode_; }
    void close();

private:
    bool frame(uint8_t opcode, const uint8_t* data, size_t length);
    int fd_ = -1;
    std::vector<uint8_t> in_;
    std::vector<uint8_t> partial_;   // a fragmented message so far
    uint16_t closeCode_ = 0;
    uint32_t maskSeed_ = 0x2545F491u;
};

} // namespace match
