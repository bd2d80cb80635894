// The two items through their buttons and real drags: refusal below one,
// spending exactly one, the toggles, the item alert, and the remover's rules.
#include "GameFixture.h"

#include "menus/ShopPopup.h"
#include "services/SpriteNumber.h"
#include "stage/ItemUseAlertPopup.h"
#include "stage/PausePopup.h"
#include "stage/StageStartPopup.h"

using testsupport::topPopup;

namespace {

// Presses the item buttons at fixed screen points and drops the item piece on a board set up by
// hand, then compares the cell, the count in PlayerInfo and the mode flags of ItemsAndContinue. A
// tap only switches a mode on or off, while an accepted drop spends one item and ends the mode, so
// another use needs another tap. Board contents carry over between the steps of a test, so their
// order matters. Time moves only through stepped frames, 60 to the second.
constexpr eng::Vec2 MINUS_BUTTON{105, 380}, PLUS_BUTTON{615, 380}, CANCEL_AT_PLUS{675, 415};
const std::string NOT_ENOUGH = "54(Not enough! Get more in the shop.)";

TEST_F(GameFlow, AnItemIsRefusedAtZeroAndSpentOnceAtOne)
{
    GameScene* g = playReady(MODE_ENDLESS);
    ItemsAndContinue* items = itemsOf(g);
    PlayerInfo* info = PlayerInfo::getInstance();
    clearBoard(g);

    // Refused: the toast, and the shop open on the items (closed again with the back key).
    const auto refused = [&](eng::Vec2 button) {
        // Toasts are counted as growth by one, because this check runs three times in the test and
        // earlier toasts stay in the list.
        const size_t toasts = host.withCode(54).size();
        tap(button);
        EXPECT_EQ(host.withCode(54).size(), toasts + 1);
        EXPECT_EQ(host.withCode(54).back(), NOT_ENOUGH);
        ShopPopup* shop = topPopup<ShopPopup>();
        // A failed ASSERT leaves only this lambda, not the test around it.
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(shop->isCashTab());
        EXPECT_EQ(shop->getParent(), g->getPopupNode());
        testsupport::backKey();
        EXPECT_EQ(topPopup<ShopPopup>(), nullptr);
    };

    info->setItemPlus(0);
    // Drops the sounds heard so far, so the next check sees only those of the tap.
    sounds();
    refused(PLUS_BUTTON);
    EXPECT_TRUE(played(sounds(), SOUND_BUTTON));
    EXPECT_FALSE(items->isItemPlusMode());

    info->setItemPlus(1);
    tap(PLUS_BUTTON);
    EXPECT_TRUE(played(sounds(), SOUND_ITEM));
    ASSERT_TRUE(items->isItemPlusMode());
    EXPECT_TRUE(items->cancelButton->isVisible());
    // The cancel button sits 60 right of and 35 above the plus button: 615 + 60 = 675 and 380 + 35
    // = 415.
    EXPECT_EQ(items->cancelButton->getPosition(), CANCEL_AT_PLUS);
    EXPECT_TRUE(items->itemPlusPiece->isVisible());
    testsupport::stepFrames(20);
    // While an item is in hand the tray is locked, and it opens again once the item is spent.
    EXPECT_FALSE(g->isTraySelectable());

    // Taken before the drop, since using the item is worth one point and also counts as a move.
    const int score = g->getScore(), moves = g->getMoveCount();
    dragSpecial(g, 1, items->itemPlusPiece, 4, 4);
    EXPECT_EQ(g->state().at(4, 4).code, 0);
    EXPECT_EQ(g->state().at(4, 4).hits, 1);
    EXPECT_EQ(info->getItemPlus(), 0);
    EXPECT_EQ(items->itemPlusNumber->getText(), "x0");
    EXPECT_FALSE(items->isItemPlusMode());
    EXPECT_FALSE(items->itemPlusPiece->isVisible());
    EXPECT_FALSE(items->cancelButton->isVisible());
    EXPECT_EQ(g->getScore(), score + 1);
    EXPECT_EQ(g->getMoveCount(), moves + 1);
    testsupport::stepFrames(20);
    EXPECT_TRUE(g->isTraySelectable());

    // With the count back at zero the same tap is refused again, and the count must not fall below
    // zero.
    refused(PLUS_BUTTON);
    EXPECT_EQ(info->getItemPlus(), 0);
    EXPECT_FALSE(items->isItemPlusMode());

    info->setItemMinus(1);
    tap(MINUS_BUTTON);
    ASSERT_TRUE(items->isItemMinusMode());
    // Takes away the block the plus item left at (4, 4), so its hits go from 1 to 0.
    dragSpecial(g, 1, items->itemMinusPiece, 4, 4);
    EXPECT_EQ(g->state().at(4, 4).hits, 0);
    EXPECT_EQ(info->getItemMinus(), 0);
    EXPECT_FALSE(items->isItemMinusMode());
    refused(MINUS_BUTTON);
    EXPECT_EQ(info->getItemMinus(), 0);
}

TEST_F(GameFlow, TheItemButtonsToggleAndRefuseWithTheAlert)
{
    GameScene* g = playReady(MODE_ENDLESS);
    ItemsAndContinue* items = itemsOf(g);
    clearBoard(g);

    tap(MINUS_BUTTON);   // nothing on the board to take
    EXPECT_FALSE(items->isItemMinusMode());
    ItemUseAlertPopup* alert = topPopup<ItemUseAlertPopup>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTag(), ItemUseAlertPopup::TAG);
    EXPECT_EQ(alert->getParent(), g->getPopupNode());
    // One frame past the alert's two seconds: 2 * 60 + 1 = 121.
    testsupport::stepFrames(121);
    EXPECT_EQ(topPopup<ItemUseAlertPopup>(), nullptr);

