// The in-game screens say what they mean: the mission popup's goal in words
// in every language, the result of a lost stage with the counts the board
// showed, the gold chip clear of the ribbon, and popups in the night theme.
#include "GameFixture.h"

#include "engine/Label.h"
#include "services/ChoicePopup.h"
#include "services/SpriteNumber.h"
#include "stage/StageStartPopup.h"
#include "ui/PopupLooks.h"

using testsupport::topPopup;

namespace {

// English comes last, so its texts are the ones still loaded when a loop over this list ends.
const char* const LANGUAGES[] = {"ko", "ja", "de", "es", "fr", "hi", "in", "it", "pt", "ru", "th", "tr", "vi", "zhs", "zht", "en"};

// Searches depth first, a node before its children, and returns the first match or null.
// Visibility is not checked, so a hidden label is found too.
eng::Label* labelNamed(eng::Node* root, const std::string& name)
{
    if (auto* l = dynamic_cast<eng::Label*>(root); l && l->getName() == name) return l;
    for (eng::Node* c : root->getChildren())
        if (eng::Label* l = labelNamed(c, name)) return l;
    return nullptr;
}

// Collects in tree order, a node's own text before its children's, so the expected lists below
// depend on the order of the children. Hidden numbers are included.
std::vector<std::string> numbersIn(eng::Node* root)
{
    std::vector<std::string> out;
    if (auto* n = dynamic_cast<SpriteNumber*>(root)) out.push_back(n->getText());
    for (eng::Node* c : root->getChildren())
        for (auto& t : numbersIn(c)) out.push_back(t);
    return out;
}

// Maps two opposite corners of the content box to world space. That gives the true box for a node
// that is moved or scaled up or down, but not for a rotated one.
eng::Rect worldBox(eng::Node* n)
{
    const eng::Size s = n->getContentSize();
    const eng::Vec2 lo = n->convertToWorldSpace({0, 0}), hi = n->convertToWorldSpace({s.width, s.height});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_F(GameFlow, TheMissionPopupSaysItsGoalInEveryLanguage)
{
    struct Case {
        const char* what;
        std::function<void(StageStartPopup*)> set;
        const char* number;   // the goal the words must carry, or "" for none
    };
    // shown holds indices into totals: colour 5 asks for totals[5] = 9. The 99s lie outside the
    // nine totals and stand for slots without a colour.
    const int shown[3] = {5, 99, 99}, totals[9] = {0, 0, 0, 0, 0, 9, 0, 0, 0};
    const std::vector<Case> cases = {
        {"score", [](StageStartPopup* p) { p->setScoreMissionInfo(180); }, "180"},
        {"life", [](StageStartPopup* p) { p->setLifeMissionInfo(6); }, "6"},
        {"ice", [](StageStartPopup* p) { p->setIceMissionInfo(8); }, "8"},
        {"colour", [&](StageStartPopup* p) { p->setColorMissionInfo(shown, totals); }, ""},
    };
    for (const char* lang : LANGUAGES) {
        // The language has to be loaded before the popup is created and drawn, or the goal would
        // be checked in the previous language's words.
        StringUtil::getInstance()->loadTxt(lang);
        for (const Case& c : cases) {
            eng::RefPtr<StageStartPopup> p(StageStartPopup::create());
            // The mission is set before drawUI, which adds the goal label only when there is a
            // mission to tell.
            c.set(p.get());
            p->drawUI();
            eng::Label* goal = labelNamed(p.get(), "goal");
            ASSERT_NE(goal, nullptr) << lang << " " << c.what;
            const std::string words = goal->getString();
            EXPECT_EQ(words.find("Text Load Fail"), std::string::npos) << lang << " " << c.what;
            EXPECT_EQ(words.find("{n}"), std::string::npos) << lang << " " << c.what;
            EXPECT_NE(words.find(c.number), std::string::npos) << lang << " " << c.what << ": " << words;
            // The drawn text must fit the width of its own label, which the longer translations
            // are the likeliest to break.
            EXPECT_LE(goal->getTextSize().width, goal->getContentSize().width) << lang << ": " << words;
            EXPECT_EQ(goal->missingGlyphs(), 0) << lang << ": " << words;
        }
    }
    // No mission: the title alone, as before.
    eng::RefPtr<StageStartPopup> none(StageStartPopup::create());
    none->drawUI();
    EXPECT_EQ(labelNamed(none.get(), "goal"), nullptr);
}

TEST_F(GameFlow, ANumberInATextIsFilledInWithoutPrintf)
{
    EXPECT_EQ(fillNumber("Score {n} points", 180), "Score 180 points");
    EXPECT_EQ(fillNumber("{n}/{n}", 7), "7/7");
    EXPECT_EQ(fillNumber("100% %s %n", 3), "100% %s %n");   // a file's text is never a format
    EXPECT_EQ(fillNumber("{n}", -1), "-1");
}

TEST_F(GameFlow, ALostStagesResultShowsTheCountsTheBoardShowed)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    StageMissions* m = missionsOf(g);
    m->state.type = 8;
    // The state is overwritten in place of stage 4's own mission. Total and remainder differ (9
    // and 6), so a result that showed the total would read x9 and fail.
    m->state.colorShown = {5, 99, 99};
    m->state.colorTotal[5] = 9;
    m->state.colorLeft[5] = 6;
    // Comes after all the fields are written, so that the board shows the new counts before the
    // stage is lost.
    m->refreshMissionInfo();
    loseWithLastMove(g);
    testsupport::stepFrames(74);
    GameoverPopup* result = topPopup<GameoverPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(numbersIn(result->getContinueView()), std::vector<std::string>{"x6"});
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments; the
    // one-element list above needs none.
    EXPECT_EQ(numbersIn(result->getResultView()), (std::vector<std::string>{"4", "x6"}));   // stage 4, six left
}

TEST_F(GameFlow, TheGoldChipRisesClearOfTheResultRibbon)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    StageMissions* m = missionsOf(g);
    clearBoard(g);
    m->state.type = 1;
    // Piece 0 is a single cell, so with a goal of 1 the one drop at 4, 4 wins the stage. The moves
    // are counted first because that drop ends play.
    m->state.scoreGoal = 1;
    for (int i = 0; i < 24; ++i) g->countMove();
    deal(g, 0, 0, 0);
    dragTo(g, 0, 4, 4);
    testsupport::stepFrames(60 + 14);
    GameoverPopup* result = topPopup<GameoverPopup>();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->getRewardPicture(), nullptr);
    eng::Node* ribbon = nullptr;
    // There is no break, so the last visible child of the frame is taken.
    for (eng::Node* c : result->getFrame()->getChildren())
        if (c->isVisible()) ribbon = c;   // the result title rides on the frame
    ASSERT_NE(ribbon, nullptr);
    // Measured once, before the chip moves; the loop compares every later frame with this box.
    const eng::Rect title = worldBox(ribbon);
    // The 12 gold count up from nothing.
    EXPECT_NE(numbersIn(result->getRewardPicture()), std::vector<std::string>{"12"});
    int frames = 0;
    // The picture is fetched anew each frame and the loop ends when it is null, so no pointer is
    // kept across a step that may remove the chip.
    while (eng::Node* chip = result->getRewardPicture()) {
        EXPECT_FALSE(worldBox(chip).intersects(title)) << "frame " << frames;
        if (frames == 40) EXPECT_EQ(numbersIn(chip), std::vector<std::string>{"12"});
        testsupport::stepFrames(1);
        // The limit turns a chip that never goes away into a failure instead of an endless loop.
        ASSERT_LT(++frames, 400);
    }
    // Without this, a chip that vanished early would pass with few positions compared, and before
    // frame 40 the final count would not be checked at all.
    EXPECT_GT(frames, 150);   // it was watched over its whole rise
}

