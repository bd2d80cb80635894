/*
 * Joins ENet to the match rules: network events reach MatchServer as calls with a peer id and a
 * time, and its answers come back through send() and disconnect(). peers_ maps an id to its ENet
 * peer, whose data pointer holds the id in turn. service() does nothing until open() has
 * succeeded, and a set host_ marks the service as open.
 */
#include "platform/match/MatchService.h"

#include <enet/enet.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace match {

bool enetUp()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

uint64_t MatchService::nowMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MatchService::MatchService() = default;

MatchService::~MatchService()
{
    close();
}

bool MatchService::open(const ServiceOptions& o, MatchServer::LogFn log, std::string& error)
{
    close();
    if (!enetUp()) { error = "the network library could not start"; return false; }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, o.host.c_str()) != 0 && enet_address_set_host(&address, o.host.c_str()) != 0) {
        error = "cannot resolve '" + o.host + "'";
        return false;
    }
    address.port = o.port;
    // One channel: every message of a connection keeps its order.
    host_ = enet_host_create(&address, o.limits.maxPeers + 16, 1, 0, 0);
    // ENet also fails here above 4095 peers, so maxPeers can be at most 4079; the default 4000 +
    // 16 gives 4016.
    if (!host_) {
        error = "cannot listen on " + o.host + ":" + std::to_string(o.port) + " (in use, or not an address of this machine)";
        return false;
    }
    // Nothing the protocol sends comes near these; anything bigger is refused by ENet itself.
    host_->maximumPacketSize = MAX_MESSAGE;
    host_->maximumWaitingData = 64 * MAX_MESSAGE;
    ENetAddress bound{};
    port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : o.port;
    peerTimeoutMs_ = o.peerTimeoutMs;
    // A clock seed is made odd, so it is never 0; a caller's seed is used as it is.
    const uint32_t seed = o.seed ? o.seed : uint32_t(nowMs() * 2654435761u) | 1u;
    server_ = std::make_unique<MatchServer>(*this, o.limits, seed, std::move(log));
    lastTick_ = nowMs();
    return true;
}

void MatchService::close()
{
    if (!host_) return;
    // Must come before the host is destroyed: the server's last messages still go out through
    // send() and peers_.
    server_->shutdown(nowMs());
    // Let the refusals go out and the disconnects be acknowledged, briefly.
    ENetEvent e;
    const uint64_t until = nowMs() + 200;
    while (!peers_.empty() && nowMs() < until && enet_host_service(host_, &e, 20) >= 0)
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        else if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer->data) peers_.erase(PeerId(uintptr_t(e.peer->data)));
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    peers_.clear();
    server_.reset();
}

void MatchService::service(uint32_t timeoutMs)
{
    if (!host_) return;
    ENetEvent e;
    int got = enet_host_service(host_, &e, timeoutMs);
    // Everything already queued is handled in this call; only the first wait may block.
    while (got > 0) {
        handle(nowMs(), &e);
        got = enet_host_check_events(host_, &e);
    }
    const uint64_t now = nowMs();
    if (now - lastTick_ >= 100) {
        server_->tick(now);
        lastTick_ = now;
    }
    enet_host_flush(host_);
}

void MatchService::handle(uint64_t now, void* raw)
{
    ENetEvent& e = *static_cast<ENetEvent*>(raw);
    switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = nextPeer_++;
        // 0 is skipped because a null data pointer reads back as id 0, meaning no peer.
        if (nextPeer_ == 0) nextPeer_ = 1;
        e.peer->data = reinterpret_cast<void*>(uintptr_t(id));
        // With 10'000, a peer that stops acknowledging is dropped after 5 s once ENet's retry
        // limit is reached, and after 10 s regardless.
        enet_peer_timeout(e.peer, ENET_PEER_TIMEOUT_LIMIT, peerTimeoutMs_ / 2, peerTimeoutMs_);
        // Entered before connected(), so an answer sent from inside that call finds its peer.
        peers_[id] = e.peer;
        server_->connected(id, now);
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = PeerId(uintptr_t(e.peer->data));
        // The data belongs to the packet destroyed below, so the server must copy whatever it
        // keeps.
        if (id) server_->received(id, e.packet->data, e.packet->dataLength, now);
        enet_packet_destroy(e.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = PeerId(uintptr_t(e.peer->data));
        // ENet reuses peer slots, so the old id must not stay on this one.
        e.peer->data = nullptr;
        if (id) {
            peers_.erase(id);
            server_->disconnected(id, now);
        }
        break;
    }
    default: break;
    }
}

void MatchService::send(PeerId id, const uint8_t* data, size_t length)
{
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once it is queued; if queueing fails it is still ours to free.
    if (packet && enet_peer_send(it->second, 0, packet) != 0) enet_packet_destroy(packet);
}

void MatchService::disconnect(PeerId id)
{
    // The entry stays in peers_ until the disconnect event arrives, and that event is what calls
    // disconnected().
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    // After what is queued for it (the refusal) has gone out; ENet reports the
    // disconnect, or drops the peer after its time-out if it never answers.
    enet_peer_disconnect_later(it->second, 0);
}

} // namespace match
