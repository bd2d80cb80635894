#pragma once
// The game's one door to its host, outgoing side: screens send numbered
// messages and ask the host its few questions through here. Which host answers
// is installed at start-up (setHost); without one every call is a no-op.
// The host's incoming calls land in HostDispatch (bridge/dispatch/), which sits
// above the screens because it changes scenes.
#include "bridge/HostCalls.h"
#include "bridge/Message.h"

#include <string>

// Every member is static: there is no instance to make.
class Adapter {
public:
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

    // --- queries -----------------------------------------------------------------
    static std::string getAppName();
    static std::string getVersionName();
    // The device language mapped to one of the text-file codes.
    static std::string getLanguage();
    static std::string getNational();
    // A match service answers MSG_MULTI_REQUEST (the desktop with --match).
    static bool hasMatchService();
    static const char* languageCodeForTag(const char* tag);

    static void ump_showPrivacyOptions();
    static void ump_consentRequest();
    static bool ump_getConsentOn();
    static bool ump_getConsentProcessEnd();

private:
    Adapter() = default;
};
