// What a match client says and hears, whatever carries it (ENet on the
// desktop, a WebSocket in the browser): the transports only move the bytes.
#include "platform/desktop/host/MatchClient.h"

#include "platform/match/MatchWire.h"

// Checks the address before touching anything, so a bad one leaves the current connection and
// address as they were. A good one drops the old connection and any waiting request without
// calling failed.
bool MatchClient::setAddress(const std::string& address, std::string& error)
{
    std::string host;
    uint16_t port = 0;
    if (!match::splitAddress(address, host, port) || port == 0) {
        error = std::string(ADDRESS_OPTION) + " needs HOST:PORT (for example 192.168.1.20:" +
                std::to_string(match::DEFAULT_PORT) + ") or bot";
        return false;
    }
    close();
    address_ = address;
    host_ = host;
    port_ = port;
    return true;
}

void MatchClient::request(const match::Record& record, const std::string& name)
{
    want_ = match::encodeWant(record, name);
    // Events of an earlier match are ignored from here until the next S_START.
    inMatch_ = false;
    if (connected_) {
        sendBytes(want_);
        return;
    }
    // Set before connect(), since poll() sends want_ on arrival only if this is true; a failed
    // connect() clears it through close().
    wantPending_ = true;
    if (peer_) return;   // still connecting: the request goes out on arrival
    if (host_.empty()) { fail("no match service address"); return; }
    connect();
}

void MatchClient::fail(const std::string& why)
{
    // Read first, because close() clears inMatch_. The callback runs last, on a fully reset
    // client, so it can call request() again.
    const bool wasInMatch = inMatch_;
    close();
    if (cb_.failed) cb_.failed(why, wasInMatch);
}

void MatchClient::ready()
{
    if (inMatch_) sendBytes(match::encodeSimple(match::C_READY));
}

void MatchClient::event(const uint8_t* data, size_t length)
{
    if (!inMatch_ || !data || length == 0 || length > match::MAX_EVENT) return;
    sendBytes(match::encodeEvent(match::C_EVENT, data, length));
    ++eventsSent_;
}

void MatchClient::end(bool won)
{
    // inMatch_ stays set after the send, as deliver() passes on S_RESULT only while it is true.
    if (!inMatch_) return;
    sendBytes(match::encodeFlag(match::C_END, won ? 1 : 0));
}

void MatchClient::deliver(const uint8_t* data, size_t length)
{
    match::Message m;
    // The server is trusted no more than a client: anything malformed is ignored.
    if (!match::decode(data, length, m)) return;
    switch (m.type) {
    case match::S_QUEUED:
        if (cb_.queued) cb_.queued();
        break;
    case match::S_START:
        // Set before the callback, so that ready() called from inside start is sent and not
        // dropped.
        inMatch_ = true;
        if (cb_.start) cb_.start(m.flag != 0, m.record, match::cleanName(m.name));
        break;
    case match::S_READY:
        if (inMatch_ && cb_.ready) cb_.ready();
        break;
    case match::S_EVENT:
        // A nonzero check result drops the event, uncounted and without a callback.
        if (!inMatch_ || match::checkMoveEvent(m.event.data(), m.eventLength)) break;
        ++eventsReceived_;
        if (cb_.event) cb_.event(m.event.data(), m.eventLength);
        break;
    case match::S_RESULT:
        if (inMatch_ && cb_.result) cb_.result(m.flag);
        break;
    case match::S_REFUSED:
        // A refusal also closes the connection, so the next request() has to connect again.
        fail(std::string("the match service refused: ") + match::refusalText(m.flag));
        break;
    default: break;
    }
}
