#pragma once
// Button tags of the menus, shop and reward screens. Tag 1 is the back tag
// (ui/Button.h); the rest are the numbers the host and the tests know.
#include "ui/Button.h"

namespace menutag {
inline constexpr TAG_BTN DIM{2};
inline constexpr TAG_BTN OPTION{4};
inline constexpr TAG_BTN STAGE{5};
inline constexpr TAG_BTN ENDLESS{6};
inline constexpr TAG_BTN SHOP{8};
inline constexpr TAG_BTN TAB_CASH{9};
inline constexpr TAG_BTN TAB_ITEM{10};
inline constexpr TAG_BTN GOLD_PACK_FIRST{11};   // 11..16: gold packs 0..5
inline constexpr TAG_BTN ITEM_PACK_FIRST{17};   // 17..20: item packs 0..3
inline constexpr TAG_BTN MORE_GAMES{21};
inline constexpr TAG_BTN SHARE{22};
inline constexpr TAG_BTN FACEBOOK{23};
inline constexpr TAG_BTN YOUTUBE{24};
inline constexpr TAG_BTN REVIEW{25};
inline constexpr TAG_BTN GAME_SERVICE{26};
inline constexpr TAG_BTN MULTI_REQUEST{27};
inline constexpr TAG_BTN ACHIEVEMENTS{28};
inline constexpr TAG_BTN LEADERBOARDS{29};
inline constexpr TAG_BTN MULTI_INVITE{30};
inline constexpr TAG_BTN MULTI_INBOX{31};
inline constexpr TAG_BTN SIGN{32};
inline constexpr TAG_BTN OK{33};
inline constexpr TAG_BTN SOUND_ON{35};
inline constexpr TAG_BTN SOUND_OFF{36};
inline constexpr TAG_BTN REWARD{39};
inline constexpr TAG_BTN HELP{40};
inline constexpr TAG_BTN BG_AUTO{41};
inline constexpr TAG_BTN BG_DAY{42};
inline constexpr TAG_BTN BG_NIGHT{43};
inline constexpr TAG_BTN PRIVACY{44};
inline constexpr TAG_BTN MAP_EDITOR{56};
} // namespace menutag
