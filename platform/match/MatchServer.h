#pragma once
// The match service's rules, apart from the network: pairing waiting players,
// telling each side who moves first, relaying move events in order while
// checking whose turn it is, readiness, results when a side leaves, and every
// limit a server facing strangers needs (flood control, bounded queues,
// time-outs for silent peers). The transport hands it connections and
// packets and carries out what it sends; time comes in as milliseconds, so
// tests and the fuzz target drive it without a network or a clock.
#include "board/model/BoardState.h"
#include "platform/match/MatchWire.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace match {

using PeerId = uint32_t;

struct ServerLimits {
    double floodBurst = 100;       // messages a peer may send at once...
    double floodRate = 50;         // ...and per second after that
    uint64_t helloMs = 10'000;     // a new connection must ask for a match within this
    uint64_t readyMs = 30'000;     // both start popups must be drawn within this
    uint64_t turnSilenceMs = 45'000;   // the side to move says nothing for this long: gone (the turn clock is 15 s)
    uint64_t endMs = 60'000;       // after one side's game ended, the other's must end within this
    uint64_t idleMs = 300'000;     // connected after a match without asking for another
    size_t maxWaiting = 10'000;
    size_t maxPeers = 4'000;
    int loggedDropsPerPeer = 20;   // further drops of one peer are counted, not logged
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual void send(PeerId peer, const uint8_t* data, size_t length) = 0;
    // Close the connection; the transport reports it back through disconnected().
    virtual void disconnect(PeerId peer) = 0;
};

struct ServerStats {
    uint64_t connections = 0;
    uint64_t matchesStarted = 0;
    uint64_t matchesEnded = 0;
    uint64_t eventsRelayed = 0;
    uint64_t dropped = 0;        // messages refused (malformed, out of turn, out of place)
    uint64_t floods = 0;         // peers disconnected for flooding
    uint64_t silent = 0;         // peers disconnected for saying nothing in time
    uint64_t leaves = 0;         // sides that left or dropped out of a running match
    uint64_t forfeits = 0;       // sides that sent what the rules do not allow in a match in play
    uint64_t falseClaims = 0;    // game ends claiming a result the board does not support
};

// Whether the random supply could have dealt `codes` onto `board` with the
// game's score at `score`: the shapes its draws can give at their size
// limits, and at least one that fits (three single cells on a full board).
bool couldDeal(const BoardState& board, const int codes[3], int score);

// Where a peer stands, as far as other relays need to know (RelayService).
enum class Standing {
    None,      // connected, neither waiting nor in a match a drop would decide
    Waiting,   // in the waiting queue
    InPlay,    // in a match that a leave or drop would still decide
};

// For a server that shares its waiting queue with others: the rules tell
// when a peer's standing may have changed and when a match opens or closes,
// and leave the pairing to pairNow().
struct ServerHooks {
    bool externalPairing = false;
    std::function<void(PeerId)> standing;                         // may be called when nothing changed
    std::function<void(uint32_t match, PeerId a, PeerId b)> opened;
    std::function<void(uint32_t match)> closed;
};

class MatchServer {
public:
    using LogFn = std::function<void(const std::string&)>;
    MatchServer(Transport& transport, ServerLimits limits, uint32_t seed, LogFn log);
    void setHooks(ServerHooks hooks) { hooks_ = std::move(hooks); }

    void connected(PeerId peer, uint64_t nowMs);
    void received(PeerId peer, const uint8_t* data, size_t length, uint64_t nowMs);
    void disconnected(PeerId peer, uint64_t nowMs);
    // Time-outs; call a few times a second.
    void tick(uint64_t nowMs);
    // Refuses every peer (the server is stopping).
    void shutdown(uint64_t nowMs);

