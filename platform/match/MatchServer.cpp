/*
 * Runs two-player matches for connected peers: it queues them, starts games, checks each move on
 * its own copy of the board before passing it on, and settles who won. A peer goes from Fresh to
 * Waiting by asking for a match, to Playing once paired, and back to Idle when the match closes or
 * it leaves; Closing is the end state after a refusal. received() charges the flood allowance,
 * decodes and hands over to the on... methods, while tick() acts on silence. peers_, waiting_ and
 * matches_ refer to one another by id, so an entry may vanish and has to be looked up again after
 * a call that can erase it.
 */
#include "platform/match/MatchServer.h"

#include "board/model/Supply.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace match {

// A zero seed is replaced because xorshift maps zero to zero: random() would return 0 for ever and
// side 0 would start every match.
MatchServer::MatchServer(Transport& transport, ServerLimits limits, uint32_t seed, LogFn log)
    : transport_(transport), limits_(limits), rng_(seed ? seed : 0x9E3779B9u), log_(std::move(log))
{
}

uint32_t MatchServer::random()
{
    // xorshift32: who moves first only needs to be even-handed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
}

void MatchServer::log(const std::string& line) const
{
    if (log_) log_(line);
}

// Gives "#7 (Ann)" for a known peer with a name, and just "#7" when the name is empty or the peer
// is already gone.
std::string MatchServer::label(PeerId id) const
{
    auto it = peers_.find(id);
    std::string s = "#" + std::to_string(id);
    if (it != peers_.end() && !it->second.name.empty()) s += " (" + it->second.name + ")";
    return s;
}

// The pointer stays good while other peers come and go, since unordered_map keeps its elements in
// place, but it dies when this peer is erased.
MatchServer::Peer* MatchServer::find(PeerId id)
{
    auto it = peers_.find(id);
    return it == peers_.end() ? nullptr : &it->second;
}

void MatchServer::sendTo(PeerId id, const Bytes& b)
{
    transport_.send(id, b.data.data(), b.length);
}

// --- connections ---------------------------------------------------------------------

void MatchServer::connected(PeerId id, uint64_t now)
{
    // A repeated report of the same id must not reset its state, match or flood allowance.
    if (peers_.count(id)) return;
    ++stats_.connections;
    Peer p;
    p.id = id;
    p.since = now;
    p.tokens = limits_.floodBurst;
    p.refilledAt = now;
    peers_[id] = p;
    // The peer is stored before the limit is tested, because refuse() works on a stored entry and
    // disconnected() removes it later. With a limit of 4000 the 4001st peer is turned away; peers
    // in Closing still count until their disconnect is reported.
    if (peers_.size() > limits_.maxPeers) refuse(peers_[id], REFUSE_FULL, now);
}

// The order matters: leaveMatch() needs the entry to award the match and to log the name, and the
// standing hook runs after the erase, so that standing() already answers None.
void MatchServer::disconnected(PeerId id, uint64_t now)
{
    Peer* p = find(id);
    if (!p) return;
    if (p->state == State::Playing) leaveMatch(*p, "dropped", now);
    removeWaiting(id);
    peers_.erase(id);
    changed(id);
}

// Unlike disconnected(), this settles no match and calls no hook, so it suits a peer that is not
// playing.
void MatchServer::release(PeerId id)
{
    removeWaiting(id);
    peers_.erase(id);
}

void MatchServer::connectedIdle(PeerId id, uint64_t now)
{
    connected(id, now);
    // connected() may have refused the peer as one too many, which leaves it Closing, or may have
    // found it already present in another state. Just a Fresh one becomes Idle, and from then on
    // idleMs applies to it instead of helloMs.
    if (Peer* p = find(id); p && p->state == State::Fresh) {
        p->state = State::Idle;
        p->since = now;
    }
}

