// The text input box: focus by touch, what it accepts, the return key, and
// the platform's keyboard hooks.
#include "EngineFixture.h"
#include "engine/Event.h"
#include "engine/TextInput.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Drives two edit boxes by taps and direct calls, then compares two logs: the delegate's events
// and the calls to the platform's keyboard hooks. The fixture installs the hooks and attaches this
// recorder to box `a` only, so what `b` does shows in the keyboard log alone. Both logs keep their
// order, which lets a test check that one event comes before another.
struct Recorder : eng::EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(eng::EditBox*) override { events.push_back("begin"); }
    void editBoxTextChanged(eng::EditBox*, const std::string& t) override { events.push_back("text:" + t); }
    // Keeps the text as it stands when editing ends, so a test can see that the last edit was
    // already in.
    void editBoxEditingDidEnd(eng::EditBox* b) override { events.push_back("end:" + b->getText()); }
    void editBoxReturn(eng::EditBox*) override { events.push_back("return"); }
};

class TextInputTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        eng::TextInputHooks hooks;
        hooks.show = [this](eng::InputMode m, eng::ReturnKey k, eng::Rect r) {
            // Mode and key are folded into one word: a numeric box with Done gives
            // "show:digits:done", any other mode with another key "show:any".
            keyboard.push_back(std::string("show:") + (m == eng::InputMode::Numeric ? "digits" : "any") +
                               (k == eng::ReturnKey::Done ? ":done" : ""));
            area = r;
        };
        hooks.hide = [this] { keyboard.push_back("hide"); };
        eng::EditBox::setTextInputHooks(hooks);
        scene = eng::Scene::create();
        a = eng::EditBox::create({200, 60});
        a->setPosition(300, 600);   // centre: covers 200..400 x 570..630
        a->setDelegate(&rec);
        scene->addChild(a, 10);
        // Covers 560..640 x 570..630, clear of the first box, so a tap hits one or the other.
        b = eng::EditBox::create({80, 60});
        b->setPosition(600, 600);
        scene->addChild(b, 10);
        eng::Director::get()->runWithScene(scene);
    }
    void TearDown() override
    {
        // The hooks capture the fixture, so they are cleared before it goes away.
        eng::EditBox::setTextInputHooks({});
        EngineTest::TearDown();
    }
    // Steps a frame after the press and another after the release, so each is followed by a full
    // frame as with a real finger.
    static void tap(float x, float y)
    {
        auto* d = eng::Director::get()->getEventDispatcher();
        d->touchBegan({x, y});
        step(1);
        d->touchEnded({x, y});
        step(1);
    }
    Recorder rec;
    std::vector<std::string> keyboard;
    eng::Rect area;
    eng::Scene* scene = nullptr;
    eng::EditBox* a = nullptr;
    eng::EditBox* b = nullptr;
};

TEST_F(TextInputTest, TapFocusesTypingEditsAndReturnEnds)
{
    a->setInputMode(eng::InputMode::Numeric);
    a->setReturnType(eng::ReturnKey::Done);
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
    tap(300, 600);
    ASSERT_TRUE(a->isEditing());
    EXPECT_EQ(keyboard, (std::vector<std::string>{"show:digits:done"}));
    // The hook gets the box's rectangle, not its centre: 300 - 100 = 200 and 600 - 30 = 570.
    EXPECT_FLOAT_EQ(area.origin.x, 200);
    EXPECT_FLOAT_EQ(area.origin.y, 570);
    EXPECT_FLOAT_EQ(area.size.width, 200);

    a->insertText("12x3");      // digits only
    a->insertText("abc");       // nothing accepted, nothing changes
    a->deleteBackward();
    a->insertText("45");
    a->pressReturn();
    EXPECT_EQ(a->getText(), "1245");
    EXPECT_FALSE(a->isEditing());
    // "abc" leaves no text event because nothing in it was accepted. The return is reported before
    // the end of editing.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin", "text:123", "text:12", "text:1245", "return", "end:1245"}));
    EXPECT_EQ(keyboard.back(), "hide");
}

TEST_F(TextInputTest, TouchElsewhereEndsEditingAndMovesFocus)
{
    tap(300, 600);
    ASSERT_TRUE(a->isEditing());
    tap(600, 600);   // the other box takes the focus
    EXPECT_FALSE(a->isEditing());
    EXPECT_TRUE(b->isEditing());
    tap(50, 50);     // empty space: nobody edits
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
    // Moving from one box to the other hides the keyboard and shows it again.
    EXPECT_EQ(keyboard, (std::vector<std::string>{"show:any", "hide", "show:any", "hide"}));

    // A hidden box takes no touches.
    a->setVisible(false);
    tap(300, 600);
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
}

TEST_F(TextInputTest, LengthLimitCountsCharactersAndDeleteKeepsThemWhole)
{
    // The limit counts characters, not bytes: three syllables take nine bytes in UTF-8, and
    // deleting one must remove three of them.
    a->setMaxLength(3);
    a->beginEditing();
    a->insertText("가나다라");   // three Hangul syllables fit, the fourth does not
    EXPECT_EQ(a->getText(), "가나다");
    a->deleteBackward();
    EXPECT_EQ(a->getText(), "가나");
    // The literal is split because "\x7fb" would be read as a single hex escape.
    a->insertText("\n\t\x7f" "b");   // control characters are dropped
    EXPECT_EQ(a->getText(), "가나b");
    a->setText("");
    a->deleteBackward();             // nothing to delete is harmless
    EXPECT_EQ(a->getText(), "");
}

TEST_F(TextInputTest, LeavingTheSceneEndsEditing)
{
    a->beginEditing();
    // The old scene may take its boxes with it, so the checks below use the focus and the two logs
    // and no longer touch `a`.
    eng::Director::get()->replaceScene(eng::Scene::create());
    step(2);
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
    EXPECT_EQ(keyboard.back(), "hide");
    // Nothing was typed, so the end is reported with an empty text.
    EXPECT_EQ(rec.events.back(), "end:");
}

} // namespace
