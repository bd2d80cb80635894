// The match service under load, beside its yardstick in the same run: the
// load generator (tools/loadgen) plays N simultaneous bot matches on
// loopback, first through a bare ENet echo relay (pairs connections, hands
// every packet on, no rules), then through tessarinth-match, on the same
// ports layout and the same bots. Counters: events per second, the latency
// of a relayed event (median, 99th percentile), the server's CPU per 1,000
// events and memory per match, and each as a ratio to the echo relay.
#include "tools/loadgen/ProcFigures.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>


namespace {

struct Child {
    pid_t pid = 0;
    std::FILE* out = nullptr;
    bool start(std::vector<std::string> args)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t bench = getpid();
        pid = fork();
        if (pid == 0) {
            // Redis and the relays end with the bench, even one stopped by a signal.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != bench) _exit(1);
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) { close(fds[0]); pid = 0; return false; }
        out = fdopen(fds[0], "r");
        return true;
    }
    // The port of the first "listening on 127.0.0.1:PORT" line; the rest of the output is drained.
    int port()
    {
        char line[512];
        while (out && std::fgets(line, sizeof line, out)) {
            if (const char* p = std::strstr(line, "listening on 127.0.0.1:")) {
                const int port = std::atoi(p + std::strlen("listening on 127.0.0.1:"));
                std::thread([f = out] { char l[512]; while (std::fgets(l, sizeof l, f)) {} }).detach();
                out = nullptr;
                return port;
            }
        }
        return 0;
    }
    std::string readAll()
    {
        std::string s;
        char buf[4096];
        size_t n;
        while (out && (n = std::fread(buf, 1, sizeof buf, out)) > 0) s.append(buf, n);
        return s;
    }
    int wait()
    {
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void stop()
    {
        if (pid > 0) kill(pid, SIGTERM), wait();
    }
    ~Child() { stop(); }
};

using Figures = std::map<std::string, double>;

// The machine is shared: TESS_RELAY_CPUS and TESS_LOADGEN_CPUS (taskset lists)
// keep the relays and the load generator on cores of their own.
std::vector<std::string> pinned(const char* variable, std::vector<std::string> args)
{
    const char* cpus = std::getenv(variable);
    if (cpus && *cpus) args.insert(args.begin(), {"taskset", "-c", cpus});
    return args;
}

// One load generator run against `relays` processes made by `startRelay`.
bool measure(int relays, bool echo, int matches, const std::string& pace, double seconds, Figures& out, std::string& why)
{
    std::vector<Child> procs(size_t(relays) + 1);
    Child& redis = procs.back();
    std::string redisAddress;
    if (relays > 1 && !echo) {
        const int port = 20000 + int(getpid() % 20000);
        redisAddress = "127.0.0.1:" + std::to_string(port);
        if (!redis.start(pinned("TESS_RELAY_CPUS", {"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                                                    "--appendonly", "no", "--loglevel", "warning"}))) { why = "redis-server did not start"; return false; }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const int perRelay = (2 * matches) / relays + 64;
    // Large runs: hosts of about 1,000 peers (each service of a host walks all
    // of its peers), the same for the echo relay; one relay alone gets two I/O
    // threads for them (the echo relay has its one thread, and its CPU is beside it).
    const std::vector<std::string> hosts =
        matches >= 10000 ? std::vector<std::string>{"--hosts", std::to_string(std::max(1, perRelay / 1000))} : std::vector<std::string>{};
    // TESS_RELAY_IO=N sets their number (0: the rules' thread serves the hosts).
    const char* ioVar = std::getenv("TESS_RELAY_IO");
    const std::string io = ioVar ? ioVar : relays == 1 && matches >= 10000 ? "2" : "0";
    std::string targets, pids;
    std::vector<long> idle;
    for (int r = 0; r < relays; ++r) {
        std::vector<std::string> args;
        if (echo) args = {TESS_LOADGEN, "echo", "--listen", "127.0.0.1:0", "--max-peers", std::to_string(perRelay)};
        else {
            args = {TESS_MATCH_SERVER, "--listen", "127.0.0.1:0", "--max-peers", std::to_string(perRelay), "--stop-after", "900"};
            if (io != "0") args.insert(args.end(), {"--io-threads", io});
            if (pace == "closed") args.insert(args.end(), {"--flood-rate", "10000000", "--flood-burst", "10000000"});
            if (!redisAddress.empty()) args.insert(args.end(), {"--redis", redisAddress});
        }
        args.insert(args.end(), hosts.begin(), hosts.end());
        if (!procs[size_t(r)].start(pinned("TESS_RELAY_CPUS", args))) { why = "a relay did not start"; return false; }
        const int port = procs[size_t(r)].port();
        if (!port) { why = "a relay did not say its port"; return false; }
        targets += (r ? "," : "") + std::string("127.0.0.1:") + std::to_string(port);
        pids += (r ? "," : "") + std::to_string(procs[size_t(r)].pid);
        idle.push_back(procfig::residentKb(procs[size_t(r)].pid));
    }
    Child gen;
    std::vector<std::string> args = {TESS_LOADGEN, "run", "--target", targets, "--matches", std::to_string(matches), "--pace", pace,
                                     "--seconds", std::to_string(seconds), "--warmup", "3", "--watch", pids};
    if (const char* threads = std::getenv("TESS_LOADGEN_THREADS")) args.insert(args.end(), {"--threads", threads});
    if (echo) args.push_back("--echo");
    if (!gen.start(pinned("TESS_LOADGEN_CPUS", args))) { why = "the load generator did not start"; return false; }
    const std::string text = gen.readAll();
    const int rc = gen.wait();
    std::istringstream in(text);
    std::string kv;
    while (in >> kv)
        if (const size_t eq = kv.find('='); eq != std::string::npos) out[kv.substr(0, eq)] = std::atof(kv.c_str() + eq + 1);
    long idleSum = 0;
    for (long v : idle) idleSum += v;
    out["idle_rss_kb"] = double(idleSum);
    out["kb_per_match"] = (out["server_rss_kb"] - double(idleSum)) / matches;
    if (rc != 0 || out["events"] <= 0) { why = "the load generator failed: " + text; return false; }
    return true;
}

void BM_Relay(benchmark::State& state, int relays, const std::string& pace)
{
    const int matches = int(state.range(0));
    const double seconds = matches >= 10000 ? 15 : 10;
    for (auto _ : state) {
        Figures echo, match;
        std::string why;
        if (!measure(relays, true, matches, pace, seconds, echo, why) || !measure(relays, false, matches, pace, seconds, match, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.counters["events/s"] = match["events_per_s"];
        state.counters["echo_events/s"] = echo["events_per_s"];
        state.counters["x_echo_events"] = match["events_per_s"] / echo["events_per_s"];
        state.counters["median_us"] = match["median_us"];
        state.counters["p99_us"] = match["p99_us"];
        state.counters["echo_median_us"] = echo["median_us"];
        state.counters["echo_p99_us"] = echo["p99_us"];
        state.counters["added_p99_us"] = match["p99_us"] - echo["p99_us"];
        state.counters["cpu_ms/1k_events"] = match["cpu_ms_per_1000_events"];
        state.counters["echo_cpu_ms/1k_events"] = echo["cpu_ms_per_1000_events"];
        state.counters["kB/match"] = match["kb_per_match"];
        state.counters["echo_kB/match"] = echo["kb_per_match"];
        state.counters["MB_resident"] = match["server_rss_kb"] / 1024;
        state.counters["echo_MB_resident"] = echo["server_rss_kb"] / 1024;
        state.counters["in_play_at_end"] = match["playing_at_end"];
        state.counters["echo_in_play_at_end"] = echo["playing_at_end"];
        // The load generator's own share: if it nears its cores, the figures are its.
        state.counters["loadgen_cpu_ms/1k_events"] = match["events"] > 0 ? match["loadgen_cpu_s"] * 1e6 / match["events"] : 0;
    }
}

// A person's pace: the side to move sends an event every 500 ms (pick, release, move: 1.5 s a turn).
void BM_Paced(benchmark::State& state) { BM_Relay(state, 1, "500"); }
// Closed loop: each match sends its next event as soon as the last one arrived.
void BM_Closed(benchmark::State& state) { BM_Relay(state, 1, "closed"); }
// Three relays sharing their queue in Redis (three echo relays beside them).
void BM_ThreeRelaysPaced(benchmark::State& state) { BM_Relay(state, 3, "500"); }

BENCHMARK(BM_Paced)->Arg(1000)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Closed)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ThreeRelaysPaced)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
