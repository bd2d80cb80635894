// The two-player match on a real board scene: the start popup's roulette,
// the turn clock, the replay of the opponent's events, the events this side
// sends from real touches, and every way a match ends.
#include "board/BoardFixture.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "bridge/MoveEvent.h"
#include "bridge/RecordingHost.h"
#include "bridge/dispatch/CountryFlag.h"
#include "bridge/dispatch/HostDispatch.h"
#include "bridge/dispatch/MatchFlow.h"
#include "bridge/dispatch/MultiStartPopup.h"
#include "menus/MainScene.h"
#include "services/ChoicePopup.h"
#include "ui/SBPopup.h"
#include "ui/SceneRegistry.h"

#include <functional>

void registerScenes();

namespace {

MULTI_DATA record(int kind, std::initializer_list<int> values)
{
    MULTI_DATA d;
    d.kind = kind;
    int i = 0;
    for (int v : values) d.values[i++] = v;
    return d;
}

template <class T>
T* openPopup()
{
    for (SBPopup* p : SBPopup::openPopups())
        if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
}

class Match : public BoardTest {
public:
    RecordingHost host;
    MatchFlow* flow = nullptr;

    void SetUp() override
    {
        BoardTest::SetUp();
        Adapter::setHost(&host);
        registerScenes();
    }
    void TearDown() override
    {
        Adapter::setHost(nullptr);
        BoardTest::TearDown();
    }
    GameManager& gm() { return *GameManager::getInstance(); }

    // A match board with its start popup open (nothing dealt, no clock yet).
    GameScene* open(bool meFirst)
    {
        gm().setMyFirst(meFirst);
        return startWith(flow, MODE_MULTI);
    }
    // Readiness from the host, then the roulette runs out and play begins.
    GameScene* play(bool meFirst)
    {
        GameScene* g = open(meFirst);
        testsupport::stepFrames(20);
        HostDispatch::receive(MSG_MULTI_READY);
        for (int i = 0; i < 600 && !flow->isStarted(); ++i) testsupport::stepFrames(1);
        EXPECT_TRUE(flow->isStarted());
        testsupport::stepFrames(20);   // the first tray has risen into its slots
        return g;
    }
    // Events this side sent (hex of MSG_MULTI_DATA's bytes), and forgets them.
    std::vector<std::string> sentEvents()
    {
        std::vector<std::string> out;
        for (const std::string& s : host.withCode(MSG_MULTI_DATA)) out.push_back(s.substr(2, s.size() - 3));
        host.sent.clear();
        return out;
    }
    static std::string hexOf(const MoveEventBytes& e) { return RecordingHost::hex(e.data, e.length); }
    // Every third cell of every line filled: no line is complete and no
    // straight five fits anywhere, while single cells still do.
    static void blockStraights(GameScene* g)
    {
        for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
            for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
                if (g->cellAt(a, b) && ((a - b) % 3 + 3) % 3 == 0) fill(g, a, b, 3);
    }
    static int filledCount(GameScene* g)
    {
        int n = 0;
        for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
            for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
                if (g->cellAt(a, b) && g->state().at(a, b).hits > 0) ++n;
        return n;
    }
};

} // namespace

