#pragma once
// Message codes exchanged with the host. One numbering serves both
// directions: a code may be a request when sent and the answer when received.

enum MESSAGE : int {
    MSG_MULTI_READY = 2,          // out: start popup drawn; in: the match may begin
    MSG_MULTI_DATA = 3,           // one two-player move event (bytes)
    MSG_MULTI_WIN = 4,            // in: this player won the match
    MSG_MULTI_RETRY = 5,          // out: retry with the two-player record
    MSG_MULTI_LOSE = 6,           // in: this player lost the match
    MSG_MULTI_ENEMY_LEFT = 7,     // in: the opponent left; counts as a win
    MSG_MULTI_REQUEST = 8,        // out: ask for a match with the two-player record
    MSG_MULTI_INFO_REQUEST = 10,  // in: the host asks for the two-player record
    MSG_GAME_WIN = 11,            // in: this player wins, in any mode
    MSG_SIGN_IN = 13,             // out: sign in, then carry out `next`; in: signed in
    MSG_SIGN_OUT = 14,            // out: sign out; in: signed out
    MSG_SAVE_UPLOAD = 15,         // out: the save record as JSON text
    MSG_SAVE_DOWNLOAD = 16,       // in: the remote copy of the save record
    MSG_SHOW_ACHIEVEMENTS = 18,
    MSG_SHOW_LEADERBOARDS = 19,
    MSG_MULTI_INVITE = 20,        // same form as 8; no screen shows its button
    MSG_MULTI_INBOX = 21,         // same form as 8; no screen shows its button
    MSG_MORE_GAMES = 22,
    MSG_OPEN_STORE_PAGE = 24,
    MSG_SOCIAL_PAGE = 25,
    MSG_REWARD_REQUEST = 26,      // out: with the short identifier; in: gold granted
    MSG_SHARE = 27,
    MSG_VIDEO_PAGE = 28,
    MSG_MULTI_INFO = 30,          // out: answer to 10, the record as text and 16
    MSG_ACHIEVEMENT_UNLOCK = 31,
    MSG_LEADERBOARD_SCORE = 33,
    MSG_PRICES = 34,              // in: "id|price|id|price..."
    MSG_INTRO_DONE = 35,
    MSG_PURCHASE = 36,            // out: pack index; in: the product identifier bought
    MSG_GAME_EXIT = 37,
    MSG_SCREEN = 38,
    MSG_ENEMY_NAME = 39,          // in: the opponent's display name
    MSG_HELP = 47,
    MSG_QUIT_POPUP = 48,
    MSG_OVERLAY_OFF = 49,
    MSG_OVERLAY_ON = 50,
    MSG_POPUP_ON = 51,
    MSG_POPUP_OFF = 52,
    MSG_SHOW_AD = 53,
    MSG_TOAST = 54,
};

// "MSG_..." for a known code, "MSG_UNKNOWN" otherwise.
const char* messageName(int code);
