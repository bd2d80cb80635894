#pragma once
// Button tags of the in-game popups, written as the menus' (menus/MenuTags.h);
// tag 1 is also the device back key (ui/Button.h).
#include "ui/Button.h"

namespace popuptag {
inline constexpr TAG_BTN BACK{TAG_BACK};
inline constexpr TAG_BTN SHARE{22};
inline constexpr TAG_BTN PLAY{33};
inline constexpr TAG_BTN SOUND_ON{35};
inline constexpr TAG_BTN SOUND_OFF{36};
inline constexpr TAG_BTN MENU{48};
inline constexpr TAG_BTN NEXT{49};
inline constexpr TAG_BTN RETRY{50};
inline constexpr TAG_BTN TO_CONTINUE{51};
inline constexpr TAG_BTN CONTINUE{52};
inline constexpr TAG_BTN REMATCH{53};
inline constexpr TAG_BTN BOARD_VIEW{54};
} // namespace popuptag