    // The second tap puts the item back. Nothing was dropped, so the count stays at 3.
    tap(PLUS_BUTTON);
    tap(PLUS_BUTTON);
    EXPECT_FALSE(items->isItemPlusMode());
    EXPECT_EQ(PlayerInfo::getInstance()->getItemPlus(), 3);

    // Gives the remover something to take, so the refusal below can only come from the plus item
    // already in hand.
    fill(g, 4, 4);
    tap(PLUS_BUTTON);
    tap(MINUS_BUTTON);   // one item at a time
    EXPECT_TRUE(items->isItemPlusMode());
    EXPECT_FALSE(items->isItemMinusMode());
    EXPECT_NE(topPopup<ItemUseAlertPopup>(), nullptr);
    testsupport::stepFrames(121);
    tap(CANCEL_AT_PLUS);
    EXPECT_FALSE(items->isItemPlusMode());
    EXPECT_EQ(PlayerInfo::getInstance()->getItemPlus(), 3);
    EXPECT_EQ(PlayerInfo::getInstance()->getItemMinus(), 3);
}

// The stage's mission and the item alert stay their two seconds: the back key
// neither closes them early nor reaches the board below (no pause popup).
TEST_F(GameFlow, TheBackKeyWaitsForTheTimedPopups)
{
    GameScene* g = play(MODE_STAGE, 4);
    testsupport::stepFrames(20);
    StageStartPopup* start = topPopup<StageStartPopup>();
    ASSERT_NE(start, nullptr);
    testsupport::backKey();
    testsupport::stepFrames(20);
    // The same object as before, not a second popup opened in its place.
    EXPECT_EQ(topPopup<StageStartPopup>(), start);
    EXPECT_EQ(topPopup<PausePopup>(), nullptr);
    testsupport::stepFrames(130);
    EXPECT_EQ(topPopup<StageStartPopup>(), nullptr);

    clearBoard(g);
    tap(MINUS_BUTTON);   // nothing on the board to take
    ItemUseAlertPopup* alert = topPopup<ItemUseAlertPopup>();
    ASSERT_NE(alert, nullptr);
    testsupport::backKey();
    // 60 frames here and 61 below make 121 in all, so a back key that shortened or restarted the
    // alert's time would fail one of the two checks.
    testsupport::stepFrames(60);
    EXPECT_EQ(topPopup<ItemUseAlertPopup>(), alert);
    EXPECT_EQ(topPopup<PausePopup>(), nullptr);
    testsupport::stepFrames(61);
    EXPECT_EQ(topPopup<ItemUseAlertPopup>(), nullptr);
}

TEST_F(GameFlow, TheRemoverTakesOneLayerWhereItMayGo)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    ItemsAndContinue* items = itemsOf(g);
    StageMissions* m = missionsOf(g);
    PlayerInfo* info = PlayerInfo::getInstance();
    clearBoard(g);
    // The mission is written by hand so the counts don't depend on the stage's own: colour 2 is
    // shown, with 5 left to take.
    m->state.type = 8;
    m->state.colorShown = {2, Cell::CELL_EMPTY, Cell::CELL_EMPTY};
    m->state.colorLeft[2] = m->state.colorTotal[2] = 5;
    fill(g, 4, 4, Cell::CELL_HP, 3, true);   // a frozen hp block
    fill(g, 6, 6, 2);
    fill(g, 3, 3, 2, 1, true);               // a frozen cell of the shown colour
    // Just enough for the four accepted drops below; the refused ones must cost nothing.
    info->setItemMinus(4);

    tap(MINUS_BUTTON);
    ASSERT_TRUE(items->isItemMinusMode());
    sounds();
    // Over empty cells only, and half off the board: home again with the return sound.
    dragSpecial(g, 1, items->itemMinusPiece, 1, 1);
    // No tap in between, because a refused drop leaves the mode on.
    dragSpecial(g, 1, items->itemMinusPiece, 1, 3);
    EXPECT_TRUE(played(sounds(), SOUND_RETURN));
    EXPECT_TRUE(items->isItemMinusMode());
    EXPECT_EQ(items->itemMinusPiece->getPosition(), items->itemMinusPiece->home);
    EXPECT_EQ(info->getItemMinus(), 4);

    dragSpecial(g, 1, items->itemMinusPiece, 4, 4);
    EXPECT_FALSE(g->state().at(4, 4).frozen);
    EXPECT_EQ(g->state().at(4, 4).hits, 3);   // the ice took the hit
    EXPECT_EQ(info->getItemMinus(), 3);
    // The last drop ended the mode, so the button is pressed again. With the ice gone, this hit
    // reaches the block: 3 becomes 2.
    tap(MINUS_BUTTON);
    dragSpecial(g, 1, items->itemMinusPiece, 4, 4);
    EXPECT_EQ(g->state().at(4, 4).hits, 2);

    tap(MINUS_BUTTON);
    dragSpecial(g, 1, items->itemMinusPiece, 3, 3);   // only the ice: the colour stays
    EXPECT_FALSE(g->state().at(3, 3).frozen);
    EXPECT_EQ(g->state().at(3, 3).hits, 1);
    EXPECT_EQ(m->state.colorLeft[2], 5);
    sounds();
    tap(MINUS_BUTTON);
    dragSpecial(g, 1, items->itemMinusPiece, 6, 6);
    // One hit empties this unfrozen cell, and only now does the colour count drop, from 5 to 4.
    EXPECT_EQ(g->state().at(6, 6).code, Cell::CELL_EMPTY);
    EXPECT_EQ(m->state.colorLeft[2], 4);
    EXPECT_TRUE(played(sounds(), SOUND_LINE_CLEAR));
    EXPECT_EQ(info->getItemMinus(), 0);
}

} // namespace
