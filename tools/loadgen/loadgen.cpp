// tessarinth-loadgen: bot matches against tessarinth-match (or a bare ENet
// echo relay, the yardstick) on loopback, and the echo relay itself.
//
//   tessarinth-loadgen echo --listen 127.0.0.1:0 [--max-peers N] [--hosts N]
//   tessarinth-loadgen run --target H:P[,H:P...] --matches N [--pace MS|closed] [--threads N] ...
//
// Bots play real games: each keeps a board and tray in the game's own model,
// deals from the random supply, makes a legal placement each turn and
// replays its opponent's events, so the server's rules relay everything.
// Both sides of each match live in this process, which is how the latency of
// every event is measured: the time from one bot's send to its opponent's
// receive. Bots run on several worker threads, each with its own ENet client
// hosts; they all ask at once, and learn who they meet from the opponent's
// name in START (through an echo relay, from the opponent's own WANT).
#include "board/model/BoardState.h"
#include "board/model/Supply.h"
#include "platform/match/MatchService.h"
#include "platform/match/MatchWire.h"
#include "platform/match/RelayService.h"
#include "platform/match/WsClient.h"
#include "tools/loadgen/ProcFigures.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <poll.h>
#include <queue>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

using namespace match;

namespace {

volatile sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }

void raiseFileLimit()
{
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

bool argValue(int& i, int argc, char** argv, std::string& out)
{
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
}

// --- the echo relay: the same ENet set-up, no rules -----------------------------------

// Pairs connections in arrival order and hands every packet to the partner
// as it is: what any relay must at least do. Its hosts are laid out and
// serviced as the relay's are (a host when its socket has something, every
// host every few milliseconds).
int echoRelay(int argc, char** argv)
{
    std::string listen = "127.0.0.1:0";
    size_t maxPeers = 4000;
    int hostCount = 0;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--listen" && argValue(i, argc, argv, v)) listen = v;
        else if (a == "--max-peers" && argValue(i, argc, argv, v)) maxPeers = std::stoul(v);
        else if (a == "--hosts" && argValue(i, argc, argv, v)) hostCount = std::stoi(v);
        else { std::fprintf(stderr, "echo: unknown option %s\n", a.c_str()); return 2; }
    }
    std::string host;
    uint16_t port = 0;
    if (!splitAddress(listen, host, port) || !enetUp()) return 2;
    raiseFileLimit();
    ENetAddress address{};
    enet_address_set_host_ip(&address, host.c_str());
    address.port = port;
    const HostLayout layout = hostLayout(maxPeers, hostCount);
    std::vector<ENetHost*> hosts;
    for (size_t i = 0; i < layout.count; ++i) {
        ENetHost* h = enet_host_create(nullptr, layout.perHost, 1, 0, 0);
        if (!h) { std::fprintf(stderr, "echo: cannot make a host\n"); return 1; }
        const int one = 1;
        if (layout.count > 1) setsockopt(h->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        enet_socket_set_option(h->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(h->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        if (enet_socket_bind(h->socket, &address) != 0) { std::fprintf(stderr, "echo: cannot bind\n"); return 1; }
        enet_socket_get_address(h->socket, &h->address);
        address.port = h->address.port;
        h->maximumPacketSize = MAX_MESSAGE;
        h->maximumWaitingData = 64 * MAX_MESSAGE;
        hosts.push_back(h);
    }
    std::printf("listening on %s:%u\n", host.c_str(), unsigned(address.port));
    std::fflush(stdout);
    signal(SIGTERM, onSignal);
    signal(SIGINT, onSignal);
    ENetPeer* waiting = nullptr;
    std::vector<pollfd> fds;
    for (ENetHost* h : hosts) fds.push_back({h->socket, POLLIN, 0});
    std::vector<bool> dirty(hosts.size());
    std::unordered_map<ENetPeer*, size_t> hostOf;
    std::unordered_map<ENetPeer*, std::vector<ENetPacket*>> early;
    auto sweptAt = std::chrono::steady_clock::now();
    while (!stopping) {
        ::poll(fds.data(), fds.size(), 50);
        const auto now = std::chrono::steady_clock::now();
        const bool sweep = now - sweptAt >= std::chrono::milliseconds(5);
        if (sweep) sweptAt = now;
        for (size_t i = 0; i < hosts.size(); ++i) {
            if (!sweep && !(fds[i].revents & POLLIN)) continue;
            ENetEvent e;
            int got = enet_host_service(hosts[i], &e, 0);
            while (got > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    hostOf[e.peer] = i;
                    // As the relay does with its default peer time-out of 10 s.
                    enet_peer_ping_interval(e.peer, 2500);
                    if (waiting) {
                        e.peer->data = waiting;
                        waiting->data = e.peer;
                        // What the first sent before its partner came goes over now.
                        for (ENetPacket* p : early[waiting])
                            if (enet_peer_send(e.peer, 0, p) != 0) enet_packet_destroy(p);
                        early.erase(waiting);
                        dirty[i] = true;
                        waiting = nullptr;
                    } else {
                        waiting = e.peer;
                    }
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto* partner = static_cast<ENetPeer*>(e.peer->data);
                    ENetPacket* p = enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                    if (partner) {
                        if (enet_peer_send(partner, 0, p) != 0) enet_packet_destroy(p);
                        dirty[hostOf[partner]] = true;
                    } else if (early[e.peer].size() < 64) {
                        early[e.peer].push_back(p);
                    } else {
                        enet_packet_destroy(p);
                    }
                    enet_packet_destroy(e.packet);
                } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                    if (waiting == e.peer) waiting = nullptr;
                    for (ENetPacket* p : early[e.peer]) enet_packet_destroy(p);
                    early.erase(e.peer);
                    if (auto* partner = static_cast<ENetPeer*>(e.peer->data)) partner->data = nullptr;
                    hostOf.erase(e.peer);
                }
                got = enet_host_check_events(hosts[i], &e);
            }
        }
        for (size_t i = 0; i < hosts.size(); ++i)
            if (dirty[i]) enet_host_flush(hosts[i]), dirty[i] = false;
    }
    for (ENetHost* h : hosts) enet_host_destroy(h);
    return 0;
}

struct Proc {
    int pid = 0;
    double cpuSeconds() const { return procfig::cpuSeconds(pid); }
    long rssKb() const { return procfig::residentKb(pid); }
};

// --- the bots ---------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;
const Clock::time_point epoch = Clock::now();
// Microseconds since the program started: fits the 40 bits a send time gets below.
uint64_t nowUs() { return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch).count()); }

