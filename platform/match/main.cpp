// tessarinth-match: pairs players who ask for a two-player match and relays
// their moves. Loopback only unless --listen names another address.
#include "platform/match/MatchService.h"
#include "platform/match/RelayService.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/time.h>

namespace {

// The handler does nothing but set this flag, since logging or closing sockets is not allowed
// inside a signal handler. The main loop does the real stopping.
std::atomic<bool> stopping{false};
void onSignal(int) { stopping = true; }

// Writes one line with the time in UTC, so logs from several machines can be compared.
// Microseconds are cut to milliseconds: 45678 is printed as .045.
void logLine(const std::string& line)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm t{};
    gmtime_r(&tv.tv_sec, &t);
    std::printf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ %s\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec, int(tv.tv_usec / 1000), line.c_str());
    // Output to a pipe or file is buffered in blocks; without the flush, lines would show up late
    // and be lost if the process were killed.
    std::fflush(stdout);
}

const char* const USAGE =
    "usage: tessarinth-match [options]\n"
    "  --listen ADDR:PORT     where to listen (default 127.0.0.1:7461; port 0 picks a free one)\n"
    "  --ws-port PORT         also take WebSocket players on this TCP port, path /match (0: any free port)\n"
    "  --redis HOST:PORT      share the waiting queue with other relays through this Redis\n"
    "  --link ADDR:PORT       where other relays reach this one (default: the --listen address, any free port)\n"
    "  --max-peers N          connections at once (default 4000; past 4000 takes several ENet hosts)\n"
    "  --hosts N              ENet hosts sharing the UDP port (default: 4000 connections each)\n"
    "  --io-threads N         threads that serve the ENet hosts, each its share (default 0: the rules' thread)\n"
    "  --peer-timeout MS      drop a peer that stops answering after MS (default 10000)\n"
    "  --flood-rate N         messages a second a client may keep sending (default 50)\n"
    "  --flood-burst N        messages a client may send at once (default 100)\n"
    "  --turn-silence S       a side to move that says nothing for S seconds has gone (default 45)\n"
    "  --stop-after S         stop by itself after S seconds (tests)\n"
    "  --seed N               fixed seed for who moves first\n"
    "  --help                 this text\n";

// Takes the whole text or nothing: "50ms" fails on the leftover letters, an empty string on end ==
// text, and "nan" on the range test. "1e3" passes as 1000. Both bounds are included, and `out` is
// written even when the result is false.
bool number(const char* text, double lo, double hi, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == 0 && out >= lo && out <= hi;
}

} // namespace

// Exit status 2 means a bad command line, 1 that the service could not open, and 0 a normal stop
// or --help.
int main(int argc, char** argv)
{
    match::RelayOptions o;
    std::string listen = "127.0.0.1:" + std::to_string(match::DEFAULT_PORT);
    // Below zero means no limit. 0 is a real value: it stops after the first round of service.
    double stopAfter = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Reads the number after the current option and moves i past it, so the loop does not take
        // the number for an option. On a missing or bad number it ends the program, so the callers
        // need no check.
        auto value = [&](double lo, double hi, double& out) {
            if (i + 1 >= argc || !number(argv[i + 1], lo, hi, out)) {
                std::fprintf(stderr, "tessarinth-match: %s needs a number from %g to %g\n%s", a.c_str(), lo, hi, USAGE);
                std::exit(2);
            }
            ++i;
        };
        // Numbers are read as double, and integer options drop the fraction: --max-peers 10.9
        // gives 10. --turn-silence is multiplied before the cast, so 1.5 becomes 1500 ms.
        double v = 0;
        if (a == "--help" || a == "-h") { std::fputs(USAGE, stdout); return 0; }
        else if (a == "--listen" && i + 1 < argc) listen = argv[++i];
        else if (a == "--redis" && i + 1 < argc) o.redis = argv[++i];
        else if (a == "--link" && i + 1 < argc) o.link = argv[++i];
        else if (a == "--max-peers") { value(2, 64 * double(match::PEERS_PER_HOST), v); o.limits.maxPeers = size_t(v); }
        else if (a == "--hosts") { value(1, 64, v); o.hosts = int(v); }
        else if (a == "--io-threads") { value(0, 64, v); o.ioThreads = int(v); }
        else if (a == "--ws-port") { value(0, 65535, v); o.wsPort = int(v); }
        else if (a == "--peer-timeout") { value(500, 120000, v); o.peerTimeoutMs = uint32_t(v); }
        else if (a == "--flood-rate") { value(1, 1e7, v); o.limits.floodRate = v; }
        else if (a == "--flood-burst") { value(1, 1e7, v); o.limits.floodBurst = v; }
        else if (a == "--turn-silence") { value(1, 3600, v); o.limits.turnSilenceMs = uint64_t(v * 1000); }
        else if (a == "--stop-after") { value(0, 1e7, v); stopAfter = v; }
        else if (a == "--seed") { value(1, 4294967295.0, v); o.seed = uint32_t(v); }
        else {
            // A text option such as --redis in last place also lands here, because its branch
            // requires a following argument.
            std::fprintf(stderr, "tessarinth-match: unknown or incomplete option '%s'\n%s", a.c_str(), USAGE);
            return 2;
        }
    }
    // Done after the loop, so the last --listen wins and the default goes through the same
    // parsing.
    if (!match::splitAddress(listen, o.host, o.port)) {
        std::fprintf(stderr, "tessarinth-match: --listen needs ADDR:PORT, not '%s'\n", listen.c_str());
        return 2;
    }

    // Installed before open(), so a signal during start-up is remembered: the loop is then
    // skipped, and the summary and close() still run.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    match::RelayService service;
    std::string error;
    if (!service.open(o, logLine, error)) {
        std::fprintf(stderr, "tessarinth-match: %s\n", error.c_str());
        return 1;
    }
    logLine("listening on " + o.host + ":" + std::to_string(service.port()) +
            (service.hostCount() > 1 ? " (" + std::to_string(service.hostCount()) + " hosts)" : std::string()));
    // Port 0 asks for any free port, so only a negative value counts as off.
    if (o.wsPort >= 0)
        logLine("listening for WebSocket players on " + o.host + ":" + std::to_string(service.wsPort()) + o.wsPath);
    const uint64_t started = match::MatchService::nowMs();
    while (!stopping) {
        service.service(50);
        // Seconds against milliseconds: 2.5 stops at 2500. Both this and the flag are looked at
        // between rounds, so stopping waits for the current round to return.
        if (stopAfter >= 0 && double(match::MatchService::nowMs() - started) >= stopAfter * 1000) break;
    }
    // Copied while the service is still open, so the summary does not depend on anything after
    // close().
    const match::ServerStats s = service.server()->stats();
    logLine("stopping: " + std::to_string(s.matchesStarted) + " matches, " + std::to_string(s.eventsRelayed) +
            " events relayed, " + std::to_string(s.dropped) + " messages dropped, " + std::to_string(s.floods) +
            " floods, " + std::to_string(s.silent) + " silent peers");
    service.close();
    return 0;
}
