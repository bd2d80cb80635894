#include "platform/match/RelayService.h"

#include "platform/match/MatchService.h"

#include <enet/enet.h>

#include <algorithm>
#include <poll.h>
#include <sys/socket.h>

namespace match {

HostLayout hostLayout(size_t maxPeers, int hosts)
{
    HostLayout l;
    l.count = hosts > 0 ? size_t(hosts) : (maxPeers + PEERS_PER_HOST - 1) / PEERS_PER_HOST;
    // The kernel spreads the clients over the hosts by their address, so
    // each gets a margin over its even share.
    const size_t share = (maxPeers + l.count - 1) / l.count;
    l.perHost = std::min<size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID, l.count == 1 ? share + 16 : share + share / 2 + 64);
    return l;
}

RelayService::RelayService() = default;

RelayService::~RelayService()
{
    close();
}

void RelayService::log(const std::string& line) const
{
    if (log_) log_(line);
}

bool RelayService::open(const RelayOptions& o, MatchServer::LogFn log, std::string& error)
{
    close();
    if (!enetUp()) { error = "the network library could not start"; return false; }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, o.host.c_str()) != 0 && enet_address_set_host(&address, o.host.c_str()) != 0) {
        error = "cannot resolve '" + o.host + "'";
        return false;
    }
    const size_t maxPeers = std::max<size_t>(2, o.limits.maxPeers);
    const HostLayout layout = hostLayout(maxPeers, o.hosts);
    const size_t count = layout.count, perHost = layout.perHost;
    if (count * PEERS_PER_HOST < maxPeers) {
        error = std::to_string(maxPeers) + " connections need at least " +
                std::to_string((maxPeers + PEERS_PER_HOST - 1) / PEERS_PER_HOST) + " hosts";
        return false;
    }
    address.port = o.port;
    for (size_t i = 0; i < count; ++i) {
        // Made unbound, so that the socket can join the port's group before it binds.
        ENetHost* h = enet_host_create(nullptr, perHost, 1, 0, 0);
        if (!h) { error = "cannot make a network host"; close(); return false; }
        hosts_.push_back(h);
        dirty_.push_back(false);
        const int one = 1;
        if (count > 1) setsockopt(h->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        enet_socket_set_option(h->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(h->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        if (enet_socket_bind(h->socket, &address) != 0) {
            error = "cannot listen on " + o.host + ":" + std::to_string(address.port) +
                    " (in use, or not an address of this machine)";
            close();
            return false;
        }
        enet_socket_get_address(h->socket, &h->address);
        address.port = h->address.port;   // port 0: the others join the one the first got
        // Nothing the protocol sends comes near these; anything bigger is refused by ENet itself.
        h->maximumPacketSize = MAX_MESSAGE;
        h->maximumWaitingData = 64 * MAX_MESSAGE;
    }
    port_ = address.port;
    if (o.wsPort >= 0) {
        ws_ = std::make_unique<WsListener>();
        if (!ws_->open(o.host, uint16_t(o.wsPort), o.wsPath, o.peerTimeoutMs, error)) {
            close();
            return false;
        }
    }
    peerTimeoutMs_ = o.peerTimeoutMs;
    log_ = log;
    ServerLimits limits = o.limits;
    limits.maxPeers = maxPeers;
    const uint32_t seed = o.seed ? o.seed : uint32_t(MatchService::nowMs() * 2654435761u) | 1u;
    server_ = std::make_unique<MatchServer>(*this, limits, seed, std::move(log));
    lastTick_ = MatchService::nowMs();
    if (o.ioThreads > 0) startIo(o.ioThreads);
    if (!o.redis.empty() && !openCluster(o, error)) {
        close();
        return false;
    }
    return true;
}

void RelayService::close()
{
    if (server_) {
        // Players whose matches run on other relays are let go as everyone else.
        for (auto& [peer, f] : forwards_) {
            const Bytes bye = encodeFlag(S_REFUSED, REFUSE_SHUTDOWN);
            deliver(peer, bye.data.data(), bye.length);
            LinkFrame gone;
            gone.type = L_GONE;
            gone.ref = peer;
            linkSend(f.link, gone);
            hangUp(peer);
        }
        forwards_.clear();
        server_->shutdown(MatchService::nowMs());
        // Let the refusals go out and the disconnects be acknowledged, briefly.
        const uint64_t until = MatchService::nowMs() + 200;
        while (!routes_.empty() && MatchService::nowMs() < until) {
            if (!io_.empty()) handOutIo();
            else for (ENetHost* h : hosts_) enet_host_flush(h);
            if (ws_) ws_->flush();
            if (clustered_) flushLinks();
            pump(true, 20);
        }
        if (!io_.empty()) handOutIo();
        else for (ENetHost* h : hosts_) enet_host_flush(h);
    }
    stopIo();
    closeCluster();
    if (ws_) ws_->stop();
    ws_.reset();
    for (ENetHost* h : hosts_) enet_host_destroy(h);
    hosts_.clear();
    dirty_.clear();
    routes_.clear();
    wsPeers_.clear();
    server_.reset();
}

void RelayService::service(uint32_t timeoutMs)
{
    if (!isOpen()) return;
    pump(true, timeoutMs);
    const uint64_t now = MatchService::nowMs();
    if (now - lastTick_ >= 100) {
        server_->tick(now);
        lastTick_ = now;
        if (clustered_) serviceCluster(now);
    }
    if (clustered_) flushLinks();
    if (!io_.empty()) handOutIo();
    for (size_t i = 0; i < hosts_.size(); ++i)
        if (dirty_[i]) {
            enet_host_flush(hosts_[i]);
            dirty_[i] = false;
        }
    if (ws_) ws_->flush();
}

void RelayService::pump(bool wait, uint32_t timeoutMs)
{
    std::vector<pollfd>& fds = fds_;
    fds.clear();
    if (!io_.empty()) fds.push_back({ioWake_, POLLIN, 0});
    else
        for (ENetHost* h : hosts_) fds.push_back({h->socket, POLLIN, 0});
    if (ws_) fds.push_back({ws_->wakeFd(), POLLIN, 0});
    if (clustered_) clusterPollFds(fds);
    ::poll(fds.data(), fds.size(), wait ? int(timeoutMs) : 0);
    if (!io_.empty()) takeIo(MatchService::nowMs());
    // A host is serviced when its socket has something, and every host every
    // few milliseconds for ENet's own acknowledgements, resends and pings:
    // servicing one walks all its peers, which at thousands of connections
    // costs more than the packets themselves.
    const uint64_t now = MatchService::nowMs();
    const bool sweep = now - sweptAt_ >= 5;
    if (sweep) sweptAt_ = now;
    for (size_t i = 0; io_.empty() && i < hosts_.size(); ++i) {
        if (!sweep && !(fds[i].revents & POLLIN)) continue;
        ENetEvent e;
        int got = enet_host_service(hosts_[i], &e, 0);
        while (got > 0) {
            handleEnet(i, &e, MatchService::nowMs());
            got = enet_host_check_events(hosts_[i], &e);
        }
    }
    if (ws_) {
        wsEvents_.clear();
        ws_->take(wsEvents_);
        const uint64_t at = MatchService::nowMs();
        for (const WsEvent& e : wsEvents_) handleWs(e, at);
    }
    if (clustered_) serviceCluster(MatchService::nowMs());
}

PeerId RelayService::newPeer()
{
    PeerId id = nextPeer_++;
    if (nextPeer_ == 0) nextPeer_ = 1;
    while (routes_.count(id)) id = nextPeer_++;
    return id;
}

void RelayService::handleEnet(size_t host, void* raw, uint64_t now)
{
    ENetEvent& e = *static_cast<ENetEvent*>(raw);
    switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = newPeer();
        e.peer->data = reinterpret_cast<void*>(uintptr_t(id));
        enet_peer_timeout(e.peer, ENET_PEER_TIMEOUT_LIMIT, peerTimeoutMs_ / 2, peerTimeoutMs_);
        // ENet pings a peer it has not heard from for half a second; with
        // thousands of connections at a person's pace those pings and their
        // acknowledgements were half the datagrams. A quarter of the time-out
        // still notices a dead peer within it.
        enet_peer_ping_interval(e.peer, std::max<uint32_t>(ENET_PEER_PING_INTERVAL, peerTimeoutMs_ / 4));
        Route r;
        r.enet = e.peer;
        r.host = host;
        routes_[id] = r;
        server_->connected(id, now);
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = PeerId(uintptr_t(e.peer->data));
        if (id) fromPlayer(id, e.packet->data, e.packet->dataLength, now);
        enet_packet_destroy(e.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = PeerId(uintptr_t(e.peer->data));
        e.peer->data = nullptr;
        if (id) playerGone(id, now);
        break;
    }
    default: break;
    }
}

void RelayService::handleWs(const WsEvent& e, uint64_t now)
{
    auto known = wsPeers_.find(e.conn);
    switch (e.kind) {
    case WsEvent::Connected: {
        if (known != wsPeers_.end()) break;
        const PeerId id = newPeer();
        Route r;
        r.ws = e.conn;
        routes_[id] = r;
        wsPeers_[e.conn] = id;
        server_->connected(id, now);
        break;
    }
    case WsEvent::Received:
        if (known != wsPeers_.end()) fromPlayer(known->second, e.data.data.data(), e.data.length, now);
        break;
    case WsEvent::Closed:
        if (known != wsPeers_.end()) {
            const PeerId id = known->second;
            wsPeers_.erase(known);
            playerGone(id, now);
        }
        break;
    case WsEvent::Log:
        log("#" + (known != wsPeers_.end() ? std::to_string(known->second) : std::string("?")) + " (WebSocket): " + e.text);
        break;
    }
}

void RelayService::fromPlayer(PeerId id, const uint8_t* data, size_t length, uint64_t now)
{
    auto f = forwards_.find(id);
    if (f == forwards_.end()) {
        server_->received(id, data, length, now);
        return;
    }
    // Its match is run elsewhere: the rules there see the message as it came.
    LinkFrame frame;
    frame.type = L_PACKET;
    frame.ref = id;
    frame.bytes.length = std::min(length, MAX_MESSAGE);
    std::copy(data, data + frame.bytes.length, frame.bytes.data.begin());
    if (length && length <= MAX_MESSAGE) linkSend(f->second.link, frame);
}

void RelayService::playerGone(PeerId id, uint64_t now)
{
    routes_.erase(id);
    auto f = forwards_.find(id);
    if (f == forwards_.end()) {
        server_->disconnected(id, now);
        return;
    }
    LinkFrame frame;
    frame.type = L_GONE;
    frame.ref = id;
    linkSend(f->second.link, frame);
    forwards_.erase(f);
}

void RelayService::deliver(PeerId id, const uint8_t* data, size_t length)
{
    auto it = routes_.find(id);
    if (it == routes_.end()) return;
    const Route& r = it->second;
    if (r.ws) {
        ws_->send(r.ws, data, length);
        return;
    }
    // A player of another relay that this relay forwarded on to a third one:
    // what the third sends for it goes back over its own link.
    if (r.link) {
        send(id, data, length);
        return;
    }
    if (r.conn) {
        ioCommand(r, 0, data, length);
        return;
    }
    if (!r.enet) return;
    ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(r.enet, 0, packet) != 0) enet_packet_destroy(packet);
    dirty_[r.host] = true;
}

