// The match service's rules without a network: a recording transport and a
// hand-driven clock. What a well-behaved pair of games sees, and what the
// server does with clients that misbehave.
#include "platform/match/MatchServer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace match;

namespace {

struct Wire : Transport {
    std::map<PeerId, std::vector<Message>> got;
    std::vector<PeerId> closed;
    void send(PeerId peer, const uint8_t* data, size_t length) override
    {
        Message m;
        EXPECT_TRUE(decode(data, length, m)) << "the server sent a malformed message";
        got[peer].push_back(m);
    }
    void disconnect(PeerId peer) override { closed.push_back(peer); }
    // Messages of one type the peer got, oldest first.
    std::vector<Message> of(PeerId p, uint8_t type)
    {
        std::vector<Message> out;
        for (auto& m : got[p])
            if (m.type == type) out.push_back(m);
        return out;
    }
    bool wasClosed(PeerId p) const { return std::find(closed.begin(), closed.end(), p) != closed.end(); }
};

Record recordOf(const char* country)
{
    Record r{};
    r[0] = uint8_t(country[0]);
    r[1] = uint8_t(country[1]);
    return r;
}

std::vector<uint8_t> ev(int kind, std::initializer_list<int> values, size_t length)
{
    std::vector<uint8_t> b(length, 0);
    b[0] = uint8_t(kind);
    size_t at = 1;
    for (int v : values) {
        if (at + 4 > length) break;   // a short event keeps only what fits
        const uint32_t u = uint32_t(v);
        b[at] = uint8_t(u >> 24), b[at + 1] = uint8_t(u >> 16), b[at + 2] = uint8_t(u >> 8), b[at + 3] = uint8_t(u);
        at += 4;
    }
    return b;
}

class Server : public ::testing::Test {
public:
    Wire wire;
    std::vector<std::string> logs;
    ServerLimits limits;
    std::unique_ptr<MatchServer> server;
    uint64_t now = 1000;

