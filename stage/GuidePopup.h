#pragma once
// A guide tip: a dark band across the middle of the screen with one picture
// of explanation in the player's language, shown for 2.5 s. Like every popup
// it takes all touches while it is up.
#include "ui/SBPopup.h"

#include <string>

class GuidePopup : public SBPopup {
public:
    static constexpr float SHOWN_FOR = 2.5f;

    static GuidePopup* create();
    bool init() override;

    // Shows the picture of `tip` ("line", "color", ...) for the device language.
    void setText(const char* tip);
    void closePopup(float elapsed);

    // The language part of a tip picture's name for a device language code:
    // "ko" stays "ko", "zht" becomes "zh_hant", anything without pictures "en".
    static std::string tipLanguage(const char* language);
    // "res/guide/<lang>_<tip>.webp".
    static std::string tipPicture(const char* language, const char* tip);

    std::string currentView() const override { return tip; }

private:
    GuidePopup() = default;
    std::string tip;
};
