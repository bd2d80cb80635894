// Every popup message in every language fits its box, with no missing glyph.
#include "GameFixture.h"

#include "engine/Label.h"
#include "services/AlertPopup.h"
#include "services/ChoicePopup.h"
#include "stage/ItemUseAlertPopup.h"

namespace {

// Loads one language after another into the shared StringUtil, builds the popups anew and measures
// the label named "message" in each. English comes last, so a completed run leaves it loaded.
const char* const LANGUAGES[] = {"ko", "ja", "de", "es", "fr", "hi", "in", "it", "pt", "ru", "th", "tr", "vi", "zhs", "zht", "en"};

eng::Label* messageIn(eng::Node* root)
{
    // Depth first: the first match wins, and a tree without one gives nullptr.
    if (auto* l = dynamic_cast<eng::Label*>(root); l && l->getName() == "message") return l;
    for (eng::Node* c : root->getChildren())
        if (eng::Label* l = messageIn(c)) return l;
    return nullptr;
}

TEST_F(GameFlow, EveryPopupMessageFitsItsBoxInEveryLanguage)
{
    for (const char* lang : LANGUAGES) {
        StringUtil::getInstance()->loadTxt(lang);
        // These popups join no scene, so the RefPtrs keep them alive while they are measured.
        std::vector<eng::RefPtr<SBPopup>> popups = {AlertPopup::create(ALERT_REQUIRED_GAMECENTER), ItemUseAlertPopup::create()};
        for (int kind = CHOICE_QUIT_APPLICATION; kind <= CHOICE_RESTART; ++kind)
            popups.emplace_back(ChoicePopup::create(ChoicePopupType(kind)));
        for (const auto& p : popups) {
            eng::Label* l = messageIn(p.get());
            ASSERT_NE(l, nullptr);
            const eng::Size text = l->getTextSize(), box = l->getContentSize();
            // The fallback text could fit the box, so the size checks alone would let a missing
            // message pass.
            EXPECT_NE(l->getString(), "Text Load Fail") << lang;
            EXPECT_LE(text.width, box.width) << lang << ": " << l->getString();
            EXPECT_LE(text.height, box.height) << lang << ": " << l->getString();
            EXPECT_EQ(l->missingGlyphs(), 0) << lang << ": " << l->getString();
        }
    }
}

} // namespace
