// The browser's match client: the same client as the desktop's, over the
// match service's WebSocket listener instead of ENet (a page cannot send
// UDP). One binary WebSocket message carries exactly the bytes of one ENet
// packet, so the messages themselves are the desktop's (platform/match/MatchWire.h).
// The page's socket lives in Module.tessWs; poll() takes what arrived, once a frame.
#include "platform/desktop/host/MatchClient.h"

#include "platform/match/MatchWire.h"

#include <emscripten.h>

#include <chrono>
#include <unordered_map>

namespace {

// clang-format off
EM_JS(int, tess_ws_open, (const char* host, int port), {
    const W = Module.tessWs || (Module.tessWs = {next: 1, sockets: new Map()});
    const id = W.next++;
    const s = {open: false, closed: false, why: "", queue: []};
    W.sockets.set(id, s);
    try {
        const h = UTF8ToString(host);
        const scheme = (typeof location !== "undefined" && location.protocol === "https:") ? "wss://" : "ws://";
        const ws = new WebSocket(scheme + (h.includes(":") ? "[" + h + "]" : h) + ":" + port + "/match");
        ws.binaryType = "arraybuffer";
        s.ws = ws;
        ws.onopen = () => { s.open = true; };
        ws.onmessage = (e) => { if (e.data instanceof ArrayBuffer) s.queue.push(new Uint8Array(e.data)); };
        ws.onclose = (e) => { s.closed = true; s.why = s.open ? "closed" : "unreachable"; };
        ws.onerror = () => {};
    } catch (e) {
        s.closed = true; s.why = "unreachable";
    }
    return id;
});

// 1 open, 0 not yet, -1 closed before opening, -2 closed after.
EM_JS(int, tess_ws_state, (int id), {
    const s = Module.tessWs && Module.tessWs.sockets.get(id);
    if (!s) return -1;
    if (s.closed && !s.queue.length) return s.why === "closed" ? -2 : -1;
    return s.open ? 1 : 0;
});

// The next message into buf (at most cap bytes): its length, 0 when none waits,
// -1 when it is longer than cap (dropped).
EM_JS(int, tess_ws_take, (int id, unsigned char* buf, int cap), {
    const s = Module.tessWs && Module.tessWs.sockets.get(id);
    if (!s || !s.queue.length) return 0;
    const m = s.queue.shift();
    if (m.length > cap) return -1;
    HEAPU8.set(m, buf);
    return m.length;
});

EM_JS(void, tess_ws_send, (int id, const unsigned char* data, int length), {
    const s = Module.tessWs && Module.tessWs.sockets.get(id);
    if (s && s.open && !s.closed) s.ws.send(HEAPU8.slice(data, data + length));
});

EM_JS(void, tess_ws_close, (int id), {
    const s = Module.tessWs && Module.tessWs.sockets.get(id);
    if (!s) return;
    Module.tessWs.sockets.delete(id);
    try { s.ws.close(1000); } catch (e) {}
});
// clang-format on

// The socket of each client (the shared header's ENet members stay unused).
std::unordered_map<const MatchClient*, int>& sockets()
{
    static std::unordered_map<const MatchClient*, int> m;
    return m;
}

int socketOf(const MatchClient* c)
{
    auto it = sockets().find(c);
    return it == sockets().end() ? 0 : it->second;
}

uint64_t nowMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A marker for "a connection is under way": the header's isConnecting()
// tests the peer pointer, which the browser's client never dereferences.
_ENetPeer* connectingMarker()
{
    static char marker;
    return reinterpret_cast<_ENetPeer*>(&marker);
}

} // namespace

MatchClient::MatchClient(Callbacks callbacks) : cb_(std::move(callbacks)) {}

MatchClient::~MatchClient() { close(); }

const char* const MatchClient::ADDRESS_OPTION = "match";

void MatchClient::close()
{
    // A browser socket sends what it queued (a game end) before it closes.
    if (const int id = socketOf(this)) tess_ws_close(id);
    sockets().erase(this);
    peer_ = nullptr;
    connected_ = false;
    inMatch_ = false;
    wantPending_ = false;
}

void MatchClient::connect()
{
    sockets()[this] = tess_ws_open(host_.c_str(), port_);
    peer_ = connectingMarker();
    connectStarted_ = nowMs();
}

void MatchClient::sendBytes(const match::Bytes& b)
{
    const int id = socketOf(this);
    if (!id || !connected_) return;
    tess_ws_send(id, b.data.data(), int(b.length));
}

void MatchClient::leave()
{
    wantPending_ = false;
    if (!connected_) return;
    sendBytes(match::encodeSimple(match::C_LEAVE));
    inMatch_ = false;
}

void MatchClient::poll()
{
    const int id = socketOf(this);
    if (!id) return;
    const int state = tess_ws_state(id);
    if (state == 1 && !connected_) {
        connected_ = true;
        if (wantPending_) {
            wantPending_ = false;
            sendBytes(want_);
        }
    }
    uint8_t buf[match::MAX_MESSAGE];
    for (;;) {
        const int n = tess_ws_take(id, buf, int(sizeof buf));
        if (n == 0) break;
        if (n > 0) deliver(buf, size_t(n));   // an oversized message is dropped, as ENet would refuse it
        if (socketOf(this) != id) return;     // a callback closed the connection
    }
    if (state < 0) {
        fail(connected_ ? "the match service closed the connection" : "cannot reach the match service at " + address_);
        return;
    }
    if (!connected_ && nowMs() - connectStarted_ > connectTimeoutMs_)
        fail("cannot reach the match service at " + address_);
}

