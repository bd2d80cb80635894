/*
 * Speaks the client side of WebSocket over a plain TCP socket. connect() opens the socket and does
 * the HTTP upgrade, frame() wraps a payload for sendRaw(), and poll() gathers received bytes in
 * in_, cuts whole frames out of them and joins fragments in partial_. All of them hang on fd_,
 * which is negative whenever nothing can be sent. Nothing is locked, so one object belongs to one
 * thread at a time.
 */
#include "platform/match/WsClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace match {

namespace {

uint64_t nowMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

WsClient::~WsClient()
{
    close();
}

// Calling it twice is harmless, as fd_ is -1 after the first call. closeCode_ is left as it is, so
// it can still be read after closing; connect() resets it.
void WsClient::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    in_.clear();
    partial_.clear();
}

bool WsClient::connect(const std::string& host, uint16_t port, const std::string& path, uint32_t timeoutMs,
                       std::string& error)
{
    close();
    closeCode_ = 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        error = "not an IPv4 address: " + host;
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) { error = std::string("socket: ") + std::strerror(errno); return false; }
    const uint64_t until = nowMs() + timeoutMs;
    // Non-blocking just for the connect, so that poll() below can bound the wait; a blocking
    // connect would last as long as the kernel likes.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        error = std::string("connect: ") + std::strerror(errno);
        close();
        return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    int soErr = 0;
    socklen_t len = sizeof soErr;
    // Writable only means the attempt has ended; SO_ERROR tells how. When the wait runs out soErr
    // is still 0, which selects the "timed out" text.
    if (::poll(&p, 1, int(timeoutMs)) != 1 || getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soErr, &len) != 0 || soErr) {
        error = soErr ? std::string("connect: ") + std::strerror(soErr) : "connect: timed out";
        close();
        return false;
    }
    // Blocking again, because sendRaw() treats EAGAIN as a failure. The reads in poll() ask for
    // MSG_DONTWAIT themselves.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    maskSeed_ ^= uint32_t(nowMs()) * 2654435761u ^ uint32_t(fd_);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!sendRaw(reinterpret_cast<const uint8_t*>(request.data()), request.size())) {
        error = "the upgrade request could not be sent";
        close();
        return false;
    }
    std::string answer;
    // The answer may come in pieces, so it is gathered up to the blank line. The deadline was set
    // before the TCP connect, so both stages share one timeoutMs.
    while (answer.find("\r\n\r\n") == std::string::npos) {
        const uint64_t now = nowMs();
        pollfd r{fd_, POLLIN, 0};
        if (now >= until || ::poll(&r, 1, int(until - now)) != 1) { error = "no answer to the upgrade"; close(); return false; }
        char buf[1024];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) { error = "closed during the upgrade"; close(); return false; }
        answer.append(buf, size_t(n));
        if (answer.size() > 8192) { error = "an upgrade answer that never ends"; close(); return false; }
    }
    if (answer.compare(0, 12, "HTTP/1.1 101") != 0) {
        error = "upgrade refused: " + answer.substr(0, answer.find("\r\n"));
        close();
        return false;
    }
    const size_t body = answer.find("\r\n\r\n") + 4;
    in_.assign(answer.begin() + long(body), answer.end());   // frames that came with the answer
    return true;
}

