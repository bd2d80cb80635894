/*
 * Turns link frames into bytes and back, field by field in big-endian order, so the layout depends
 * on neither the machine's byte order nor struct padding. The writer appends to a buffer that may
 * already hold frames; the reader takes one frame from the front and reports its size, so a caller
 * can loop over a stream. The two switches must agree on each type's field order and sizes.
 */
#include "platform/match/RelayLink.h"

#include <cstring>

namespace match {

namespace {

void put32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int i = 3; i >= 0; --i) o.push_back(uint8_t(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& o, uint64_t v)
{
    for (int i = 7; i >= 0; --i) o.push_back(uint8_t(v >> (8 * i)));
}
uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint64_t get64(const uint8_t* p)
{
    return uint64_t(get32(p)) << 32 | get32(p + 4);
}

} // namespace

void appendLinkFrame(std::vector<uint8_t>& out, const LinkFrame& f)
{
    // An index, since the pushes below may reallocate the buffer; the two zeros hold the length's
    // place until the body is written.
    const size_t start = out.size();
    out.push_back(0);
    out.push_back(0);
    out.push_back(f.type);
    switch (f.type) {
    case L_HELLO:
        out.insert(out.end(), f.token.begin(), f.token.end());
        out.insert(out.end(), f.relay.begin(), f.relay.begin() + long(std::min(f.relay.size(), MAX_RELAY_ID)));
        break;
    case L_ADOPT:
        put32(out, f.ref);
        put32(out, f.target);
        put64(out, f.at);
        out.insert(out.end(), f.bytes.data.begin(), f.bytes.data.begin() + long(f.bytes.length));
        break;
    case L_PACKET:
        put32(out, f.ref);
        out.insert(out.end(), f.bytes.data.begin(), f.bytes.data.begin() + long(f.bytes.length));
        break;
    case L_GONE:
        put32(out, f.ref);
        break;
    case L_STATE:
        put32(out, f.ref);
        out.push_back(f.standing);
        put64(out, f.at);
        break;
    // L_PING ends up here: its body is the type byte alone, so the frame is 00 01 06.
    default: break;
    }
    const size_t body = out.size() - start - 2;
    out[start] = uint8_t(body >> 8);
    out[start + 1] = uint8_t(body);
}

int takeLinkFrame(const uint8_t* data, size_t size, size_t& used, LinkFrame& f)
{
    used = 0;
    if (size < 2) return 0;
    const size_t body = size_t(data[0]) << 8 | data[1];
    // Checked before waiting for the body, so a bad length fails at once.
    if (body == 0 || body > MAX_LINK_FRAME) return -1;
    if (size < 2 + body) return 0;
    const uint8_t* p = data + 2;
    // Clears fields left from an earlier frame; after a -1 further down, f may be partly filled.
    f = LinkFrame{};
    f.type = p[0];
    const size_t n = body - 1;   // after the type
    ++p;
    auto takeBytes = [&](const uint8_t* from, size_t length) {
        if (length == 0 || length > MAX_MESSAGE) return false;
        std::memcpy(f.bytes.data.data(), from, length);
        f.bytes.length = length;
        return true;
    };
    switch (f.type) {
    case L_HELLO:
        if (n <= LINK_TOKEN || n > LINK_TOKEN + MAX_RELAY_ID) return -1;
        std::memcpy(f.token.data(), p, LINK_TOKEN);
        f.relay.assign(reinterpret_cast<const char*>(p + LINK_TOKEN), n - LINK_TOKEN);
        break;
    case L_ADOPT:
        // The fields take 4 + 4 + 8 = 16 bytes; testing n first keeps n - 16 from wrapping round.
        if (n < 16 || !takeBytes(p + 16, n - 16)) return -1;
        f.ref = get32(p);
        f.target = get32(p + 4);
        f.at = get64(p + 8);
        break;
    case L_PACKET:
        if (n < 4 || !takeBytes(p + 4, n - 4)) return -1;
        f.ref = get32(p);
        break;
    case L_GONE:
        if (n != 4) return -1;
        f.ref = get32(p);
        break;
    case L_STATE:
        if (n != 13 || p[4] > 2) return -1;
        f.ref = get32(p);
        f.standing = p[4];
        f.at = get64(p + 5);
        break;
    case L_PING:
        if (n != 0) return -1;
        break;
    default:
        return -1;
    }
    used = 2 + body;
    return 1;
}

} // namespace match
