// WebSocket players and ENet players in one match, through the standalone
// server's transport on 127.0.0.1.
#include "platform/desktop/host/MatchClient.h"
#include "platform/match/MatchService.h"
#include "platform/match/RelayService.h"
#include "platform/match/WsClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace match;

namespace {

// The callbacks capture `this`, so an EnetSide has to stay at the address where it was built;
// moving one would leave them writing to the old object. `client` is declared last and so
// destroyed first, which keeps `seen` and `opponent` alive for as long as the client exists.
struct EnetSide {
    std::vector<std::string> seen;
    bool meFirst = false;
    std::string opponent;
    std::unique_ptr<MatchClient> client;
    EnetSide()
    {
        MatchClient::Callbacks cb;
        cb.queued = [this] { seen.push_back("queued"); };
        cb.start = [this](bool first, const Record&, const std::string& name) {
            meFirst = first;
            opponent = name;
            seen.push_back("start");
        };
        cb.ready = [this] { seen.push_back("ready"); };
        // Logs the first byte and the length, so DEAL arrives as "event 5/25". Reading `e[0]`
        // relies on an event having at least one byte.
        cb.event = [this](const uint8_t* e, size_t n) { seen.push_back("event " + std::to_string(e[0]) + "/" + std::to_string(n)); };
        cb.result = [this](int code) { seen.push_back("result " + std::to_string(code)); };
        cb.failed = [this](const std::string& why, bool) { seen.push_back("failed " + why); };
        client = std::make_unique<MatchClient>(cb);
    }
    bool saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }
};

