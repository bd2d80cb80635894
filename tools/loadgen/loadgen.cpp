// tessarinth-loadgen: bot matches against tessarinth-match (or a bare ENet
// echo relay, the yardstick) on loopback, and the echo relay itself.
//
//   tessarinth-loadgen echo --listen 127.0.0.1:0 [--max-peers N]
//   tessarinth-loadgen run --target H:P[,H:P...] --matches N [--pace MS|closed] [--seconds S] ...
//
// Bots play real games: one board and tray per match (the game's own model),
// deals from the random supply, a legal placement each turn, so the server's
// rules relay everything. Both sides of each match live in this process,
// which is how the latency of every event is measured: the time from one
// bot's send to its opponent's receive. Pairs ask one after the other, so
// the server pairs exactly the two bots of each match.
#include "board/model/BoardState.h"
#include "board/model/Supply.h"
#include "platform/match/MatchService.h"
#include "platform/match/MatchWire.h"
#include "platform/match/WsClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

using namespace match;

namespace {

using Clock = std::chrono::steady_clock;
double nowUs() { return std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count(); }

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
// as it is: what any relay must at least do.
int echoRelay(int argc, char** argv)
{
    std::string listen = "127.0.0.1:0";
    size_t maxPeers = 4000;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--listen" && argValue(i, argc, argv, v)) listen = v;
        else if (a == "--max-peers" && argValue(i, argc, argv, v)) maxPeers = std::stoul(v);
        else { std::fprintf(stderr, "echo: unknown option %s\n", a.c_str()); return 2; }
    }
    std::string host;
    uint16_t port = 0;
    if (!splitAddress(listen, host, port) || !enetUp()) return 2;
    ENetAddress address{};
    enet_address_set_host_ip(&address, host.c_str());
    address.port = port;
    const size_t count = (maxPeers + 3999) / 4000;
    const size_t perHost = std::min<size_t>(4095, count == 1 ? maxPeers + 16 : (maxPeers / count) * 5 / 4 + 16);
    std::vector<ENetHost*> hosts;
    for (size_t i = 0; i < count; ++i) {
        ENetHost* h = enet_host_create(nullptr, perHost, 1, 0, 0);
        const int one = 1;
        if (count > 1) setsockopt(h->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        enet_socket_set_option(h->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(h->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        if (enet_socket_bind(h->socket, &address) != 0) { std::fprintf(stderr, "echo: cannot bind\n"); return 1; }
        enet_socket_get_address(h->socket, &h->address);
        address.port = h->address.port;
        h->maximumPacketSize = MAX_MESSAGE;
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
    while (!stopping) {
        ::poll(fds.data(), fds.size(), 50);
        for (size_t i = 0; i < hosts.size(); ++i) {
            ENetEvent e;
            int got = enet_host_service(hosts[i], &e, 0);
            while (got > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    hostOf[e.peer] = i;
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

// --- the bots ---------------------------------------------------------------------------

struct Proc {
    int pid = 0;
    double cpuSeconds() const
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
        }
        return (utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    long rssKb() const
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        long v = 0;
        while (in >> key) {
            if (key == "VmRSS:") { in >> v; return v; }
            in.ignore(1 << 16, '\n');
        }
        return 0;
    }
};

struct Bot {
    ENetPeer* peer = nullptr;
    size_t host = 0;
    std::unique_ptr<WsClient> ws;
    bool useWs = false;
    size_t target = 0;
    bool connected = false;
    bool gone = false;   // its connection dropped
    int game = -1, side = 0;
};

enum class Phase { Connecting, Asking, Starting, Playing, Over, Dead };

struct Game {
    int bot[2] = {-1, -1};
    Phase phase = Phase::Connecting;
    bool queued = false;   // the first bot was told it waits
    bool started[2] = {false, false}, ready[2] = {false, false};
    int first = 0;         // side that moves first
    int mover = 0;
    int step = 0;          // 0 pick, 1 release, 2 move
    double nextAt = 0;
    BoardState board{5};
    Tray tray{};
    int score[2] = {0, 0};
    RandomState rng;
    bool dealt = false;
    std::deque<double> inFlight;   // send times of events the opponent has not seen yet
    int slot = 0, a = 0, b = 0;    // the placement chosen for this turn
    uint64_t games = 0;
    double pairingSince = 0;
};

struct Options {
    std::vector<std::pair<std::string, uint16_t>> targets, wsTargets;
    double wsShare = 0;
    int matches = 100;
    double paceMs = 500;   // <= 0: closed loop
    double seconds = 10, warmup = 2;
    bool echo = false;
    size_t peersPerSocket = 8;
    std::vector<int> watch;
    uint32_t seed = 1;
};

void put32(std::vector<uint8_t>& o, int v)
{
    const uint32_t u = uint32_t(v);
    o.push_back(uint8_t(u >> 24)), o.push_back(uint8_t(u >> 16)), o.push_back(uint8_t(u >> 8)), o.push_back(uint8_t(u));
}

class Load {
public:
    explicit Load(const Options& o) : o_(o) {}

    int run()
    {
        if (!enetUp()) return 1;
        raiseFileLimit();
        games_.resize(size_t(o_.matches));
        const size_t botCount = size_t(o_.matches) * 2;
        bots_.resize(botCount);
        // Bots of one match go to the same target, and matches are spread
        // over the targets, so a cluster's relays each hold their share.
        for (size_t g = 0; g < games_.size(); ++g) {
            Game& game = games_[g];
            game.rng = RandomState::seeded(o_.seed * 7919u + uint32_t(g));
            for (int s = 0; s < 2; ++s) {
                const size_t i = g * 2 + size_t(s);
                game.bot[s] = int(i);
                bots_[i].game = int(g);
                bots_[i].side = s;
            }
        }
        const double wsEvery = o_.wsShare > 0 ? 1.0 / o_.wsShare : 0;
        double wsNext = wsEvery;
        for (size_t i = 0; i < botCount; ++i) {
            // A client picks a relay as a load balancer would, so most matches
            // of a cluster have their two players on two relays.
            bots_[i].target = size_t((uint64_t(i) * 2654435761u >> 8) % o_.targets.size());
            if (wsEvery > 0 && double(i + 1) >= wsNext && !o_.wsTargets.empty()) {
                wsNext += wsEvery;
                bots_[i].useWs = true;
            }
        }
        // An echo relay pairs in arrival order, so its bots connect pair by pair.
        // A match server lets a connection go that does not ask within 10 s: up
        // to 1,000 matches connect at once, larger runs a few hundred pairs
        // ahead of their turn to ask.
        if (!o_.echo && o_.matches <= 1000)
            for (size_t i = 0; i < botCount; ++i)
                if (!connectBot(i)) return 1;
        for (size_t g = 0; g < games_.size(); ++g) toPair_.push_back(int(g));

        const double started = nowUs();
        double windowStart = 0, windowEnd = 0;
        std::vector<double> cpu0(o_.watch.size());
        double lastSweep = 0, lastReport = started;
        bool setUp = false;
        while (!stopping) {
            const double t = nowUs();
            if (!setUp && allPlaying()) {
                setUp = true;
                windowStart = t + o_.warmup * 1e6;
                windowEnd = windowStart + o_.seconds * 1e6;
                std::fprintf(stderr, "loadgen: %d matches in play after %.1f s\n", o_.matches, (t - started) / 1e6);
            }
            if (setUp && !measuring_ && t >= windowStart) {
                measuring_ = true;
                for (size_t i = 0; i < o_.watch.size(); ++i) cpu0[i] = Proc{o_.watch[i]}.cpuSeconds();
            }
            if (setUp && t >= windowEnd) break;
            if (!setUp && t - started > 300e6) {
                std::fprintf(stderr, "loadgen: not every match started within 300 s\n");
                break;
            }
            if (t - lastReport > 5e6) {
                lastReport = t;
                size_t playing = 0;
                for (auto& g : games_) playing += g.phase == Phase::Playing;
                std::fprintf(stderr, "loadgen: %zu of %d matches playing, %llu events\n", playing, o_.matches,
                             (unsigned long long)allEvents_);
            }
            pump(t - lastSweep > 20'000);
            if (t - lastSweep > 20'000) lastSweep = t;
            pairNext();
            for (size_t g = 0; g < games_.size(); ++g) play(int(g), nowUs());
            for (size_t i = 0; i < hosts_.size(); ++i)
                if (dirty_[i]) enet_host_flush(hosts_[i]), dirty_[i] = false;
        }
        const double seconds = (std::min(nowUs(), windowEnd) - windowStart) / 1e6;
        std::sort(latency_.begin(), latency_.end());
        auto pct = [&](double q) { return latency_.empty() ? 0.0 : latency_[std::min(latency_.size() - 1, size_t(q * double(latency_.size())))]; };
        double cpu = 0;
        long rss = 0;
        for (size_t i = 0; i < o_.watch.size(); ++i) {
            cpu += Proc{o_.watch[i]}.cpuSeconds() - cpu0[i];
            rss += Proc{o_.watch[i]}.rssKb();
        }
        size_t playing = 0, ws = 0;
        for (auto& g : games_) playing += g.phase == Phase::Playing;
        for (auto& b : bots_) ws += b.ws != nullptr;
        uint64_t gamesDone = 0;
        for (auto& g : games_) gamesDone += g.games;
        std::printf("matches=%d clients=%zu ws_clients=%zu playing_at_end=%zu seconds=%.2f events=%llu events_per_s=%.0f "
                    "median_us=%.0f p99_us=%.0f server_cpu_s=%.3f cpu_ms_per_1000_events=%.3f server_rss_kb=%ld "
                    "games_finished=%llu refused=%llu dropped=%llu results=%llu pairings=%llu abandoned=%llu\n",
                    o_.matches, bots_.size(), ws, playing, seconds, (unsigned long long)events_,
                    seconds > 0 ? double(events_) / seconds : 0.0, pct(0.5), pct(0.99), cpu,
                    events_ ? cpu * 1e6 / double(events_) : 0.0, rss, (unsigned long long)gamesDone,
                    (unsigned long long)refused_, (unsigned long long)dropped_, (unsigned long long)results_,
                    (unsigned long long)pairings_, (unsigned long long)abandoned_);
        std::fflush(stdout);
        for (auto& b : bots_)
            if (b.peer) enet_peer_disconnect_now(b.peer, 0);
        for (ENetHost* h : hosts_) enet_host_flush(h), enet_host_destroy(h);
        return setUp ? 0 : 1;
    }

private:
    bool connectBot(size_t i)
    {
        Bot& bot = bots_[i];
        if (bot.useWs) {
            bot.ws = std::make_unique<WsClient>();
            const auto& wt = o_.wsTargets[bot.target % o_.wsTargets.size()];
            std::string error;
            if (!bot.ws->connect(wt.first, wt.second, "/match", 3000, error)) {
                std::fprintf(stderr, "loadgen: WebSocket %s:%u: %s\n", wt.first.c_str(), unsigned(wt.second), error.c_str());
                return false;
            }
            bot.connected = true;
            return true;
        }
        if (hosts_.empty() || hostPeers_.back() >= o_.peersPerSocket) {
            ENetHost* h = enet_host_create(nullptr, o_.peersPerSocket, 1, 0, 0);
            if (!h) { std::fprintf(stderr, "loadgen: cannot make an ENet host (file limit?)\n"); return false; }
            hosts_.push_back(h);
            hostPeers_.push_back(0);
            dirty_.push_back(false);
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
        dirty_[bot.host] = true;   // the connect goes out with this loop's flush, not the next sweep
        return true;
    }

    bool allPlaying() const
    {
        for (const Game& g : games_)
            if (g.phase != Phase::Playing && g.phase != Phase::Over && g.phase != Phase::Dead && g.games == 0) return false;
        return true;
    }

    void sendTo(int botIndex, const Bytes& b)
    {
        Bot& bot = bots_[size_t(botIndex)];
        if (bot.ws) {
            bot.ws->sendMessage(b);
            return;
        }
        if (!bot.peer || !bot.connected) return;
        ENetPacket* p = enet_packet_create(b.data.data(), b.length, ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(bot.peer, 0, p) != 0) enet_packet_destroy(p);
        dirty_[bot.host] = true;
    }

    // One pair at a time asks: the first bot, once told it waits, then the second.
    void pairNext()
    {
        if (pairing_ >= 0 && (bots_[size_t(games_[size_t(pairing_)].bot[0])].gone || bots_[size_t(games_[size_t(pairing_)].bot[1])].gone ||
                              nowUs() - games_[size_t(pairing_)].pairingSince > 15e6)) {
            // A pair that never meets (its relay went away unnoticed) is given up. While
            // Redis is away pairing just waits, so this is long.
            bury(pairing_);
            ++abandoned_;
            pairing_ = -1;
        }
        if (pairing_ >= 0) {
            Game& g = games_[size_t(pairing_)];
            if (o_.echo) {
                Bot& a = bots_[size_t(g.bot[0])];
                Bot& b = bots_[size_t(g.bot[1])];
                if (a.connected && !b.peer) connectBot(size_t(g.bot[1]));
                if (b.connected) begin(pairing_), pairing_ = -1;
                return;
            }
            if (g.phase == Phase::Asking && g.queued) {
                sendTo(g.bot[1], encodeWant(Record{}, "b" + std::to_string(pairing_)));
                g.phase = Phase::Starting;
            }
            if (g.phase != Phase::Starting || !(g.started[0] && g.started[1])) return;
            ++pairings_;
            pairing_ = -1;
        }
        if (!o_.echo) {
            size_t ahead = 0;
            for (int gi : toPair_) {
                if (++ahead > 256) break;
                for (int side = 0; side < 2; ++side) {
                    Bot& b = bots_[size_t(games_[size_t(gi)].bot[side])];
                    if (!b.peer && !b.ws && !b.gone) connectBot(size_t(games_[size_t(gi)].bot[side]));
                }
            }
        }
        while (pairing_ < 0 && !toPair_.empty()) {
            const int gi = toPair_.front();
            Game& g = games_[size_t(gi)];
            Bot& a = bots_[size_t(g.bot[0])];
            if (g.phase == Phase::Dead) { toPair_.pop_front(); continue; }
            if (o_.echo) {
                // The echo relay pairs connections in arrival order: one, then the other.
                toPair_.pop_front();
                pairing_ = gi;
                g.pairingSince = nowUs();
                if (!a.peer) connectBot(size_t(g.bot[0]));
                return;
            }
            if (!a.connected || (a.peer && a.peer->state != ENET_PEER_STATE_CONNECTED && a.peer->state != ENET_PEER_STATE_CONNECTING &&
                                  a.peer->state != ENET_PEER_STATE_CONNECTION_SUCCEEDED && a.peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT &&
                                  a.peer->state != ENET_PEER_STATE_CONNECTION_PENDING)) {
                if (a.gone || bots_[size_t(g.bot[1])].gone) { toPair_.pop_front(); bury(gi); continue; }
                return;   // still connecting: it keeps its turn
            }
            if (bots_[size_t(g.bot[1])].gone) { toPair_.pop_front(); bury(gi); continue; }
            toPair_.pop_front();
            pairing_ = gi;
            g.pairingSince = nowUs();
            g.queued = false;
            g.started[0] = g.started[1] = g.ready[0] = g.ready[1] = false;
            g.phase = Phase::Asking;
            sendTo(g.bot[0], encodeWant(Record{}, "a" + std::to_string(gi)));
        }
    }

    void begin(int gi)
    {
        Game& g = games_[size_t(gi)];
        g.phase = Phase::Playing;
        g.board.reset(5);
        g.tray = Tray{};
        g.score[0] = g.score[1] = 0;
        g.dealt = false;
        g.mover = g.first;
        g.step = 0;
        g.inFlight.clear();
        g.nextAt = nowUs();
    }

    void sendEvent(Game& g, const std::vector<uint8_t>& e)
    {
        const double t = nowUs();
        g.inFlight.push_back(t);
        sendTo(g.bot[g.mover], encodeEvent(C_EVENT, e.data(), e.size()));
    }

    // The side to move does its next step when its time comes.
    void play(int gi, double t)
    {
        Game& g = games_[size_t(gi)];
        if (g.phase != Phase::Playing || t < g.nextAt) return;
        if (o_.paceMs <= 0 && !g.inFlight.empty()) return;   // closed loop: one event in flight
        const double gap = o_.paceMs > 0 ? o_.paceMs * 1000 : 0;
        if (!g.dealt) {
            const auto codes = supply::deal(g.board, g.rng, 0);
            std::vector<uint8_t> e{5};
            for (int c : codes) put32(e, c);
            e.resize(25, 0);
            for (int s = 0; s < 3; ++s) g.tray[size_t(s)] = Piece{codes[size_t(s)], false};
            g.dealt = true;
            sendEvent(g, e);
            g.nextAt = t + gap;
            return;
        }
        if (g.step == 0) {
            // Choose this turn's placement: the one that completes the most lines
            // (games then last, as a good player's do), ties broken at random.
            g.slot = -1;
            int best = -1;
            for (int s = 0; s < 3; ++s) {
                const Piece& p = g.tray[size_t(s)];
                if (p.empty()) continue;
                forEachCell(g.board.fitAnchors(p.code), [&](int a, int b) {
                    const CellMask lines = g.board.previewLines(p, a, b);
                    const int n = int(__builtin_popcountll(uint64_t(lines)) + __builtin_popcountll(uint64_t(lines >> 64))) * 8 +
                                  g.rng.below(8);
                    if (n > best) best = n, g.slot = s, g.a = a, g.b = b;
                });
            }
            if (g.slot < 0) { gameOver(gi); return; }   // cannot happen: the last move would have ended it
            std::vector<uint8_t> e{2};
            put32(e, g.slot);
            sendEvent(g, e);
            g.step = 1;
        } else if (g.step == 1) {
            std::vector<uint8_t> e{1};
            put32(e, g.slot);
            sendEvent(g, e);
            g.step = 2;
        } else {
            const Piece piece = g.tray[size_t(g.slot)];
            const MoveOutcome out = g.board.place(piece, g.a, g.b);
            g.score[g.mover] += out.scoreGain;
            g.tray[size_t(g.slot)] = Piece{};
            const bool empty = std::all_of(g.tray.begin(), g.tray.end(), [](const Piece& p) { return p.empty(); });
            std::vector<uint8_t> e{uint8_t(empty ? 4 : 3)};
            put32(e, g.slot), put32(e, g.a), put32(e, g.b);
            if (empty) {
                const auto codes = supply::deal(g.board, g.rng, g.score[g.mover]);
                for (int s = 0; s < 3; ++s) {
                    put32(e, codes[size_t(s)]);
                    g.tray[size_t(s)] = Piece{codes[size_t(s)], false};
                }
            }
            sendEvent(g, e);
            g.step = 0;
            g.mover = 1 - g.mover;
            if (!g.board.anyFit(g.tray)) {
                gameOver(gi);
                return;
            }
        }
        g.nextAt = t + gap;
    }

    // The side that just moved left no piece that fits: it lost. Both games
    // end, and the pair asks again (an echo pair just starts a new board).
    void gameOver(int gi)
    {
        Game& g = games_[size_t(gi)];
        ++g.games;
        if (o_.echo) {
            begin(gi);
            g.nextAt = nowUs() + (o_.paceMs > 0 ? o_.paceMs * 1000 : 0);
            return;
        }
        g.phase = Phase::Over;
        over_.push_back(gi);
    }

public:
    // Ends wait until the opponent has seen the last move, then both say so.
    void settleEnds()
    {
        for (size_t i = 0; i < over_.size();) {
            Game& g = games_[size_t(over_[i])];
            if (!g.inFlight.empty()) { ++i; continue; }
            const int loser = 1 - g.mover;
            sendTo(g.bot[loser], encodeFlag(C_END, 0));
            sendTo(g.bot[1 - loser], encodeFlag(C_END, 1));
            toPair_.push_back(over_[i]);
            over_.erase(over_.begin() + long(i));
        }
    }

private:
    void received(int botIndex, const uint8_t* data, size_t length, double t)
    {
        Bot& bot = bots_[size_t(botIndex)];
        Game& g = games_[size_t(bot.game)];
        if (o_.echo) {
            // Whatever arrives is the other bot's event.
            onEvent(g, t);
            return;
        }
        Message m;
        if (!decode(data, length, m)) { ++dropped_; return; }
        switch (m.type) {
        case S_QUEUED:
            if (bot.side == 0) g.queued = true;
            break;
        case S_START:
            if (g.phase != Phase::Asking && g.phase != Phase::Starting) {
                sendTo(botIndex, encodeSimple(C_LEAVE));   // not the match this bot asked for
                break;
            }
            g.started[bot.side] = true;
            if (m.flag) g.first = bot.side;
            sendTo(botIndex, encodeSimple(C_READY));
            break;
        case S_READY:
            g.ready[bot.side] = true;
            if (g.ready[0] && g.ready[1] && g.started[0] && g.started[1]) begin(bot.game);
            break;
        case S_EVENT:
            onEvent(g, t);
            break;
        case S_RESULT:
            ++results_;
            // The other side left or was refused; this pair starts over.
            if (g.phase == Phase::Playing) {
                g.phase = Phase::Over;
                g.inFlight.clear();
                toPair_.push_back(bot.game);
            }
            break;
        case S_REFUSED:
            ++refused_;
            break;
        default: break;
        }
    }

    void botGone(size_t bi)
    {
        Bot& bot = bots_[bi];
        if (bot.gone) return;
        bot.connected = false;
        bot.gone = true;
        ++dropped_;
        bury(bot.game);
    }

    // A pair that cannot play on: whichever bot is still there leaves the queue
    // or its match, so it cannot be paired with another pair's bot.
    void bury(int gi)
    {
        Game& g = games_[size_t(gi)];
        if (g.phase == Phase::Dead) return;
        g.phase = Phase::Dead;
        for (int s = 0; s < 2; ++s)
            if (!bots_[size_t(g.bot[s])].gone) sendTo(g.bot[s], encodeSimple(C_LEAVE));
    }

    void onEvent(Game& g, double t)
    {
        if (g.inFlight.empty()) return;
        const double sent = g.inFlight.front();
        g.inFlight.pop_front();
        ++allEvents_;
        if (measuring_ && sent > 0) {
            latency_.push_back(t - sent);
            ++events_;
        }
    }

    void pump(bool sweep)
    {
        fds_.clear();
        for (ENetHost* h : hosts_) fds_.push_back({h->socket, POLLIN, 0});
        wsIndex_.clear();
        for (size_t i = 0; i < bots_.size(); ++i)
            if (bots_[i].ws && bots_[i].ws->isOpen()) fds_.push_back({bots_[i].ws->fd(), POLLIN, 0}), wsIndex_.push_back(i);
        ::poll(fds_.data(), fds_.size(), o_.paceMs > 0 ? 1 : 0);
        const double t = nowUs();
        for (size_t i = 0; i < hosts_.size(); ++i) {
            if (!sweep && !(fds_[i].revents & POLLIN)) continue;
            ENetEvent e;
            int got = enet_host_service(hosts_[i], &e, 0);
            while (got > 0) {
                const int bi = int(uintptr_t(e.peer->data)) - 1;
                if (e.type == ENET_EVENT_TYPE_CONNECT && bi >= 0) {
                    bots_[size_t(bi)].connected = true;
                    // The echo relay pairs in arrival order: the second of a pair connects only now.
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    if (bi >= 0) received(bi, e.packet->data, e.packet->dataLength, t);
                    enet_packet_destroy(e.packet);
                } else if (e.type == ENET_EVENT_TYPE_DISCONNECT && bi >= 0) {
                    botGone(size_t(bi));
                }
                got = enet_host_check_events(hosts_[i], &e);
            }
        }
        for (size_t k = 0; k < wsIndex_.size(); ++k) {
            if (!(fds_[hosts_.size() + k].revents & POLLIN)) continue;
            const size_t bi = wsIndex_[k];
            std::vector<Bytes> in;
            const bool open = bots_[bi].ws->poll(in);
            for (const Bytes& b : in) received(int(bi), b.data.data(), b.length, t);
            if (!open) botGone(bi);
        }
        settleEnds();
    }

    Options o_;
    std::vector<Game> games_;
    std::vector<Bot> bots_;
    std::vector<ENetHost*> hosts_;
    std::vector<size_t> hostPeers_;
    std::vector<bool> dirty_;
    std::deque<int> toPair_;
    std::vector<int> over_;
    int pairing_ = -1;
    bool measuring_ = false;
    std::vector<double> latency_;
    uint64_t events_ = 0, allEvents_ = 0, refused_ = 0, dropped_ = 0, results_ = 0, pairings_ = 0, abandoned_ = 0;
    std::vector<pollfd> fds_;
    std::vector<size_t> wsIndex_;
};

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
    "usage: tessarinth-loadgen echo [--listen ADDR:PORT] [--max-peers N]\n"
    "       tessarinth-loadgen run --target H:P[,H:P...] [options]\n"
    "  --matches N            simultaneous matches (default 100; two clients each)\n"
    "  --pace MS|closed       the side to move sends an event every MS (default 500), or the next as soon\n"
    "                         as the last arrived\n"
    "  --seconds S            measured time (default 10), after --warmup S (default 2)\n"
    "  --ws H:P[,H:P...]      WebSocket ports of the targets, in the same order; --ws-share F of the clients use them\n"
    "  --echo                 the targets are echo relays\n"
    "  --peers-per-socket N   ENet connections that share one client socket (default 8)\n"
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
    if (o.targets.empty() || o.matches < 1 || (o.echo && o.wsShare > 0)) { std::fputs(USAGE, stderr); return 2; }
    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    Load load(o);
    return load.run();
}
