#pragma once
// The game's one door to its host. Screens send numbered messages through
// here; the host's incoming calls land here and take effect on the session,
// the save data and the move queue. Which host answers is installed at
// start-up (setHost); without one every call is a no-op.
#include "bridge/HostCalls.h"
#include "bridge/Message.h"
#include "engine/Ref.h"

#include <string>

class Adapter : public eng::Ref {
public:
    static Adapter* getInstance();
    static void removeInstance();

    // Not owned; nullptr restores the null host.
    static void setHost(HostCalls* host);
    static HostCalls* getHost();

    // --- outgoing ----------------------------------------------------------------
    static void send(MESSAGE code);
    static void send(MESSAGE code, int value);
    static void send(MESSAGE code, const char* text);
    static void send(MESSAGE code, const char* text, int value);
    static void send(MESSAGE code, const unsigned char* data, int length);
    static void send(MESSAGE code, int value, const char* data, int length);
    static void send(MESSAGE code, int value, const unsigned char* data, int length);

    // Sign-in gate for a platform feature (18, 19 or 8): sends it while signed
    // in, otherwise MSG_SIGN_IN with the feature as the message to carry out next.
    static void requestPlatformFeature(MESSAGE feature);

    // --- incoming ----------------------------------------------------------------
    static void receive(int code);
    static void receive(int code, int value);
    static void receive(int code, const char* text);
    static void receive(int code, const unsigned char* data, int length);
    // A two-player match begins; the board scene follows at the next frame.
    static void gameStart(bool meFirst, const unsigned char* first, int firstLength,
                          const unsigned char* second, int secondLength);
    // Replaces the running scene with a new board scene.
    static void start();
    static void callbackAchievement(const char* id);
    static void setInappPurchase(const char* productId);
    // Gold credited for a product identifier (500 for an unknown one).
    static int goldForProduct(const char* productId);

    // --- queries -----------------------------------------------------------------
    static const char* getStr(const char* key);
    static int getWinCount();
    static int getLoseCount();
    static int getMapLevel();
    static int getMode() { return 0; }

    static std::string getAppName();
    static std::string getVersionName();
    // The device language mapped to one of the text-file codes.
    static std::string getLanguage();
    static std::string getNational();
    static const char* languageCodeForTag(const char* tag);

    static void ump_showPrivacyOptions();
    static void ump_consentRequest();
    static bool ump_getConsentOn();
    static bool ump_getConsentProcessEnd();

    // Timer key of the deferred scene change on the running scene.
    static constexpr const char* START_KEY = "Adapter::start";

private:
    Adapter() = default;
};
