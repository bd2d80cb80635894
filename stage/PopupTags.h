#pragma once
// Button tags of the in-game popups (tag 1 is also the device back key).
#include "ui/Button.h"

namespace popuptag {
constexpr TAG_BTN BACK = TAG_BTN(1);
constexpr TAG_BTN SHARE = TAG_BTN(22);
constexpr TAG_BTN PLAY = TAG_BTN(33);
constexpr TAG_BTN SOUND_ON = TAG_BTN(35);
constexpr TAG_BTN SOUND_OFF = TAG_BTN(36);
constexpr TAG_BTN MENU = TAG_BTN(48);
constexpr TAG_BTN NEXT = TAG_BTN(49);
constexpr TAG_BTN RETRY = TAG_BTN(50);
constexpr TAG_BTN TO_CONTINUE = TAG_BTN(51);
constexpr TAG_BTN CONTINUE = TAG_BTN(52);
constexpr TAG_BTN REMATCH = TAG_BTN(53);
constexpr TAG_BTN BOARD_VIEW = TAG_BTN(54);
} // namespace popuptag
