/*
 * Shows one tip picture over a dark band and removes itself by a timer set in init. The picture's
 * file name is put together from the device language and the tip's name, with English standing in
 * for unknown languages.
 */
#include "stage/GuidePopup.h"

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "engine/Sprite.h"

namespace {
// The languages that have tip pictures under their own code.
constexpr const char* OWN_PICTURES[] = {"de", "es", "fr", "hi", "in", "it", "ja", "ko", "pt", "ru", "th", "tr", "vi"};
constexpr size_t LANGUAGE_CAP = 63;
} // namespace

GuidePopup* GuidePopup::create()
{
    return eng::createWith(new GuidePopup(), [](GuidePopup* p) { return p->init(); });
}

bool GuidePopup::init()
{
    if (!SBPopup::init()) return false;
    eng::ColorRect* band = eng::ColorRect::create({0, 0, 0, 255}, 720, 300);
    // 204 of 255 leaves the band 80 percent opaque, so the board stays faintly visible.
    band->setOpacity(204);
    band->setPosition(360, 640);
    SafeareaManager::getInstance()->fitBand(band);   // the window's width, the design's height
    addChild(band, 0);
    scheduleOnce([this](float dt) { closePopup(dt); }, SHOWN_FOR, "close");
    return true;
}

std::string GuidePopup::tipLanguage(const char* language)
{
    const std::string lang = std::string(language ? language : "").substr(0, LANGUAGE_CAP);
    for (const char* own : OWN_PICTURES)
        if (lang == own) return lang;
    if (lang == "zht") return "zh_hant";
    if (lang == "zhs") return "zh_hans";
    return "en";
}

std::string GuidePopup::tipPicture(const char* language, const char* tip)
{
    return "res/guide/" + tipLanguage(language) + "_" + (tip ? tip : "") + ".webp";
}

void GuidePopup::setText(const char* text)
{
    // The name is kept even when no picture is found, so currentView still reports the tip.
    tip = text ? text : "";
    if (eng::Sprite* picture = eng::Sprite::create(tipPicture(GameManager::getInstance()->getMyLanguage(), text))) {
        picture->setPosition(360, 640);
        addChild(picture, 10);
    }
}

void GuidePopup::closePopup(float)
{
    removeFromParent();
}
