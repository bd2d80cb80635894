// The alert and the choice popup through real taps: their look, what each
// answer tells the host and does, and one answer per popup.
#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "bridge/RecordingHost.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "services/AlertPopup.h"
#include "services/ChoicePopup.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/StringUtil.h"
#include "support/Popups.h"
#include "support/Session.h"
#include "ui/SceneRegistry.h"

#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Screens stand in as plain scenes named after their id.
template <SceneId ID>
eng::Scene* namedScene()
{
    eng::Scene* s = eng::Scene::create();
    // The id is a template argument, so each registered creator is a plain function with nothing
    // captured; runningName() is later compared with the same "scene" + number text.
    s->setName("scene" + std::to_string(int(ID)));
    return s;
}

// An empty string stands for no running scene, so a comparison with a scene name fails instead of
// dereferencing null.
std::string runningName()
{
    eng::Scene* s = eng::Director::get()->getRunningScene();
    return s ? s->getName() : "";
}

class Questions : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        testsupport::resetSession(&host);
        StringUtil::getInstance()->loadTxt("en");
        SceneRegistry::set(SceneId::MAIN, &namedScene<SceneId::MAIN>);
        SceneRegistry::set(SceneId::BOARD, &namedScene<SceneId::BOARD>);
        SceneRegistry::set(SceneId::MORE, nullptr);   // the promotion is not ready
        scene = eng::Scene::create();
        eng::Director::get()->runWithScene(scene);
        // The result is dropped on purpose: this empties the list, so a test sees just the effects
        // of its own taps.
        SoundManager::getInstance()->takePlayedEffects();
    }
    void TearDown() override
    {
        // The popups are released before the base class tears down, not later when the member
        // itself is destroyed.
        held.clear();
        // The registry is static and would carry these creators into the next test. MORE is
        // already null from SetUp.
        for (SceneId id : {SceneId::MAIN, SceneId::BOARD}) SceneRegistry::set(id, nullptr);
        // The host is a member of this fixture, so the adapter must let go of it before it is
        // destroyed.
        Adapter::setHost(nullptr);
        HeadlessTest::TearDown();
    }

    // Adds the popup and lets it open. The test keeps a reference, so the
    // popup can still be asked about once it has gone.
    template <class P>
    P* open(P* popup)
    {
        held.emplace_back(popup);
        scene->addChild(popup, 100);
        // Buttons don't answer until the popup is open (see ButtonsComeWithTheOpenFrame), so
        // callers can tap as soon as this returns.
        stepFrames(13);
        return popup;
    }
    std::vector<eng::RefPtr<eng::Node>> held;
    std::string messageOf(HexaPopup* p) const
    {
        for (eng::Node* c : p->getContent()->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(c)) return l->getString();
        return "<none>";
    }

    RecordingHost host;
    eng::Scene* scene = nullptr;
};

TEST_F(Questions, TheAlertShowsItsMessageAndGoesAtOnceOnYes)
{
    AlertPopup* alert = open(AlertPopup::create(ALERT_REQUIRED_GAMECENTER));
    EXPECT_EQ(host.sent, (std::vector<std::string>{"50", "51"}));
    EXPECT_EQ(messageOf(alert), StringUtil::getInstance()->getText("REQUIRED_GAMECENTER"));
    EXPECT_EQ(alert->getFrame()->getContentSize(), eng::Size(720, 400));
    EXPECT_EQ(alert->getFrame()->getPosition(), eng::Vec2(360, 250));
    host.sent.clear();

    tap({360, 175});
    EXPECT_EQ(host.sent, (std::vector<std::string>{"52", "50"}));
    EXPECT_EQ(SoundManager::getInstance()->takePlayedEffects(), std::vector<int>{SOUND_BUTTON});
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_TRUE(SBPopup::openPopups().empty());

    AlertPopup* unknown = open(AlertPopup::create(AlertPopupType(7)));
    EXPECT_EQ(messageOf(unknown), "");
    backKey();
    EXPECT_EQ(unknown->getParent(), nullptr);
}

// How an answer is checked: ToMenu and ToBoard by the running scene's name, Ends by the director's
// end request, Closes by the popup having lost its parent.
enum class Goes { Stays, Closes, ToMenu, ToBoard, Ends };

struct Answer {
    ChoicePopupType kind;
    bool yes;
    int reviewBefore;
    std::vector<std::string> sent;   // after the opening
    Goes goes;
    int reviewAfter;
};

// GoogleTest finds this by argument-dependent lookup and names the row in a failure instead of
// dumping its bytes.
void PrintTo(const Answer& a, std::ostream* os)
{
    *os << ChoicePopup::kindName(a.kind) << (a.yes ? " yes" : " no");
}

class ChoiceAnswers : public Questions, public ::testing::WithParamInterface<Answer> {};

