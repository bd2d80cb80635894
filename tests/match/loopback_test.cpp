// The desktop host's client and the server over real ENet on 127.0.0.1.
#include "platform/desktop/host/MatchClient.h"
#include "platform/match/MatchService.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace match;

namespace {

// One player's end of the connection: a real client plus a record of everything its callbacks
// report. The callbacks capture `this`, so a Side has to stay where it was built; the tests keep
// it as a local and pass pointers. `client` is declared last and so destroyed first, while the
// strings and the vector its callbacks write to still exist.
struct Side {
    std::vector<std::string> seen;   // what the callbacks reported, in order
    bool meFirst = false;
    std::string opponent;
    std::unique_ptr<MatchClient> client;

    explicit Side()
    {
        MatchClient::Callbacks cb;
        cb.queued = [this] { seen.push_back("queued"); };
        cb.start = [this](bool first, const Record& r, const std::string& name) {
            meFirst = first;
            // The record bytes carry no terminator, hence the explicit length of 2. Name "bob"
            // with a record starting 'd', 'e' gives "bob/de".
            opponent = name + "/" + std::string(reinterpret_cast<const char*>(r.data()), 2);
            seen.push_back("start");
        };
        cb.ready = [this] { seen.push_back("ready"); };
        // Keeps only the kind byte and the length: a 25-byte event starting with 5 becomes "event
        // 5/25".
        cb.event = [this](const uint8_t* e, size_t n) { seen.push_back("event " + std::to_string(e[0]) + "/" + std::to_string(n)); };
        cb.result = [this](int code) { seen.push_back("result " + std::to_string(code)); };
        cb.failed = [this](const std::string& why, bool inMatch) { seen.push_back("failed " + why + (inMatch ? " (in a match)" : "")); };
        client = std::make_unique<MatchClient>(cb);
    }
    // Compares whole entries, so a "failed ..." entry is found only with its full text; a prefix
    // needs its own check.
    bool saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }
};

Record country(char a, char b)
{
    Record r{};
    r[0] = uint8_t(a), r[1] = uint8_t(b);
    return r;
}

// Serves and polls until `done` or two seconds have passed.
bool until(MatchService* service, std::vector<Side*> sides, const std::function<bool()>& done)
{
    // The deadline turns a message that never arrives into a failed assertion instead of a hang.
    const uint64_t end = MatchService::nowMs() + 2000;
    while (MatchService::nowMs() < end) {
        // Server and clients share this one thread, so nothing moves unless each gets its turn
        // here. A null service leaves only the clients running.
        if (service) service->service(1);
        for (Side* s : sides) s->client->poll();
        // Checked after the polling, so even a condition that already holds costs one round.
        if (done()) return true;
    }
    return false;
}

} // namespace

TEST(MatchLoopback, TwoClientsPlayThroughTheRealServer)
{
    MatchService service;
    ServiceOptions o;
    // Port 0 lets the system choose a free port; the real number is read back with port() once
    // open() has succeeded.
    o.port = 0;
    std::vector<std::string> log;
    std::string error;
    ASSERT_TRUE(service.open(o, [&](const std::string& l) { log.push_back(l); }, error)) << error;
    const std::string address = "127.0.0.1:" + std::to_string(service.port());

    Side a, b;
    ASSERT_TRUE(a.client->setAddress(address, error));
    ASSERT_TRUE(b.client->setAddress(address, error));
    a.client->request(country('k', 'r'), "alice");
    b.client->request(country('d', 'e'), "bob");
    ASSERT_TRUE(until(&service, {&a, &b}, [&] { return a.saw("start") && b.saw("start"); }));
    // Which side starts is the server's choice, so the test only requires that the two differ.
    EXPECT_NE(a.meFirst, b.meFirst);
    EXPECT_EQ(a.opponent, "bob/de");
    EXPECT_EQ(b.opponent, "alice/kr");

    a.client->ready();
    b.client->ready();
    ASSERT_TRUE(until(&service, {&a, &b}, [&] { return a.saw("ready") && b.saw("ready"); }));

    // Only the side that moves first may deal the first tray, so the roles follow `meFirst`, not
    // the order of joining.
    Side& first = a.meFirst ? a : b;
    Side& second = a.meFirst ? b : a;
    // The kind byte, then big-endian 32-bit values: 0, 100 and 3 * 256 + 33 = 801. The twelve
    // bytes left over stay zero.
    const uint8_t deal[25] = {5, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 3, 33};
    const uint8_t pick[5] = {2, 0, 0, 0, 1};
    const uint8_t release[5] = {1, 0, 0, 0, 1};
    // Slot 1 onto cell (4, 2).
    const uint8_t move[13] = {3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2};
    first.client->event(deal, 25);
    first.client->event(pick, 5);
    first.client->event(release, 5);
    first.client->event(move, 13);
    ASSERT_TRUE(until(&service, {&a, &b}, [&] { return second.client->eventsReceived() == 4; }));
    // Takes only the last four entries, leaving out what was reported while pairing and getting
    // ready.
    const std::vector<std::string> events(second.seen.end() - 4, second.seen.end());
    EXPECT_EQ(events, (std::vector<std::string>{"event 5/25", "event 2/5", "event 1/5", "event 3/13"}));
    EXPECT_EQ(first.client->eventsSent(), 4u);

    // The first player's connection goes: the other is told it won.
    first.client->close();
    ASSERT_TRUE(until(&service, {&second}, [&] { return second.saw("result 4"); }));
    EXPECT_EQ(service.server()->stats().leaves, 1u);
    // The wait that follows passes no service, so only the client is polled. It matches just the
    // prefix "failed", leaving the reason open.
    service.close();
    // And once the service itself is gone, the remaining side hears of it.
    ASSERT_TRUE(until(nullptr, {&second}, [&] { return second.seen.back().rfind("failed", 0) == 0; }));
}

