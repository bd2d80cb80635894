// The match service's rules without a network: a recording transport and a
// hand-driven clock. What a well-behaved pair of games sees, and what the
// server does with clients that misbehave.
#include "platform/match/MatchServer.h"

#include "board/model/BoardState.h"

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

TEST_F(Server, RelaysLegalTurnsInOrderBothWays)
{
    auto [first, second] = playing();
    const std::vector<std::vector<uint8_t>> turn = {
        ev(5, {0, 100, 801}, 25), ev(2, {1}, 5), ev(1, {1}, 5), ev(2, {0}, 5), ev(1, {0}, 5), ev(3, {0, 4, 2}, 13)};
    for (auto& e : turn) sendEvent(first, e);
    EXPECT_EQ(relayed(second), turn);
    EXPECT_TRUE(relayed(first).empty());

    // The flower in the middle; then the last piece, which empties the tray and deals anew.
    BoardState board(5);
    board.place(Piece{0, false}, 4, 2);
    board.place(Piece{100, false}, 4, 4);
    int a = -1, b = -1;
    forEachCell(board.fitAnchors(801), [&](int x, int y) { if (a < 0) a = x, b = y; });
    const std::vector<std::vector<uint8_t>> reply = {ev(2, {1}, 5), ev(1, {1}, 5), ev(3, {1, 4, 4}, 13)};
    for (auto& e : reply) sendEvent(second, e);
    EXPECT_EQ(relayed(first), reply);
    const auto deal = ev(4, {2, a, b, 0, 200, 402}, 25);
    sendEvent(first, deal);
    EXPECT_EQ(relayed(second).back(), deal);
    EXPECT_EQ(server->stats().eventsRelayed, 10u);
    EXPECT_EQ(server->stats().dropped, 0u);
    EXPECT_EQ(server->stats().forfeits, 0u);
}

TEST_F(Server, WhatTheRulesDoNotAllowIsAForfeitByTheSender)
{
    // A board after the first player's single cell on (4, 2): the tray holds the flower and 801.
    struct Case {
        const char* why;
        int fresh;   // 0: sent by the second player once the first has dealt and moved;
                     // 1: the first player in a fresh match; 2: the same after its first tray
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"not this side's turn", 0, ev(2, {0}, 5)},
        {"no tray has been dealt yet", 1, ev(2, {0}, 5)},
        {"only the first player deals the first tray, once", 2, ev(5, {0, 0, 0}, 25)},
        {"wrong length", 0, ev(3, {1, 4, 4}, 12)},
        {"wrong length", 0, ev(6, {}, 5)},
        {"unknown kind", 0, ev(7, {}, 1)},
        {"slot out of range", 0, ev(2, {3}, 5)},
        {"cell out of range", 0, ev(3, {1, 11, 2}, 13)},
        {"does not fit the board", 0, ev(3, {2, 0, 0}, 13)},    // outside the hexagon of side 5
        {"does not fit the board", 0, ev(3, {1, 4, 3}, 13)},    // the flower over the filled (4, 2)
        {"not in the tray", 0, ev(3, {0, 6, 6}, 13)},           // slot 0 was placed already
        {"unknown piece shape", 0, ev(4, {1, 4, 4, 100, 10000, 0}, 25)},
        {"a new tray while pieces are left", 0, ev(4, {1, 4, 4, 0, 0, 0}, 25)},
    };
    PeerId next = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto [first, second] = playing(next, next + 1);
        next += 2;
        sendEvent(first, ev(5, {0, 100, 801}, 25));
        sendEvent(first, ev(3, {0, 4, 2}, 13));
        // The second player is to move now, unless the case is the first moving again
        // or (a fresh match) the second moving before the first has dealt.
        PeerId sender = second, other = first;
        if (std::string(c.why) == "not this side's turn") std::swap(sender, other);
        if (c.fresh) {
            auto [f2, s2] = playing(next, next + 1);
            next += 2;
            sender = f2, other = s2;
            if (c.fresh == 2) sendEvent(sender, ev(5, {0, 100, 801}, 25));
        }
        logs.clear();
        const size_t otherGot = relayed(other).size(), senderGot = relayed(sender).size();
        sendEvent(sender, c.bytes);
        EXPECT_TRUE(logged(c.why));
        EXPECT_TRUE(logged("forfeits"));
        EXPECT_EQ(relayed(other).size(), otherGot) << "refused events are not relayed";
        ASSERT_FALSE(wire.of(other, S_RESULT).empty());
        EXPECT_EQ(wire.of(other, S_RESULT).back().flag, RESULT_WIN);
        ASSERT_FALSE(wire.of(sender, S_RESULT).empty());
        EXPECT_EQ(wire.of(sender, S_RESULT).back().flag, RESULT_LOSS);
        // The match is decided: nothing more is relayed, and a claim against the board is noted.
        sendEvent(other, ev(2, {1}, 5));
        EXPECT_EQ(relayed(sender).size(), senderGot);
        send(sender, encodeFlag(C_END, 1));
        EXPECT_TRUE(logged("does not support"));
    }
    EXPECT_EQ(server->stats().forfeits, std::size(cases));
}