// Events that may be in flight from one bot at once; a paced bot has one or
// two, a closed-loop bot one.
constexpr size_t RING = 32;
constexpr uint64_t TIME_BITS = 40, TIME_MASK = (uint64_t(1) << TIME_BITS) - 1;

// A bot's send times, read by whichever worker thread holds its opponent.
// Each entry carries the sender's ask number and the event's place in the
// match, so a stale entry (another match, or one the ring has overwritten)
// is never taken for this event's.
struct SentTimes {
    std::array<std::atomic<uint64_t>, RING> at{};
    std::atomic<uint64_t> seen{0};   // the tag of the opponent's last event this bot has seen (closed loop)
};

uint64_t eventTag(uint32_t ask, uint32_t index) { return (uint64_t(ask & 0xFFF) << 12) | (index & 0xFFF); }

enum class State { Idle, Connecting, Asking, Starting, Playing, Gone };

// One client. Each bot keeps its own copy of the board and tray, as a
// player's game does, and replays its opponent's events on it: nothing of a
// match is shared between the two bots but the wire (and the send times).
struct Bot {
    ENetPeer* peer = nullptr;
    size_t host = 0;
    std::unique_ptr<WsClient> ws;
    bool useWs = false;
    size_t target = 0;
    State state = State::Idle;
    bool everPlayed = false;
    uint32_t ask = 0;           // WANTs sent
    int opp = -1;               // the opponent's bot number, from its name; -1 unknown
    uint32_t oppAsk = 0;
    bool first = false;
    bool myTurn = false;
    int step = 0;               // 0 pick, 1 release, 2 move
    bool dealt = false;
    uint64_t nextAt = 0;
    uint32_t gen = 0;           // bumps whenever a scheduled step becomes stale
    uint32_t sent = 0, seen = 0;   // events of this match sent, and seen from the opponent
    BoardState board{5};
    Tray tray{};
    int score[2] = {0, 0};      // mine, the opponent's
    RandomState rng;
    int slot = 0, a = 0, b = 0; // this turn's placement
};

struct Options {
    std::vector<std::pair<std::string, uint16_t>> targets, wsTargets;
    double wsShare = 0;
    int matches = 100;
    double paceMs = 500;   // <= 0: closed loop
    double seconds = 10, warmup = 2;
    bool echo = false;
    size_t peersPerSocket = 16;
    int threads = 4;
    std::vector<int> watch;
    uint32_t seed = 1;
};

void put32(std::vector<uint8_t>& o, int v)
{
    const uint32_t u = uint32_t(v);
    o.push_back(uint8_t(u >> 24)), o.push_back(uint8_t(u >> 16)), o.push_back(uint8_t(u >> 8)), o.push_back(uint8_t(u));
}

int get32(const uint8_t* p) { return int(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3])); }

// What every worker reads and the main thread sets.
struct Run {
    const Options* o = nullptr;
    std::vector<SentTimes> times;
    std::atomic<uint64_t> windowStart{~uint64_t(0)}, windowEnd{~uint64_t(0)};
    std::atomic<bool> stop{false};
};