TEST_P(ChoiceAnswers, EachAnswerTellsTheHostAndDoesItsPart)
{
    const Answer& a = GetParam();
    GameManager::getInstance()->setGameMode(MODE_ENDLESS);
    PlayerInfo* info = PlayerInfo::getInstance();
    // The setter takes only a smaller count and a fresh record holds 2, so a row starting at 2
    // relies on the session reset in SetUp when an earlier row ended at 0.
    info->setReviewCount(a.reviewBefore);
    // Drops whatever the preparation sent, so the opening messages can be compared exactly.
    host.sent.clear();

    ChoicePopup* choice = open(ChoicePopup::create(a.kind));
    const bool quitApp = a.kind == CHOICE_QUIT_APPLICATION;
    const std::vector<std::string> opening = quitApp ? std::vector<std::string>{"48", "50", "51"}
                                                     : std::vector<std::string>{"50", "51"};
    EXPECT_EQ(host.sent, opening);
    EXPECT_EQ(messageOf(choice), StringUtil::getInstance()->getText(ChoicePopup::messageKey(a.kind)));
    host.sent.clear();

    // The quit-application popup also has a middle button at x 360, so its yes and no sit further
    // out: 590 and 130 instead of 560 and 160.
    const float x = a.yes ? (quitApp ? 590 : 560) : (quitApp ? 130 : 160);
    tap({x, 175});
    tap({x, 175});   // a second tap must not answer again
    // No frames are stepped here between the taps and the back key, so they can reach a popup that
    // is still closing. For "review no" from 2, one answer leaves 1; a second would leave 0 and
    // repeat the messages.
    backKey();
    EXPECT_EQ(host.sent, a.sent);
    EXPECT_EQ(info->getReviewCount(), a.reviewAfter);
    stepFrames(40);

    eng::Director* d = eng::Director::get();
    // Comparing two booleans checks both directions: the end is requested in the Ends rows and in
    // no other. The two scene checks below work the same way.
    EXPECT_EQ(d->isEndRequested(), a.goes == Goes::Ends);
    EXPECT_EQ(runningName() == "scene" + std::to_string(int(SceneId::MAIN)), a.goes == Goes::ToMenu);
    EXPECT_EQ(runningName() == "scene" + std::to_string(int(SceneId::BOARD)), a.goes == Goes::ToBoard);
    if (a.goes == Goes::Closes) EXPECT_EQ(choice->getParent(), nullptr);
    if (a.goes == Goes::Stays || a.goes == Goes::Ends) EXPECT_EQ(d->getRunningScene(), scene);
}

INSTANTIATE_TEST_SUITE_P(Table, ChoiceAnswers, ::testing::Values(
    Answer{CHOICE_QUIT_APPLICATION, true, 2, {}, Goes::Ends, 2},
    Answer{CHOICE_QUIT_APPLICATION, false, 2, {"52", "49"}, Goes::Closes, 2},
    Answer{CHOICE_QUIT_MULTI_GAME, true, 2, {"37", "52"}, Goes::ToMenu, 2},
    Answer{CHOICE_QUIT_MULTI_GAME, false, 2, {"52", "49"}, Goes::Closes, 2},
    Answer{CHOICE_QUIT_GAME, true, 0, {"37", "52", "53"}, Goes::ToMenu, 0},
    Answer{CHOICE_QUIT_GAME, false, 2, {}, Goes::Closes, 2},
    Answer{CHOICE_REVIEW, true, 2, {"52", "49", "24(com.plovtek.tessarinth)"}, Goes::Closes, 0},
    Answer{CHOICE_REVIEW, false, 2, {"52", "49"}, Goes::Closes, 1},
    Answer{CHOICE_REVIEW, false, 1, {"52", "49"}, Goes::Closes, 0},
    Answer{CHOICE_RESTART, true, 2, {"52"}, Goes::ToBoard, 2},
    Answer{CHOICE_RESTART, false, 2, {}, Goes::Closes, 2}),
    [](const ::testing::TestParamInfo<Answer>& i) {
        // Skips seven characters, the length of "CHOICE_". The count at the end is needed because
        // "review no" appears twice, from 2 and from 1, and GoogleTest requires distinct names.
        return std::string(ChoicePopup::kindName(i.param.kind) + 7) + (i.param.yes ? "_yes_" : "_no_") +
               std::to_string(i.param.reviewBefore);
    });

TEST_F(Questions, TheMoreButtonAsksTheHostWhileThePromotionIsNotReady)
{
    ChoicePopup* choice = open(ChoicePopup::create(CHOICE_QUIT_APPLICATION));
    host.sent.clear();
    tap({360, 175});
    // SetUp registered no scene for MORE, so the tap closes the popup and then sends "22" to the
    // host.
    EXPECT_EQ(host.sent, (std::vector<std::string>{"52", "49", "22"}));
    stepFrames(13);
    EXPECT_EQ(choice->getParent(), nullptr);
    EXPECT_FALSE(eng::Director::get()->isEndRequested());
}

TEST_F(Questions, ButtonsComeWithTheOpenFrame)
{
    // Doesn't use open(), which would step past the moment under test. After 5 frames the tap
    // finds no button; after 15 the same tap answers.
    eng::RefPtr<ChoicePopup> choice(ChoicePopup::create(CHOICE_QUIT_GAME));
    scene->addChild(choice.get(), 100);
    stepFrames(5);
    tap({560, 175});
    EXPECT_FALSE(choice->isAnswered());
    stepFrames(10);
    tap({560, 175});
    EXPECT_TRUE(choice->isAnswered());
}

// The message box spans the whole popup width in both popups: a long question
// wraps at the same place in the alert and in the choice.
TEST_F(Questions, TheMessageBoxIsAsWideAsThePopup)
{
    HexaPopup* popups[] = {open(AlertPopup::create(ALERT_REQUIRED_GAMECENTER)),
                           open(ChoicePopup::create(CHOICE_QUIT_APPLICATION)),
                           open(ChoicePopup::create(CHOICE_RESTART))};
    for (HexaPopup* p : popups) {
        eng::Node* message = nullptr;
        for (eng::Node* c : p->getContent()->getChildren())
            if (c->getName() == "message") message = c;
        // Stops the test here, since the checks below dereference the node.
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getContentSize(), eng::Size(720, 200));
        EXPECT_EQ(message->getPosition(), eng::Vec2(360, 350));
        EXPECT_EQ(message->getLocalZOrder(), 10);
    }
}

} // namespace
