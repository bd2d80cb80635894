/*
 * Turns a message code into its enumerator's name through one switch that covers the whole MESSAGE
 * enum. The results are string literals, so callers may keep them and must not free them.
 */
#include "bridge/Message.h"

const char* messageName(int code)
{
    // The switch runs on an int, not on MESSAGE, so compilers do not warn when an enumerator lacks
    // a case. A code added to the enum needs a line here too, or it is reported as unknown. Two
    // enumerators sharing one value would not compile, as their case labels would clash.
    switch (code) {
    case MSG_MULTI_READY: return "MSG_MULTI_READY";
    case MSG_MULTI_DATA: return "MSG_MULTI_DATA";
    case MSG_MULTI_WIN: return "MSG_MULTI_WIN";
    case MSG_MULTI_RETRY: return "MSG_MULTI_RETRY";
    case MSG_MULTI_LOSE: return "MSG_MULTI_LOSE";
    case MSG_MULTI_ENEMY_LEFT: return "MSG_MULTI_ENEMY_LEFT";
    case MSG_MULTI_REQUEST: return "MSG_MULTI_REQUEST";
    case MSG_MULTI_INFO_REQUEST: return "MSG_MULTI_INFO_REQUEST";
    case MSG_GAME_WIN: return "MSG_GAME_WIN";
    case MSG_SIGN_IN: return "MSG_SIGN_IN";
    case MSG_SIGN_OUT: return "MSG_SIGN_OUT";
    case MSG_SAVE_UPLOAD: return "MSG_SAVE_UPLOAD";
    case MSG_SAVE_DOWNLOAD: return "MSG_SAVE_DOWNLOAD";
    case MSG_SHOW_ACHIEVEMENTS: return "MSG_SHOW_ACHIEVEMENTS";
    case MSG_SHOW_LEADERBOARDS: return "MSG_SHOW_LEADERBOARDS";
    case MSG_MULTI_INVITE: return "MSG_MULTI_INVITE";
    case MSG_MULTI_INBOX: return "MSG_MULTI_INBOX";
    case MSG_MORE_GAMES: return "MSG_MORE_GAMES";
    case MSG_OPEN_STORE_PAGE: return "MSG_OPEN_STORE_PAGE";
    case MSG_SOCIAL_PAGE: return "MSG_SOCIAL_PAGE";
    case MSG_REWARD_REQUEST: return "MSG_REWARD_REQUEST";
    case MSG_SHARE: return "MSG_SHARE";
    case MSG_VIDEO_PAGE: return "MSG_VIDEO_PAGE";
    case MSG_MULTI_INFO: return "MSG_MULTI_INFO";
    case MSG_ACHIEVEMENT_UNLOCK: return "MSG_ACHIEVEMENT_UNLOCK";
    case MSG_LEADERBOARD_SCORE: return "MSG_LEADERBOARD_SCORE";
    case MSG_PRICES: return "MSG_PRICES";
    case MSG_INTRO_DONE: return "MSG_INTRO_DONE";
    case MSG_PURCHASE: return "MSG_PURCHASE";
    case MSG_GAME_EXIT: return "MSG_GAME_EXIT";
    case MSG_SCREEN: return "MSG_SCREEN";
    case MSG_ENEMY_NAME: return "MSG_ENEMY_NAME";
    case MSG_HELP: return "MSG_HELP";
    case MSG_QUIT_POPUP: return "MSG_QUIT_POPUP";
    case MSG_OVERLAY_OFF: return "MSG_OVERLAY_OFF";
    case MSG_OVERLAY_ON: return "MSG_OVERLAY_ON";
    case MSG_POPUP_ON: return "MSG_POPUP_ON";
    case MSG_POPUP_OFF: return "MSG_POPUP_OFF";
    case MSG_SHOW_AD: return "MSG_SHOW_AD";
    case MSG_TOAST: return "MSG_TOAST";
    }
    // Reached for the gaps in the numbering as well, such as 9 or 12, and for any negative code.
    // The result is never null, so it can be printed without a check.
    return "MSG_UNKNOWN";
}