    void SetUp() override { make(); }
    void make()
    {
        server = std::make_unique<MatchServer>(wire, limits, 7, [this](const std::string& l) { logs.push_back(l); });
    }
    void send(PeerId p, const Bytes& b) { server->received(p, b.data.data(), b.length, now); }
    void sendEvent(PeerId p, const std::vector<uint8_t>& e)
    {
        send(p, encodeEvent(C_EVENT, e.data(), e.size()));
    }
    void join(PeerId p, const char* name, const char* country = "kr")
    {
        server->connected(p, now);
        send(p, encodeWant(recordOf(country), name));
    }
    // Two players paired and ready; returns {first, second}.
    std::pair<PeerId, PeerId> playing(PeerId a = 1, PeerId b = 2)
    {
        join(a, "alice", "kr");
        join(b, "bob", "de");
        send(a, encodeSimple(C_READY));
        send(b, encodeSimple(C_READY));
        const bool aFirst = wire.of(a, S_START).back().flag == 1;
        return aFirst ? std::pair{a, b} : std::pair{b, a};
    }
    std::vector<std::vector<uint8_t>> relayed(PeerId p)
    {
        std::vector<std::vector<uint8_t>> out;
        for (auto& m : wire.of(p, S_EVENT)) out.emplace_back(m.event.begin(), m.event.begin() + long(m.eventLength));
        return out;
    }
    bool logged(const std::string& part) const
    {
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace

TEST_F(Server, PairsInArrivalOrderAndTellsEachSideTheOther)
{
    join(1, "alice", "kr");
    EXPECT_EQ(wire.of(1, S_QUEUED).size(), 1u);
    EXPECT_TRUE(wire.of(1, S_START).empty());
    join(2, "bob", "de");
    join(3, "carol", "fr");   // waits for the next one

    const Message a = wire.of(1, S_START).at(0), b = wire.of(2, S_START).at(0);
    EXPECT_NE(a.flag, b.flag) << "exactly one side moves first";
    EXPECT_EQ(a.name, "bob");
    EXPECT_EQ(b.name, "alice");
    EXPECT_EQ(a.record, recordOf("de"));
    EXPECT_EQ(b.record, recordOf("kr"));
    EXPECT_TRUE(wire.of(3, S_START).empty());
    EXPECT_EQ(server->waitingCount(), 1u);
    EXPECT_TRUE(logged("match 1 start"));

    // Over many matches both sides get to start.
    int firsts = 0;
    for (PeerId p = 10; p < 210; p += 2) {
        join(p, "x");
        join(p + 1, "y");
        firsts += wire.of(p, S_START).at(0).flag;
    }
    EXPECT_GT(firsts, 30);
    EXPECT_LT(firsts, 70);
}

TEST_F(Server, ReadinessGoesOutWhenBothSidesSentTheirs)
{
    join(1, "alice");
    join(2, "bob");
    send(1, encodeSimple(C_READY));
    send(1, encodeSimple(C_READY));
    EXPECT_TRUE(wire.of(1, S_READY).empty());
    EXPECT_TRUE(wire.of(2, S_READY).empty());
    send(2, encodeSimple(C_READY));
    EXPECT_EQ(wire.of(1, S_READY).size(), 1u);
    EXPECT_EQ(wire.of(2, S_READY).size(), 1u);
}

TEST_F(Server, RelaysATurnInOrderAndOnlyFromTheSideToMove)
{
    auto [first, second] = playing();
    const std::vector<std::vector<uint8_t>> turn = {
        ev(5, {0, 100, 801}, 25), ev(2, {1}, 5), ev(1, {1}, 5), ev(2, {0}, 5), ev(1, {0}, 5), ev(3, {0, 4, 2}, 13)};
    sendEvent(second, ev(2, {0}, 5));   // not its turn yet
    for (auto& e : turn) sendEvent(first, e);
    sendEvent(first, ev(2, {1}, 5));    // the turn has passed
    EXPECT_EQ(relayed(second), turn);
    EXPECT_TRUE(relayed(first).empty());

    const std::vector<std::vector<uint8_t>> reply = {ev(2, {2}, 5), ev(1, {2}, 5), ev(4, {2, 3, 3, 700, 0, 402}, 25)};
    for (auto& e : reply) sendEvent(second, e);
    sendEvent(second, ev(5, {0, 0, 0}, 25));   // only the first player deals the first tray
    EXPECT_EQ(relayed(first), reply);
    EXPECT_EQ(server->stats().eventsRelayed, 9u);
    EXPECT_EQ(server->stats().dropped, 3u);
    EXPECT_TRUE(logged("not this side's turn"));
}

TEST_F(Server, DropsAndLogsEventsThatAreMalformedOrOutOfPlace)
{
    join(1, "alice");
    join(2, "bob");
    sendEvent(1, ev(5, {0, 0, 0}, 25));   // before readiness
    send(1, encodeSimple(C_READY));
    send(2, encodeSimple(C_READY));
    const PeerId first = wire.of(1, S_START).at(0).flag ? 1 : 2, second = 3 - first;
    sendEvent(first, ev(2, {0}, 5));      // nothing dealt yet

    struct Case { std::vector<uint8_t> bytes; const char* why; };
    const Case cases[] = {
        {ev(3, {0, 4, 2}, 12), "wrong length"},
        {ev(3, {0, 4, 2}, 25), "wrong length"},
        {ev(6, {}, 5), "wrong length"},
        {ev(7, {}, 1), "unknown kind"},
        {ev(0, {}, 1), "unknown kind"},
        {ev(2, {3}, 5), "slot out of range"},
        {ev(1, {-1}, 5), "slot out of range"},
        {ev(3, {0, 11, 2}, 13), "cell out of range"},
        {ev(3, {0, 4, -2}, 13), "cell out of range"},
        {ev(5, {0, 99, 0}, 25), "unknown piece shape"},
        {ev(4, {0, 4, 2, 100, 10000, 0}, 25), "unknown piece shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        logs.clear();
        sendEvent(first, c.bytes);
        EXPECT_TRUE(logged(c.why));
    }
    EXPECT_TRUE(relayed(second).empty());
    EXPECT_FALSE(wire.wasClosed(first)) << "bad events are dropped, not punished";

    // Messages that are not messages at all.
    const std::vector<std::vector<uint8_t>> junk = {{}, {0x00}, {0x7f, 1, 2}, {C_READY, 0}, {C_END, 2}, {S_START, 1}, {C_EVENT}};
    for (auto& j : junk) server->received(first, j.data(), j.size(), now);
    EXPECT_TRUE(logged("malformed"));
    EXPECT_TRUE(relayed(second).empty());
}

TEST_F(Server, ASideThatLeavesOrDropsLosesAndTheOtherIsToldItWon)
{
    struct Case { const char* how; std::function<void(Server&, PeerId)> leave; };
    const Case cases[] = {
        {"dropped", [](Server& s, PeerId p) { s.server->disconnected(p, s.now); }},
        {"left", [](Server& s, PeerId p) { s.send(p, encodeSimple(C_LEAVE)); }},
        {"asked for a new match", [](Server& s, PeerId p) { s.send(p, encodeWant(recordOf("kr"), "again")); }},
    };
    PeerId base = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto [first, second] = playing(base, base + 1);
        base += 2;
        sendEvent(first, ev(5, {0, 100, 200}, 25));
        c.leave(*this, first);
        ASSERT_EQ(wire.of(second, S_RESULT).size(), 1u);
        EXPECT_EQ(wire.of(second, S_RESULT)[0].flag, RESULT_WIN);
        EXPECT_TRUE(logged(c.how));
        // The winner's game ends and says so; the match is closed.
        send(second, encodeFlag(C_END, 1));
        EXPECT_TRUE(logged("winner " + std::string(first == base - 2 ? "bob" : "alice")));
        EXPECT_TRUE(wire.of(first, S_RESULT).empty());
    }
    EXPECT_EQ(server->matchCount(), 0u);
}

TEST_F(Server, ALeaveAfterTheGamesEndedDecidesNothing)
{
    // Both games ended by themselves (no piece fits): leaving afterwards is no forfeit.
    {
        auto [first, second] = playing(1, 2);
        sendEvent(first, ev(5, {0, 100, 200}, 25));
        sendEvent(first, ev(3, {0, 4, 4}, 13));
        send(second, encodeFlag(C_END, 0));
        server->disconnected(second, now);
        EXPECT_TRUE(wire.of(first, S_RESULT).empty());
    }
    // A time-out decided it: the winner leaving tells the loser nothing.
    {
        auto [first, second] = playing(3, 4);
        sendEvent(first, ev(5, {0, 100, 200}, 25));
        sendEvent(first, ev(6, {}, 1));
        EXPECT_EQ(relayed(second).back(), ev(6, {}, 1));
        send(second, encodeSimple(C_LEAVE));
        EXPECT_TRUE(wire.of(first, S_RESULT).empty());
        sendEvent(first, ev(2, {0}, 5));
        EXPECT_TRUE(logged("the match is over"));
    }
}

TEST_F(Server, FloodingPeersAreDisconnectedAndTheirOpponentWins)
{
    auto [first, second] = playing();
    for (int i = 0; i < 400; ++i) sendEvent(first, ev(2, {0}, 5));
    EXPECT_TRUE(wire.wasClosed(first));
    EXPECT_EQ(wire.of(first, S_REFUSED).back().flag, REFUSE_FLOOD);
    EXPECT_EQ(wire.of(second, S_RESULT).size(), 1u);
    EXPECT_EQ(server->stats().floods, 1u);
    // Drops are counted, but the log stays short.
    EXPECT_LT(logs.size(), size_t(limits.loggedDropsPerPeer) + 10);

    // A steady player at a human pace is never cut off.
    auto [a, b] = playing(10, 11);
    sendEvent(a, ev(5, {0, 100, 200}, 25));
    for (int i = 0; i < 3000; ++i) {
        now += 100;
        sendEvent(a, ev(2, {0}, 5));
    }
    EXPECT_FALSE(wire.wasClosed(a));
    (void)b;
}

TEST_F(Server, SilentPeersAreDisconnected)
{
    // Connected, never asked for a match.
    server->connected(1, now);
    now += limits.helloMs + 1;
    server->tick(now);
    EXPECT_TRUE(wire.wasClosed(1));
    EXPECT_EQ(wire.of(1, S_REFUSED).back().flag, REFUSE_SILENT);

    // Paired, but one start popup is never drawn: the one that did wins.
    join(2, "alice");
    join(3, "bob");
    send(2, encodeSimple(C_READY));
    now += limits.readyMs + 1;
    server->tick(now);
    EXPECT_TRUE(wire.wasClosed(3));
    EXPECT_FALSE(wire.wasClosed(2));
    EXPECT_EQ(wire.of(2, S_RESULT).size(), 1u);

    // The side to move says nothing far beyond its clock.
    auto [first, second] = playing(4, 5);
    sendEvent(first, ev(5, {0, 100, 200}, 25));
    now += limits.turnSilenceMs - 1;
    server->tick(now);
    EXPECT_FALSE(wire.wasClosed(first));
    now += 2;
    server->tick(now);
    EXPECT_TRUE(wire.wasClosed(first));
    EXPECT_EQ(wire.of(second, S_RESULT).size(), 1u);
    EXPECT_FALSE(wire.wasClosed(second));
}

TEST_F(Server, QueuesAndConnectionsAreBounded)
{
    limits.maxWaiting = 1;
    limits.maxPeers = 3;
    make();
    join(1, "a");
    server->connected(2, now);
    send(2, encodeSimple(C_READY));   // a stranger's readiness is dropped
    join(2, "b");                     // pairs with 1: the queue is empty again
    join(3, "c");
    server->connected(4, now);        // one connection too many
    EXPECT_TRUE(wire.wasClosed(4));
    EXPECT_EQ(wire.of(4, S_REFUSED).back().flag, REFUSE_FULL);
    server->disconnected(4, now);
    join(5, "d");                     // the queue holds c already
    EXPECT_TRUE(wire.wasClosed(5));
    EXPECT_EQ(wire.of(5, S_REFUSED).back().flag, REFUSE_FULL);

    // An old client is told why it cannot play.
    limits = ServerLimits{};
    make();
    Bytes old = encodeWant(recordOf("kr"), "old");
    old.data[1] = 0;
    server->connected(6, now);
    server->received(6, old.data.data(), old.length, now);
    EXPECT_EQ(wire.of(6, S_REFUSED).back().flag, REFUSE_VERSION);
}
