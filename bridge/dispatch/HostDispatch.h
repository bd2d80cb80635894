#pragma once
// The host's incoming side: every exported entry point lands here. Incoming
// messages take effect on the session, the save data and the move queue; the
// start of a match replaces the running scene. It sits above the screens
// because it opens the board; the outgoing side is Adapter (bridge/).
class HostDispatch {
public:
    static void receive(int code);
    static void receive(int code, int value);
    static void receive(int code, const char* text);
    static void receive(int code, const unsigned char* data, int length);
    // A two-player match begins; the board scene follows at the next frame.
    static void gameStart(bool meFirst, const unsigned char* first, int firstLength,
                          const unsigned char* second, int secondLength);
    // Replaces the running scene with a new board scene.
    static void start();
    // A match arrived before any scene ran and waits for the first one.
    static bool isStartPending();
    static void callbackAchievement(const char* id);
    static void setInappPurchase(const char* productId);
    // Gold credited for a product identifier (500 for an unknown one).
    static int goldForProduct(const char* productId);

    // --- the host's queries ----------------------------------------------------
    static const char* getStr(const char* key);
    static int getWinCount();
    static int getLoseCount();
    static int getMapLevel();
    static int getMode() { return 0; }

    // Timer key of the deferred scene change on the running scene.
    static constexpr const char* START_KEY = "HostDispatch::start";
};