// A worker thread: its own share of the bots, its own ENet client hosts and
// its own epoll set. Bots of one match may live on two workers; they meet
// only through the server.
class Worker {
public:
    Worker(Run& run, size_t from, size_t to) : run_(run), o_(*run.o), from_(from), to_(to) {}

    // Bots of this worker that are still there and have not played yet.
    std::atomic<size_t> unstarted{0};
    std::atomic<size_t> playing{0};
    std::atomic<uint64_t> allEvents{0};
    std::atomic<bool> failed{false};

    std::vector<double> latency;
    uint64_t events = 0, unmeasured = 0, refused = 0, dropped = 0, results = 0, pairings = 0, games = 0, wsCount = 0;

    void run()
    {
        epoll_ = epoll_create1(0);
        bots_.resize(to_ - from_);
        const double wsEvery = o_.wsShare > 0 ? 1.0 / o_.wsShare : 0;
        for (size_t i = from_; i < to_; ++i) {
            Bot& bot = local(i);
            bot.rng = RandomState::seeded(o_.seed * 7919u + uint32_t(i));
            // An echo relay pairs in arrival order, so each gets an even share;
            // a client of the match service picks a relay as a load balancer
            // would, so most matches of a cluster have their players on two relays.
            bot.target = o_.echo ? (i / 2) % o_.targets.size() : size_t((uint64_t(i) * 2654435761u >> 8) % o_.targets.size());
            if (wsEvery > 0 && !o_.wsTargets.empty() && std::floor(double(i + 1) / wsEvery) > std::floor(double(i) / wsEvery))
                bot.useWs = true;
            toConnect_.push_back(i);
        }
        unstarted = bots_.size();
        std::vector<epoll_event> ready(256);
        uint64_t sweptAt = 0, lastCount = 0;
        while (!run_.stop.load(std::memory_order_relaxed)) {
            connectSome();
            const int n = epoll_wait(epoll_, ready.data(), int(ready.size()), waitMs());
            const uint64_t t = nowUs();
            const bool sweep = t - sweptAt >= 20'000;
            if (sweep) {
                // ENet's own resends, acknowledgements and pings, for hosts that heard nothing.
                sweptAt = t;
                for (size_t h = 0; h < hosts_.size(); ++h) serviceHost(h);
            } else {
                for (int k = 0; k < n; ++k) {
                    const uint64_t key = ready[size_t(k)].data.u64;
                    if (key >> 32) pollWs(size_t(key & 0xFFFFFFFFu));
                    else serviceHost(size_t(key));
                }
            }
            if (sweep)
                for (int k = 0; k < n; ++k)
                    if (ready[size_t(k)].data.u64 >> 32) pollWs(size_t(ready[size_t(k)].data.u64 & 0xFFFFFFFFu));
            runDue();
            for (size_t h : dirtyList_) enet_host_flush(hosts_[h]), dirty_[h] = false;
            dirtyList_.clear();
            if (t - lastCount > 200'000) {
                lastCount = t;
                size_t p = 0;
                for (const Bot& b : bots_) p += b.state == State::Playing;
                playing = p;
                allEvents = allEvents_;
            }
        }
        size_t p = 0;
        for (const Bot& b : bots_) p += b.state == State::Playing, wsCount += b.ws != nullptr;
        playing = p;
        for (Bot& b : bots_)
            if (b.peer) enet_peer_disconnect_now(b.peer, 0);
        for (ENetHost* h : hosts_) enet_host_flush(h), enet_host_destroy(h);
        hosts_.clear();
        for (Bot& b : bots_) b.ws.reset();
        ::close(epoll_);
    }

private:
    Bot& local(size_t i) { return bots_[i - from_]; }
    bool mine(size_t i) const { return i >= from_ && i < to_; }

    int waitMs() const
    {
        if (o_.paceMs <= 0) return 0;
        if (!due_.empty()) {
            const uint64_t t = nowUs(), at = due_.top().at;
            // A step due within the millisecond waits for it (a late step
            // only delays the pace; latencies run from the send).
            if (at <= t) return 0;
        }
        return 1;
    }

    // New connections go out a window at a time: a burst of tens of
    // thousands at once overflows the server's socket buffer and waits for
    // ENet's resends.
    void connectSome()
    {
        size_t started = 0;
        while (!toConnect_.empty() && connecting_ < 256 && started < 64) {
            const size_t i = toConnect_.front();
            toConnect_.pop_front();
            ++started;
            if (!connectBot(i)) {
                failed = true;
                local(i).state = State::Gone;
                unstarted.fetch_sub(1);
            }
        }
    }