TEST_F(GameFlow, FramedPopupsFollowTheNightTheme)
{
    for (int bg : {1, 2}) {
        // Set before the popups are created, so that both are built under the theme being tested;
        // 1 is day and 2 is night.
        PlayerInfo::getInstance()->setBGColor(bg);
        const bool night = bg == 2;
        eng::RefPtr<StageStartPopup> start(StageStartPopup::create());
        start->setScoreMissionInfo(180);
        start->drawUI();
        eng::RefPtr<ChoicePopup> choice(ChoicePopup::create(CHOICE_QUIT_GAME));
        // The casts give both pointers one type, which the braced list needs for its element type
        // to be deduced.
        for (HexaPopup* p : {static_cast<HexaPopup*>(start.get()), static_cast<HexaPopup*>(choice.get())}) {
            EXPECT_EQ(p->isNight(), night);
            auto* frame = dynamic_cast<eng::NineSlice*>(p->getFrame());
            ASSERT_NE(frame, nullptr);
            const std::string picture = frame->getTexture() ? frame->getTexture()->name() : "";
            // Compared with night rather than just expected true, so a night picture by day fails
            // as well.
            EXPECT_EQ(picture.find("_night") != std::string::npos, night) << picture;
        }
        // Words on the panel stay readable: light ink at night, dark by day.
        const eng::Color4B ink = labelNamed(start.get(), "goal")->getTextColor();
        // Red alone stands for brightness here: above 128 counts as light ink, anything else as
        // dark.
        EXPECT_EQ(ink.r > 128, night);
        const eng::Color4B message = labelNamed(choice.get(), "message")->getTextColor();
        EXPECT_EQ(message.r > 128, night);
    }
}

TEST_F(GameFlow, TheDumpShowsEachPopupsThemeAndWords)
{
    PlayerInfo::getInstance()->setBGColor(2);
    play(MODE_STAGE, 3);
    testsupport::stepFrames(20);   // the mission popup has opened
    const Json::Value looks = popupLooks();
    // The sizes are asserted before the entries are read, so a missing popup or text stops the
    // test there.
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0]["class"].asString(), "StageStartPopup");
    EXPECT_EQ(looks[0]["theme"].asString(), "night");
    ASSERT_EQ(looks[0]["words"].size(), 1u);
    // "points" is an English word, so this relies on the English texts being loaded.
    EXPECT_NE(looks[0]["words"][0].asString().find("points"), std::string::npos);
}

} // namespace

namespace {
// The colour tip's picture (tools/content/art/guide.py) shows one cell of
// colour 5 with x9, because that is what stage 5, where it opens, asks.
TEST_F(GameFlow, TheColourTipShowsWhatStageFiveAsks)
{
    GameScene* g = play(MODE_STAGE, 5);
    const MissionState& m = missionsOf(g)->mission();
    EXPECT_EQ(m.type, MISSION_COLOR);
    EXPECT_EQ(m.shownColours(), 1);
    // The first shown colour is the index into colorTotal, so these two lines together read as
    // nine of colour 5. If stage 5's mission changes, the tip's picture has to change with it.
    EXPECT_EQ(m.colorShown[0], 5);
    EXPECT_EQ(m.colorTotal[5], 9);
    EXPECT_STREQ(StageStartPopup::guideTipFor(5), "color");
}
} // namespace