void RelayService::hangUp(PeerId id)
{
    auto it = routes_.find(id);
    if (it == routes_.end() || it->second.link) return;
    if (it->second.ws) ws_->close(it->second.ws);
    else if (it->second.conn) ioCommand(it->second, 1, nullptr, 0);
    else if (it->second.enet) enet_peer_disconnect_later(it->second.enet, 0);
}

void RelayService::send(PeerId id, const uint8_t* data, size_t length)
{
    auto it = routes_.find(id);
    if (it == routes_.end()) return;
    if (!it->second.link) {
        deliver(id, data, length);
        return;
    }
    LinkFrame frame;
    frame.type = L_PACKET;
    frame.ref = it->second.ref;
    frame.bytes.length = std::min(length, MAX_MESSAGE);
    std::copy(data, data + frame.bytes.length, frame.bytes.data.begin());
    linkSend(it->second.link, frame);
}

void RelayService::disconnect(PeerId id)
{
    auto it = routes_.find(id);
    if (it == routes_.end()) return;
    // After what is queued for it (the refusal) has gone out; the transport
    // reports the disconnect, or drops the peer after its time-out.
    if (it->second.link) {
        LinkFrame frame;
        frame.type = L_GONE;
        frame.ref = it->second.ref;
        linkSend(it->second.link, frame);
        toForget_.push_back(id);   // reported back once the rules' call is over
    } else {
        hangUp(id);
    }
}

} // namespace match
