#pragma once
// The host's incoming side: every exported entry point lands here. Incoming
// messages take effect on the session, the save data and the move queue; the
// start of a match replaces the running scene. It sits above the screens
// because it opens the board; the outgoing side is Adapter (bridge/).
#include <string>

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
    // Credits a completed purchase: "PRODUCT", or "PRODUCT|ORDER_TOKEN" where
    // the host has a token. Only the price list's products are paid, and a
    // report the host repeats (the same token, or the same product again
    // within half a second) is paid once.
    static void setInappPurchase(const char* report);
    // Gold credited for a product identifier (0 for one we do not sell).
    static int goldForProduct(const char* productId);
    // The gold pack of a product identifier, -1 for none.
    static int packForProduct(const std::string& productId);
    // Tests: forget the purchases credited so far.
    static void forgetPurchases();

    // --- the host's queries ----------------------------------------------------
    static const char* getStr(const char* key);
    static int getWinCount();
    static int getLoseCount();
    static int getMapLevel();
    static int getMode() { return 0; }

    // Timer key of the deferred scene change on the running scene.
    static constexpr const char* START_KEY = "HostDispatch::start";
};