Standing MatchServer::standing(PeerId id) const
{
    auto it = peers_.find(id);
    if (it == peers_.end()) return Standing::None;
    const Peer& p = it->second;
    if (p.state == State::Waiting) return Standing::Waiting;
    if (p.state != State::Playing) return Standing::None;
    auto m = matches_.find(p.match);
    if (m == matches_.end()) return Standing::None;
    const Match& mm = m->second;
    // The same test as in leaveMatch(): once there is a winner or either side has reported its
    // end, a drop no longer decides anything.
    return mm.winner < 0 && !mm.ended[0] && !mm.ended[1] && !mm.gone[p.side] ? Standing::InPlay : Standing::None;
}

bool MatchServer::request(PeerId id, Record& record, std::string& name) const
{
    auto it = peers_.find(id);
    if (it == peers_.end() || it->second.state != State::Waiting) return false;
    record = it->second.record;
    name = it->second.name;
    return true;
}

std::vector<uint32_t> MatchServer::openMatches(std::vector<std::pair<PeerId, PeerId>>* players) const
{
    std::vector<uint32_t> ids;
    for (const auto& [id, m] : matches_) {
        ids.push_back(id);
        if (players) players->push_back({m.peer[0], m.peer[1]});
    }
    return ids;
}

// May be called again for the same peer without effect. The peer stays in peers_ as Closing, and
// its messages are ignored, until the transport reports the disconnect.
void MatchServer::refuse(Peer& p, uint8_t reason, uint64_t now)
{
    if (p.state == State::Closing) return;
    if (p.state == State::Playing) leaveMatch(p, reason == REFUSE_FLOOD ? "disconnected for flooding" : "disconnected", now);
    removeWaiting(p.id);
    sendTo(p.id, encodeFlag(S_REFUSED, reason));
    p.state = State::Closing;
    p.since = now;
    changed(p.id);
    // Must come last: a transport that reports back at once runs disconnected(), which erases the
    // peer and leaves p dangling. Callers likewise do not touch the peer after refuse().
    transport_.disconnect(p.id);
}

void MatchServer::removeWaiting(PeerId id)
{
    // Keeps the order of the remaining ids, which is the order of arrival that pair() relies on,
    // and does nothing if the id is absent.
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), id), waiting_.end());
}

void MatchServer::shutdown(uint64_t now)
{
    // Nobody wins a match the service ends.
    std::vector<uint32_t> open;
    // The ids are copied first because closeMatch() erases from matches_, which would break a loop
    // over the map itself.
    for (auto& [id, m] : matches_) open.push_back(id);
    for (uint32_t id : open)
        if (auto it = matches_.find(id); it != matches_.end()) closeMatch(it->second, "the service stopped", now);
    // Closing the matches first has made their players Idle, so refusing them now does not count
    // as a leave and hands nobody a win.
    std::vector<PeerId> ids;
    for (auto& [id, p] : peers_) ids.push_back(id);
    for (PeerId id : ids)
        if (Peer* p = find(id)) refuse(*p, REFUSE_SHUTDOWN, now);
}

// --- messages ------------------------------------------------------------------------

bool MatchServer::takeToken(Peer& p, uint64_t now)
{
    // The test also protects the unsigned subtraction below, which would wrap to a huge refill if
    // time stood earlier than the last one.
    if (now > p.refilledAt) {
        // With the default rate of 50 a second, 200 ms bring back 10 tokens and 10 ms bring half a
        // token, which the double keeps. The sum is capped at floodBurst, so a long silence saves
        // up no more than one burst.
        p.tokens = std::min(limits_.floodBurst, p.tokens + double(now - p.refilledAt) * limits_.floodRate / 1000.0);
        p.refilledAt = now;
    }
    if (p.tokens < 1) return false;
    p.tokens -= 1;
    return true;
}

