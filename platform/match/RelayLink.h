#pragma once
// What two relays of one cluster say to each other over TCP: a relay that
// holds a player's connection while another relay runs that player's match
// forwards the player's messages there and delivers what comes back.
//
// A frame is a 2-byte big-endian length and that many bytes: a type byte and
// its fields. Nothing here touches a socket.
#include "platform/match/MatchWire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace match {

enum LinkType : uint8_t {
    L_HELLO = 1,    // token, relay id: the first frame of a connecting relay
    L_ADOPT = 2,    // ref, target, queuedAt, WANT bytes: run my player `ref` against your waiting `target`
    L_PACKET = 3,   // ref, bytes: a message from the player (to the owner) or for it (to the holder)
    L_GONE = 4,     // ref: the player's connection went (to the owner), or is to be closed (to the holder)
    L_STATE = 5,    // ref, standing, queuedAt: where the player stands in the owner's rules
    L_PING = 6,     // nothing: the link is alive
};

constexpr size_t LINK_TOKEN = 16;
constexpr size_t MAX_RELAY_ID = 64;
constexpr size_t MAX_LINK_FRAME = 255;   // body bytes; nothing sent comes near

struct LinkFrame {
    uint8_t type = 0;
    uint32_t ref = 0;
    uint32_t target = 0;
    uint64_t at = 0;
    uint8_t standing = 0;
    std::array<uint8_t, LINK_TOKEN> token{};
    std::string relay;
    Bytes bytes;   // ADOPT, PACKET
};

void appendLinkFrame(std::vector<uint8_t>& out, const LinkFrame& f);
// 1: a frame was taken from the front of data (`used` bytes); 0: more bytes
// are needed; -1: the stream is broken (unknown type, wrong length, a field
// out of range) and the link must be closed.
int takeLinkFrame(const uint8_t* data, size_t size, size_t& used, LinkFrame& out);

} // namespace match
