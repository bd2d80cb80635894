/*
 * Reports the open popups as a JSON array, giving for each its class name, its day or night theme
 * and the words it shows, and picks the night version of a picture by file name.
 */
#include "ui/PopupLooks.h"

#include "engine/Files.h"
#include "engine/Label.h"
#include "ui/HexaPopup.h"
#include "ui/SBPopup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {
std::string className(const SBPopup* p)
{
    int status = 0;
    // __cxa_demangle returns malloc'd memory, hence free as the deleter; if it fails, the raw type
    // name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*p).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(*p).name();
}

void wordsUnder(const eng::Node* n, Json::Value& out)
{
    // A hidden node ends the walk for its whole subtree, so a popup's content adds no words until
    // it is shown.
    if (!n->isVisible()) return;
    if (auto* l = dynamic_cast<const eng::Label*>(n); l && !l->getString().empty()) out.append(l->getString());
    for (const eng::Node* c : n->getChildren()) wordsUnder(c, out);
}
} // namespace

std::string nightPicture(const std::string& file, bool night)
{
    if (!night) return file;
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) return file;
    // "res/popup/popup.webp" becomes "res/popup/popup_night.webp".
    const std::string dark = file.substr(0, dot) + "_night" + file.substr(dot);
    return eng::Files::get()->exists(dark) ? dark : file;
}

NightLook::NightLook() : night_(HexaPopup::nightNow()) {}

Json::Value popupLooks()
{
    Json::Value looks(Json::arrayValue);
    for (const SBPopup* p : SBPopup::openPopups()) {
        Json::Value look(Json::objectValue);
        look["class"] = className(p);
        const auto* framed = dynamic_cast<const HexaPopup*>(p);
        const auto* own = dynamic_cast<const NightLook*>(p);
        look["theme"] = (framed && framed->isNight()) || (own && own->isNight()) ? "night" : "day";
        Json::Value words(Json::arrayValue);
        wordsUnder(p, words);
        look["words"] = words;
        looks.append(look);
    }
    return looks;
}
