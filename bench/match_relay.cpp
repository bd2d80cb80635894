// The match server under load: the real tessarinth-match process on
// loopback and 100 simultaneous bot matches (200 ENet clients in this
// process) sending well-formed turns. Figures: events relayed per second,
// the latency a relayed event sees (median, 99th percentile) next to a
// direct ENet link without the server, and the server's memory per match.
#include "platform/match/MatchWire.h"
#include "platform/match/MatchService.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double nowUs() { return std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count(); }

// The server as a child process; its first line names the port it took.
struct ServerProcess {
    pid_t pid = 0;
    uint16_t port = 0;
    std::FILE* out = nullptr;

    bool start(const std::vector<std::string>& extra)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> args = {TESS_MATCH_SERVER, "--listen", "127.0.0.1:0", "--stop-after", "600"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        const int rc = posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (rc != 0) return false;
        out = fdopen(fds[0], "r");
        char line[256];
        while (out && std::fgets(line, sizeof line, out)) {
            if (const char* p = std::strstr(line, "listening on 127.0.0.1:")) {
                port = uint16_t(std::atoi(p + std::strlen("listening on 127.0.0.1:")));
                // The rest of its log is drained so the pipe never fills.
                std::thread([f = out] { char l[512]; while (std::fgets(l, sizeof l, f)) { if (getenv("BENCH_SERVER_LOG")) fputs(l, stderr); } }).detach();
                return port != 0;
            }
        }
        return false;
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
        return -1;
    }
    // User plus system time of the server so far.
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
    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }
    ~ServerProcess() { stop(); }
};

std::vector<uint8_t> event(int kind, std::initializer_list<int> values, size_t length)
{
    std::vector<uint8_t> b(length, 0);
    b[0] = uint8_t(kind);
    size_t at = 1;
    for (int v : values) {
        const uint32_t u = uint32_t(v);
        b[at] = uint8_t(u >> 24), b[at + 1] = uint8_t(u >> 16), b[at + 2] = uint8_t(u >> 8), b[at + 3] = uint8_t(u);
        at += 4;
    }
    return b;
}

void sendRaw(ENetPeer* peer, const match::Bytes& b)
{
    ENetPacket* p = enet_packet_create(b.data.data(), b.length, ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, 0, p) != 0) enet_packet_destroy(p);
}

// One side of a bot match.
struct Bot {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false, started = false, ready = false, first = false, myTurn = false, readyEarly = false;
    std::deque<double> sentAt;   // send times of my events not yet seen by the other side
    size_t turnStep = 0;
    double nextSend = 0;
};

struct Load {
    int matches = 100;
    double eventGapUs = 0;   // 0: as fast as the turns allow
    double seconds = 3;
};

struct Result {
    uint64_t events = 0;
    double seconds = 0;
    std::vector<double> latencyUs;
    bool ok = false;
    std::string why;
};

// Each turn: pick and release a piece three times, then pick it and place it.
// Once connected, a bot asks for a match.
void askForMatch(Bot& me)
{
    me.connected = true;
    match::Record r{};
    r[0] = 'k', r[1] = 'r';
    sendRaw(me.peer, match::encodeWant(r, "bot"));
}

// Its match has begun: who moves first, and this side is ready.
void matchStarted(Bot& me, const match::Message& m)
{
    me.started = true;
    me.first = me.myTurn = m.flag == 1;
    sendRaw(me.peer, match::encodeSimple(match::C_READY));
}

const std::vector<std::vector<uint8_t>>& turnEvents()
{
    static const std::vector<std::vector<uint8_t>> t = {event(2, {0}, 5), event(1, {0}, 5), event(2, {1}, 5),
                                                        event(1, {1}, 5), event(2, {2}, 5), event(1, {2}, 5),
                                                        event(2, {0}, 5), event(1, {0}, 5), event(3, {0, 4, 2}, 13)};
    return t;
}

