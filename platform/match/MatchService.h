#pragma once
// The match server on the network: an ENet host (reliable, ordered packets
// over UDP) in front of MatchServer. One thread calls service() in a loop; the
// game's in-process opponent service calls it once a frame.
#include "platform/match/MatchServer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct _ENetHost;
struct _ENetPeer;

namespace match {

struct ServiceOptions {
    std::string host = "127.0.0.1";   // loopback unless told otherwise
    uint16_t port = DEFAULT_PORT;      // 0: any free port (see port())
    ServerLimits limits;
    uint32_t seed = 0;                 // 0: from the clock
    uint32_t peerTimeoutMs = 10'000;   // a peer that stops acknowledging is dropped after this
};

class MatchService : public Transport {
public:
    MatchService();
    ~MatchService() override;
    MatchService(const MatchService&) = delete;
    MatchService& operator=(const MatchService&) = delete;

    bool open(const ServiceOptions& options, MatchServer::LogFn log, std::string& error);
    bool isOpen() const { return host_ != nullptr; }
    uint16_t port() const { return port_; }
    // Handles what arrives within timeoutMs (0: only what is already there), then the time-outs.
    void service(uint32_t timeoutMs);
    // Refuses everyone, gives the refusals a moment to leave, and closes the socket.
    void close();

    MatchServer* server() { return server_.get(); }
    static uint64_t nowMs();

private:
    void send(PeerId peer, const uint8_t* data, size_t length) override;
    void disconnect(PeerId peer) override;
    void handle(uint64_t now, void* event);

    _ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    uint32_t peerTimeoutMs_ = 10'000;
    std::unique_ptr<MatchServer> server_;
    std::unordered_map<PeerId, _ENetPeer*> peers_;
    PeerId nextPeer_ = 1;
    uint64_t lastTick_ = 0;
};

// One ENet initialisation per process, however many users.
bool enetUp();

} // namespace match