void MatchServer::drop(Peer& p, const char* what, const char* why)
{
    ++stats_.dropped;
    if (p.loggedDrops > limits_.loggedDropsPerPeer) return;
    // With a limit of 20, drops 1 to 20 are logged, the 21st writes the closing notice and moves
    // the counter to 21, and later ones return above. All of them are counted in the statistics.
    if (p.loggedDrops++ == limits_.loggedDropsPerPeer) {
        log(label(p.id) + ": further dropped messages are not logged");
        return;
    }
    log(label(p.id) + ": dropped " + what + ": " + why);
}

void MatchServer::received(PeerId id, const uint8_t* data, size_t length, uint64_t now)
{
    Peer* p = find(id);
    if (!p || p->state == State::Closing) return;
    // Paid before decoding, so malformed messages use up the allowance as well.
    if (!takeToken(*p, now)) {
        ++stats_.floods;
        log(label(id) + ": flooding, disconnected");
        refuse(*p, REFUSE_FLOOD, now);
        return;
    }
    Message m;
    if (!decode(data, length, m)) {
        char why[64];
        std::snprintf(why, sizeof why, "type 0x%02x, %zu bytes", length ? data[0] : 0, length);
        drop(*p, "a malformed message", why);
        return;
    }
    switch (m.type) {
    case C_WANT: onWant(*p, m, now); break;
    case C_READY: onReady(*p, now); break;
    case C_EVENT: onEvent(*p, m, now); break;
    case C_END: onEnd(*p, m, now); break;
    case C_LEAVE:
        if (p->state == State::Playing) leaveMatch(*p, "left", now);
        else if (p->state == State::Waiting) { removeWaiting(id); p->state = State::Idle; p->since = now; changed(id); }
        break;
    default: drop(*p, "a message", "servers' messages are not accepted from clients"); break;
    }
}

void MatchServer::onWant(Peer& p, const Message& m, uint64_t now)
{
    if (m.version != PROTOCOL_VERSION) {
        log(label(p.id) + ": protocol version " + std::to_string(m.version) + ", refused");
        refuse(p, REFUSE_VERSION, now);
        return;
    }
    // leaveMatch() makes the peer Idle, so it carries on below and joins the queue like any other.
    if (p.state == State::Playing) leaveMatch(p, "asked for a new match", now);
    p.record = m.record;
    p.name = cleanName(m.name);
    if (p.state == State::Waiting) return;   // already in the queue: the new name and record count
    if (waiting_.size() >= limits_.maxWaiting) {
        log(label(p.id) + ": waiting queue full, refused");
        refuse(p, REFUSE_FULL, now);
        return;
    }
    p.state = State::Waiting;
    p.since = now;
    // State and queue entry are both in place before the hook or pair() runs, since either may
    // look at this peer straight away.
    waiting_.push_back(p.id);
    sendTo(p.id, encodeSimple(S_QUEUED));
    if (hooks_.externalPairing) changed(p.id);
    else pair(now);
}

bool MatchServer::pairNow(PeerId a, PeerId b, uint64_t now)
{
    Peer* pa = find(a);
    Peer* pb = find(b);
    // The a == b test keeps a peer from being matched with itself; all checks come before the
    // queue is changed, so a false return leaves everything as it was.
    if (a == b || !pa || !pb || pa->state != State::Waiting || pb->state != State::Waiting) return false;
    removeWaiting(a);
    removeWaiting(b);
    startMatch(*pa, *pb, now);
    return true;
}

void MatchServer::pair(uint64_t now)
{
    // Takes the two longest waiting first. Each pass removes two ids and puts back at most one, so
    // the loop ends even when ids are stale.
    while (waiting_.size() >= 2) {
        Peer* a = find(waiting_[0]);
        Peer* b = find(waiting_[1]);
        waiting_.pop_front();
        waiting_.pop_front();
        if (!a || !b) {
            // Stale ids never stay in the queue, but a lone survivor goes back to its front.
            if (a) waiting_.push_front(a->id);
            if (b) waiting_.push_front(b->id);
            continue;
        }
        startMatch(*a, *b, now);
    }
}

