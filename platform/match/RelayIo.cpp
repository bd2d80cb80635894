// The relay's I/O threads. Every service or flush of an ENet host walks all
// of its peers, and every datagram sent on loopback carries the receiver's
// share of the kernel's work too: at tens of thousands of connections that
// is most of a relay's time, on one core. With I/O threads each serves its
// share of the hosts (connects, receives, acknowledgements, pings, sends)
// and hands packets to the rules' thread and back through two queues; the
// rules stay on one thread.
//
// A connection is known to the rules by its number, which the I/O thread
// keeps in the ENet peer; a command for a number the peer no longer carries
// (it disconnected, and the slot took a new client) is dropped, so nothing
// meant for one client ever reaches the next one in the same slot.
#include "platform/match/MatchService.h"
#include "platform/match/RelayService.h"

#include <enet/enet.h>

#include <atomic>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace match {

namespace {

struct IoEvent {
    enum Kind : uint8_t { Connect, Receive, Disconnect } kind = Connect;
    uint32_t conn = 0;
    ENetPeer* peer = nullptr;
    size_t host = 0;
    Bytes data;
};

struct IoCommand {
    uint8_t kind = 0;   // 0 send, 1 disconnect after what is queued
    uint32_t conn = 0;
    ENetPeer* peer = nullptr;
    size_t slot = 0;    // the host's place in its thread's list
    Bytes data;
};

void wake(int fd)
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
}

void drain(int fd)
{
    uint64_t n = 0;
    [[maybe_unused]] const ssize_t got = ::read(fd, &n, sizeof n);
}

std::atomic<uint32_t> nextConn{1};

} // namespace

struct RelayService::IoThread {
    std::vector<ENetHost*> hosts;
    std::vector<size_t> hostIndex;   // in the relay's hosts_
    int wakeFd = -1;                 // commands are waiting
    int rulesFd = -1;                // the rules' eventfd
    uint32_t peerTimeoutMs = 10'000;
    std::mutex lock;
    std::vector<IoCommand> commands;   // guarded by lock
    std::vector<IoEvent> events;       // guarded by lock
    std::vector<IoCommand> pending;    // the rules' thread's, not yet handed over
    std::atomic<bool> stop{false};
    std::thread thread;

    void run()
    {
        std::vector<pollfd> fds;
        for (ENetHost* h : hosts) fds.push_back({h->socket, POLLIN, 0});
        fds.push_back({wakeFd, POLLIN, 0});
        std::vector<IoCommand> todo;
        std::vector<IoEvent> out;
        std::vector<bool> dirty(hosts.size());
        uint64_t sweptAt = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            ::poll(fds.data(), fds.size(), 5);
            if (fds.back().revents & POLLIN) drain(wakeFd);
            const uint64_t now = MatchService::nowMs();
            // Every host every 20 ms for ENet's resends and pings (a host
            // that heard something is serviced at once): at 20,000 peers a
            // thread, walking them every 5 ms cost more than it gave.
            const bool sweep = now - sweptAt >= 20;
            if (sweep) sweptAt = now;
            for (size_t k = 0; k < hosts.size(); ++k) {
                if (!sweep && !(fds[k].revents & POLLIN)) continue;
                ENetEvent e;
                int got = enet_host_service(hosts[k], &e, 0);
                while (got > 0) {
                    const uint32_t conn = uint32_t(uintptr_t(e.peer->data));
                    if (e.type == ENET_EVENT_TYPE_CONNECT) {
                        uint32_t c = nextConn.fetch_add(1);
                        if (!c) c = nextConn.fetch_add(1);
                        e.peer->data = reinterpret_cast<void*>(uintptr_t(c));
                        enet_peer_timeout(e.peer, ENET_PEER_TIMEOUT_LIMIT, peerTimeoutMs / 2, peerTimeoutMs);
                        enet_peer_ping_interval(e.peer, std::max<uint32_t>(ENET_PEER_PING_INTERVAL, peerTimeoutMs / 4));
                        IoEvent ev;
                        ev.conn = c, ev.peer = e.peer, ev.host = hostIndex[k];
                        out.push_back(ev);
                    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                        // Longer packets are refused by ENet itself (maximumPacketSize).
                        if (conn && e.packet->dataLength <= MAX_MESSAGE) {
                            IoEvent ev;
                            ev.kind = IoEvent::Receive;
                            ev.conn = conn;
                            ev.data.length = e.packet->dataLength;
                            std::copy(e.packet->data, e.packet->data + e.packet->dataLength, ev.data.data.begin());
                            out.push_back(ev);
                        }
                        enet_packet_destroy(e.packet);
                    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                        e.peer->data = nullptr;
                        if (conn) {
                            IoEvent ev;
                            ev.kind = IoEvent::Disconnect;
                            ev.conn = conn;
                            out.push_back(ev);
                        }
                    }
                    got = enet_host_check_events(hosts[k], &e);
                }
            }
            if (!out.empty()) {
                {
                    std::lock_guard<std::mutex> g(lock);
                    events.insert(events.end(), out.begin(), out.end());
                }
                out.clear();
                wake(rulesFd);
            }
            {
                std::lock_guard<std::mutex> g(lock);
                todo.swap(commands);
            }
            for (const IoCommand& c : todo) {
                if (uint32_t(uintptr_t(c.peer->data)) != c.conn) continue;   // that connection is gone
                if (c.kind == 0) {
                    ENetPacket* p = enet_packet_create(c.data.data.data(), c.data.length, ENET_PACKET_FLAG_RELIABLE);
                    if (p && enet_peer_send(c.peer, 0, p) != 0) enet_packet_destroy(p);
                } else {
                    enet_peer_disconnect_later(c.peer, 0);
                }
                dirty[c.slot] = true;
            }
            todo.clear();
            for (size_t k = 0; k < hosts.size(); ++k)
                if (dirty[k]) enet_host_flush(hosts[k]), dirty[k] = false;
        }
    }
};