TEST_F(Match, TheRouletteSettlesOnTheRealFirstPlayerAtItsSeventeenthSwitch)
{
    for (bool meFirst : {true, false}) {
        SCOPED_TRACE(meFirst);
        host.sent.clear();
        GameScene* g = open(meFirst);
        MultiStartPopup* popup = openPopup<MultiStartPopup>();
        ASSERT_NE(popup, nullptr);
        testsupport::stepFrames(20);
        EXPECT_EQ(host.withCode(MSG_MULTI_READY).size(), 1u) << "readiness goes out once the popup is drawn";
        testsupport::stepFrames(120);
        EXPECT_EQ(popup->switchCount, 0) << "nothing turns before the host says both sides are ready";

        HostDispatch::receive(MSG_MULTI_READY);
        testsupport::stepFrames(1);
        EXPECT_FALSE(gm().isReadyForStart()) << "the popup takes the flag";
        std::vector<int> seen;   // switch counts, each time the highlight changed sides
        bool last = popup->shownFirst;
        while (!popup->settled) {
            testsupport::stepFrames(1);
            if (popup->shownFirst != last || popup->settled) seen.push_back(popup->switchCount / 2);
            last = popup->shownFirst;
            ASSERT_LT(seen.size(), 40u);
        }
        EXPECT_EQ(popup->switchCount / 2, 17);
        EXPECT_EQ(popup->shownFirst, meFirst);
        EXPECT_FALSE(flow->isStarted());
        testsupport::stepFrames(60 + 15);   // a second settled, then the popup closes
        EXPECT_EQ(openPopup<MultiStartPopup>(), nullptr);
        EXPECT_TRUE(flow->isStarted());
        EXPECT_EQ(flow->isMyTurn(), meFirst);
        EXPECT_EQ(flow->turnTime > 14.0f, true);
        // The first player deals and sends the tray; the other draws nothing.
        const std::vector<std::string> events = sentEvents();
        if (meFirst) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].substr(0, 2), "05");
            EXPECT_EQ(events[0].size(), 50u);
            EXPECT_FALSE(g->isNeedMoreDPBlock());
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(g->isNeedMoreDPBlock());
        }
    }
}

// On a tall phone the blinking warning still frames the whole window, its
// corners at their drawn size, not only the design area in its middle.
TEST_F(Match, TheWarningFramesTheWholeWindowOfAnyShape)
{
    SafeareaManager* sa = SafeareaManager::getInstance();
    for (eng::Size px : {eng::Size{1080, 2340}, eng::Size{1280, 720}, eng::Size{720, 1280}}) {
        SCOPED_TRACE(px.height);
        eng::Director::get()->setFrameSize(px);
        sa->fitFrame(px);
        open(true);
        const eng::Rect window = sa->getVisibleRect();
        EXPECT_EQ(flow->warning->getContentSize(), window.size);
        EXPECT_EQ(flow->warning->getPosition(), eng::Vec2(window.midX(), window.midY()));
        EXPECT_EQ(flow->warning->getScaleX(), 1.0f);
        EXPECT_EQ(flow->warning->getScaleY(), 1.0f);
    }
    EXPECT_EQ(flow->warning->getContentSize(), eng::Size(720, 1280));
}

TEST_F(Match, TheClockShowsItsLastSecondsAndEndsOnlyTheOwnTurn)
{
    play(true);
    struct Case { float left; int countdown; bool warning; };
    const Case cases[] = {{6.0f, -1, false}, {5.5f, 5, true}, {0.7f, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        flow->setTurn(true);
        flow->turnTime = c.left;
        flow->setMultiInfo(0);
        EXPECT_EQ(flow->dump()["countdown"].asInt(), c.countdown);
        EXPECT_EQ(flow->warning->isVisible(), c.warning);
        EXPECT_EQ(flow->gauge->getTextureRect().size.width, c.left / 15 * 175);
    }
    flow->setTurn(true);
    EXPECT_FALSE(flow->warning->isVisible()) << "a new turn hides the warning";

    // Running out on the opponent's turn does nothing here.
    flow->setTurn(false);
    flow->turnTime = 0.01f;
    host.sent.clear();
    testsupport::stepFrames(3);
    EXPECT_FALSE(runningGameScene()->isGameOverShown());
    EXPECT_TRUE(sentEvents().empty());

    // On this side's own turn it is a loss, told to the other with the one-byte 06.
    flow->setTurn(true);
    flow->turnTime = 0.01f;
    testsupport::stepFrames(2);
    EXPECT_TRUE(runningGameScene()->isGameOverShown());
    EXPECT_FALSE(gm().isWin());
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"06"}));
    testsupport::stepFrames(5);
    EXPECT_TRUE(sentEvents().empty()) << "a finished match sends nothing more";
}