    bool connectBot(size_t i)
    {
        Bot& bot = local(i);
        if (bot.useWs) {
            bot.ws = std::make_unique<WsClient>();
            const auto& wt = o_.wsTargets[bot.target % o_.wsTargets.size()];
            std::string error;
            if (!bot.ws->connect(wt.first, wt.second, "/match", 3000, error)) {
                std::fprintf(stderr, "loadgen: WebSocket %s:%u: %s\n", wt.first.c_str(), unsigned(wt.second), error.c_str());
                return false;
            }
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = (uint64_t(1) << 32) | uint64_t(i);
            epoll_ctl(epoll_, EPOLL_CTL_ADD, bot.ws->fd(), &ev);
            connected(i);
            return true;
        }
        if (hosts_.empty() || hostPeers_.back() >= o_.peersPerSocket) {
            ENetHost* h = enet_host_create(nullptr, o_.peersPerSocket, 1, 0, 0);
            if (!h) { std::fprintf(stderr, "loadgen: cannot make an ENet host (file limit?)\n"); return false; }
            enet_socket_set_option(h->socket, ENET_SOCKOPT_RCVBUF, 1 << 20);
            enet_socket_set_option(h->socket, ENET_SOCKOPT_SNDBUF, 1 << 20);
            hosts_.push_back(h);
            hostPeers_.push_back(0);
            dirty_.push_back(false);
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = uint64_t(hosts_.size() - 1);
            epoll_ctl(epoll_, EPOLL_CTL_ADD, h->socket, &ev);
        }
        ENetAddress address{};
        enet_address_set_host_ip(&address, o_.targets[bot.target].first.c_str());
        address.port = o_.targets[bot.target].second;
        bot.host = hosts_.size() - 1;
        bot.peer = enet_host_connect(hosts_.back(), &address, 1, 0);
        if (!bot.peer) return false;
        // A relay that dies is noticed within a few seconds, as a player's client would.
        enet_peer_timeout(bot.peer, 0, 2000, 4000);
        bot.peer->data = reinterpret_cast<void*>(uintptr_t(i + 1));
        ++hostPeers_.back();
        bot.state = State::Connecting;
        ++connecting_;
        markDirty(bot.host);   // the connect goes out with this loop's flush
        return true;
    }

    void markDirty(size_t h)
    {
        if (!dirty_[h]) dirty_[h] = true, dirtyList_.push_back(h);
    }

    void sendTo(size_t i, const Bytes& b)
    {
        Bot& bot = local(i);
        if (bot.ws) {
            bot.ws->sendMessage(b);
            return;
        }
        if (!bot.peer || bot.state == State::Gone || bot.state == State::Connecting) return;
        ENetPacket* p = enet_packet_create(b.data.data(), b.length, ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(bot.peer, 0, p) != 0) enet_packet_destroy(p);
        markDirty(bot.host);
    }

    // Asks for a match under a name that says which bot, and which of its
    // asks, this is: its opponent learns both from START (or, through an echo
    // relay, from this very message passed on).
    void askAgain(size_t i)
    {
        Bot& bot = local(i);
        ++bot.ask;
        bot.state = State::Asking;
        ++bot.gen;
        bot.opp = -1;
        sendTo(i, encodeWant(Record{}, "b" + std::to_string(i) + "." + std::to_string(bot.ask)));
    }

    void connected(size_t i)
    {
        Bot& bot = local(i);
        if (bot.state == State::Connecting) --connecting_;
        bot.state = State::Idle;
        askAgain(i);
    }

