#pragma once
// How each open popup looks, for the state dump: its theme ("day" or
// "night") and the words it shows now (every visible label, drawing order).
#include <json/json.h>

#include <string>

Json::Value popupLooks();

// `file`'s "_night" picture ("a.webp" -> "a_night.webp") when `night` and one
// exists, else `file`.
std::string nightPicture(const std::string& file, bool night);

// The night look for popups that draw their own card or board rather than the
// framed popup's panel: taken when the popup is made and fixed for its life,
// as the framed popups' is.
class NightLook {
public:
    bool isNight() const { return night_; }
    std::string themed(const std::string& file) const { return nightPicture(file, night_); }

protected:
    NightLook();

private:
    bool night_;
};
