// Relays sharing one waiting queue in Redis, and the links between them.
//
// The queue is a sorted set of "relay/peer" entries scored by the time the
// player first asked (wall clock, ms), with each entry's request in a hash.
// One Lua script, run by the relay whose player just asked, takes the oldest
// entry of a live relay or else queues the asker, so two relays never take
// the same player. The match is run by the relay of the player who waited
// longer: when that is another relay, this one hands its player over (ADOPT)
// and from then on forwards the player's messages there and delivers what
// comes back; the rules run on one relay only.
#include "platform/match/RelayService.h"

#include "platform/match/MatchService.h"

#include <hiredis/hiredis.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace match {

namespace {

// An entry's queue member and its request are written and removed together in these two keys. The
// pairing script drops an entry whose request is absent, so changing one key without the other
// loses the player's place.
const char* const QUEUE_KEY = "tessarinth:match:queue";
const char* const REQUEST_KEY = "tessarinth:match:requests";
const std::string RELAY_KEY = "tessarinth:match:relay:";     // + id: "host:port token", expires
const std::string MATCHES_KEY = "tessarinth:match:matches:"; // + id: match -> players, expires
// A relay counts as alive while its key exists. A beat at 0 ms keeps the key until 3000 ms, so the
// beats due at 1000 and 2000 may both fail before the pairing script starts discarding this
// relay's entries.
constexpr uint64_t BEAT_MS = 1000, ALIVE_MS = 3000;
// Either end pings after a second in which it queued nothing for the link, so a healthy link is
// heard from well within the five seconds that mark it as lost.
constexpr uint64_t LINK_PING_MS = 1000, LINK_SILENT_MS = 5000;
constexpr uint64_t REDIS_RETRY_MS = 500;
// 64 << 20 is 67,108,864 bytes of unsent frames per link. Past that the peer is reading too slowly
// and flushLinks() gives the link up instead of growing the buffer.
constexpr size_t MAX_LINK_BUFFER = 64u << 20;

// ARGV: me, score, request, relay key prefix. Returns {entry, request} or nil (queued).
const char* const PAIR_SCRIPT = R"(
redis.call('ZREM', KEYS[1], ARGV[1])
redis.call('HDEL', KEYS[2], ARGV[1])
while true do
  local head = redis.call('ZRANGE', KEYS[1], 0, 15)
  if #head == 0 then break end
  for _, m in ipairs(head) do
    local relay = string.match(m, '^([^/]+)/')
    local request = redis.call('HGET', KEYS[2], m)
    redis.call('ZREM', KEYS[1], m)
    redis.call('HDEL', KEYS[2], m)
    if relay and request and redis.call('EXISTS', ARGV[4] .. relay) == 1 then
      return {m, request}
    end
  end
end
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[1])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return false
)";

// Two lowercase digits per byte, high half first: 0xa7 becomes "a7". unhex() reads back exactly
// this form.
std::string hex(const uint8_t* p, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) s += digits[p[i] >> 4], s += digits[p[i] & 15];
    return s;
}