TEST_F(Match, TheOpponentsEventsAreReplayedOneAFrame)
{
    GameScene* g = play(false);
    ASSERT_FALSE(flow->isMyTurn());
    const int deal[3] = {0, 600, 200};   // a single cell, a pair, a four
    gm().pushMultiData(record(MOVE_DEAL, {deal[0], deal[1], deal[2]}));
    gm().pushMultiData(record(MOVE_PICK, {2}));
    testsupport::stepFrames(1);
    EXPECT_EQ(g->getTray(0)->getCode(), 0);
    EXPECT_EQ(g->getTray(2)->getCode(), 200);
    EXPECT_EQ(gm().getMultiDataCount(), 1u) << "one record a frame";
    testsupport::stepFrames(20);   // the pick, then the dealt pieces settle
    // Kind 2 lifts the opponent's piece above its slot... (after the deal's rise, lift again to see it)
    gm().pushMultiData(record(MOVE_PICK, {2}));
    testsupport::stepFrames(1);
    EXPECT_EQ(g->getTray(2)->getPosition(), g->getTray(2)->home + eng::Vec2(0, 200));
    EXPECT_FLOAT_EQ(g->getTray(2)->getScaleX(), 1.0f);
    // ...kind 1 puts it back with the return sound.
    sounds();
    gm().pushMultiData(record(MOVE_RELEASE, {2}));
    testsupport::stepFrames(1);
    EXPECT_EQ(g->getTray(2)->getPosition(), g->getTray(2)->home);
    EXPECT_TRUE(played(sounds(), SOUND_RETURN));

    // Kind 3 for slot 2 at column 4, row 2: the third piece lands there and the turn is ours.
    const int before = filledCount(g);
    gm().pushMultiData(record(MOVE_PLACE, {2, 4, 2}));
    testsupport::stepFrames(1);
    EXPECT_EQ(filledCount(g), before + 4);
    EXPECT_FALSE(g->getTray(2)->isEnabledBlock());
    EXPECT_EQ(g->state().at(4, 2).hits, 1);
    EXPECT_EQ(g->lastDrop, eng::Vec2(4, 2));
    EXPECT_TRUE(g->cellAt(4, 2)->lastMove->isVisible());
    EXPECT_EQ(g->getScore(), 4);
    EXPECT_TRUE(flow->isMyTurn());
    EXPECT_TRUE(played(sounds(), SOUND_TURN));
    EXPECT_FLOAT_EQ(flow->turnTime, 15 - 0.0f);
    EXPECT_EQ(flow->eventsReceived, 5);
}

TEST_F(Match, LocalTouchesSendTheirEventsInTheirOrder)
{
    GameScene* g = play(true);
    sentEvents();
    deal(g, 0, 600, 200);
    // A pick and a release without a placement.
    drag(g, 1, {360, 40});
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{hexOf(encodePick(1)), hexOf(encodeRelease(1))}));
    EXPECT_TRUE(flow->isMyTurn());
    // A placement: the release, then the move; the turn passes.
    dragTo(g, 1, 4, 4);
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{hexOf(encodePick(1)), hexOf(encodeRelease(1)), hexOf(encodeMove(1, 4, 4))}));
    EXPECT_FALSE(flow->isMyTurn());
    // Not this side's turn: the tray does not lift.
    drag(g, 0, {360, 40});
    EXPECT_TRUE(sentEvents().empty());

    // The opponent moves; then this side empties the tray, which deals and sends kind 4.
    gm().pushMultiData(record(MOVE_PLACE, {2, 6, 6}));
    testsupport::stepFrames(2);
    ASSERT_TRUE(flow->isMyTurn());
    testsupport::stepFrames(20);
    dragTo(g, 0, 0, 4);
    const std::vector<std::string> events = sentEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], hexOf(encodeRelease(0)));
    EXPECT_EQ(events[2].substr(0, 26), hexOf(encodeMove(0, 0, 4)).replace(0, 2, "04"));
    EXPECT_EQ(events[2].size(), 50u);
    MULTI_DATA sent = decodeMoveEvent(nullptr, 0);
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < events[2].size(); i += 2) bytes.push_back((unsigned char)std::stoi(events[2].substr(i, 2), nullptr, 16));
    sent = decodeMoveEvent(bytes.data(), int(bytes.size()));
    EXPECT_EQ(sent.values[3], g->getTray(0)->getCode());
    EXPECT_EQ(sent.values[4], g->getTray(1)->getCode());
    EXPECT_EQ(sent.values[5], g->getTray(2)->getCode());
}