    // Shared queue: pairs two waiting peers (a waited longer); false if either is not waiting.
    bool pairNow(PeerId a, PeerId b, uint64_t nowMs);
    // Forgets a peer without a word to it (it is carried on elsewhere).
    void release(PeerId peer);
    // A peer that comes back from another relay that went away: connected,
    // not waiting, in no match.
    void connectedIdle(PeerId peer, uint64_t nowMs);
    Standing standing(PeerId peer) const;
    // The record and name of a waiting peer's request; false if it is not waiting.
    bool request(PeerId peer, Record& record, std::string& name) const;
    std::vector<PeerId> waitingPeers() const { return {waiting_.begin(), waiting_.end()}; }
    std::vector<uint32_t> openMatches(std::vector<std::pair<PeerId, PeerId>>* players = nullptr) const;

    const ServerStats& stats() const { return stats_; }
    size_t peerCount() const { return peers_.size(); }
    size_t waitingCount() const { return waiting_.size(); }
    size_t matchCount() const { return matches_.size(); }
    const ServerLimits& limits() const { return limits_; }

private:
    enum class State { Fresh, Waiting, Playing, Idle, Closing };
    struct Peer {
        PeerId id = 0;
        State state = State::Fresh;
        uint64_t since = 0;          // when the state began
        Record record{};
        std::string name;
        double tokens = 0;
        uint64_t refilledAt = 0;
        uint32_t match = 0;
        int side = 0;
        int loggedDrops = 0;
    };
    struct Match {
        uint32_t id = 0;
        PeerId peer[2] = {0, 0};
        std::string name[2];
        int first = 0;               // side that moves first
        int mover = 0;
        bool dealt = false;          // the first tray went out
        bool ready[2] = {false, false};
        bool started = false;        // readiness sent to both
        bool ended[2] = {false, false};
        bool won[2] = {false, false};
        bool gone[2] = {false, false};
        int winner = -1;             // decided by the service (a leave, a forfeit, the board) or a time-out event
        const char* how = nullptr;   // how it was decided
        int turns = 0;
        uint64_t events = 0;
        uint64_t createdAt = 0, moverSince = 0, firstEndAt = 0;
        // The game itself, replayed: the shared board and tray, and the
        // score each side's placements made (the game deals by their sum).
        BoardState board{5};
        Tray tray{};
        int score[2] = {0, 0};
    };

    Peer* find(PeerId id);
    bool takeToken(Peer& p, uint64_t now);
    void drop(Peer& p, const char* what, const char* why);
    void refuse(Peer& p, uint8_t reason, uint64_t now);
    void sendTo(PeerId id, const Bytes& b);
    void onWant(Peer& p, const Message& m, uint64_t now);
    void onReady(Peer& p, uint64_t now);
    void onEvent(Peer& p, const Message& m, uint64_t now);
    void onEnd(Peer& p, const Message& m, uint64_t now);
    // Null when the event is what the rules allow now (and then applied), else why not.
    const char* replay(Match& m, int side, const uint8_t* event, size_t length);
    void forfeit(Peer& p, Match& m, const char* why, uint64_t now);
    void pair(uint64_t now);
    // The peer leaves its match; the other side wins if nothing had decided it.
    void leaveMatch(Peer& p, const char* why, uint64_t now);
    void finishIfDone(Match& m, uint64_t now);
    void closeMatch(Match& m, const char* how, uint64_t now);
    void removeWaiting(PeerId id);
    void startMatch(Peer& a, Peer& b, uint64_t now);
    void changed(PeerId id) { if (hooks_.standing) hooks_.standing(id); }
    std::string label(PeerId id) const;
    void log(const std::string& line) const;
    uint32_t random();

    Transport& transport_;
    ServerLimits limits_;
    uint32_t rng_;
    LogFn log_;
    std::unordered_map<PeerId, Peer> peers_;
    std::deque<PeerId> waiting_;
    std::unordered_map<uint32_t, Match> matches_;
    uint32_t nextMatch_ = 1;
    ServerStats stats_;
    ServerHooks hooks_;
};

} // namespace match