    void serviceHost(size_t h)
    {
        ENetEvent e;
        int got = enet_host_service(hosts_[h], &e, 0);
        const uint64_t t = nowUs();
        while (got > 0) {
            const size_t bi = size_t(uintptr_t(e.peer->data));
            if (bi > 0 && mine(bi - 1)) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) connected(bi - 1);
                else if (e.type == ENET_EVENT_TYPE_RECEIVE) received(bi - 1, e.packet->data, e.packet->dataLength, t);
                else if (e.type == ENET_EVENT_TYPE_DISCONNECT) gone(bi - 1);
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            got = enet_host_check_events(hosts_[h], &e);
        }
    }

    void pollWs(size_t i)
    {
        Bot& bot = local(i);
        if (!bot.ws || !bot.ws->isOpen()) return;
        wsIn_.clear();
        const bool open = bot.ws->poll(wsIn_);
        const uint64_t t = nowUs();
        for (const Bytes& b : wsIn_) received(i, b.data.data(), b.length, t);
        if (!open) {
            epoll_ctl(epoll_, EPOLL_CTL_DEL, bot.ws->fd(), nullptr);
            bot.ws->close();
            gone(i);
        }
    }

    void gone(size_t i)
    {
        Bot& bot = local(i);
        if (bot.state == State::Gone) return;
        if (bot.state == State::Connecting) --connecting_;
        if (!bot.everPlayed) unstarted.fetch_sub(1);
        bot.state = State::Gone;
        bot.peer = nullptr;
        ++bot.gen;
        ++dropped;
    }

    // Who the opponent is, from its name "bN.A".
    void learnOpponent(Bot& bot, const std::string& name)
    {
        bot.opp = -1;
        unsigned long n = 0, ask = 0;
        if (name.size() > 1 && name[0] == 'b' && std::sscanf(name.c_str() + 1, "%lu.%lu", &n, &ask) == 2 && n < run_.times.size()) {
            bot.opp = int(n);
            bot.oppAsk = uint32_t(ask);
        }
    }

    void begin(size_t i, bool first)
    {
        Bot& bot = local(i);
        bot.state = State::Playing;
        if (!bot.everPlayed) {
            bot.everPlayed = true;
            unstarted.fetch_sub(1);
        }
        ++pairings;
        bot.first = first;
        bot.sent = bot.seen = 0;
        newGame(i, first);
    }

    void newGame(size_t i, bool first)
    {
        Bot& bot = local(i);
        bot.board.reset(5);
        bot.tray = Tray{};
        bot.score[0] = bot.score[1] = 0;
        bot.dealt = false;
        bot.step = 0;
        bot.myTurn = first;
        ++bot.gen;
        if (first) schedule(i, nowUs() + gap());
    }

    uint64_t gap() const { return o_.paceMs > 0 ? uint64_t(o_.paceMs * 1000) : 0; }

    void schedule(size_t i, uint64_t at)
    {
        Bot& bot = local(i);
        bot.nextAt = at;
        due_.push({at, uint32_t(i - from_), bot.gen});
    }

    // Steps whose time has come; in a closed loop, a step waits until the
    // opponent has seen this bot's last event.
    void runDue()
    {
        const uint64_t t = nowUs();
        while (!due_.empty() && due_.top().at <= t) {
            const Due d = due_.top();
            due_.pop();
            const size_t i = from_ + d.bot;
            Bot& bot = local(i);
            if (d.gen != bot.gen || bot.state != State::Playing || !bot.myTurn) continue;
            if (o_.paceMs <= 0 && bot.sent > 0 && bot.opp >= 0 &&
                run_.times[size_t(bot.opp)].seen.load(std::memory_order_acquire) != eventTag(bot.ask, bot.sent)) {
                waiting_.push_back(d.bot);
                continue;
            }
            step(i, t);
        }
        if (waiting_.empty()) return;
        for (uint32_t b : waiting_) due_.push({t, b, bots_[b].gen});
        waiting_.clear();
    }

    void sendEvent(size_t i, const std::vector<uint8_t>& e)
    {
        Bot& bot = local(i);
        run_.times[i].at[bot.sent % RING].store(eventTag(bot.ask, bot.sent) << TIME_BITS | (nowUs() & TIME_MASK),
                                               std::memory_order_release);
        ++bot.sent;
        sendTo(i, encodeEvent(C_EVENT, e.data(), e.size()));
    }

    // The side to move does its next step.
    void step(size_t i, uint64_t t)
    {
        Bot& bot = local(i);
        if (!bot.dealt) {
            const auto codes = supply::deal(bot.board, bot.rng, 0);
            std::vector<uint8_t> e{5};
            for (int c : codes) put32(e, c);
            e.resize(25, 0);
            for (int s = 0; s < 3; ++s) bot.tray[size_t(s)] = Piece{codes[size_t(s)], false};
            bot.dealt = true;
            sendEvent(i, e);
            schedule(i, t + gap());
            return;
        }
        if (bot.step == 0) {
            // This turn's placement: the one that completes the most lines
            // (games then last, as a good player's do), ties broken at random.
            bot.slot = -1;
            int best = -1;
            for (int s = 0; s < 3; ++s) {
                const Piece& p = bot.tray[size_t(s)];
                if (p.empty()) continue;
                forEachCell(bot.board.fitAnchors(p.code), [&](int a, int b) {
                    const CellMask lines = bot.board.previewLines(p, a, b);
                    const int n = int(__builtin_popcountll(uint64_t(lines)) + __builtin_popcountll(uint64_t(lines >> 64))) * 8 +
                                  bot.rng.below(8);
                    if (n > best) best = n, bot.slot = s, bot.a = a, bot.b = b;
                });
            }
            if (bot.slot < 0) { gameOver(i, false); return; }   // cannot happen: the last move would have ended it
            std::vector<uint8_t> e{2};
            put32(e, bot.slot);
            sendEvent(i, e);
            bot.step = 1;
        } else if (bot.step == 1) {
            std::vector<uint8_t> e{1};
            put32(e, bot.slot);
            sendEvent(i, e);
            bot.step = 2;
        } else {
            const Piece piece = bot.tray[size_t(bot.slot)];
            const MoveOutcome out = bot.board.place(piece, bot.a, bot.b);
            bot.score[0] += out.scoreGain;
            bot.tray[size_t(bot.slot)] = Piece{};
            const bool empty = std::all_of(bot.tray.begin(), bot.tray.end(), [](const Piece& p) { return p.empty(); });
            std::vector<uint8_t> e{uint8_t(empty ? 4 : 3)};
            put32(e, bot.slot), put32(e, bot.a), put32(e, bot.b);
            if (empty) {
                const auto codes = supply::deal(bot.board, bot.rng, bot.score[0]);
                for (int s = 0; s < 3; ++s) {
                    put32(e, codes[size_t(s)]);
                    bot.tray[size_t(s)] = Piece{codes[size_t(s)], false};
                }
            }
            sendEvent(i, e);
            bot.step = 0;
            bot.myTurn = false;
            // A move that leaves nothing that fits loses the game for its maker.
            if (!bot.board.anyFit(bot.tray)) gameOver(i, false);
            return;
        }
        schedule(i, t + gap());
    }

    // The opponent's event, replayed on this bot's own board.
    void replay(size_t i, const uint8_t* e, size_t length, uint64_t t)
    {
        Bot& bot = local(i);
        if (length < 1) return;
        const int kind = e[0];
        if (kind == 5 && length >= 13) {
            for (int s = 0; s < 3; ++s) bot.tray[size_t(s)] = Piece{get32(e + 1 + 4 * s), false};
            bot.dealt = true;
        } else if ((kind == 3 && length >= 13) || (kind == 4 && length >= 25)) {
            const int slot = get32(e + 1);
            if (slot < 0 || slot > 2 || bot.tray[size_t(slot)].empty()) { ++dropped; return; }
            const MoveOutcome out = bot.board.place(bot.tray[size_t(slot)], get32(e + 5), get32(e + 9));
            bot.score[1] += out.scoreGain;
            bot.tray[size_t(slot)] = Piece{};
            if (kind == 4)
                for (int s = 0; s < 3; ++s) bot.tray[size_t(s)] = Piece{get32(e + 13 + 4 * s), false};
            if (!bot.board.anyFit(bot.tray)) { gameOver(i, true); return; }
            bot.myTurn = true;
            bot.step = 0;
            ++bot.gen;
            schedule(i, t + gap());
        }
    }

    // An echo pair just starts a new board, the winner first; a match pair
    // says how its game ended and asks for the next match.
    void gameOver(size_t i, bool won)
    {
        ++games;
        if (o_.echo) {
            newGame(i, won);
            return;
        }
        sendTo(i, encodeFlag(C_END, won ? 1 : 0));
        askAgain(i);
    }

    void onEvent(size_t i, const uint8_t* e, size_t length, uint64_t t)
    {
        Bot& bot = local(i);
        if (bot.state != State::Playing) return;
        ++allEvents_;
        const uint32_t index = bot.seen++;
        if (bot.opp >= 0) {
            const uint64_t tag = eventTag(bot.oppAsk, index);
            SentTimes& theirs = run_.times[size_t(bot.opp)];
            const uint64_t v = theirs.at[index % RING].load(std::memory_order_acquire);
            run_.times[i].seen.store(eventTag(bot.oppAsk, index + 1), std::memory_order_release);
            if (t >= run_.windowStart.load(std::memory_order_relaxed) && t < run_.windowEnd.load(std::memory_order_relaxed)) {
                ++events;
                if ((v >> TIME_BITS) == tag && (v & TIME_MASK) <= t) latency.push_back(double(t - (v & TIME_MASK)));
                else ++unmeasured;
            }
        }
        replay(i, e, length, t);
    }

    void received(size_t i, const uint8_t* data, size_t length, uint64_t t)
    {
        Bot& bot = local(i);
        Message m;
        if (!decode(data, length, m)) { ++dropped; return; }
        if (o_.echo) {
            // The partner's WANT, passed on as it was sent, says who it is.
            if (m.type == C_WANT && bot.state == State::Asking) {
                learnOpponent(bot, m.name);
                begin(i, bot.opp >= 0 ? size_t(bot.opp) > i : true);
            } else if (m.type == C_EVENT) {
                onEvent(i, m.event.data(), m.eventLength, t);
            }
            return;
        }
        switch (m.type) {
        case S_QUEUED: break;
        case S_START:
            if (bot.state != State::Asking) {
                sendTo(i, encodeSimple(C_LEAVE));   // not a match this bot asked for
                break;
            }
            learnOpponent(bot, m.name);
            bot.first = m.flag != 0;
            bot.state = State::Starting;
            sendTo(i, encodeSimple(C_READY));
            break;
        case S_READY:
            if (bot.state == State::Starting) begin(i, bot.first);
            break;
        case S_EVENT: onEvent(i, m.event.data(), m.eventLength, t); break;
        case S_RESULT:
            ++results;
            // The other side left or dropped out: this bot asks again.
            if (bot.state == State::Playing || bot.state == State::Starting) askAgain(i);
            break;
        case S_REFUSED: ++refused; break;
        default: break;
        }
    }

    struct Due {
        uint64_t at;
        uint32_t bot, gen;
        bool operator>(const Due& o) const { return at > o.at; }
    };

    Run& run_;
    const Options& o_;
    size_t from_, to_;
    std::vector<Bot> bots_;
    std::deque<size_t> toConnect_;
    size_t connecting_ = 0;
    std::vector<ENetHost*> hosts_;
    std::vector<size_t> hostPeers_;
    std::vector<bool> dirty_;
    std::vector<size_t> dirtyList_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due_;
    std::vector<uint32_t> waiting_;
    std::vector<Bytes> wsIn_;
    int epoll_ = -1;
    uint64_t allEvents_ = 0;
};