// Keeps every decoded message in arrival order, so a test can wait on a count or on the newest
// message of a type, and can still read them after the connection has closed.
struct WsSide {
    WsClient ws;
    std::vector<Message> got;
    bool open = true;
    void poll()
    {
        std::vector<Bytes> in;
        // `ws.poll` stands on the left so that it runs even when `open` is already false; once
        // false, `open` stays false. Whatever the poll put into `in` is still decoded below, also
        // on the round that reports the close.
        open = ws.poll(in) && open;
        for (const Bytes& b : in) {
            Message m;
            // A fatal assertion only returns from `poll()`: the rest of this batch is dropped and
            // the test is marked failed, but the caller goes on.
            ASSERT_TRUE(decode(b.data.data(), b.length, m)) << "the server sent a malformed message";
            got.push_back(m);
        }
    }
    // Searches from the newest message back and returns null when there is none. The pointer goes
    // into `got`, so the next `poll()` that appends a message may invalidate it; read it before
    // polling again.
    const Message* last(uint8_t type) const
    {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
    size_t count(uint8_t type) const
    {
        return size_t(std::count_if(got.begin(), got.end(), [&](const Message& m) { return m.type == type; }));
    }
};

// Serves and polls until `done` or three seconds have passed.
bool until(RelayService& service, std::vector<EnetSide*> enet, std::vector<WsSide*> ws, const std::function<bool()>& done)
{
    const uint64_t end = MatchService::nowMs() + 3000;
    while (MatchService::nowMs() < end) {
        // The service and the clients take turns on this thread. A side left out of the lists is
        // not polled, so its callbacks and messages wait.
        service.service(1);
        for (EnetSide* s : enet) s->client->poll();
        for (WsSide* s : ws) s->poll();
        // Checked after the polls, so a condition that became true in this round is seen at once.
        // A timeout returns false and leaves it to the caller to fail the test.
        if (done()) return true;
    }
    return false;
}

struct Relay {
    std::vector<std::string> log;   // before the service: it logs while it closes
    RelayService service;
    // With I/O threads, over three hosts so that both threads serve some.
    explicit Relay(int ioThreads = 0)
    {
        RelayOptions o;
        // Port 0 lets the system pick a free port, so tests can run side by side; they read the
        // real ones back through `port()` and `wsPort()`.
        o.port = 0;
        o.wsPort = 0;
        o.ioThreads = ioThreads;
        if (ioThreads) o.hosts = 3;
        std::string error;
        // A constructor cannot use the fatal ASSERT macros, so a failed open is only recorded here
        // and each test asserts `isOpen()` before going on.
        EXPECT_TRUE(service.open(o, [this](const std::string& l) { log.push_back(l); }, error)) << error;
    }
    bool logged(const std::string& part) const
    {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

Record country(char a, char b)
{
    Record r{};
    r[0] = uint8_t(a), r[1] = uint8_t(b);
    return r;
}

// Thirteen bytes are given and the other twelve are zero, as the full 25 are sent.
const uint8_t DEAL[25] = {5, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 3, 33};
const uint8_t PICK[5] = {2, 0, 0, 0, 1};
const uint8_t RELEASE[5] = {1, 0, 0, 0, 1};
// MOVE and MOVE2 differ only in bytes 4 and 12. The ENet player sends MOVE and the WebSocket
// player MOVE2 whoever is first, so one check of the last relayed event serves both branches.
const uint8_t MOVE[13] = {3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2};
const uint8_t MOVE2[13] = {3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 6};   // the single cell, away from the flower

} // namespace

namespace {

void playOneMatch(int ioThreads)
{
    Relay relay(ioThreads);
    ASSERT_TRUE(relay.service.isOpen());
    EnetSide a;
    WsSide b;
    std::string error;
    ASSERT_TRUE(a.client->setAddress("127.0.0.1:" + std::to_string(relay.service.port()), error));
    a.client->request(country('k', 'r'), "alice");
    // Alice has to be queued before Bob connects, so that she is the one already waiting when his
    // request comes.
    ASSERT_TRUE(until(relay.service, {&a}, {}, [&] { return a.saw("queued"); }));
    ASSERT_TRUE(b.ws.connect("127.0.0.1", relay.service.wsPort(), "/match", 2000, error)) << error;
    ASSERT_TRUE(b.ws.sendMessage(encodeWant(country('d', 'e'), "bob")));
    ASSERT_TRUE(until(relay.service, {&a}, {&b}, [&] { return a.saw("start") && b.last(S_START); }));
    EXPECT_EQ(a.opponent, "bob");
    EXPECT_EQ(b.last(S_START)->name, "alice");
    EXPECT_EQ(b.last(S_START)->record[0], 'k');
    // The test does not assume who begins, only that exactly one side was told it is first.
    EXPECT_NE(a.meFirst, b.last(S_START)->flag != 0);

    a.client->ready();
    ASSERT_TRUE(b.ws.sendMessage(encodeSimple(C_READY)));
    ASSERT_TRUE(until(relay.service, {&a}, {&b}, [&] { return a.saw("ready") && b.last(S_READY); }));

    // The first player deals and moves; the second answers: both directions.
    auto wsSends = [&](const uint8_t* e, size_t n) { ASSERT_TRUE(b.ws.sendMessage(encodeEvent(C_EVENT, e, n))); };
    if (a.meFirst) {
        // The first pair fixes the element type as pointer and int, which lets the others be plain
        // braces. The arrays decay to pointers there, so each length has to travel beside its
        // array.
        for (auto [e, n] : {std::pair{DEAL, 25}, {PICK, 5}, {RELEASE, 5}, {MOVE, 13}}) a.client->event(e, size_t(n));
        ASSERT_TRUE(until(relay.service, {&a}, {&b}, [&] { return b.count(S_EVENT) == 4; }));
        wsSends(PICK, 5), wsSends(RELEASE, 5), wsSends(MOVE2, 13);
        ASSERT_TRUE(until(relay.service, {&a}, {&b}, [&] { return a.client->eventsReceived() == 3; }));
        // Comparing the tail of `seen` checks the order and the lengths together, and that nothing
        // else was reported after the last event.
        EXPECT_EQ(std::vector<std::string>(a.seen.end() - 3, a.seen.end()),
                  (std::vector<std::string>{"event 2/5", "event 1/5", "event 3/13"}));
    } else {
        wsSends(DEAL, 25), wsSends(PICK, 5), wsSends(RELEASE, 5), wsSends(MOVE2, 13);
        ASSERT_TRUE(until(relay.service, {&a}, {&b}, [&] { return a.client->eventsReceived() == 4; }));
        EXPECT_EQ(std::vector<std::string>(a.seen.end() - 4, a.seen.end()),
                  (std::vector<std::string>{"event 5/25", "event 2/5", "event 1/5", "event 3/13"}));
        for (auto [e, n] : {std::pair{PICK, 5}, {RELEASE, 5}, {MOVE, 13}}) a.client->event(e, size_t(n));
        ASSERT_TRUE(until(relay.service, {&a}, {&b}, [&] { return b.count(S_EVENT) == 3; }));
    }
    const Message* moved = b.last(S_EVENT);
    ASSERT_NE(moved, nullptr);
    // Only the first `eventLength` bytes of `event` belong to the message, so the comparison stops
    // there.
    EXPECT_EQ(std::vector<uint8_t>(moved->event.begin(), moved->event.begin() + long(moved->eventLength)),
              std::vector<uint8_t>(MOVE, MOVE + 13));
    // Four events from the first player and three from the second, in either branch.
    EXPECT_EQ(relay.service.server()->stats().eventsRelayed, 7u);

    // The WebSocket player's connection goes: the ENet player wins.
    b.ws.close();
    ASSERT_TRUE(until(relay.service, {&a}, {}, [&] { return a.saw("result 4"); }));
    EXPECT_EQ(relay.service.server()->stats().leaves, 1u);
    EXPECT_TRUE(relay.logged("dropped"));

    // And the other way round: an ENet player that drops makes a WebSocket player win.
    WsSide c, d;
    ASSERT_TRUE(c.ws.connect("127.0.0.1", relay.service.wsPort(), "/match", 2000, error)) << error;
    ASSERT_TRUE(c.ws.sendMessage(encodeWant(country('f', 'r'), "carol")));
    // Carol waits in the queue before the ENet client asks again, so the second match also pairs
    // one player of each transport.
    ASSERT_TRUE(until(relay.service, {&a}, {&c}, [&] { return c.last(S_QUEUED) != nullptr; }));
    a.client->request(country('k', 'r'), "alice");
    ASSERT_TRUE(until(relay.service, {&a}, {&c}, [&] { return c.last(S_START) != nullptr; }));
    a.client->close();
    ASSERT_TRUE(until(relay.service, {}, {&c}, [&] { return c.last(S_RESULT) != nullptr; }));
    EXPECT_EQ(c.last(S_RESULT)->flag, RESULT_WIN);

    // Stopping the service tells the WebSocket player and closes it.
    relay.service.close();
    // `until()` would call into the service that has just been closed, so the client is polled
    // directly with its own deadline.
    const uint64_t end = MatchService::nowMs() + 2000;
    while (c.open && MatchService::nowMs() < end) c.poll();
    EXPECT_FALSE(c.open);
    ASSERT_NE(c.last(S_REFUSED), nullptr);
    EXPECT_EQ(c.last(S_REFUSED)->flag, REFUSE_SHUTDOWN);
}

} // namespace

TEST(MatchWebSocket, AnEnetPlayerAndAWebSocketPlayerPlayOneMatch) { playOneMatch(0); }

// The same match with the ENet hosts served by I/O threads: connects, events
// both ways, a drop and the shutdown all cross between the threads.
TEST(MatchWebSocket, TheSameMatchWithIoThreads) { playOneMatch(2); }

// All cases share one relay, so harm done by one broken frame would show in the connections that
// follow it.
TEST(MatchWebSocket, BrokenFramesCloseOnlyTheirOwnConnection)
{
    Relay relay;
    ASSERT_TRUE(relay.service.isOpen());
    const uint16_t port = relay.service.wsPort();
    std::string error;

    // Another path is not upgraded.
    {
        WsClient w;
        EXPECT_FALSE(w.connect("127.0.0.1", port, "/other", 2000, error));
    }
    // A plain HTTP request gets an answer and no upgrade.
    {
        WsClient w;
        EXPECT_FALSE(w.connect("127.0.0.1", port, "/", 2000, error));
    }

    const uint8_t mask[4] = {1, 2, 3, 4};
    auto masked = [&](uint8_t b0, std::vector<uint8_t> payload) {
        // The second byte holds the mask bit and the length, which works up to 125 bytes; 126 and
        // 127 announce a longer length field. The largest payload here is 100. Masking "hi" gives
        // 0x68 ^ 1 = 0x69 and 0x69 ^ 2 = 0x6b.
        std::vector<uint8_t> f{b0, uint8_t(0x80 | payload.size()), mask[0], mask[1], mask[2], mask[3]};
        for (size_t i = 0; i < payload.size(); ++i) f.push_back(uint8_t(payload[i] ^ mask[i & 3]));
        return f;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool closes;
    };
    // In the first byte 0x80 marks the final fragment, 0x40 is a reserved bit and the low four
    // bits are the opcode: 1 is text, 2 is binary and 3 is reserved.
    const Case cases[] = {
        {"a text message", masked(0x81, {'h', 'i'}), true},
        {"a message over 64 bytes", masked(0x82, std::vector<uint8_t>(100, 3)), true},
        {"an unmasked frame (the library takes it as it is)", {0x82, 0x01, 0x02}, false},
        {"a reserved opcode", masked(0x83, {1}), true},
        {"reserved bits", masked(0xC2, {2}), true},
        {"a length of 2^63", [] {
             // 0xff is the mask bit with length code 127, so the next eight bytes are the length,
             // here 2^63 - 1, followed by the four mask bytes.
             std::vector<uint8_t> f{0x82, 0xff, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4};
             // Only 300 payload bytes follow, so the announced message never completes and the
             // close cannot depend on receiving all of it.
             f.resize(f.size() + 300, 7);
             return f;
         }(), true},
        {"garbage", {0xde, 0xad, 0xbe, 0xef, 0x00, 0x11}, true},
        {"a malformed protocol message", masked(0x82, {0x03, 0x09}), false},
        {"a server's message", masked(0x82, {S_START}), false},
        {"an empty message", masked(0x82, {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WsSide w;
        ASSERT_TRUE(w.ws.connect("127.0.0.1", port, "/match", 2000, error)) << error;
        ASSERT_TRUE(w.ws.sendRaw(c.bytes.data(), c.bytes.size()));
        if (c.closes) {
            EXPECT_TRUE(until(relay.service, {}, {&w}, [&] { return !w.open; }));
        } else {
            // Counted as a malformed message, and the connection still plays.
            ASSERT_TRUE(w.ws.sendMessage(encodeWant(country('k', 'r'), "x")));
            EXPECT_TRUE(until(relay.service, {}, {&w}, [&] { return w.last(S_QUEUED) != nullptr; }));
            EXPECT_TRUE(w.open);
        }
    }
    // A message split over fragments is one message.
    {
        WsSide w;
        ASSERT_TRUE(w.ws.connect("127.0.0.1", port, "/match", 2000, error)) << error;
        const Bytes want = encodeWant(country('k', 'r'), "frag");
        std::vector<uint8_t> first(want.data.begin(), want.data.begin() + 5);
        std::vector<uint8_t> rest(want.data.begin() + 5, want.data.begin() + long(want.length));
        // 0x02 opens a binary message without the final bit and 0x80 is the final continuation.
        // Each fragment is a frame of its own, so the mask starts again at its first byte; both
        // then go out in one write.
        auto a = masked(0x02, first), b = masked(0x80, rest);
        a.insert(a.end(), b.begin(), b.end());
        ASSERT_TRUE(w.ws.sendRaw(a.data(), a.size()));
        EXPECT_TRUE(until(relay.service, {}, {&w}, [&] { return w.last(S_QUEUED) != nullptr; }));
    }
    // The server took none of it badly: two new players still meet.
    ASSERT_TRUE(until(relay.service, {}, {}, [&] { return relay.service.server()->peerCount() == 0; }));
    // No peer is left at this point, so p and q can only be matched with each other and not with a
    // leftover from the cases above.
    WsSide p, q;
    ASSERT_TRUE(p.ws.connect("127.0.0.1", port, "/match", 2000, error)) << error;
    ASSERT_TRUE(q.ws.connect("127.0.0.1", port, "/match", 2000, error)) << error;
    ASSERT_TRUE(p.ws.sendMessage(encodeWant(country('k', 'r'), "p")));
    ASSERT_TRUE(q.ws.sendMessage(encodeWant(country('k', 'r'), "q")));
    EXPECT_TRUE(until(relay.service, {}, {&p, &q}, [&] { return p.last(S_START) && q.last(S_START); }));
    EXPECT_TRUE(relay.logged("a text message"));
    EXPECT_GE(relay.service.server()->stats().dropped, 3u);
}
