// The service's messages and the move-event check shared by server and client.
#include "board/Block.h"
#include "platform/match/MatchWire.h"

#include <gtest/gtest.h>

#include <vector>

using namespace match;

// Encodes seven messages of different kinds, decodes each one, then feeds the decoder damaged
// copies. C_EVENT is left out of the cut and lengthened forms because its payload length varies
// and comes back in eventLength.
TEST(MatchWire, MessagesSurviveTheirRoundTripAndNothingElseDecodes)
{
    Record r{};
    r[0] = 'k', r[1] = 'r';
    // One leading byte and three 32-bit numbers, high byte first, here 1, 4 and 2: 1 + 3 * 4 = 13
    // bytes.
    const uint8_t move[13] = {3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2};
    const Bytes all[] = {encodeWant(r, "Ann"), encodeStart(true, r, "Bo"), encodeSimple(C_READY), encodeSimple(S_READY),
                         encodeFlag(C_END, 1), encodeFlag(S_RESULT, 4), encodeEvent(C_EVENT, move, 13)};
    for (const Bytes& b : all) {
        Message m;
        ASSERT_TRUE(decode(b.data.data(), b.length, m)) << int(b.data[0]);
        EXPECT_EQ(m.type, b.data[0]);
        // Every shorter or longer form of a message is refused.
        Message junk;
        // Starts at n = 0, so empty input has to be refused as well.
        for (size_t n = 0; n < b.length; ++n)
            if (b.data[0] != C_EVENT) EXPECT_FALSE(decode(b.data.data(), n, junk)) << int(b.data[0]) << " cut to " << n;
        std::vector<uint8_t> longer(b.data.begin(), b.data.begin() + long(b.length));
        longer.push_back(0);
        if (b.data[0] != C_EVENT) EXPECT_FALSE(decode(longer.data(), longer.size(), junk)) << int(b.data[0]);
    }
    Message m;
    ASSERT_TRUE(decode(all[0].data.data(), all[0].length, m));
    EXPECT_EQ(m.version, PROTOCOL_VERSION);
    EXPECT_EQ(m.record, r);
    EXPECT_EQ(m.name, "Ann");
    // Index 6 is the event in the list above, so reordering that list breaks these checks.
    ASSERT_TRUE(decode(all[6].data.data(), all[6].length, m));
    EXPECT_EQ(m.eventLength, 13u);
    EXPECT_EQ(checkMoveEvent(m.event.data(), m.eventLength), nullptr);

    // The type byte takes one place, which leaves MAX_EVENT + 1 bytes of payload, one more than an
    // event may carry.
    const uint8_t over[MAX_EVENT + 2] = {C_EVENT, 2};
    EXPECT_FALSE(decode(over, sizeof over, m));
}

TEST(MatchWire, NamesAreCleanedForTheOtherPlayer)
{
    // The literal is split after \x01 because a hex escape would otherwise take the following c as
    // another digit. The newline and both control bytes each turn into one space.
    EXPECT_EQ(cleanName("a\nb\x01" "c\x7f"), "a b c ");
    // 23 ASCII bytes then a three-byte character: cut before it, never inside.
    EXPECT_EQ(cleanName(std::string(23, 'x') + "\xEA\xB0\x80"), std::string(23, 'x'));
    EXPECT_EQ(cleanName(std::string(40, 'y')).size(), MAX_NAME);
    // The encoder limits the name itself, so a caller may pass one of any length.
    const Bytes b = encodeWant(Record{}, std::string(100, 'z'));
    Message m;
    ASSERT_TRUE(decode(b.data.data(), b.length, m));
    EXPECT_EQ(m.name.size(), MAX_NAME);
}

TEST(MatchWire, TheServersShapeListIsTheBoardsCatalogue)
{
    // Puts each code the board can deal into all three slots of a deal event. A shape added to the
    // board but not to the event check fails here, with its code printed.
    for (int code : Block::dealCodes()) {
        uint8_t deal[25] = {5};
        for (int i = 0; i < 3; ++i) {
            const uint32_t u = uint32_t(code);
            // Slot i fills bytes 1 + 4 * i to 4 + 4 * i, high byte first, so slot 2 ends at byte
            // 12 and the remaining twelve stay zero.
            deal[1 + 4 * i] = uint8_t(u >> 24), deal[2 + 4 * i] = uint8_t(u >> 16);
            deal[3 + 4 * i] = uint8_t(u >> 8), deal[4 + 4 * i] = uint8_t(u);
        }
        EXPECT_EQ(checkMoveEvent(deal, 25), nullptr) << code;
    }
}

TEST(MatchWire, Addresses)
{
    struct Case { const char* text; bool ok; const char* host; int port; };
    // A port must be all digits and fit 16 bits: 0 passes, 65536 does not. Host and port must both
    // be present.
    const Case cases[] = {
        {"127.0.0.1:7461", true, "127.0.0.1", 7461}, {"box.lan:80", true, "box.lan", 80}, {"0.0.0.0:0", true, "0.0.0.0", 0},
        {"127.0.0.1", false, "", 0},                 {":7461", false, "", 0},            {"a:", false, "", 0},
        {"a:65536", false, "", 0},                   {"a:-1", false, "", 0},             {"a:12x", false, "", 0},
        {"a b:1", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        uint16_t port = 0;
        EXPECT_EQ(splitAddress(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}
