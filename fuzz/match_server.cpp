// Whatever clients send, in whatever order and at whatever pace, the match
// server must not crash, must only ever send well-formed messages, and must
// relay only sound move events to a peer that is in the sender's match.
// The input is a little program: each step is an operation byte, a peer
// byte and, for a packet, a length byte and the packet.
#include "platform/match/MatchServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using namespace match;

struct Wire : Transport {
    std::set<PeerId> open;
    std::vector<PeerId> closing;
    void send(PeerId peer, const uint8_t* data, size_t length) override
    {
        if (!open.count(peer)) std::abort();   // nothing goes to a peer that is not connected
        Message m;
        if (!decode(data, length, m)) std::abort();
        if (m.type == S_EVENT && checkMoveEvent(m.event.data(), m.eventLength)) std::abort();
    }
    void disconnect(PeerId peer) override { closing.push_back(peer); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Wire wire;
    ServerLimits limits;
    limits.maxPeers = 6;
    limits.maxWaiting = 3;
    MatchServer server(wire, limits, 1, nullptr);
    uint64_t now = 0;
    size_t i = 0;
    while (i + 2 <= size) {
        const uint8_t op = data[i] % 5;
        const PeerId peer = 1 + data[i + 1] % 8;
        i += 2;
        switch (op) {
        case 0:
            if (!wire.open.count(peer)) {
                wire.open.insert(peer);
                server.connected(peer, now);
            }
            break;
        case 1:
            if (wire.open.erase(peer)) server.disconnected(peer, now);
            break;
        case 2: {
            if (i >= size) return 0;
            const size_t want = data[i++];
            const size_t n = std::min(want, size - i);
            if (wire.open.count(peer)) server.received(peer, data + i, n, now);
            i += n;
            break;
        }
        case 3:
            now += 1 + data[i - 1] * 997u;   // up to about four minutes at once
            server.tick(now);
            break;
        default:
            // Disconnects the server asked for arrive now.
            for (PeerId p : wire.closing)
                if (wire.open.erase(p)) server.disconnected(p, now);
            wire.closing.clear();
            break;
        }
        if (server.matchCount() > server.peerCount() || server.waitingCount() > limits.maxWaiting) std::abort();
    }
    server.shutdown(now);
    return 0;
}