double cpuSelf()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int runLoad(const Options& o)
{
    if (!enetUp()) return 1;
    raiseFileLimit();
    Run run;
    run.o = &o;
    const size_t botCount = size_t(o.matches) * 2;
    run.times = std::vector<SentTimes>(botCount);
    // Workers take whole pairs of bots, so an echo relay's even share stays even.
    const size_t threads = std::max<size_t>(1, std::min<size_t>(size_t(o.threads), size_t(o.matches)));
    std::vector<std::unique_ptr<Worker>> workers;
    for (size_t w = 0; w < threads; ++w)
        workers.push_back(std::make_unique<Worker>(run, 2 * (size_t(o.matches) * w / threads), 2 * (size_t(o.matches) * (w + 1) / threads)));
    std::vector<std::thread> pool;
    for (auto& w : workers) pool.emplace_back([&w] { w->run(); });

    auto sum = [&](auto field) {
        uint64_t s = 0;
        for (auto& w : workers) s += uint64_t((w.get()->*field).load());
        return s;
    };
    const uint64_t started = nowUs();
    uint64_t lastReport = started, windowStart = 0, windowEnd = 0;
    std::vector<double> cpu0(o.watch.size());
    double self0 = 0;
    bool setUp = false, measuring = false, ok = true;
    uint64_t unstartedWas = botCount, changedAt = started, neverStarted = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const uint64_t t = nowUs();
        if (sum(&Worker::failed)) { ok = false; break; }
        const uint64_t unstarted = sum(&Worker::unstarted);
        if (unstarted != unstartedWas) unstartedWas = unstarted, changedAt = t;
        // A client that never got a partner (through an echo relay, one whose
        // would-be partner failed to connect) stops nobody: after 10 s with no
        // progress the run goes on, and says how many.
        const bool stalled = unstarted > 0 && unstarted < botCount / 100 + 4 && t - changedAt > 10'000'000;
        if (!setUp && (unstarted == 0 || stalled)) {
            setUp = true;
            neverStarted = unstarted;
            if (stalled) std::fprintf(stderr, "loadgen: %llu clients never started a match\n", (unsigned long long)unstarted);
            windowStart = t + uint64_t(o.warmup * 1e6);
            windowEnd = windowStart + uint64_t(o.seconds * 1e6);
            run.windowEnd = windowEnd;
            run.windowStart = windowStart;
            std::fprintf(stderr, "loadgen: %d matches in play after %.1f s\n", o.matches, double(t - started) / 1e6);
        }
        if (setUp && !measuring && t >= windowStart) {
            measuring = true;
            for (size_t i = 0; i < o.watch.size(); ++i) cpu0[i] = Proc{o.watch[i]}.cpuSeconds();
            self0 = cpuSelf();
        }
        if (setUp && t >= windowEnd) break;
        if (!setUp && t - started > 300'000'000) {
            std::fprintf(stderr, "loadgen: %llu clients had not started a match within 300 s\n",
                         (unsigned long long)sum(&Worker::unstarted));
            ok = false;
            break;
        }
        if (t - lastReport > 5'000'000) {
            lastReport = t;
            std::fprintf(stderr, "loadgen: %llu of %zu clients playing, %llu still to start, %llu events\n",
                         (unsigned long long)sum(&Worker::playing), botCount, (unsigned long long)sum(&Worker::unstarted),
                         (unsigned long long)sum(&Worker::allEvents));
        }
    }
    const uint64_t endedAt = nowUs();
    double cpu = 0, self = measuring ? cpuSelf() - self0 : 0;
    long rss = 0;
    for (size_t i = 0; i < o.watch.size(); ++i) {
        if (measuring) cpu += Proc{o.watch[i]}.cpuSeconds() - cpu0[i];
        rss += Proc{o.watch[i]}.rssKb();
    }
    run.stop = true;
    for (auto& t : pool) t.join();
    std::vector<double> latency;
    uint64_t events = 0, unmeasured = 0, refused = 0, dropped = 0, results = 0, pairings = 0, games = 0, ws = 0, playing = 0;
    for (auto& w : workers) {
        latency.insert(latency.end(), w->latency.begin(), w->latency.end());
        events += w->events, unmeasured += w->unmeasured, refused += w->refused, dropped += w->dropped;
        results += w->results, pairings += w->pairings, games += w->games, ws += w->wsCount, playing += w->playing;
    }
    const double seconds = measuring ? double(std::min(endedAt, windowEnd) - windowStart) / 1e6 : 0;
    std::sort(latency.begin(), latency.end());
    auto pct = [&](double q) { return latency.empty() ? 0.0 : latency[std::min(latency.size() - 1, size_t(q * double(latency.size())))]; };
    std::printf("matches=%d clients=%zu ws_clients=%llu threads=%zu playing_at_end=%llu seconds=%.2f events=%llu events_per_s=%.0f "
                "never_started=%llu median_us=%.0f p99_us=%.0f unmeasured=%llu server_cpu_s=%.3f cpu_ms_per_1000_events=%.3f server_rss_kb=%ld "
                "loadgen_cpu_s=%.3f games_finished=%llu refused=%llu dropped=%llu results=%llu pairings=%llu\n",
                o.matches, botCount, (unsigned long long)ws, threads, (unsigned long long)(playing / 2), seconds,
                (unsigned long long)events, seconds > 0 ? double(events) / seconds : 0.0, (unsigned long long)neverStarted, pct(0.5), pct(0.99),
                (unsigned long long)unmeasured, cpu, events ? cpu * 1e6 / double(events) : 0.0, rss, self,
                (unsigned long long)(games / 2), (unsigned long long)refused, (unsigned long long)dropped,
                (unsigned long long)results, (unsigned long long)(pairings / 2));
    std::fflush(stdout);
    return ok && setUp ? 0 : 1;
}