void RelayService::IoDelete::operator()(IoThread* t) const
{
    delete t;
}

void RelayService::startIo(int threads)
{
    const size_t n = std::min<size_t>(size_t(threads), hosts_.size());
    ioWake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ioOfHost_.assign(hosts_.size(), 0);
    for (size_t t = 0; t < n; ++t) {
        std::unique_ptr<IoThread, IoDelete> io(new IoThread);
        io->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        io->rulesFd = ioWake_;
        io->peerTimeoutMs = peerTimeoutMs_;
        io_.push_back(std::move(io));
    }
    for (size_t h = 0; h < hosts_.size(); ++h) {
        IoThread& io = *io_[h % n];
        ioOfHost_[h] = h % n;
        io.hosts.push_back(hosts_[h]);
        io.hostIndex.push_back(h);
    }
    for (auto& io : io_) io->thread = std::thread([t = io.get()] { t->run(); });
}

void RelayService::stopIo()
{
    for (auto& io : io_) {
        io->stop = true;
        wake(io->wakeFd);
    }
    for (auto& io : io_) {
        if (io->thread.joinable()) io->thread.join();
        ::close(io->wakeFd);
    }
    io_.clear();
    byConn_.clear();
    if (ioWake_ >= 0) ::close(ioWake_);
    ioWake_ = -1;
}

void RelayService::takeIo(uint64_t now)
{
    drain(ioWake_);
    std::vector<IoEvent> events;
    for (auto& io : io_) {
        {
            std::lock_guard<std::mutex> g(io->lock);
            if (io->events.empty()) continue;
            events.swap(io->events);
        }
        for (const IoEvent& e : events) {
            switch (e.kind) {
            case IoEvent::Connect: {
                const PeerId id = newPeer();
                Route r;
                r.enet = e.peer;
                r.host = e.host;
                r.conn = e.conn;
                routes_[id] = r;
                byConn_[e.conn] = id;
                server_->connected(id, now);
                break;
            }
            case IoEvent::Receive: {
                auto it = byConn_.find(e.conn);
                if (it != byConn_.end()) fromPlayer(it->second, e.data.data.data(), e.data.length, now);
                break;
            }
            case IoEvent::Disconnect: {
                auto it = byConn_.find(e.conn);
                if (it == byConn_.end()) break;
                const PeerId id = it->second;
                byConn_.erase(it);
                playerGone(id, now);
                break;
            }
            }
        }
        events.clear();
    }
}

void RelayService::ioCommand(const Route& r, uint8_t kind, const uint8_t* data, size_t length)
{
    IoThread& io = *io_[ioOfHost_[r.host]];
    IoCommand c;
    c.kind = kind;
    c.conn = r.conn;
    c.peer = r.enet;
    c.slot = r.host / io_.size();   // hosts were dealt out round the threads
    c.data.length = std::min(length, MAX_MESSAGE);
    if (data) std::copy(data, data + c.data.length, c.data.data.begin());
    io.pending.push_back(c);
}

void RelayService::handOutIo()
{
    for (auto& io : io_) {
        if (io->pending.empty()) continue;
        {
            std::lock_guard<std::mutex> g(io->lock);
            io->commands.insert(io->commands.end(), io->pending.begin(), io->pending.end());
        }
        io->pending.clear();
        wake(io->wakeFd);
    }
}

} // namespace match