void MatchServer::startMatch(Peer& a, Peer& b, uint64_t now)
{
    Match m;
    m.id = nextMatch_++;
    m.peer[0] = a.id;
    m.peer[1] = b.id;
    m.name[0] = a.name;
    m.name[1] = b.name;
    // The lowest random bit names the starting side. `first` then stays fixed, as it also says who
    // may deal the first tray, while `mover` changes with each placement.
    m.first = int(random() & 1);
    m.mover = m.first;
    m.createdAt = now;
    for (int s = 0; s < 2; ++s) {
        Peer& me = s == 0 ? a : b;
        Peer& other = s == 0 ? b : a;
        me.state = State::Playing;
        me.since = now;
        me.match = m.id;
        me.side = s;
        // Each side is told whether it moves first, along with the other's record and name.
        sendTo(me.id, encodeStart(m.first == s, other.record, other.name));
    }
    ++stats_.matchesStarted;
    log("match " + std::to_string(m.id) + " start: " + label(a.id) + " vs " + label(b.id) + ", " +
        label(m.peer[m.first]) + " moves first");
    // Stored before the hooks run, so that a standing() call made from them finds the match and
    // answers InPlay.
    matches_[m.id] = m;
    if (hooks_.opened) hooks_.opened(m.id, a.id, b.id);
    changed(a.id);
    changed(b.id);
}

void MatchServer::onReady(Peer& p, uint64_t now)
{
    auto it = p.state == State::Playing ? matches_.find(p.match) : matches_.end();
    if (it == matches_.end()) { drop(p, "readiness", "not in a match"); return; }
    Match& m = it->second;
    if (m.ready[p.side]) return;   // a second popup draw says nothing new
    m.ready[p.side] = true;
    if (m.ready[0] && m.ready[1] && !m.started) {
        m.started = true;
        // The turn silence is measured from here; until both are ready, tick() goes by createdAt
        // and readyMs instead.
        m.moverSince = now;
        for (int s = 0; s < 2; ++s)
            if (!m.gone[s]) sendTo(m.peer[s], encodeSimple(S_READY));
    }
}

// Works in two stages. Events before the start or after the end are merely dropped, as they may
// have crossed another message on the way; in a match in play, a bad event costs the sender the
// match. An accepted event is first applied to the server's board and then relayed.
void MatchServer::onEvent(Peer& p, const Message& msg, uint64_t now)
{
    auto it = p.state == State::Playing ? matches_.find(p.match) : matches_.end();
    if (it == matches_.end()) { drop(p, "an event", "not in a match"); return; }
    Match& m = it->second;
    const int s = p.side;
    if (!m.started) { drop(p, "an event", "before both sides were ready"); return; }
    if (m.winner >= 0 || m.ended[0] || m.ended[1]) { drop(p, "an event", "the match is over"); return; }
    // In a match in play, anything the rules do not allow loses it: the
    // other side could otherwise be made to replay a game that cannot be.
    if (const char* why = checkMoveEvent(msg.event.data(), msg.eventLength)) { forfeit(p, m, why, now); return; }
    // As handled here, kind 5 deals the first tray, 3 places a piece, 4 places the last piece and
    // brings a new tray, and 6 reports a time-out. Other kinds are relayed without changing the
    // board or the turn.
    const int kind = moveEventKind(msg.event.data(), msg.eventLength);
    if (s != m.mover) { forfeit(p, m, "not this side's turn", now); return; }
    if (kind == 5) {
        if (m.dealt || s != m.first) { forfeit(p, m, "only the first player deals the first tray, once", now); return; }
    } else if (kind != 6 && !m.dealt) {
        forfeit(p, m, "no tray has been dealt yet", now);
        return;
    }
    if (const char* why = replay(m, s, msg.event.data(), msg.eventLength)) { forfeit(p, m, why, now); return; }
    if (kind == 5) m.dealt = true;
    if (kind == 3 || kind == 4) {
        m.mover = 1 - s;
        ++m.turns;
        // The mover left a tray of which nothing fits: its game is lost, and
        // the other side's replay of this move ends the same way.
        if (!m.board.anyFit(m.tray)) {
            m.winner = 1 - s;
            m.how = "no piece fits";
        }
    } else if (kind == 6) {
        m.winner = 1 - s;   // the sender's own clock ran out
        m.how = "time ran out";
    }
    m.moverSince = now;
    ++m.events;
    ++stats_.eventsRelayed;
    // The deciding event is relayed too, with its bytes unchanged. No S_RESULT is sent on this
    // path, because the other game reaches the result from the event itself.
    sendTo(m.peer[1 - s], encodeEvent(S_EVENT, msg.event.data(), msg.eventLength));
    if (m.winner >= 0) {
        changed(m.peer[0]);
        changed(m.peer[1]);
    }
}