// Plays `pairs` bot matches on this thread until `until`; latencies and counts go to `out`.
void drive(std::vector<Bot>& bots, const Load& load, double measureFrom, double until, Result& out)
{
    ENetEvent e;
    // Only sockets with something to read are serviced, so the loop costs one
    // poll, not a receive call per bot.
    std::vector<pollfd> fds(bots.size());
    for (size_t i = 0; i < bots.size(); ++i) fds[i] = {bots[i].host->socket, POLLIN, 0};
    double lastSweep = 0;
    while (nowUs() < until) {
        poll(fds.data(), fds.size(), 0);
        const bool sweep = nowUs() - lastSweep > 50'000;   // ENet's own resends and pings
        if (sweep) lastSweep = nowUs();
        for (size_t i = 0; i < bots.size(); ++i) {
            Bot& me = bots[i];
            Bot& other = bots[i ^ 1];
            const bool readable = (fds[i].revents & POLLIN) != 0;
            fds[i].revents = 0;
            while ((readable || sweep) && enet_host_service(me.host, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    askForMatch(me);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    match::Message m;
                    const double t = nowUs();
                    if (match::decode(e.packet->data, e.packet->dataLength, m)) {
                        if (m.type == match::S_START) {
                            matchStarted(me, m);
                        } else if (m.type == match::S_READY) {
                            me.readyEarly = true;
                        } else if (m.type == match::S_EVENT && !other.sentAt.empty()) {
                            const double sent = other.sentAt.front();
                            other.sentAt.pop_front();
                            if (sent >= measureFrom) {
                                out.latencyUs.push_back(t - sent);
                                ++out.events;
                            }
                            if (m.event[0] == 3) {
                                me.myTurn = true;
                                me.turnStep = 0;
                            }
                        }
                    }
                    enet_packet_destroy(e.packet);
                }
            }
            if (me.readyEarly && !me.ready) {
                me.ready = true;
                if (me.first) {
                    const auto deal = event(5, {0, 100, 200}, 25);
                    me.sentAt.push_back(0);   // keeps the queue in step; not measured
                    sendRaw(me.peer, match::encodeEvent(match::C_EVENT, deal.data(), deal.size()));
                }
            }
            if (!me.ready || !me.myTurn) continue;
            // The first player's deal went out with readiness; the other's first turn comes after a move.
            const double t = nowUs();
            if (t < me.nextSend) continue;
            const auto& ev = turnEvents()[me.turnStep];
            me.sentAt.push_back(t);
            sendRaw(me.peer, match::encodeEvent(match::C_EVENT, ev.data(), ev.size()));
            me.nextSend = t + load.eventGapUs;
            if (++me.turnStep == turnEvents().size()) me.myTurn = false;
        }
        for (Bot& b : bots) enet_host_flush(b.host);
    }
}

// Handles what arrived for one bot during set-up: the start of its match.
void setUpEvents(Bot& me)
{
    ENetEvent e;
    while (enet_host_service(me.host, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            askForMatch(me);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            match::Message m;
            if (match::decode(e.packet->data, e.packet->dataLength, m) && m.type == match::S_START) {
                matchStarted(me, m);
            } else if (m.type == match::S_READY) {
                me.readyEarly = true;   // the turns begin with the measurement
            }
            enet_packet_destroy(e.packet);
        }
    }
}

Result run(uint16_t port, const Load& load, int threads)
{
    match::enetUp();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // The server pairs in arrival order, so the two bots of a match ask one
    // after the other and the next pair only once they are paired.
    std::vector<Bot> all;
    all.reserve(size_t(load.matches) * 2);
    double lastKeepAlive = nowUs();
    for (int m = 0; m < load.matches; ++m) {
        for (int s = 0; s < 2; ++s) {
            Bot b;
            b.host = enet_host_create(nullptr, 1, 1, 0, 0);
            b.peer = enet_host_connect(b.host, &address, 1, 0);
            all.push_back(b);
        }
        Bot& a = all[all.size() - 2];
        Bot& b = all.back();
        const double deadline = nowUs() + 3e6;
        while (!(a.started && b.started) && nowUs() < deadline) {
            setUpEvents(a);
            if (a.connected) setUpEvents(b);
            if (nowUs() - lastKeepAlive > 2e5) {
                // Earlier bots answer the server's pings while the rest connect.
                for (size_t i = 0; i + 2 < all.size(); ++i) setUpEvents(all[i]);
                lastKeepAlive = nowUs();
            }
        }
    }
    size_t started = 0;
    for (Bot& b : all) started += b.started;
    std::vector<std::vector<Bot>> groups(static_cast<size_t>(threads));
    for (size_t i = 0; i < all.size(); i += 2) {
        auto& g = groups[(i / 2) % size_t(threads)];
        g.push_back(all[i]);
        g.push_back(all[i + 1]);
    }
    const double start = nowUs();
    const double measureFrom = start + 1.0e6;   // first turns under way
    const double until = measureFrom + load.seconds * 1e6;
    std::vector<Result> parts(static_cast<size_t>(threads));
    std::vector<std::thread> ts;
    for (int t = 0; t < threads; ++t)
        ts.emplace_back([&, t] { drive(groups[size_t(t)], load, measureFrom, until, parts[size_t(t)]); });
    for (auto& t : ts) t.join();
    Result r;
    r.seconds = load.seconds;
    for (auto& p : parts) {
        r.events += p.events;
        r.latencyUs.insert(r.latencyUs.end(), p.latencyUs.begin(), p.latencyUs.end());
    }
    size_t readyBots = 0;
    for (auto& g : groups)
        for (Bot& b : g) {
            readyBots += b.ready;
            enet_peer_disconnect_now(b.peer, 0);
            enet_host_flush(b.host);
            enet_host_destroy(b.host);
        }
    r.ok = readyBots == size_t(load.matches) * 2;
    r.why = std::to_string(started) + " started, " + std::to_string(readyBots) + " ready of " + std::to_string(all.size());
    return r;
}

double percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// Pairs of matches can only be made in the same thread's order if both
// sides of a pair ask one after the other: the bots of a pair are adjacent
// and connect in order, and the server pairs in arrival order.
void report(benchmark::State& state, const Result& r)
{
    if (!r.ok) state.SkipWithError(("not every bot got into a match: " + r.why).c_str());
    state.counters["events/s"] = double(r.events) / r.seconds;
    state.counters["median_us"] = percentile(r.latencyUs, 0.5);
    state.counters["p99_us"] = percentile(r.latencyUs, 0.99);
}

void BM_Relay(benchmark::State& state, double eventGapUs, bool unlimited)
{
    for (auto _ : state) {
        ServerProcess server;
        std::vector<std::string> extra;
        // Measuring capacity: the flood limit would stop a client long before the server tires.
        if (unlimited) extra = {"--flood-rate", "10000000", "--flood-burst", "10000000"};
        if (!server.start(extra)) { state.SkipWithError("the server did not start"); return; }
        Load load;
        load.eventGapUs = eventGapUs;
        const double cpu0 = server.cpuSeconds();
        const Result r = run(server.port, load, 2);
        const double cpu = server.cpuSeconds() - cpu0;
        report(state, r);
        // The server's own share of a core while it relayed, connections included.
        state.counters["server_cpu_s"] = cpu;
    }
}

// A person's pace: each side to move sends an event every 100 ms.
void BM_Relay100MatchesHumanPace(benchmark::State& state) { BM_Relay(state, 100'000, false); }
// As fast as the turns allow: each event goes out as soon as the last one did.
void BM_Relay100MatchesSaturated(benchmark::State& state) { BM_Relay(state, 0, true); }
BENCHMARK(BM_Relay100MatchesHumanPace)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Relay100MatchesSaturated)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same bots talking straight to each other over ENet, no server: what
// the relay adds is the difference.
void BM_DirectLinkNoServer(benchmark::State& state)
{
    match::enetUp();
    for (auto _ : state) {
        ENetAddress any{};
        enet_address_set_host_ip(&any, "127.0.0.1");
        any.port = 0;
        ENetHost* a = enet_host_create(&any, 1, 1, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(a->socket, &bound);
        ENetHost* b = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetPeer* toA = enet_host_connect(b, &bound, 1, 0);
        ENetEvent e;
        bool up = false;
        const double deadline = nowUs() + 2e6;
        while (!up && nowUs() < deadline) {
            enet_host_service(a, &e, 0);
            if (enet_host_service(b, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) up = true;
        }
        std::vector<double> lat;
        const double until = nowUs() + 2e6;
        double next = 0;
        std::deque<double> sent;
        const auto ev = event(2, {0}, 5);
        while (nowUs() < until) {
            const double t = nowUs();
            if (t >= next) {
                sent.push_back(t);
                sendRaw(toA, match::encodeEvent(match::C_EVENT, ev.data(), ev.size()));
                enet_host_flush(b);
                next = t + 1000;
            }
            while (enet_host_service(a, &e, 0) > 0)
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    lat.push_back(nowUs() - sent.front());
                    sent.pop_front();
                    enet_packet_destroy(e.packet);
                }
            enet_host_service(b, &e, 0);
        }
        state.counters["median_us"] = percentile(lat, 0.5);
        state.counters["p99_us"] = percentile(lat, 0.99);
        enet_host_destroy(b);
        enet_host_destroy(a);
    }
}
BENCHMARK(BM_DirectLinkNoServer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Server memory: resident size with no one, then with N matches in play.
void BM_ServerMemoryPerMatch(benchmark::State& state)
{
    const int matches = int(state.range(0));
    for (auto _ : state) {
        ServerProcess server;
        if (!server.start({})) { state.SkipWithError("the server did not start"); return; }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long idle = server.rssKb();
        std::atomic<long> busy{0};
        Load load;
        load.matches = matches;
        load.eventGapUs = 100'000;
        load.seconds = 4;
        std::thread probe([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(4000));
            busy = server.rssKb();
        });
        const Result r = run(server.port, load, 2);
        probe.join();
        if (!r.ok) state.SkipWithError(("not every bot got into a match: " + r.why).c_str());
        state.counters["idle_kB"] = double(idle);
        state.counters["busy_kB"] = double(busy);
        state.counters["kB/match"] = double(busy - idle) / matches;
    }
}
BENCHMARK(BM_ServerMemoryPerMatch)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