// Needs exactly 2 * n lowercase digits; uppercase is refused. "a7" gives hi 10 and lo 7, and 10 <<
// 4 | 7 is 167. On a bad digit the bytes before it have already been written to out, so callers
// must not use out after false.
bool unhex(const std::string& s, uint8_t* out, size_t n)
{
    if (s.size() != 2 * n) return false;
    for (size_t i = 0; i < n; ++i) {
        auto v = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        const int hi = v(s[2 * i]), lo = v(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}

// A ref is a peer number of the relay that holds the connection, so two links can carry the same
// one. Putting the link in the high 32 bits keeps them apart: link 2, ref 5 gives
// 0x0000000200000005.
uint64_t refKey(uint32_t link, uint32_t ref)
{
    return uint64_t(link) << 32 | ref;
}

// TCP_NODELAY sends small frames at once; a move event would otherwise wait for earlier data to be
// acknowledged.
void nonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Owns one hiredis reply. A null r means the connection itself failed, which callers answer with
// redisLost(); an error reply is a non-null r on a working connection. ok() is false for both. The
// reply does not depend on the context, so it can be freed after redisLost() has freed redis_.
struct Reply {
    redisReply* r = nullptr;
    explicit Reply(void* p) : r(static_cast<redisReply*>(p)) {}
    ~Reply() { if (r) freeReplyObject(r); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    bool ok() const { return r && r->type != REDIS_REPLY_ERROR; }
};

} // namespace

// Queue scores are compared between relays on different machines, so they need the wall clock.
// Time-outs and heartbeats use MatchService::nowMs() and stay within this process.
uint64_t RelayService::wallMs() const
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Parses the addresses, opens the link listener, installs the hooks and then tries Redis. Bad
// addresses and a listener that cannot be opened return false with error set; an absent Redis does
// not, since serviceCluster() keeps retrying.
bool RelayService::openCluster(const RelayOptions& o, std::string& error)
{
    if (!splitAddress(o.redis, redisHost_, redisPort_) || redisPort_ == 0) {
        error = "--redis needs HOST:PORT, not '" + o.redis + "'";
        return false;
    }
    // A new id each time the cluster opens keeps entries left by an earlier run from being taken
    // for this one's. It is 16 hex digits, so it has no '/' to upset the "relay/peer" split. The
    // token is published beside the link address, and a relay opening a link here has to show it.
    std::random_device rd;
    uint8_t id[8];
    for (auto& b : id) b = uint8_t(rd());
    for (auto& b : token_) b = uint8_t(rd());
    relayId_ = hex(id, sizeof id);
    linkHost_ = o.host;
    uint16_t linkPort = 0;
    if (!o.link.empty() && !splitAddress(o.link, linkHost_, linkPort)) {
        error = "--link needs ADDR:PORT, not '" + o.link + "'";
        return false;
    }
    // splitAddress() also lets host names through, but inet_pton() takes dotted IPv4 only, and
    // linkTo() on the other relays parses the published address the same way.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(linkPort);
    if (inet_pton(AF_INET, linkHost_.c_str(), &addr.sin_addr) != 1) {
        error = "the link address must be an IPv4 address, not '" + linkHost_ + "'";
        return false;
    }
    linkListen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(linkListen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t len = sizeof addr;
    // With link port 0 the kernel picks a free port. getsockname() then writes the real one into
    // addr, which is the port that must be published for others to connect.
    if (linkListen_ < 0 || ::bind(linkListen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(linkListen_, 64) != 0 || getsockname(linkListen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = "cannot listen for other relays on " + linkHost_ + ":" + std::to_string(linkPort);
        if (linkListen_ >= 0) ::close(linkListen_);
        linkListen_ = -1;
        return false;
    }
    // acceptLinks() accepts until it gets an error, so on a blocking socket its last call would
    // stall the whole service loop.
    fcntl(linkListen_, F_SETFL, fcntl(linkListen_, F_GETFL) | O_NONBLOCK);
    linkPort_ = ntohs(addr.sin_port);
    clustered_ = true;

    ServerHooks hooks;
    hooks.externalPairing = true;
    hooks.standing = [this](PeerId id) { onStanding(id); };
    // Records the match as a hash field whose value is the two peer numbers, such as "12 15".
    // While Redis is away nothing is recorded here; resync() writes the open matches once it is
    // back.
    hooks.opened = [this](uint32_t match, PeerId a, PeerId b) {
        if (!redis_) return;
        const std::string who = std::to_string(a) + " " + std::to_string(b);
        Reply r(redisCommand(redis_, "HSET %s%s %u %b", MATCHES_KEY.c_str(), relayId_.c_str(), match, who.data(), who.size()));
        if (!r.r) redisLost("recording a match");
    };
    hooks.closed = [this](uint32_t match) {
        if (!redis_) return;
        Reply r(redisCommand(redis_, "HDEL %s%s %u", MATCHES_KEY.c_str(), relayId_.c_str(), match));
        if (!r.r) redisLost("recording a match end");
    };
    server_->setHooks(std::move(hooks));
    log("relay " + relayId_ + ", links on " + linkHost_ + ":" + std::to_string(linkPort_) + ", queue in Redis at " +
        o.redis);
    // Redis may come later: the relay serves its players and pairs once it is there.
    if (!redisConnect()) log("Redis at " + o.redis + " is not there yet; pairing waits for it");
    return true;
}

// Takes this relay out of Redis before dropping its state, so other relays stop picking its
// players at once instead of after the key expires. flushLinks() makes one non-blocking attempt;
// what the sockets do not accept is discarded. Does nothing when the cluster was not opened or is
// already closed.
void RelayService::closeCluster()
{
    if (!clustered_) return;
    flushLinks();
    if (redis_) {
        // A false mark means the player has no entry in Redis, so there is nothing to remove.
        for (auto& [id, queued] : inQueue_) {
            if (!queued) continue;
            const std::string m = relayId_ + "/" + std::to_string(id);
            Reply a(redisCommand(redis_, "ZREM %s %s", QUEUE_KEY, m.c_str()));
            Reply b(redisCommand(redis_, "HDEL %s %s", REQUEST_KEY, m.c_str()));
        }
        Reply a(redisCommand(redis_, "DEL %s%s %s%s", RELAY_KEY.c_str(), relayId_.c_str(), MATCHES_KEY.c_str(), relayId_.c_str()));
        redisFree(redis_);
        redis_ = nullptr;
    }
    for (auto& [id, l] : links_)
        if (l.fd >= 0) ::close(l.fd);
    links_.clear();
    linkByRelay_.clear();
    forwards_.clear();
    virtuals_.clear();
    remoteByRef_.clear();
    queuedAt_.clear();
    inQueue_.clear();
    toQueue_.clear();
    toForget_.clear();
    if (linkListen_ >= 0) ::close(linkListen_);
    linkListen_ = -1;
    clustered_ = false;
}

// --- Redis -------------------------------------------------------------------------------

bool RelayService::redisConnect()
{
    // Redis calls are synchronous and run on the thread that serves the players. These short
    // limits, 200 ms to connect and 500 ms for a command, bound how long a dead Redis holds up the
    // matches.
    timeval tv{0, 200'000};
    redisContext* c = redisConnectWithTimeout(redisHost_.c_str(), redisPort_, tv);
    if (!c || c->err) {
        if (c) redisFree(c);
        redisRetryAt_ = MatchService::nowMs() + REDIS_RETRY_MS;
        return false;
    }
    timeval cmd{0, 500'000};
    redisSetTimeout(c, cmd);
    redis_ = c;
    // The relay's key has to exist before any of its players are queued: another relay's script
    // throws away entries whose relay key is missing. heartbeat() may itself lose the connection
    // and clear redis_, hence the check after it.
    heartbeat();
    if (!redis_) return false;
    log("Redis at " + redisHost_ + ":" + std::to_string(redisPort_) + " is up");
    resync(MatchService::nowMs());
    return redis_ != nullptr;
}

// Frees the context and clears redis_, so a caller that goes on must test redis_ again before its
// next command. A second call for the same loss returns at once.
void RelayService::redisLost(const char* what)
{
    if (!redis_) return;
    log(std::string("Redis lost while ") + what + (redis_->errstr[0] ? std::string(": ") + redis_->errstr : "") +
        "; matches go on, pairing waits for it");
    redisFree(redis_);
    redis_ = nullptr;
    redisRetryAt_ = MatchService::nowMs() + REDIS_RETRY_MS;
    // Whatever the queue held may be gone with it: everyone waiting asks again once it is back.
    for (auto& [id, queued] : inQueue_) queued = false;
}

// Publishes "host:port token", the form linkTo() parses, and renews its life in the same SET, so
// the key cannot be left without an expiry. PEXPIRE on the match hash answers 0 when there are no
// matches, which is not an error; only a missing reply counts as a loss.
void RelayService::heartbeat()
{
    if (!redis_) return;
    const std::string value = linkHost_ + ":" + std::to_string(linkPort_) + " " + hex(token_.data(), token_.size());
    Reply a(redisCommand(redis_, "SET %s%s %s PX %llu", RELAY_KEY.c_str(), relayId_.c_str(), value.c_str(),
                         (unsigned long long)ALIVE_MS));
    if (!a.ok()) { redisLost("renewing this relay's entry"); return; }
    Reply b(redisCommand(redis_, "PEXPIRE %s%s %llu", MATCHES_KEY.c_str(), relayId_.c_str(), (unsigned long long)ALIVE_MS));
    if (!b.r) redisLost("renewing this relay's entry");
    beatAt_ = MatchService::nowMs();
}

// Deletes the match hash before refilling it, so matches that ended while Redis was unreachable do
// not linger. Each step can lose the connection again, which is why redis_ is tested throughout.
void RelayService::resync(uint64_t)
{
    // A Redis that restarted holds nothing of ours: the matches in play and
    // everyone waiting go back in, the waiting with the time they first asked.
    Reply d(redisCommand(redis_, "DEL %s%s", MATCHES_KEY.c_str(), relayId_.c_str()));
    if (!d.r) { redisLost("restoring the registry"); return; }
    std::vector<std::pair<PeerId, PeerId>> players;
    // The two lists run in parallel: players[i] holds the pair playing open[i].
    const std::vector<uint32_t> open = server_->openMatches(&players);
    for (size_t i = 0; i < open.size() && redis_; ++i) {
        const std::string who = std::to_string(players[i].first) + " " + std::to_string(players[i].second);
        Reply r(redisCommand(redis_, "HSET %s%s %u %b", MATCHES_KEY.c_str(), relayId_.c_str(), open[i], who.data(), who.size()));
        if (!r.r) redisLost("restoring the registry");
    }
    // The heartbeat in redisConnect() ran before this hash was rebuilt, and DEL removed any old
    // expiry, so the new hash needs its own.
    if (redis_ && !open.empty()) {
        Reply r(redisCommand(redis_, "PEXPIRE %s%s %llu", MATCHES_KEY.c_str(), relayId_.c_str(), (unsigned long long)ALIVE_MS));
    }
    // redisLost() set the marks to false, so those players are picked up again. They only go into
    // toQueue_ here; serviceCluster() does the asking.
    for (PeerId id : server_->waitingPeers())
        if (!inQueue_[id]) toQueue_.push_back(id);
}

// The rules call this when a player's standing changes. It tells the relay holding the connection,
// if the player is remote, and then brings the queue into line: waiting players are noted for
// enqueue(), others are withdrawn.
void RelayService::onStanding(PeerId id)
{
    const Standing now = server_->standing(id);
    if (auto v = virtuals_.find(id); v != virtuals_.end() && v->second.told != now) {
        // The relay holding the connection must know what to do if this one goes away.
        v->second.told = now;
        LinkFrame f;
        f.type = L_STATE;
        f.ref = v->second.ref;
        f.standing = uint8_t(now);
        f.at = queuedAt_.count(id) ? queuedAt_[id] : 0;
        linkSend(v->second.link, f);
    }
    if (now == Standing::Waiting) {
        // A time already present is kept. L_ADOPT and linkLost() store the player's original time
        // before handing the request to the rules, and overwriting it would send the player to the
        // back of the queue.
        if (!queuedAt_.count(id)) queuedAt_[id] = wallMs();
        toQueue_.push_back(id);   // after the rules' call, not inside it
    } else {
        unqueue(id);
        queuedAt_.erase(id);
    }
}

// Drops the mark first and talks to Redis only if the player was really queued there. If another
// relay has just taken the entry, ZREM and HDEL find nothing and do no harm.
void RelayService::unqueue(PeerId id)
{
    auto it = inQueue_.find(id);
    if (it == inQueue_.end()) return;
    const bool queued = it->second;
    inQueue_.erase(it);
    if (!queued || !redis_) return;
    const std::string m = relayId_ + "/" + std::to_string(id);
    Reply a(redisCommand(redis_, "ZREM %s %s", QUEUE_KEY, m.c_str()));
    Reply b(redisCommand(redis_, "HDEL %s %s", REQUEST_KEY, m.c_str()));
    if (!a.r || !b.r) redisLost("leaving the queue");
}

// Asks Redis for an opponent and ends in one of three ways: the player is queued, paired on this
// relay, or handed to another. The script removes the asker's own old entry first, so a player
// cannot be matched with itself.
void RelayService::enqueue(PeerId id, uint64_t now)
{
    for (int attempt = 0; attempt < 8 && redis_; ++attempt) {
        Record record;
        std::string name;
        // The same player can stand in toQueue_ twice, or have left since being put there. Without
        // a current request, or with an entry already in the queue, there is nothing to ask.
        if (!server_->request(id, record, name) || inQueue_[id]) return;
        // The request is the 16 raw record bytes followed by the name, so "Ana" makes 19 bytes.
        // The record can contain zero bytes, which is why the command below passes explicit
        // lengths rather than C strings.
        std::string request(reinterpret_cast<const char*>(record.data()), record.size());
        request += name;
        const std::string me = relayId_ + "/" + std::to_string(id);
        const std::string score = std::to_string(queuedAt_.count(id) ? queuedAt_[id] : wallMs());
        const std::string prefix = RELAY_KEY;
        // "2" is the number of keys: the next two arguments become KEYS[1] and KEYS[2], the last
        // four ARGV[1] to ARGV[4]. Arguments and lens must stay in step, nine of each.
        const char* argv[] = {"EVAL", PAIR_SCRIPT, "2", QUEUE_KEY, REQUEST_KEY, me.c_str(), score.c_str(), request.data(), prefix.c_str()};
        const size_t lens[] = {4, std::strlen(PAIR_SCRIPT), 1, std::strlen(QUEUE_KEY), std::strlen(REQUEST_KEY), me.size(),
                               score.size(), request.size(), prefix.size()};
        Reply r(redisCommandArgv(redis_, 9, argv, lens));
        if (!r.r) { redisLost("pairing"); return; }
        if (r.r->type == REDIS_REPLY_ERROR) {
            log(std::string("Redis refused the pairing script: ") + r.r->str);
            return;
        }
        // The script's false arrives as a nil reply and means no live entry was found, so the
        // asker was added.
        if (r.r->type == REDIS_REPLY_NIL) {
            inQueue_[id] = true;   // the oldest now, until someone else asks
            return;
        }
        if (r.r->type != REDIS_REPLY_ARRAY || r.r->elements != 2) return;
        // An entry "3f…/7" splits at the slash into the relay's id and peer 7 on that relay.
        const std::string entry(r.r->element[0]->str, r.r->element[0]->len);
        const size_t slash = entry.find('/');
        const std::string relay = entry.substr(0, slash);
        const PeerId target = PeerId(std::strtoul(entry.c_str() + slash + 1, nullptr, 10));
        // The script has already removed the entry it returned, so going round again looks at the
        // next oldest one and cannot meet the same stale entry.
        if (relay == relayId_) {
            // Both here. A stale entry (a Redis that missed a leave) just means: ask again.
            if (server_->pairNow(target, id, now)) return;
            continue;
        }
        handOff(id, relay, target, now);
        return;
    }
}

// Turns a local player into a forwarded connection whose match runs on the relay of the
// longer-waiting opponent. If that relay cannot be reached, its entry is already out of the queue,
// so asking again moves on to the next one.
void RelayService::handOff(PeerId id, const std::string& relay, PeerId target, uint64_t now)
{
    const uint32_t link = linkTo(relay);
    if (!link) {
        log("relay " + relay + " cannot be reached; #" + std::to_string(id) + " asks again");
        enqueue(id, now);
        return;
    }
    Record record;
    std::string name;
    // The request and waiting time are copied out before release() and the erases below discard
    // them. The Forward keeps them so linkLost() can put the player back in the queue with its old
    // time.
    server_->request(id, record, name);
    Forward f;
    f.link = link;
    f.queuedAt = queuedAt_.count(id) ? queuedAt_[id] : wallMs();
    f.record = record;
    f.name = name;
    // The other relay's rules take the player over; here it is only a connection now.
    queuedAt_.erase(id);
    inQueue_.erase(id);
    server_->release(id);
    forwards_[id] = f;
    LinkFrame frame;
    frame.type = L_ADOPT;
    // The ref is this relay's own peer number. Frames about the player carry it in both
    // directions, and the other relay maps it to a number of its own.
    frame.ref = id;
    frame.target = target;
    frame.at = f.queuedAt;
    // The request travels as an ordinary WANT message, so the other relay can feed it to its rules
    // as if the player had sent it there.
    frame.bytes = encodeWant(record, name);
    linkSend(link, frame);
}

// --- links ---------------------------------------------------------------------------------

uint32_t RelayService::linkTo(const std::string& relay)
{
    // Only links opened from here are in this map; accepted ones are not added. Two relays that
    // hand players to each other therefore hold two links, and the refs on a link are peer numbers
    // of the relay that opened it.
    if (auto it = linkByRelay_.find(relay); it != linkByRelay_.end()) return it->second;
    if (!redis_) return 0;
    Reply r(redisCommand(redis_, "GET %s%s", RELAY_KEY.c_str(), relay.c_str()));
    if (!r.r) { redisLost("looking up a relay"); return 0; }
    if (r.r->type != REDIS_REPLY_STRING) return 0;
    const std::string value(r.r->str, r.r->len);
    const size_t space = value.find(' ');
    std::string host;
    uint16_t port = 0;
    std::array<uint8_t, LINK_TOKEN> token{};
    // The published value is "host:port token", split at the first space. Anything malformed gives
    // 0, which callers read as no link.
    if (space == std::string::npos || !splitAddress(value.substr(0, space), host, port) ||
        !unhex(value.substr(space + 1), token.data(), token.size()))
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    nonBlocking(fd);
    // A non-blocking connect normally reports EINPROGRESS. The poll below waits up to 500 ms for
    // it to finish, and SO_ERROR then tells success from failure, since a refused connection also
    // makes the socket ready.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return 0;
    }
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    if (::poll(&p, 1, 500) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err) {
        ::close(fd);
        return 0;
    }
    const uint32_t id = nextLink_++;
    Link& l = links_[id];
    l.fd = fd;
    l.relay = relay;
    // The opening side proves itself and expects no HELLO back, so its end counts as greeted from
    // the start.
    l.hello = true;
    l.heardAt = l.sentAt = MatchService::nowMs();
    linkByRelay_[relay] = id;
    // HELLO has to be the first frame in the buffer, because the other side drops a link that
    // begins with anything else. It carries the other relay's token, read from Redis, and this
    // relay's id.
    LinkFrame hello;
    hello.type = L_HELLO;
    hello.token = token;
    hello.relay = relayId_;
    linkSend(id, hello);
    log("link to relay " + relay + " at " + host + ":" + std::to_string(port));
    return id;
}

// Only appends to the link's buffer; flushLinks() does the writing. A frame for a link that is
// gone is dropped silently, because linkLost() has already dealt with its players.
void RelayService::linkSend(uint32_t id, const LinkFrame& f)
{
    auto it = links_.find(id);
    if (it == links_.end() || it->second.fd < 0) return;
    appendLinkFrame(it->second.out, f);
    it->second.sentAt = MatchService::nowMs();
}

// Writes as much as each socket takes and keeps the rest for a later call. Links to drop are
// collected and lost after the loop, since linkLost() erases from links_. One listed twice is
// harmless: the second call does not find it.
void RelayService::flushLinks()
{
    std::vector<uint32_t> broken;
    for (auto& [id, l] : links_) {
        if (l.out.empty() || l.fd < 0) continue;
        size_t done = 0;
        while (done < l.out.size()) {
            // Without MSG_NOSIGNAL, writing to a link the other side has closed would raise
            // SIGPIPE and by default end the process.
            const ssize_t n = ::send(l.fd, l.out.data() + done, l.out.size() - done, MSG_NOSIGNAL);
            if (n > 0) { done += size_t(n); continue; }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            broken.push_back(id);
            break;
        }
        l.out.erase(l.out.begin(), l.out.begin() + long(done));
        if (l.out.size() > MAX_LINK_BUFFER) broken.push_back(id);
    }
    for (uint32_t id : broken) linkLost(id, "cannot be written to", MatchService::nowMs());
}

// POLLOUT is requested only while frames are waiting. An idle socket is nearly always writable,
// and asking for it regardless would make poll() return at once every time.
void RelayService::clusterPollFds(std::vector<pollfd>& fds) const
{
    if (linkListen_ >= 0) fds.push_back({linkListen_, POLLIN, 0});
    for (const auto& [id, l] : links_)
        if (l.fd >= 0) fds.push_back({l.fd, short(POLLIN | (l.out.empty() ? 0 : POLLOUT)), 0});
}

// The new link has no relay name until its HELLO arrives. Setting heardAt now means a connection
// that stays silent is dropped after LINK_SILENT_MS like any other.
void RelayService::acceptLinks(uint64_t now)
{
    for (;;) {
        const int fd = ::accept4(linkListen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        nonBlocking(fd);
        const uint32_t id = nextLink_++;
        Link& l = links_[id];
        l.fd = fd;
        l.heardAt = l.sentAt = now;
    }
}

// Reads what has arrived and handles each complete frame. The link is looked up afresh after every
// step that may run linkLost(), since a reference kept across it would dangle.
void RelayService::readLink(uint32_t id, uint64_t now)
{
    for (;;) {
        auto it = links_.find(id);
        if (it == links_.end()) return;
        Link& l = it->second;
        uint8_t buf[16384];
        const ssize_t n = ::recv(l.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            linkLost(id, "closed", now);
            return;
        }
        if (n < 0) break;
        l.heardAt = now;
        l.in.insert(l.in.end(), buf, buf + n);
        // Counts the bytes used by whole frames, which are erased together afterwards. If 100
        // bytes hold frames of 40 and 50, at ends at 90 and the last 10 stay for the next read.
        size_t at = 0;
        for (;;) {
            auto again = links_.find(id);
            if (again == links_.end()) return;
            Link& cur = again->second;
            size_t used = 0;
            LinkFrame f;
            const int got = takeLinkFrame(cur.in.data() + at, cur.in.size() - at, used, f);
            if (got < 0) { linkLost(id, "sent a broken frame", now); return; }
            if (got == 0) break;
            at += used;
            onLinkFrame(id, f, now);
        }
        auto again = links_.find(id);
        if (again == links_.end()) return;
        again->second.in.erase(again->second.in.begin(), again->second.in.begin() + long(at));
        // A short read means the socket was emptied; a full buffer may have left more behind.
        if (size_t(n) < sizeof buf) break;
    }
}

void RelayService::onLinkFrame(uint32_t id, const LinkFrame& f, uint64_t now)
{
    Link& l = links_[id];
    if (!l.hello) {
        // A relay that does not know this relay's token (from Redis) is not one of ours.
        if (f.type != L_HELLO || f.token != token_) { linkLost(id, "did not show this relay's token", now); return; }
        l.hello = true;
        l.relay = f.relay;
        log("link from relay " + f.relay);
        return;
    }
    // A frame for a player can come from either side. If the ref is in remoteByRef_, this relay
    // runs the player's match; if it is in forwards_ on this same link, this relay holds the
    // connection. A ref found in neither is ignored.
    switch (f.type) {
    case L_ADOPT: {
        if (remoteByRef_.count(refKey(id, f.ref))) break;
        // The remote player gets a local peer number, so the rules treat it like a direct
        // connection. The maps and queuedAt_ are filled before connected() and received(), because
        // the rules may answer or report a standing during those calls.
        const PeerId v = newPeer();
        Route r;
        r.link = id;
        r.ref = f.ref;
        routes_[v] = r;
        Remote rem;
        rem.link = id;
        rem.ref = f.ref;
        virtuals_[v] = rem;
        remoteByRef_[refKey(id, f.ref)] = v;
        queuedAt_[v] = f.at;
        server_->connected(v, now);
        // This marks the player as waiting but only notes it in toQueue_, so the intended opponent
        // is tried below before Redis is asked for another.
        server_->received(v, f.bytes.data.data(), f.bytes.length, now);
        // The player it was meant for may have gone meanwhile; then this one
        // waits here, at its own place in the queue.
        server_->pairNow(f.target, v, now);
        break;
    }
    case L_PACKET: {
        if (auto v = remoteByRef_.find(refKey(id, f.ref)); v != remoteByRef_.end()) {
            server_->received(v->second, f.bytes.data.data(), f.bytes.length, now);
        } else if (auto fw = forwards_.find(PeerId(f.ref)); fw != forwards_.end() && fw->second.link == id) {
            if (fw->second.skipQueued && f.bytes.length == 1 && f.bytes.data[0] == S_QUEUED) {
                fw->second.skipQueued = false;   // it heard that already, from this relay
                break;
            }
            deliver(PeerId(f.ref), f.bytes.data.data(), f.bytes.length);
        }
        break;
    }
    // Running the match, this means the player's connection ended; holding the connection, it
    // means the rules elsewhere dropped the player. The maps are cleared before disconnected(), so
    // a change of standing it causes sends nothing back for a player already gone.
    case L_GONE: {
        if (auto v = remoteByRef_.find(refKey(id, f.ref)); v != remoteByRef_.end()) {
            const PeerId peer = v->second;
            remoteByRef_.erase(v);
            virtuals_.erase(peer);
            routes_.erase(peer);
            server_->disconnected(peer, now);
        } else if (auto fw = forwards_.find(PeerId(f.ref)); fw != forwards_.end() && fw->second.link == id) {
            forwards_.erase(fw);
            hangUp(PeerId(f.ref));
        }
        break;
    }
    // Kept for linkLost(), which decides by the last standing reported. A time of 0 means none was
    // sent and leaves the stored one alone.
    case L_STATE:
        if (auto fw = forwards_.find(PeerId(f.ref)); fw != forwards_.end() && fw->second.link == id) {
            fw->second.standing = Standing(f.standing);
            if (f.at) fw->second.queuedAt = f.at;
        }
        break;
    // A ping needs no answer: readLink() has already refreshed heardAt when its bytes came in.
    case L_PING:
    default: break;
    }
}

// Closes the link and settles the players on both sides of it. Calling it for a link already gone
// does nothing. Affected players are copied to lists first, because handling them erases from the
// maps being searched.
void RelayService::linkLost(uint32_t id, const char* why, uint64_t now)
{
    auto it = links_.find(id);
    if (it == links_.end()) return;
    const std::string relay = it->second.relay;
    if (it->second.fd >= 0) ::close(it->second.fd);
    links_.erase(it);
    // An accepted link can carry the same relay name as one opened from here. Comparing the id
    // keeps its loss from unmapping the other link, which still works.
    if (auto r = linkByRelay_.find(relay); r != linkByRelay_.end() && r->second == id) linkByRelay_.erase(r);
    if (!relay.empty()) log("link with relay " + relay + " " + why);
    // Players whose matches ran there: a match in play is won (their
    // opponent's relay is gone, as a dropped connection would be); the
    // waiting wait again here, at their old place; the rest stay connected.
    std::vector<std::pair<PeerId, Forward>> orphans;
    for (auto& [peer, f] : forwards_)
        if (f.link == id) orphans.push_back({peer, f});
    for (auto& [peer, f] : orphans) {
        forwards_.erase(peer);
        // Replays the saved WANT through the local rules. queuedAt_ is set first so that
        // onStanding() finds the old time and keeps the player's place.
        if (f.standing == Standing::Waiting) {
            queuedAt_[peer] = f.queuedAt;
            server_->connected(peer, now);
            const Bytes want = encodeWant(f.record, f.name);
            server_->received(peer, want.data.data(), want.length, now);
        } else {
            server_->connectedIdle(peer, now);
            if (f.standing == Standing::InPlay) {
                log("#" + std::to_string(peer) + ": the relay running its match went away; it wins");
                const Bytes won = encodeFlag(S_RESULT, RESULT_WIN);
                deliver(peer, won.data.data(), won.length);
            }
        }
    }
    // Peers of this relay's matches that were connected there are gone.
    std::vector<PeerId> gone;
    // The rules here see these players as ordinary disconnections. The ref has to be read from
    // virtuals_ before that entry is erased.
    for (auto& [peer, r] : virtuals_)
        if (r.link == id) gone.push_back(peer);
    for (PeerId peer : gone) {
        remoteByRef_.erase(refKey(id, virtuals_[peer].ref));
        virtuals_.erase(peer);
        routes_.erase(peer);
        server_->disconnected(peer, now);
    }
}

// One pass: links first, then peers to forget, then Redis, then pairing. Pairing comes last so
// that players freed or returned to waiting by the earlier steps are asked for in the same pass.
void RelayService::serviceCluster(uint64_t now)
{
    if (linkListen_ >= 0) acceptLinks(now);
    // Works from a copy of the ids, since reading or losing a link erases it from links_.
    std::vector<uint32_t> ids;
    for (auto& [id, l] : links_) ids.push_back(id);
    for (uint32_t id : ids) readLink(id, now);
    for (uint32_t id : ids) {
        auto it = links_.find(id);
        if (it == links_.end()) continue;
        // With a link last heard at 10,000 ms, 15,000 is still within the limit and 15,001 is not.
        // Accepted links are pinged only after their HELLO.
        if (now - it->second.heardAt > LINK_SILENT_MS) linkLost(id, "went silent", now);
        else if (it->second.hello && now - it->second.sentAt >= LINK_PING_MS) {
            LinkFrame ping;
            ping.type = L_PING;
            linkSend(id, ping);
        }
    }
    // Remote peers the rules disconnected.
    std::vector<PeerId> forget;
    // Swapped out first, so peers added while disconnected() runs wait for the next pass instead
    // of changing the list being walked.
    forget.swap(toForget_);
    for (PeerId peer : forget) {
        auto v = virtuals_.find(peer);
        if (v == virtuals_.end()) continue;
        remoteByRef_.erase(refKey(v->second.link, v->second.ref));
        virtuals_.erase(v);
        routes_.erase(peer);
        server_->disconnected(peer, now);
    }
    if (!redis_ && now >= redisRetryAt_) redisConnect();
    if (redis_ && now - beatAt_ >= BEAT_MS) heartbeat();
    // Pairing can change standings and so refill toQueue_, hence the swap and the outer loop. If
    // Redis is lost halfway, the remaining enqueue() calls return at once and the loop ends.
    while (!toQueue_.empty() && redis_) {
        std::vector<PeerId> queue;
        queue.swap(toQueue_);
        for (PeerId peer : queue) enqueue(peer, now);
    }
    if (!redis_) toQueue_.clear();   // resync() queues everyone waiting once Redis is back
}

} // namespace match