// Checks a tray against a size budget shared by its three draws, and asks that at least one piece
// fits the board as it stands. The order of the codes matters, since each draw is held to what the
// earlier ones left.
bool couldDeal(const BoardState& board, const int codes[3], int score)
{
    // A board without a free cell gets three single cells, drawn from nothing.
    if (!board.fitsAnywhere(0)) return codes[0] == 0 && codes[1] == 0 && codes[2] == 0;
    // A score of 5000 still gives 11, 5001 gives 18 and 10000 gives 28.
    const int limit = score < 5001 ? 11 : score < 10000 ? 18 : 28;
    int left = limit;
    bool anyFits = false;
    for (int i = 0; i < 3; ++i) {
        const int code = codes[i];
        if (!Piece::isDealCode(code)) return false;
        // Each draw's size limit is what the earlier ones left (plus one per draw).
        if (left < 2 && code != 0) return false;
        if (left < 7 && code == 100) return false;
        // A shape costs its cell count less one. Starting from 11, a five-cell shape leaves 7,
        // which still admits code 100; a second one leaves 3, which does not. The budget may go
        // below zero, and then just code 0 can follow.
        left -= Piece::cellCount(code) - 1;
        anyFits = anyFits || board.fitsAnywhere(code);
    }
    return anyFits;
}

const char* MatchServer::replay(Match& m, int side, const uint8_t* e, size_t length)
{
    // Reads the i-th big-endian 32-bit number after the kind byte, so value(3) covers bytes 13 to
    // 16. A number that would run past the end reads as 0.
    auto value = [&](int i) {
        const size_t at = 1 + 4 * size_t(i);
        if (at + 4 > length) return 0;
        return int(int32_t(uint32_t(e[at]) << 24 | uint32_t(e[at + 1]) << 16 | uint32_t(e[at + 2]) << 8 | e[at + 3]));
    };
    const int kind = moveEventKind(e, length);
    switch (kind) {
    case 5: {
        const int codes[3] = {value(0), value(1), value(2)};
        // No placement is accepted before this deal, so the score is still 0 and the smallest
        // budget applies.
        if (!couldDeal(m.board, codes, m.score[0] + m.score[1])) return "a tray the supply could not have dealt";
        for (int k = 0; k < 3; ++k) m.tray[size_t(k)] = Piece{codes[k], false};
        return nullptr;
    }
    case 3:
    case 4: {
        const int slot = value(0), a = value(1), b = value(2);
        const Piece piece = m.tray[size_t(slot)];
        if (piece.empty()) return "a piece that is not in the tray";
        if (!m.board.fits(piece, a, b)) return "a placement that does not fit the board";
        // The move is tried on copies of board and tray, so an event rejected further down leaves
        // the match as it was.
        BoardState next = m.board;
        const MoveOutcome out = next.place(piece, a, b);
        if (!out.done) return "a placement that does not fit the board";
        Tray tray = m.tray;
        tray[size_t(slot)] = Piece{};
        const bool empty = tray[0].empty() && tray[1].empty() && tray[2].empty();
        if (kind == 3 && empty) return "the tray was emptied and no new one dealt";
        if (kind == 4 && !empty) return "a new tray while pieces are left";
        // The new tray is judged by the joint score including this move: with 3000 and 1990
        // points, a gain of 20 makes 5010 and raises the budget from 11 to 18.
        const int score = m.score[0] + m.score[1] + out.scoreGain;
        if (kind == 4) {
            const int codes[3] = {value(3), value(4), value(5)};
            if (!couldDeal(next, codes, score)) return "a tray the supply could not have dealt";
            for (int k = 0; k < 3; ++k) tray[size_t(k)] = Piece{codes[k], false};
        }
        m.board = next;
        m.tray = tray;
        m.score[side] += out.scoreGain;
        return nullptr;
    }
    default:
        return nullptr;   // picks and releases move nothing on the board; a time-out ends the game
    }
}

