/*
 * Runs libwebsockets on its own thread and trades with the server's thread through two queues
 * under one mutex. callback() turns library events into WsEvents, which take() collects; send()
 * and close() queue orders that reach the library's thread only after flush() wakes it. There each
 * order moves to its connection's own queue, which is written out one message per writeable event.
 * open() starts the thread, and stop() joins it before anything it uses is freed.
 */
#include "platform/match/WsListener.h"

#include <libwebsockets.h>

#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>
#include <unordered_map>

namespace match {

// mu guards `in` and `out` only. path, wakeFd and idle are set before the thread starts and just
// read afterwards. The object must keep its address while the context lives, since the library and
// the thread hold raw pointers to it.
struct WsListener::Shared {
    std::mutex mu;
    std::vector<WsEvent> in;   // to the server's thread
    struct Out {
        uint32_t conn = 0;
        bool close = false;
        Bytes data;
    };
    std::vector<Out> out;      // from the server's thread
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::string path;
    lws_retry_bo_t idle{};

    // The library's thread alone.
    struct Conn {
        lws* wsi = nullptr;
        std::deque<Bytes> queue;
        // Once set, later orders for this connection are ignored, and the socket closes when the
        // queue is empty.
        bool closing = false;
        lws_close_status closeCode = LWS_CLOSE_STATUS_NORMAL;
        Bytes rx;                // the message being received
    };
    std::unordered_map<uint32_t, Conn> conns;
    uint32_t nextConn = 1;

    void push(WsEvent e)
    {
        std::lock_guard<std::mutex> lock(mu);
        // Only the step from empty to non-empty writes to the descriptor; it then stays readable
        // until take() reads it.
        const bool wake = in.empty();
        in.push_back(std::move(e));
        if (wake) {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
        }
    }
    void note(uint32_t conn, const std::string& what)
    {
        WsEvent e;
        e.kind = WsEvent::Log;
        e.conn = conn;
        e.text = what;
        push(std::move(e));
    }
};

namespace {

// Runs on the library's thread, and a non-zero return makes the library drop the connection.
// `user` is the per-connection memory sized in PROTOCOLS; it holds the connection's id, not a
// pointer to its Conn.
int callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len)
{
    auto* sh = static_cast<WsListener::Shared*>(lws_context_user(lws_get_context(wsi)));
    auto* id = static_cast<uint32_t*>(user);
    switch (reason) {
    case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION: {
        // One path only; anything else is not ours to answer.
        char uri[128];
        const int n = lws_hdr_copy(wsi, uri, sizeof uri, WSI_TOKEN_GET_URI);
        // n is not positive when the path is missing or does not fit the buffer, so uri is
        // compared only when it was filled.
        return n > 0 && sh->path == uri ? 0 : 1;
    }
    case LWS_CALLBACK_ESTABLISHED: {
        uint32_t c = sh->nextConn++;
        // After 4294967295 the counter skips 0, so no connection ever gets the id that a WsEvent
        // has by default.
        if (sh->nextConn == 0) sh->nextConn = 1;
        sh->conns[c].wsi = wsi;
        *id = c;
        WsEvent e;
        e.kind = WsEvent::Connected;
        e.conn = c;
        sh->push(std::move(e));
        return 0;
    }
    case LWS_CALLBACK_RECEIVE: {
        auto it = sh->conns.find(*id);
        if (it == sh->conns.end()) return -1;
        auto& c = it->second;
        // Refused as soon as it shows, not once the whole message is in: a
        // length field may promise far more than will ever come.
        const bool text = !lws_frame_is_binary(wsi);
        // Checked before the copy, so rx never holds more than MAX_MESSAGE bytes however many
        // pieces arrive.
        if (text || c.rx.length + len > MAX_MESSAGE) {
            const char* why = text ? "a text message (only binary messages are used)" : "a message over 64 bytes";
            sh->note(*id, std::string("sent ") + why + ", closed");
            lws_close_reason(wsi, text ? LWS_CLOSE_STATUS_UNACCEPTABLE_OPCODE : LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE,
                             nullptr, 0);
            return -1;
        }
        if (len) {
            std::memcpy(c.rx.data.data() + c.rx.length, in, len);
            c.rx.length += len;
        }
        // One message can be split into WebSocket fragments, and one fragment into several
        // callbacks. Both tests must pass before it is whole.
        if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) return 0;
        // A whole message: exactly what one ENet packet would have carried.
        Bytes message = c.rx;
        c.rx = Bytes{};
        WsEvent e;
        e.kind = WsEvent::Received;
        e.conn = *id;
        e.data = message;
        sh->push(std::move(e));
        return 0;
    }
    case LWS_CALLBACK_SERVER_WRITEABLE: {
        auto it = sh->conns.find(*id);
        if (it == sh->conns.end()) return -1;
        auto& c = it->second;
        if (!c.queue.empty()) {
            // lws_write() puts the frame header into the LWS_PRE bytes before the payload, so that
            // room must exist.
            unsigned char buf[LWS_PRE + MAX_MESSAGE];
            const Bytes& b = c.queue.front();
            std::memcpy(buf + LWS_PRE, b.data.data(), b.length);
            if (lws_write(wsi, buf + LWS_PRE, b.length, LWS_WRITE_BINARY) < int(b.length)) return -1;
            c.queue.pop_front();
            // The library reports writeable once per request. With `closing` set, one more round
            // is needed after the last message to reach the close below.
            if (!c.queue.empty() || c.closing) lws_callback_on_writable(wsi);
            return 0;
        }
        if (c.closing) {
            lws_close_reason(wsi, c.closeCode, nullptr, 0);
            return -1;
        }
        return 0;
    }
    case LWS_CALLBACK_CLOSED: {
        // Nothing erased means no Connected was reported for it, so no Closed is either.
        if (!id || !sh->conns.erase(*id)) return 0;
        WsEvent e;
        e.kind = WsEvent::Closed;
        e.conn = *id;
        sh->push(std::move(e));
        return 0;
    }
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
        std::vector<WsListener::Shared::Out> outs;
        {
            // The swap keeps the lock short and is needed for note() below: it locks mu again
            // through push(), which would deadlock if mu were still held.
            std::lock_guard<std::mutex> lock(sh->mu);
            outs.swap(sh->out);
        }
        for (auto& o : outs) {
            auto it = sh->conns.find(o.conn);
            if (it == sh->conns.end() || it->second.closing) continue;
            auto& c = it->second;
            if (o.close) {
                // Messages already queued still go out first. The overflow case below instead
                // throws them away, as the client is not reading them.
                c.closing = true;
            } else if (c.queue.size() >= WsListener::MAX_QUEUED) {
                sh->note(o.conn, "reads nothing, closed");
                c.queue.clear();
                c.closing = true;
                c.closeCode = LWS_CLOSE_STATUS_POLICY_VIOLATION;
            } else {
                c.queue.push_back(o.data);
            }
            lws_callback_on_writable(c.wsi);
        }
        return 0;
    }
    default: break;
    }
    return lws_callback_http_dummy(wsi, reason, user, in, len);
}