TEST_F(Match, EveryWayAMatchEnds)
{
    struct Case {
        const char* how;
        bool meFirst;
        std::function<void(Match&, GameScene*)> act;
        bool won;
    };
    const Case cases[] = {
        {"the opponent ran out of time", false, [](Match& t, GameScene*) { t.gm().pushMultiData(record(MOVE_TIMEOUT, {})); }, true},
        {"the host says the opponent left", true, [](Match&, GameScene*) { HostDispatch::receive(MSG_MULTI_WIN); }, true},
        {"the host says this side lost", true, [](Match&, GameScene*) { HostDispatch::receive(MSG_MULTI_LOSE); }, false},
        {"the opponent's placement left this side nothing that fits", false,
         [](Match& t, GameScene* g) {
             t.gm().pushMultiData(record(MOVE_DEAL, {0, 800, 802}));
             testsupport::stepFrames(25);
             blockStraights(g);
             t.gm().pushMultiData(record(MOVE_PLACE, {0, 4, 5}));
         },
         true},
        // Mended: the test runs after the new deal too, or the side with the
        // unplayable tray would sit out its clock and lose a match it had won.
        {"the opponent's new deal brought this side nothing that fits", false,
         [](Match& t, GameScene* g) {
             t.gm().pushMultiData(record(MOVE_DEAL, {0, 0, 0}));
             testsupport::stepFrames(25);
             g->getTray(1)->clearBlock();
             g->getTray(2)->clearBlock();
             blockStraights(g);
             t.gm().pushMultiData(record(MOVE_PLACE_AND_DEAL, {0, 4, 5, 800, 801, 802}));
         },
         true},
        {"this side's placement left itself nothing that fits", true,
         [](Match&, GameScene* g) {
             deal(g, 0, 800, 802);
             blockStraights(g);
             dragTo(g, 0, 4, 5);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameScene* g = play(c.meFirst);
        c.act(*this, g);
        testsupport::stepFrames(2);
        EXPECT_TRUE(g->isGameOverShown());
        EXPECT_EQ(gm().isWin(), c.won);
        EXPECT_TRUE(flow->isStopped()) << "the per-frame step ends with the match";
    }
}

TEST_F(Match, UnsoundEventsAreRefusedAndChangeNothing)
{
    GameScene* g = play(false);
    gm().pushMultiData(record(MOVE_DEAL, {0, 600, 200}));
    testsupport::stepFrames(25);
    fill(g, 4, 4);
    const int filled = filledCount(g);
    const MULTI_DATA bad[] = {
        record(MOVE_PLACE, {0, 4, 4}),                    // onto a filled cell
        record(MOVE_PLACE, {7, 4, 2}),                    // no such slot
        record(MOVE_PLACE, {-1, 4, 2}),
        record(MOVE_PLACE, {1, 40, 2}),                   // off the board
        record(MOVE_PLACE, {1, -2147483647 - 1, 2}),
        record(MOVE_PLACE_AND_DEAL, {0, 1, 4, 100, 99, 0}), // a shape the catalogue lacks
        record(MOVE_PICK, {3}),
        record(MOVE_DEAL, {0, 0, 0}),                     // the tray is dealt already
        record(42, {}),
    };
    for (const MULTI_DATA& d : bad) {
        SCOPED_TRACE(d.kind);
        EXPECT_FALSE(flow->replay(d));
    }
    EXPECT_EQ(filledCount(g), filled);
    EXPECT_FALSE(flow->isMyTurn());
    EXPECT_EQ(flow->eventsRefused, 9);
    // Once it is this side's turn, the opponent's moves are refused too.
    flow->setTurn(true);
    EXPECT_FALSE(flow->replay(record(MOVE_PLACE, {1, 1, 4})));
    EXPECT_FALSE(flow->replay(record(MOVE_TIMEOUT, {})));
    EXPECT_FALSE(g->isGameOverShown());
}

TEST_F(Match, AHostResultDuringTheStartPopupEndsTheMatchThere)
{
    GameScene* g = open(true);
    testsupport::stepFrames(20);
    HostDispatch::receive(MSG_MULTI_WIN);   // the opponent left before the roulette
    testsupport::stepFrames(30);
    EXPECT_EQ(openPopup<MultiStartPopup>(), nullptr);
    EXPECT_TRUE(g->isGameOverShown());
    EXPECT_TRUE(gm().isWin());
    EXPECT_TRUE(sentEvents().empty()) << "no tray is dealt for a match that is over";
}

TEST_F(Match, ASecondGameStartAbandonsTheMatchInPlay)
{
    GameScene* g = play(true);
    sentEvents();
    const unsigned char second[2] = {'f', 'r'};
    HostDispatch::gameStart(false, nullptr, 0, second, 2);
    // The new opponent's first tray arrives before the new board is up.
    gm().pushMultiData(record(MOVE_DEAL, {0, 600, 200}));
    EXPECT_TRUE(flow->isAbandoned());
    flow->turnTime = 0;   // were the old board still stepping, its clock would run out now
    flow = nullptr;       // the old board goes with the next frame
    testsupport::stepFrames(1);
    EXPECT_EQ(gm().getMultiDataCount(), 1u) << "the old board takes nothing of the new match";
    EXPECT_TRUE(sentEvents().empty()) << "nor does it speak for it";
    for (int i = 0; i < 10 && runningGameScene() == g; ++i) testsupport::stepFrames(1);
    GameScene* next = runningGameScene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, g);
    EXPECT_STREQ(gm().getEnemyNational(), "fr");
    EXPECT_EQ(gm().getMultiDataCount(), 1u);
}

TEST_F(Match, AGameStartBeforeAnySceneWaitsForTheFirstOne)
{
    eng::Director::get()->reset();
    const unsigned char second[2] = {'j', 'p'};
    HostDispatch::gameStart(true, nullptr, 0, second, 2);
    EXPECT_TRUE(HostDispatch::isStartPending());
    testsupport::stepFrames(3);
    EXPECT_EQ(eng::Director::get()->getRunningScene(), nullptr);
    eng::Director::get()->runWithScene(MainScene::createScene());
    testsupport::stepFrames(3);
    EXPECT_FALSE(HostDispatch::isStartPending());
    ASSERT_NE(runningGameScene(), nullptr);
    EXPECT_TRUE(gm().isCorrectMode(MODE_MULTI));
    EXPECT_NE(openPopup<MultiStartPopup>(), nullptr);
}

TEST_F(Match, PauseAsksBeforeLeavingAndLeavingTellsTheHost)
{
    GameScene* g = play(true);
    g->callback_btn(nullptr, TAG_PAUSE);
    g->callback_btn(nullptr, TAG_PAUSE);   // a second press opens no second question
    testsupport::stepFrames(20);
    int choices = 0;
    for (SBPopup* p : SBPopup::openPopups())
        if (auto* c = dynamic_cast<ChoicePopup*>(p)) choices += c->getKind() == CHOICE_QUIT_MULTI_GAME;
    ASSERT_EQ(choices, 1);
    openPopup<ChoicePopup>()->callbackYes();
    EXPECT_EQ(host.withCode(MSG_GAME_EXIT).size(), 1u);
    testsupport::stepFrames(60);
    EXPECT_EQ(runningGameScene(), nullptr) << "the player is back on the menu";
}

// The flag pictures are named by upper-case codes; what the host or the
// opponent's record says is folded to that, and never names another file.
TEST(CountryFlag, TwoLettersInEitherCaseNameTheirFlagAnythingElseNone)
{
    const struct {
        const char* country;
        const char* picture;
    } cases[] = {
        {"KR", "res/flag/KR.webp"}, {"kr", "res/flag/KR.webp"}, {"jP", "res/flag/JP.webp"},
        {"none", "res/flag/none.webp"}, {"", "res/flag/none.webp"}, {nullptr, "res/flag/none.webp"},
        {"K", "res/flag/none.webp"}, {"KOR", "res/flag/none.webp"}, {"..", "res/flag/none.webp"},
        {"K/", "res/flag/none.webp"}, {"\xc3\xa9", "res/flag/none.webp"}, {"k\x01", "res/flag/none.webp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flagPicture(c.country), c.picture) << (c.country ? c.country : "(null)");
}
