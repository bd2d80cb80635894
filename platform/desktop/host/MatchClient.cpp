/*
 * Carries a match client's bytes over one ENet connection, driven entirely by poll(). connect()
 * only starts the handshake; a later poll() sees it finish, sends the request kept in want_, and
 * passes each packet to deliver(). Errors go through fail(), which closes before it reports, so
 * enet_ and peer_ can become null inside any callback. ENet objects belong to this class and are
 * released in close().
 */
#include "platform/desktop/host/MatchClient.h"

#include "platform/match/MatchService.h"

#include <enet/enet.h>

MatchClient::MatchClient(Callbacks callbacks) : cb_(std::move(callbacks)) {}

MatchClient::~MatchClient()
{
    close();
}

const char* const MatchClient::ADDRESS_OPTION = "--match";

void MatchClient::close()
{
    // A peer still connecting has no goodbye to send, so it skips the wait and goes with its host.
    if (peer_ && connected_) {
        // What is still queued (a game end) goes out first; the wait is short.
        enet_peer_disconnect_later(peer_, 0);
        ENetEvent e;
        const uint64_t until = match::MatchService::nowMs() + CLOSE_WAIT_MS;
        bool gone = false;
        // Each pass waits up to 10 ms, so the deadline is checked about 30 times in 300 ms.
        while (!gone && match::MatchService::nowMs() < until && enet_host_service(enet_, &e, 10) >= 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            gone = e.type == ENET_EVENT_TYPE_DISCONNECT;
        }
        if (!gone) enet_peer_reset(peer_);
    }
    if (enet_) enet_host_destroy(enet_);
    enet_ = nullptr;
    peer_ = nullptr;
    connected_ = false;
    inMatch_ = false;
    wantPending_ = false;
}

void MatchClient::connect()
{
    if (!match::enetUp()) { fail("the network library could not start"); return; }
    ENetAddress a{};
    // A name is looked up here, once per connection (a short wait at most on a working network).
    if (enet_address_set_host_ip(&a, host_.c_str()) != 0 && enet_address_set_host(&a, host_.c_str()) != 0) {
        fail("cannot resolve " + host_);
        return;
    }
    a.port = port_;
    enet_ = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!enet_) { fail("cannot open a network socket"); return; }
    enet_->maximumPacketSize = match::MAX_MESSAGE;
    enet_->maximumWaitingData = 64 * match::MAX_MESSAGE;
    peer_ = enet_host_connect(enet_, &a, 1, 0);
    if (!peer_) { fail("cannot connect to " + address_); return; }
    // Once retries reach the limit, the peer can be dropped from 4000 ms of silence; at 8000 ms it
    // is dropped regardless.
    enet_peer_timeout(peer_, ENET_PEER_TIMEOUT_LIMIT, PEER_TIMEOUT_MS / 2, PEER_TIMEOUT_MS);
    connectStarted_ = match::MatchService::nowMs();
}

void MatchClient::sendBytes(const match::Bytes& b)
{
    if (!peer_ || !connected_) return;
    ENetPacket* packet = enet_packet_create(b.data.data(), b.length, ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet only after a successful send; on failure it is still ours to free.
    if (packet && enet_peer_send(peer_, 0, packet) != 0) enet_packet_destroy(packet);
}

void MatchClient::leave()
{
    // Leaving while still connecting cancels the request but lets the connection finish.
    wantPending_ = false;
    if (!connected_) return;
    sendBytes(match::encodeSimple(match::C_LEAVE));
    inMatch_ = false;
}

void MatchClient::poll()
{
    if (!enet_) return;
    ENetEvent e;
    // enet_ is tested again on each pass because deliver() may have closed the host.
    while (enet_ && enet_host_service(enet_, &e, 0) > 0) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            connected_ = true;
            if (wantPending_) {
                wantPending_ = false;
                sendBytes(want_);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            // Copy out first: a callback may close the connection.
            uint8_t buf[match::MAX_MESSAGE];
            // A packet too big for buf is passed on with length 0, never cut short.
            const size_t n = e.packet->dataLength <= sizeof buf ? e.packet->dataLength : 0;
            if (n) std::copy(e.packet->data, e.packet->data + n, buf);
            enet_packet_destroy(e.packet);
            deliver(buf, n);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            // With peer_ null, the close() inside fail() skips the goodbye wait.
            peer_ = nullptr;   // ENet has already reset it
            fail(connected_ ? "the match service closed the connection" : "cannot reach the match service at " + address_);
            return;
        default: break;
        }
    }
    if (enet_ && !connected_ && match::MatchService::nowMs() - connectStarted_ > connectTimeoutMs_) {
        fail("cannot reach the match service at " + address_);
        return;
    }
    // Sends what this frame queued now, not at the next poll().
    if (enet_) enet_host_flush(enet_);
}