TEST_F(Server, ADealTheSupplyCouldNotHaveMadeIsRefused)
{
    BoardState empty(5), full(5);
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (full.onBoard(a, b)) full.setContent(a, b, 3, 1);
    struct Case { const BoardState& board; std::array<int, 3> codes; int score; bool possible; };
    const Case cases[] = {
        {empty, {0, 100, 801}, 0, true},
        {empty, {100, 801, 0}, 0, true},       // limits 11, 5, 1: the last must be a single cell
        {empty, {100, 801, 200}, 0, false},
        {empty, {100, 100, 0}, 0, false},      // no second flower under a limit of 5
        {empty, {100, 700, 100}, 9000, true},  // limit 18 from 5,001 on
        {empty, {99, 0, 0}, 0, false},
        {full, {0, 0, 0}, 0, true},            // nothing fits: three single cells, drawn from nothing
        {full, {200, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.codes[0]) + " " + std::to_string(c.codes[1]) + " " + std::to_string(c.codes[2]));
        EXPECT_EQ(couldDeal(c.board, c.codes.data(), c.score), c.possible);
    }
    // In a match: the first tray is one the supply could not have dealt.
    auto [first, second] = playing();
    sendEvent(first, ev(5, {100, 100, 0}, 25));
    EXPECT_TRUE(logged("could not have dealt"));
    EXPECT_TRUE(relayed(second).empty());
    EXPECT_EQ(wire.of(second, S_RESULT).back().flag, RESULT_WIN);
}

TEST_F(Server, EventsOutsideAMatchInPlayAreDroppedNotPunished)
{
    join(1, "alice");
    join(2, "bob");
    sendEvent(1, ev(5, {0, 0, 0}, 25));   // before readiness
    EXPECT_TRUE(logged("before both sides were ready"));
    server->connected(3, now);
    sendEvent(3, ev(2, {0}, 5));
    EXPECT_TRUE(logged("not in a match"));
    EXPECT_EQ(server->stats().forfeits, 0u);
    EXPECT_TRUE(wire.of(1, S_RESULT).empty());

    // Messages that are not messages at all.
    send(1, encodeSimple(C_READY));
    send(2, encodeSimple(C_READY));
    const std::vector<std::vector<uint8_t>> junk = {{}, {0x00}, {0x7f, 1, 2}, {C_READY, 0}, {C_END, 2}, {S_START, 1}, {C_EVENT}};
    for (auto& j : junk) server->received(1, j.data(), j.size(), now);
    EXPECT_TRUE(logged("malformed"));
    EXPECT_TRUE(relayed(2).empty());
    EXPECT_FALSE(wire.wasClosed(1));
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