// The offending event is not relayed; both sides get their result instead. The match stays in
// matches_ and the sender stays Playing, so game ends and leaves that follow are still handled as
// part of it.
void MatchServer::forfeit(Peer& p, Match& m, const char* why, uint64_t now)
{
    drop(p, "an event", why);
    ++stats_.forfeits;
    const int other = 1 - p.side;
    m.winner = other;
    m.how = "forfeit";
    m.moverSince = now;
    log("match " + std::to_string(m.id) + ": " + label(p.id) + " forfeits: " + why);
    sendTo(p.id, encodeFlag(S_RESULT, RESULT_LOSS));
    if (!m.gone[other]) sendTo(m.peer[other], encodeFlag(S_RESULT, RESULT_WIN));
    changed(m.peer[0]);
    changed(m.peer[1]);
}

void MatchServer::onEnd(Peer& p, const Message& msg, uint64_t now)
{
    auto it = p.state == State::Playing ? matches_.find(p.match) : matches_.end();
    if (it == matches_.end()) { drop(p, "a game end", "not in a match"); return; }
    Match& m = it->second;
    if (m.ended[p.side]) return;
    m.ended[p.side] = true;
    m.won[p.side] = msg.flag != 0;
    // The result is the board's (or the service's), whatever a side says.
    if (m.winner >= 0 && m.won[p.side] != (m.winner == p.side)) {
        ++stats_.falseClaims;
        log("match " + std::to_string(m.id) + ": " + label(p.id) + " claims a " + (m.won[p.side] ? "win" : "loss") +
            " the board does not support; " + label(m.peer[m.winner]) + " won (" + (m.how ? m.how : "decided") + ")");
    }
    // Starts the endMs wait for the other side; a later end or leave does not push it back.
    if (!m.firstEndAt) m.firstEndAt = now;
    // Copied because finishIfDone() may erase the match, after which m is no longer valid.
    const PeerId a = m.peer[0], b = m.peer[1];
    finishIfDone(m, now);
    changed(a);
    changed(b);
}

void MatchServer::leaveMatch(Peer& p, const char* why, uint64_t now)
{
    auto it = matches_.find(p.match);
    // Cleared before anything can close the match, so closeMatch() skips this peer. Its side is
    // kept, as it is still needed below.
    p.match = 0;
    p.state = State::Idle;
    p.since = now;
    if (it == matches_.end()) return;
    Match& m = it->second;
    const int s = p.side;
    if (m.gone[s]) return;
    m.gone[s] = true;
    if (!m.firstEndAt) m.firstEndAt = now;   // the other side gets a while to finish, not for ever
    const int other = 1 - s;
    // Only a match still in play is decided by a leave: after a game end or a
    // time-out both games already know their results.
    if (m.winner < 0 && !m.ended[0] && !m.ended[1]) {
        ++stats_.leaves;
        m.winner = other;
        m.how = why;
        log("match " + std::to_string(m.id) + ": " + label(p.id) + " " + why);
        if (!m.gone[other]) sendTo(m.peer[other], encodeFlag(S_RESULT, RESULT_WIN));
    }
    const PeerId a = m.peer[0], b = m.peer[1];
    finishIfDone(m, now);
    changed(a);
    changed(b);
}