const lws_protocols PROTOCOLS[] = {
    {"tessarinth-match", callback, sizeof(uint32_t), 256, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

} // namespace

WsListener::WsListener() = default;

WsListener::~WsListener()
{
    stop();
}

bool WsListener::open(const std::string& host, uint16_t port, const std::string& path, uint32_t peerTimeoutMs,
                      std::string& error)
{
    stop();
    shared_ = std::make_unique<Shared>();
    shared_->path = path;
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        error = "cannot make an event descriptor";
        return false;
    }
    shared_->wakeFd = wakeFd_;
    // A connection that stops answering pings goes, as an ENet peer would.
    const uint32_t secs = peerTimeoutMs < 2000 ? 1 : peerTimeoutMs / 2000;
    // Ping at half the timeout, hang up at twice that: 10000 ms gives 5 and 10 seconds. Whole
    // seconds round down, so 3500 gives 1 and 2, and anything under 2000 also gives 1 and 2.
    shared_->idle.secs_since_valid_ping = uint16_t(secs);
    shared_->idle.secs_since_valid_hangup = uint16_t(secs * 2);

    lws_set_log_level(LLL_ERR, nullptr);
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = port;
    info.iface = host.c_str();
    info.protocols = PROTOCOLS;
    info.user = shared_.get();
    info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
    info.gid = -1;
    info.uid = -1;
    info.timeout_secs = 10;
    info.retry_and_idle_policy = &shared_->idle;
    info.vhost_name = "match";
    context_ = lws_create_context(&info);
    if (!context_) {
        error = "cannot listen for WebSocket connections on " + host + ":" + std::to_string(port) +
                " (in use, or not an address of this machine)";
        ::close(wakeFd_);
        wakeFd_ = -1;
        shared_.reset();
        return false;
    }
    lws_vhost* vh = lws_get_vhost_by_name(context_, "match");
    // With port 0 the system picks the port, so the real one is read back from the vhost.
    port_ = vh ? uint16_t(lws_get_vhost_listen_port(vh)) : port;
    thread_ = std::thread([ctx = context_, sh = shared_.get()] {
        while (!sh->stopping.load()) lws_service(ctx, 0);
    });
    return true;
}

void WsListener::take(std::vector<WsEvent>& out)
{
    if (!shared_) return;
    uint64_t n = 0;
    // Read before the swap. An event pushed in between costs at most one needless wake; in the
    // other order its wake-up could be swallowed and the event left waiting.
    [[maybe_unused]] ssize_t r = ::read(wakeFd_, &n, sizeof n);
    std::lock_guard<std::mutex> lock(shared_->mu);
    if (out.empty()) out.swap(shared_->in);
    else {
        out.insert(out.end(), shared_->in.begin(), shared_->in.end());
        shared_->in.clear();
    }
}

// Empty and oversized messages are dropped without a word. pendingFlush_ is read in flush()
// without the lock, so send(), close() and flush() belong on one thread.
void WsListener::send(uint32_t conn, const uint8_t* data, size_t length)
{
    if (!shared_ || length > MAX_MESSAGE || length == 0) return;
    Shared::Out o;
    o.conn = conn;
    std::memcpy(o.data.data.data(), data, length);
    o.data.length = length;
    std::lock_guard<std::mutex> lock(shared_->mu);
    shared_->out.push_back(o);
    pendingFlush_ = true;
}

void WsListener::close(uint32_t conn)
{
    if (!shared_) return;
    Shared::Out o;
    o.conn = conn;
    o.close = true;
    std::lock_guard<std::mutex> lock(shared_->mu);
    shared_->out.push_back(o);
    pendingFlush_ = true;
}

// One wake-up serves everything queued since the last flush, so call it after a batch rather than
// after each message.
void WsListener::flush()
{
    if (!context_ || !pendingFlush_) return;
    pendingFlush_ = false;
    lws_cancel_service(context_);
}

void WsListener::stop()
{
    if (context_) {
        // The flag comes before the wake-up, or the thread could look, see false and sleep again.
        // The context goes only after the join, and shared_ and wakeFd_ after the context, because
        // destroying it can still run callback(), which pushes Closed events.
        shared_->stopping = true;
        lws_cancel_service(context_);
        if (thread_.joinable()) thread_.join();
        lws_context_destroy(context_);
        context_ = nullptr;
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
    wakeFd_ = -1;
    shared_.reset();
    pendingFlush_ = false;
}

} // namespace match
