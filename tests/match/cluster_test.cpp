// Relays sharing one waiting queue in a Redis of the test's own, on 127.0.0.1.
#include "platform/desktop/host/MatchClient.h"
#include "platform/match/MatchService.h"
#include "platform/match/RelayService.h"
#include "platform/match/WsClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace match;

namespace {

uint16_t freeTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool accepts(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A Redis of the test's own: loopback, a free port, nothing written to disk.
struct Redis {
    uint16_t port = freeTcpPort();
    pid_t pid = -1;
    bool start()
    {
        const pid_t test = getpid();
        pid = fork();
        if (pid == 0) {
            // Redis has no time-out of its own: it ends with the test, even a killed one.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != test) _exit(1);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string p = std::to_string(port);
            execlp("redis-server", "redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "", "--appendonly",
                   "no", "--loglevel", "warning", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            if (accepts(port)) return true;
            usleep(10'000);
        }
        return false;
    }
    void stop()
    {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Redis() { stop(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

struct Relay {
    std::vector<std::string> log;
    RelayService service;
    bool open(const std::string& redis)
    {
        RelayOptions o;
        o.port = 0;
        o.wsPort = 0;
        o.redis = redis;
        std::string error;
        const bool ok = service.open(o, [this](const std::string& l) { log.push_back(l); }, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(service.port()); }
};

struct Player {
    std::vector<std::string> seen;
    bool meFirst = false;
    std::string opponent;
    std::unique_ptr<MatchClient> client;
    explicit Player(const std::string& address)
    {
        MatchClient::Callbacks cb;
        cb.queued = [this] { seen.push_back("queued"); };
        cb.start = [this](bool first, const Record&, const std::string& name) {
            meFirst = first;
            opponent = name;
            seen.push_back("start");
        };
        cb.ready = [this] { seen.push_back("ready"); };
        cb.event = [this](const uint8_t* e, size_t n) { seen.push_back("event " + std::to_string(e[0]) + "/" + std::to_string(n)); };
        cb.result = [this](int code) { seen.push_back("result " + std::to_string(code)); };
        cb.failed = [this](const std::string& why, bool) { seen.push_back("failed " + why); };
        client = std::make_unique<MatchClient>(cb);
        std::string error;
        EXPECT_TRUE(client->setAddress(address, error)) << error;
    }
    bool saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }
    size_t count(const std::string& what) const { return size_t(std::count(seen.begin(), seen.end(), what)); }
};

bool until(std::vector<Relay*> relays, std::vector<Player*> players, const std::function<bool()>& done, uint64_t ms = 4000)
{
    const uint64_t end = MatchService::nowMs() + ms;
    while (MatchService::nowMs() < end) {
        for (Relay* r : relays) r->service.service(1);
        for (Player* p : players) p->client->poll();
        if (done()) return true;
    }
    return false;
}

const uint8_t DEAL[25] = {5, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 3, 33};
const uint8_t MOVE[13] = {3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2};
const uint8_t MOVE2[13] = {3, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 5};

// Starts a match between two players and has both sides ready.
void meet(std::vector<Relay*> relays, Player& a, Player& b)
{
    a.client->request(Record{}, "a");
    ASSERT_TRUE(until(relays, {&a, &b}, [&] { return a.saw("queued"); }));
    b.client->request(Record{}, "b");
    ASSERT_TRUE(until(relays, {&a, &b}, [&] { return a.saw("start") && b.saw("start"); }));
    EXPECT_NE(a.meFirst, b.meFirst);
    a.client->ready();
    b.client->ready();
    ASSERT_TRUE(until(relays, {&a, &b}, [&] { return a.saw("ready") && b.saw("ready"); }));
}

} // namespace

TEST(MatchCluster, PlayersOnTwoRelaysMeetAndTheMatchRunsWhereTheFirstWaited)
{
    Redis redis;
    ASSERT_TRUE(redis.start()) << "redis-server did not start";
    Relay r1, r2, r3;
    ASSERT_TRUE(r1.open(redis.address()) && r2.open(redis.address()) && r3.open(redis.address()));
    std::vector<Relay*> all{&r1, &r2, &r3};
    ASSERT_TRUE(until(all, {}, [&] { return r1.service.redisUp() && r2.service.redisUp() && r3.service.redisUp(); }));

    Player a(r1.address()), b(r2.address());
    meet(all, a, b);
    EXPECT_EQ(a.opponent, "b");
    EXPECT_EQ(b.opponent, "a");
    EXPECT_EQ(a.count("queued"), 1u);
    EXPECT_EQ(b.count("queued"), 1u);   // the relay that took it over says nothing twice
    EXPECT_EQ(r1.service.server()->matchCount(), 1u);
    EXPECT_EQ(r2.service.server()->matchCount(), 0u);
    EXPECT_EQ(r2.service.forwardedCount(), 1u);
    EXPECT_EQ(r1.service.remoteCount(), 1u);

    Player& first = a.meFirst ? a : b;
    Player& second = a.meFirst ? b : a;
    first.client->event(DEAL, 25);
    first.client->event(MOVE, 13);
    ASSERT_TRUE(until(all, {&a, &b}, [&] { return second.client->eventsReceived() == 2; }));
    second.client->event(MOVE2, 13);
    ASSERT_TRUE(until(all, {&a, &b}, [&] { return first.client->eventsReceived() == 1; }));
    EXPECT_EQ(first.seen.back(), "event 3/13");
    // The rules ran on one relay, which saw the turn pass both ways.
    EXPECT_EQ(r1.service.server()->stats().eventsRelayed, 3u);

    // The forwarded player leaves: the other wins, through the relay that runs the match.
    b.client->close();
    ASSERT_TRUE(until(all, {&a}, [&] { return a.saw("result 4"); }));
    ASSERT_TRUE(until(all, {}, [&] { return r2.service.forwardedCount() == 0 && r1.service.remoteCount() == 0; }));

    // A WebSocket player on a third relay meets the ENet player on the first.
    a.client->request(Record{}, "a");
    ASSERT_TRUE(until(all, {&a}, [&] { return a.count("queued") == 2; }));
    WsClient w;
    std::string error;
    ASSERT_TRUE(w.connect("127.0.0.1", r3.service.wsPort(), "/match", 2000, error)) << error;
    ASSERT_TRUE(w.sendMessage(encodeWant(Record{}, "web")));
    std::vector<Bytes> got;
    auto wsSaw = [&](uint8_t type) {
        w.poll(got);
        return std::any_of(got.begin(), got.end(), [&](const Bytes& m) { return m.length && m.data[0] == type; });
    };
    ASSERT_TRUE(until(all, {&a}, [&] { return a.count("start") == 2 && wsSaw(S_START); }));
    EXPECT_EQ(a.opponent, "web");
}

TEST(MatchCluster, ARedisRestartLosesNoMatchAndPairingResumes)
{
    Redis redis;
    ASSERT_TRUE(redis.start());
    Relay r1, r2;
    ASSERT_TRUE(r1.open(redis.address()) && r2.open(redis.address()));
    std::vector<Relay*> both{&r1, &r2};
    ASSERT_TRUE(until(both, {}, [&] { return r1.service.redisUp() && r2.service.redisUp(); }));
    Player a(r1.address()), b(r2.address());
    meet(both, a, b);
    Player& first = a.meFirst ? a : b;
    Player& second = a.meFirst ? b : a;
    first.client->event(DEAL, 25);
    ASSERT_TRUE(until(both, {&a, &b}, [&] { return second.client->eventsReceived() == 1; }));

    redis.stop();
    // Someone asks while Redis is away: it waits, and nothing else stops.
    Player c(r1.address()), d(r2.address());
    c.client->request(Record{}, "c");
    ASSERT_TRUE(until(both, {&a, &b, &c}, [&] { return c.saw("queued") && !r1.service.redisUp(); }));
    first.client->event(MOVE, 13);
    ASSERT_TRUE(until(both, {&a, &b, &c}, [&] { return second.client->eventsReceived() == 2; }));
    EXPECT_FALSE(c.saw("start"));

    ASSERT_TRUE(redis.start());
    ASSERT_TRUE(until(both, {&a, &b, &c}, [&] { return r1.service.redisUp() && r2.service.redisUp(); }));
    // The match goes on; the waiting player is back in the queue and meets the next one.
    second.client->event(MOVE2, 13);
    ASSERT_TRUE(until(both, {&a, &b, &c}, [&] { return first.client->eventsReceived() == 1; }));
    d.client->request(Record{}, "d");
    ASSERT_TRUE(until(both, {&a, &b, &c, &d}, [&] { return c.saw("start") && d.saw("start"); }));
    EXPECT_EQ(c.opponent, "d");
    EXPECT_FALSE(a.saw("result 4"));
    EXPECT_FALSE(b.saw("result 4"));
}

TEST(MatchCluster, ARelayThatStopsEndsOnlyItsOwnMatches)
{
    Redis redis;
    ASSERT_TRUE(redis.start());
    Relay r1, r2;
    auto r3 = std::make_unique<Relay>();
    ASSERT_TRUE(r1.open(redis.address()) && r2.open(redis.address()) && r3->open(redis.address()));
    ASSERT_TRUE(until({&r1, &r2, r3.get()}, {}, [&] { return r1.service.redisUp() && r2.service.redisUp() && r3->service.redisUp(); }));
    // a waits on the third relay and runs the match; b on the first is forwarded there.
    Player a(r3->address()), b(r1.address());
    meet({&r1, &r2, r3.get()}, a, b);
    ASSERT_EQ(r3->service.server()->matchCount(), 1u);
    // c and d play on the first and second relays, their match on the first.
    Player c(r1.address()), d(r2.address());
    meet({&r1, &r2, r3.get()}, c, d);
    // A player waits on the second relay for a match the third relay would run.
    Player e(r2.address());
    e.client->request(Record{}, "e");
    ASSERT_TRUE(until({&r1, &r2, r3.get()}, {&e}, [&] { return e.saw("queued"); }));

    r3->service.close();   // the third relay goes
    r3.reset();
    ASSERT_TRUE(until({&r1, &r2}, {&a, &b, &c, &d}, [&] { return !b.seen.empty() && b.seen.back().rfind("failed", 0) == 0; }));
    // b's relay let it go with the others (a relay that stops says so); the
    // other match is untouched and the waiting player still meets the next one.
    Player f(r1.address());
    f.client->request(Record{}, "f");
    ASSERT_TRUE(until({&r1, &r2}, {&c, &d, &e, &f}, [&] { return e.saw("start") && f.saw("start"); }));
    Player& first = c.meFirst ? c : d;
    Player& second = c.meFirst ? d : c;
    first.client->event(DEAL, 25);
    ASSERT_TRUE(until({&r1, &r2}, {&c, &d, &e, &f}, [&] { return second.client->eventsReceived() == 1; }));
    EXPECT_FALSE(c.saw("result 4"));
    EXPECT_FALSE(d.saw("result 4"));
}