// A side is done when it has either left or reported its end. When both are, m is destroyed on
// return.
void MatchServer::finishIfDone(Match& m, uint64_t now)
{
    const bool done0 = m.gone[0] || m.ended[0], done1 = m.gone[1] || m.ended[1];
    if (done0 && done1) closeMatch(m, nullptr, now);
}

// The logged result comes from the decided winner if there is one, otherwise from what both sides
// claimed. `how` is used just when neither gives an answer.
void MatchServer::closeMatch(Match& m, const char* how, uint64_t now)
{
    std::string result;
    if (m.winner >= 0) {
        result = "winner " + m.name[m.winner] + " (" + (m.how ? m.how : "decided") + ")";
    } else if (m.ended[0] && m.ended[1]) {
        if (m.won[0] != m.won[1]) result = "winner " + m.name[m.won[0] ? 0 : 1];
        else result = std::string("both sides report a ") + (m.won[0] ? "win" : "loss");
    } else {
        result = std::string("no result (") + (how ? how : "closed") + ")";
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, ", %d turns, %llu events, %.1f s", m.turns, (unsigned long long)m.events,
                  double(now - m.createdAt) / 1000.0);
    log("match " + std::to_string(m.id) + " end: " + result + tail);
    ++stats_.matchesEnded;
    // The id and players are copied out because erasing the match ends the life of m.
    const uint32_t id = m.id;
    const PeerId players[2] = {m.peer[0], m.peer[1]};
    for (int s = 0; s < 2; ++s) {
        Peer* p = find(players[s]);
        // A player who left earlier may by now be in another match; comparing the id keeps this
        // close from disturbing it.
        if (p && p->match == id) {
            p->match = 0;
            // A peer that is already Closing keeps that state.
            if (p->state == State::Playing) { p->state = State::Idle; p->since = now; }
        }
    }
    matches_.erase(id);
    if (hooks_.closed) hooks_.closed(id);
    changed(players[0]);
    changed(players[1]);
}

// --- time-outs -------------------------------------------------------------------------

void MatchServer::tick(uint64_t now)
{
    std::vector<PeerId> silent;
    for (auto& [id, p] : peers_) {
        const uint64_t age = now > p.since ? now - p.since : 0;
        if ((p.state == State::Fresh && age > limits_.helloMs) || (p.state == State::Idle && age > limits_.idleMs))
            silent.push_back(id);
    }
    std::vector<uint32_t> ids;
    for (auto& [id, m] : matches_) ids.push_back(id);
    for (uint32_t id : ids) {
        auto it = matches_.find(id);
        if (it == matches_.end()) continue;
        Match& m = it->second;
        // Before the start, whichever side is not ready is at fault, possibly both; once play has
        // begun, it is the side to move.
        if (!m.started && now - m.createdAt > limits_.readyMs) {
            for (int s = 0; s < 2; ++s)
                if (!m.ready[s] && !m.gone[s]) silent.push_back(m.peer[s]);
        } else if (m.started && m.winner < 0 && !m.ended[0] && !m.ended[1] && now - m.moverSince > limits_.turnSilenceMs) {
            if (!m.gone[m.mover]) silent.push_back(m.peer[m.mover]);
        } else if (m.firstEndAt && now - m.firstEndAt > limits_.endMs) {
            closeMatch(m, "the other side's game never ended", now);
        }
    }
    for (PeerId id : silent) {
        Peer* p = find(id);
        // Refusing an earlier peer in the list may have removed this one or put it in Closing, so
        // it is looked up afresh and not counted twice.
        if (!p || p->state == State::Closing) continue;
        ++stats_.silent;
        log(label(id) + ": silent too long, disconnected");
        refuse(*p, REFUSE_SILENT, now);
    }
}

} // namespace match