bool targetList(const std::string& text, std::vector<std::pair<std::string, uint16_t>>& out)
{
    std::stringstream in(text);
    std::string one;
    while (std::getline(in, one, ',')) {
        std::string host;
        uint16_t port = 0;
        if (!splitAddress(one, host, port) || !port) return false;
        out.push_back({host, port});
    }
    return !out.empty();
}

const char* const USAGE =
    "usage: tessarinth-loadgen echo [--listen ADDR:PORT] [--max-peers N] [--hosts N]\n"
    "       tessarinth-loadgen run --target H:P[,H:P...] [options]\n"
    "  --matches N            simultaneous matches (default 100; two clients each)\n"
    "  --pace MS|closed       the side to move sends an event every MS (default 500), or the next as soon\n"
    "                         as the last arrived\n"
    "  --seconds S            measured time (default 10), after --warmup S (default 2)\n"
    "  --ws H:P[,H:P...]      WebSocket ports of the targets, in the same order; --ws-share F of the clients use them\n"
    "  --echo                 the targets are echo relays\n"
    "  --peers-per-socket N   ENet connections that share one client socket (default 16)\n"
    "  --threads N            worker threads, each with its own share of the clients (default 4)\n"
    "  --watch PID[,PID...]   server processes whose CPU time and memory are reported\n"
    "  --seed N\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "echo") return echoRelay(argc, argv);
    if (argc < 2 || std::string(argv[1]) != "run") { std::fputs(USAGE, stderr); return 2; }
    Options o;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i], v;
        bool ok = true;
        if (a == "--target") ok = argValue(i, argc, argv, v) && targetList(v, o.targets);
        else if (a == "--ws") ok = argValue(i, argc, argv, v) && targetList(v, o.wsTargets);
        else if (a == "--ws-share") ok = argValue(i, argc, argv, v), o.wsShare = std::stod(v);
        else if (a == "--matches") ok = argValue(i, argc, argv, v), o.matches = std::stoi(v);
        else if (a == "--pace") ok = argValue(i, argc, argv, v), o.paceMs = v == "closed" ? 0 : std::stod(v);
        else if (a == "--seconds") ok = argValue(i, argc, argv, v), o.seconds = std::stod(v);
        else if (a == "--warmup") ok = argValue(i, argc, argv, v), o.warmup = std::stod(v);
        else if (a == "--peers-per-socket") ok = argValue(i, argc, argv, v), o.peersPerSocket = std::stoul(v);
        else if (a == "--threads") ok = argValue(i, argc, argv, v), o.threads = std::stoi(v);
        else if (a == "--seed") ok = argValue(i, argc, argv, v), o.seed = uint32_t(std::stoul(v));
        else if (a == "--echo") o.echo = true;
        else if (a == "--watch") {
            ok = argValue(i, argc, argv, v);
            std::stringstream in(v);
            std::string one;
            while (ok && std::getline(in, one, ',')) o.watch.push_back(std::stoi(one));
        } else ok = false;
        if (!ok) { std::fprintf(stderr, "loadgen: bad option %s\n%s", a.c_str(), USAGE); return 2; }
    }
    if (o.targets.empty() || o.matches < 1 || o.threads < 1 || o.peersPerSocket < 1 || (o.echo && o.wsShare > 0)) { std::fputs(USAGE, stderr); return 2; }
    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    return runLoad(o);
}
