/*
 * Builds a flag picture's path from a country code and adds that flag to a node, centred.
 */
#include "bridge/dispatch/CountryFlag.h"

#include "engine/Sprite.h"

std::string flagPicture(const char* country)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // The tests run left to right and stop at the first failure, so a short code is never read
    // past its terminating zero.
    if (!country || !letter(country[0]) || !letter(country[1]) || country[2] != 0) return "res/flag/none.webp";
    std::string code(country, 2);
    for (char& c : code)
        if (c >= 'a') c = char(c - 'a' + 'A');
    return "res/flag/" + code + ".webp";
}

void putFlagIn(eng::Node* frame, const char* country)
{
    if (!frame) return;
    // If no sprite can be created, the frame is left as it was.
    if (eng::Sprite* flag = eng::Sprite::create(flagPicture(country))) {
        const eng::Size s = frame->getContentSize();
        flag->setPosition(s.width / 2, s.height / 2);
        frame->addChild(flag);
    }
}