// send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished peer into a
// false return instead of SIGPIPE. After false, some of the bytes may already have gone out.
bool WsClient::sendRaw(const uint8_t* data, size_t length)
{
    while (fd_ >= 0 && length) {
        const ssize_t n = ::send(fd_, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= size_t(n);
    }
    return fd_ >= 0;
}

// Builds one unfragmented frame (0x80 is the final bit) with the shortest length form. The header
// takes at most 2 + 8 + 4 = 14 bytes. A binary payload of 300 bytes starts 0x82 0xFE 0x01 0x2C,
// then the mask.
bool WsClient::frame(uint8_t opcode, const uint8_t* data, size_t length)
{
    std::vector<uint8_t> f;
    f.reserve(length + 14);
    f.push_back(uint8_t(0x80 | opcode));
    if (length < 126) {
        f.push_back(uint8_t(0x80 | length));
    } else if (length < 65536) {
        f.push_back(0x80 | 126);
        f.push_back(uint8_t(length >> 8));
        f.push_back(uint8_t(length));
    } else {
        f.push_back(0x80 | 127);
        for (int i = 7; i >= 0; --i) f.push_back(uint8_t(uint64_t(length) >> (8 * i)));
    }
    // A xorshift step gives each frame a new mask. The protocol demands masking from clients, and
    // the mask travels in the frame, so its byte order does not matter.
    maskSeed_ ^= maskSeed_ << 13;
    maskSeed_ ^= maskSeed_ >> 17;
    maskSeed_ ^= maskSeed_ << 5;
    uint8_t mask[4];
    std::memcpy(mask, &maskSeed_, 4);
    f.insert(f.end(), mask, mask + 4);
    for (size_t i = 0; i < length; ++i) f.push_back(uint8_t(data[i] ^ mask[i & 3]));
    return sendRaw(f.data(), f.size());
}

bool WsClient::sendMessage(const uint8_t* data, size_t length)
{
    return frame(0x2, data, length);
}

// A false return can still come with messages in `out`, so the caller should handle those before
// giving up.
bool WsClient::poll(std::vector<Bytes>& out)
{
    if (fd_ < 0) return false;
    for (;;) {
        uint8_t buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) { in_.insert(in_.end(), buf, buf + n); continue; }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        // Closed: what already came is still handed out below.
        ::close(fd_);
        // -2 means "closed during this call": sending already refuses it, and the end of the
        // function turns it into -1 and a false return.
        fd_ = -2;
        break;
    }
    size_t at = 0;
    while (in_.size() - at >= 2) {
        const uint8_t b0 = in_[at], b1 = in_[at + 1];
        size_t head = 2;
        uint64_t len = b1 & 0x7f;
        if (len == 126) {
            if (in_.size() - at < 4) break;
            len = uint64_t(in_[at + 2]) << 8 | in_[at + 3];
            head = 4;
        } else if (len == 127) {
            if (in_.size() - at < 10) break;
            len = 0;
            for (int i = 0; i < 8; ++i) len = len << 8 | in_[at + 2 + size_t(i)];
            head = 10;
        }
        if (b1 & 0x80) head += 4;   // servers do not mask, but tolerate it
        // An incomplete frame stays in in_ untouched, and the next call parses it again from its
        // first byte.
        if (in_.size() - at < head + len) break;
        const uint8_t* payload = in_.data() + at + head;
        const uint8_t op = b0 & 0x0f;
        if (op == 0x8) {
            // The code is big-endian: 0x03 0xE8 gives 1000. 1005 is the protocol's number for a
            // close frame without a code.
            closeCode_ = len >= 2 ? uint16_t(payload[0] << 8 | payload[1]) : 1005;
            if (fd_ >= 0) ::close(fd_);
            fd_ = -2;
        } else if (op == 0x9) {
            frame(0xA, payload, size_t(len));
        } else if (op == 0x2 || op == 0x0) {
            // Opcode 0 continues a fragmented message. Control frames may come between fragments
            // and leave partial_ alone; text and pong frames are skipped.
            partial_.insert(partial_.end(), payload, payload + len);
            if (b0 & 0x80) {
                Bytes m;
                // Bytes holds a fixed array, so a longer message is cut to fit it.
                m.length = std::min(partial_.size(), m.data.size());
                std::memcpy(m.data.data(), partial_.data(), m.length);
                out.push_back(m);
                partial_.clear();
            }
        }
        at += head + size_t(len);
    }
    in_.erase(in_.begin(), in_.begin() + long(at));
    if (fd_ == -2) {
        fd_ = -1;
        return false;
    }
    return true;
}

} // namespace match