TEST(MatchLoopback, AServiceThatIsNotThereIsReported)
{
    uint16_t port = 0;
    {
        // A port that was free a moment ago and has nobody listening now.
        MatchService probe;
        ServiceOptions o;
        o.port = 0;
        std::string error;
        ASSERT_TRUE(probe.open(o, nullptr, error));
        // Copied out before the probe goes out of scope.
        port = probe.port();
    }
    Side s;
    std::string error;
    ASSERT_TRUE(s.client->setAddress("127.0.0.1:" + std::to_string(port), error));
    // Has to run out well inside the two seconds that until() waits.
    s.client->setConnectTimeout(300);
    s.client->request(country('k', 'r'), "alice");
    ASSERT_TRUE(until(nullptr, {&s}, [&] { return !s.seen.empty(); }));
    // Full equality also shows that the failure was not reported as happening in a match, which
    // would add a suffix.
    EXPECT_EQ(s.seen.back(), "failed cannot reach the match service at 127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(s.client->isConnected());

    EXPECT_FALSE(s.client->setAddress("nowhere", error));
    EXPECT_FALSE(s.client->setAddress("127.0.0.1:0", error));
}

TEST(MatchLoopback, AClientThatPlacesWhereNoPieceCanGoLosesAtOnce)
{
    std::vector<std::string> log;   // before the service, which logs while it closes
    MatchService service;
    ServiceOptions o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(service.open(o, [&](const std::string& l) { log.push_back(l); }, error)) << error;
    const std::string address = "127.0.0.1:" + std::to_string(service.port());
    Side a, b;
    ASSERT_TRUE(a.client->setAddress(address, error));
    ASSERT_TRUE(b.client->setAddress(address, error));
    a.client->request(country('k', 'r'), "alice");
    b.client->request(country('d', 'e'), "bob");
    ASSERT_TRUE(until(&service, {&a, &b}, [&] { return a.saw("start") && b.saw("start"); }));
    a.client->ready();
    b.client->ready();
    ASSERT_TRUE(until(&service, {&a, &b}, [&] { return a.saw("ready") && b.saw("ready"); }));
    Side& cheat = a.meFirst ? a : b;
    Side& honest = a.meFirst ? b : a;
    // The deal has to come first: without a tray the placement would be refused for that reason
    // instead. Slot 0 gets piece 0, a single cell, so only the position can be at fault.
    const uint8_t deal[25] = {5, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 3, 33};
    // Cell (0, 0) is in the table but outside the hexagon of a side-5 board.
    const uint8_t outside[13] = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    cheat.client->event(deal, 25);
    cheat.client->event(outside, 13);
    ASSERT_TRUE(until(&service, {&a, &b}, [&] { return honest.saw("result 4") && cheat.saw("result 6"); }));
    EXPECT_EQ(honest.client->eventsReceived(), 1u) << "only the deal was relayed";
    EXPECT_EQ(service.server()->stats().forfeits, 1u);
    // The counter shows that there was a forfeit; the log line shows it was for the placement.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("forfeits: a placement that does not fit the board") != std::string::npos;
    }));
}
