#pragma once
// tessarinth-match on the network: the rules (MatchServer) behind several
// ENet hosts that share one UDP port (one host addresses at most 4,095
// peers), and optionally a WebSocket listener for clients that cannot send
// UDP. The rules, the links and the queue run on the thread that calls
// service(); so do the ENet hosts, unless I/O threads serve them.
//
// The game's in-process opponent service keeps using MatchService (one ENet
// host, no other libraries); this is the standalone server's transport.
#include "platform/match/MatchServer.h"
#include "platform/match/RelayLink.h"
#include "platform/match/WsListener.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
struct redisContext;
struct pollfd;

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
    // A cluster: relays that share one waiting queue and one registry of
    // matches in Redis ("HOST:PORT"; empty: this relay pairs alone), and
    // reach each other on their link address (empty: the listening address, any free port).
    std::string redis;
    std::string link;
    // Threads that serve the ENet hosts (each its share of them) and hand
    // packets to the rules' thread; 0: the rules' thread serves them itself.
    int ioThreads = 0;
};

// Peers one ENet host takes at most (its protocol numbers them in 12 bits),
// less a margin for connections that are being refused.
constexpr size_t PEERS_PER_HOST = 4'000;

// How many ENet hosts take `maxPeers` connections (`hosts` > 0: that many),
// and how many peers each is made for. Shared with the load generator's echo
// relay, so that the yardstick has the same hosts as the relay.
struct HostLayout {
    size_t count = 0, perHost = 0;
};
HostLayout hostLayout(size_t maxPeers, int hosts);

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
    const std::string& relayId() const { return relayId_; }
    uint16_t linkPort() const { return linkPort_; }
    bool redisUp() const { return redis_ != nullptr; }
    // Players whose match another relay runs; peers of this relay's rules connected to another.
    size_t forwardedCount() const { return forwards_.size(); }
    size_t remoteCount() const { return virtuals_.size(); }
    size_t linkCount() const { return links_.size(); }

private:
    struct Route {
        _ENetPeer* enet = nullptr;
        size_t host = 0;           // index into hosts_
        uint32_t ws = 0;
        uint32_t link = 0, ref = 0;   // a peer connected to another relay
        uint32_t conn = 0;         // its connection number on an I/O thread
    };
    struct IoThread;
    struct Link {
        int fd = -1;
        std::string relay;         // the other relay's id
        bool hello = false;        // an incoming link that showed its token
        std::vector<uint8_t> in, out;
        uint64_t heardAt = 0, sentAt = 0;
    };
    // A player connected here whose match another relay runs.
    struct Forward {
        uint32_t link = 0;
        Standing standing = Standing::Waiting;
        uint64_t queuedAt = 0;
        Record record{};
        std::string name;
        bool skipQueued = true;    // it was told it waits already
    };
    struct Remote {
        uint32_t link = 0, ref = 0;
        Standing told = Standing::None;
    };
    void send(PeerId peer, const uint8_t* data, size_t length) override;
    void disconnect(PeerId peer) override;
    void pump(bool wait, uint32_t timeoutMs);
    void handleEnet(size_t host, void* event, uint64_t now);
    void handleWs(const WsEvent& e, uint64_t now);
    PeerId newPeer();
    void log(const std::string& line) const;
    void deliver(PeerId id, const uint8_t* data, size_t length);   // to the connection itself
    void hangUp(PeerId id);                                         // the connection itself, after what is queued
    void fromPlayer(PeerId id, const uint8_t* data, size_t length, uint64_t now);
    void playerGone(PeerId id, uint64_t now);

    // The cluster (RelayCluster.cpp).
    bool openCluster(const RelayOptions& o, std::string& error);
    void closeCluster();
    void clusterPollFds(std::vector<::pollfd>& fds) const;
    void serviceCluster(uint64_t now);
    void onStanding(PeerId id);
    void enqueue(PeerId id, uint64_t now);
    void unqueue(PeerId id);
    void handOff(PeerId id, const std::string& relay, PeerId target, uint64_t now);
    bool redisConnect();
    void redisLost(const char* what);
    void resync(uint64_t now);
    void heartbeat();
    uint32_t linkTo(const std::string& relay);
    void acceptLinks(uint64_t now);
    void readLink(uint32_t id, uint64_t now);
    void onLinkFrame(uint32_t id, const LinkFrame& f, uint64_t now);
    void linkLost(uint32_t id, const char* why, uint64_t now);
    void linkSend(uint32_t id, const LinkFrame& f);
    void flushLinks();
    uint64_t wallMs() const;

    // I/O threads (RelayIo.cpp): each serves its share of hosts_.
    void startIo(int threads);
    void stopIo();
    void takeIo(uint64_t now);
    void handOutIo();
    void ioCommand(const Route& r, uint8_t kind, const uint8_t* data, size_t length);
    struct IoDelete {
        void operator()(IoThread* t) const;
    };
    std::vector<std::unique_ptr<IoThread, IoDelete>> io_;
    std::vector<size_t> ioOfHost_;
    int ioWake_ = -1;                                    // an I/O thread has something for the rules
    std::unordered_map<uint32_t, PeerId> byConn_;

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
    uint64_t sweptAt_ = 0;
    std::vector<::pollfd> fds_;

    bool clustered_ = false;
    std::string relayId_;
    std::array<uint8_t, LINK_TOKEN> token_{};
    std::string linkHost_;
    uint16_t linkPort_ = 0;
    int linkListen_ = -1;
    std::unordered_map<uint32_t, Link> links_;
    std::unordered_map<std::string, uint32_t> linkByRelay_;
    uint32_t nextLink_ = 1;
    std::unordered_map<PeerId, Forward> forwards_;
    std::unordered_map<PeerId, Remote> virtuals_;
    std::unordered_map<uint64_t, PeerId> remoteByRef_;   // link << 32 | ref
    std::string redisHost_;
    uint16_t redisPort_ = 0;
    redisContext* redis_ = nullptr;
    uint64_t redisRetryAt_ = 0, beatAt_ = 0;
    std::unordered_map<PeerId, uint64_t> queuedAt_;      // waiting peers: when they first asked
    std::unordered_map<PeerId, bool> inQueue_;           // waiting peers whose entry is in Redis
    std::vector<PeerId> toQueue_;                        // became waiting during a call of the rules
    std::vector<PeerId> toForget_;                       // remote peers the rules let go
};

} // namespace match
