#pragma once
// tessarinth-match on the network: the rules (MatchServer) behind several
// ENet hosts that share one UDP port (one host addresses at most 4,095
// peers), and optionally a WebSocket listener for clients that cannot send
// UDP. Everything but the WebSocket library's own thread runs on the thread
// that calls service().
//
// The game's in-process opponent service keeps using MatchService (one ENet
// host, no other libraries); this is the standalone server's transport.
#include "platform/match/MatchServer.h"
#include "platform/match/WsListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace match {

struct RelayOptions {
    std::string host = "127.0.0.1";   // loopback unless told otherwise
    uint16_t port = DEFAULT_PORT;      // 0: any free port (see port())
    int hosts = 0;                     // ENet hosts on that port; 0: as many as maxPeers needs
    int wsPort = -1;                   // -1: no WebSocket listener; 0: any free port
    std::string wsPath = "/match";
    ServerLimits limits;
    uint32_t seed = 0;                 // 0: from the clock
    uint32_t peerTimeoutMs = 10'000;   // a peer that stops acknowledging is dropped after this
};

// Peers one ENet host takes at most (its protocol numbers them in 12 bits),
// less a margin for connections that are being refused.
constexpr size_t PEERS_PER_HOST = 4'000;

class RelayService : public Transport {
public:
    RelayService();
    ~RelayService() override;
    RelayService(const RelayService&) = delete;
    RelayService& operator=(const RelayService&) = delete;

    bool open(const RelayOptions& options, MatchServer::LogFn log, std::string& error);
    bool isOpen() const { return !hosts_.empty(); }
    uint16_t port() const { return port_; }
    uint16_t wsPort() const { return ws_ ? ws_->port() : 0; }
    size_t hostCount() const { return hosts_.size(); }
    // Handles what arrives within timeoutMs (0: only what is already there), then the time-outs.
    void service(uint32_t timeoutMs);
    // Refuses everyone, gives the refusals a moment to leave, and closes the sockets.
    void close();

    MatchServer* server() { return server_.get(); }

private:
    struct Route {
        _ENetPeer* enet = nullptr;
        size_t host = 0;           // index into hosts_
        uint32_t ws = 0;
    };
    void send(PeerId peer, const uint8_t* data, size_t length) override;
    void disconnect(PeerId peer) override;
    void pump(bool wait, uint32_t timeoutMs);
    void handleEnet(size_t host, void* event, uint64_t now);
    void handleWs(const WsEvent& e, uint64_t now);
    PeerId newPeer();
    void log(const std::string& line) const;

    std::vector<_ENetHost*> hosts_;
    std::vector<bool> dirty_;
    uint16_t port_ = 0;
    uint32_t peerTimeoutMs_ = 10'000;
    std::unique_ptr<WsListener> ws_;
    std::vector<WsEvent> wsEvents_;
    std::unique_ptr<MatchServer> server_;
    MatchServer::LogFn log_;
    std::unordered_map<PeerId, Route> routes_;
    std::unordered_map<uint32_t, PeerId> wsPeers_;
    PeerId nextPeer_ = 1;
    uint64_t lastTick_ = 0;
};

} // namespace match
