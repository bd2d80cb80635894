/*
 * Checks the text splitter and the session values held by the GameManager singleton: mode, board
 * size, move queue, prices and opponent texts. Every fixture test works on that one shared
 * instance, so SetUp resets the session first, and several checks rely on the values that reset
 * leaves. The splitter needs no session and is tested without the fixture.
 */
#include "app/session/GameManager.h"
#include "support/Session.h"

#include <gtest/gtest.h>

namespace {

struct GameManagerTest : ::testing::Test {
    void SetUp() override { testsupport::resetSession(); }
    GameManager& gm = *GameManager::getInstance();
};

TEST(StringSplit, DropsEmptyPieces)
{
    using V = std::vector<std::string>;
    // Each character of delims separates on its own, so "a,b;c" with ",;" gives three pieces.
    const struct { const char* text; const char* delims; V want; } cases[] = {
        {"a||b|", "|", {"a", "b"}},
        {"", "|", {}},
        {"|||", "|", {}},
        {"|x|", "|", {"x"}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"no delimiters", "|", {"no delimiters"}},
    };
    for (auto& c : cases) EXPECT_EQ(stringSplit(c.text, c.delims), c.want) << c.text;
}

TEST_F(GameManagerTest, ModesAreBits)
{
    EXPECT_FALSE(gm.isCorrectMode(1));   // mode 0 matches nothing
    // A mode matches when it shares a bit with the mask: 2 & 6 is 2, so true, while 4 & 1 is 0, so
    // false.
    const struct { int mode, mask; bool want; } cases[] = {
        {2, 6, true}, {4, 6, true}, {1, 6, false}, {1, 1, true}, {4, 1, false},
    };
    for (auto& c : cases) {
        gm.setGameMode(c.mode);
        EXPECT_EQ(gm.isCorrectMode(c.mask), c.want) << c.mode << " & " << c.mask;
    }
}

TEST_F(GameManagerTest, BoardSizeFollowsLine)
{
    // Both sizes fit twice the side less one: 9 for the side of 5 after a reset, 11 for a side of
    // 6.
    EXPECT_EQ(gm.getBoardSize(), 9);
    gm.setBoardLine(6);
    EXPECT_EQ(gm.getBoardSize(), 11);
}

TEST_F(GameManagerTest, MoveQueueIsFifoAndEmptyYieldsKindZero)
{
    for (int k = 1; k <= 3; ++k) {
        MULTI_DATA d;
        d.kind = k;
        // The last value checked travels with its kind, so the payload is tested as well as the
        // order.
        d.values[7] = k * 10;
        gm.pushMultiData(d);
    }
    for (int k = 1; k <= 3; ++k) {
        MULTI_DATA d = gm.getMultiData();
        EXPECT_EQ(d.kind, k);
        EXPECT_EQ(d.values[7], k * 10);
    }
    MULTI_DATA none = gm.getMultiData();
    EXPECT_EQ(none.kind, 0);
    for (int v : none.values) EXPECT_EQ(v, 0);
    gm.pushMultiData(MULTI_DATA{1});
    gm.resetMultiData();
    EXPECT_EQ(gm.getMultiData().kind, 0);
}

TEST_F(GameManagerTest, PricesMatchWholeKeysFirstWins)
{
    // The text alternates key and price. The first key is a prefix of the second, so matching by
    // prefix would mix up indexes 0 and 3. The repeated key with $5 does not replace $0.99, and
    // the unknown key is passed over.
    gm.setPrices("tessarinth_gold_2000|$0.99|tessarinth_gold_20000|$9.99|tessarinth_gold_2000|$5|junk|x|tessarinth_gold_5000");
    EXPECT_STREQ(gm.getPrices(0), "$0.99");
    EXPECT_STREQ(gm.getPrices(3), "$9.99");
    EXPECT_STREQ(gm.getPrices(1), "BUY");   // trailing key without a value
    for (int i : {2, 4, 5}) EXPECT_STREQ(gm.getPrices(i), "BUY");
    // A prefix of a product identifier is not that product.
    gm.setPrices("tessarinth_gold_200|$1");
    // The new text names no known product, and the price set earlier stays.
    EXPECT_STREQ(gm.getPrices(0), "$0.99");
    // Indexes 0 to 5 are products; outside them the result is an empty text, not "BUY".
    EXPECT_STREQ(gm.getPrices(-1), "");
    EXPECT_STREQ(gm.getPrices(6), "");
}

TEST_F(GameManagerTest, LongTextsAreCutToCapacity)
{
    gm.setEnemyName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::string(gm.getEnemyName()).size(), 255u);
    gm.setEnemyNational("abcdefghij");
    EXPECT_STREQ(gm.getEnemyNational(), "abcdefg");
    // A cut never leaves half a UTF-8 character behind.
    std::string hangul;
    for (int i = 0; i < 100; ++i) hangul += "\xED\x95\x9C";   // 3 bytes each
    gm.setEnemyName(hangul.c_str());
    EXPECT_EQ(std::string(gm.getEnemyName()).size(), 255u);   // 85 whole characters
}

} // namespace
