#pragma once
// The calls the game makes into its host. The base class is the null host:
// every message goes nowhere, texts are empty and the two questions are
// answered false, exactly as when the host lacks the method. AndroidManager
// (JNI) and the desktop host override what they provide.
#include <string>

class HostCalls {
public:
    virtual ~HostCalls() = default;

    // The seven forms of the host's "send".
    virtual void send(int code) { (void)code; }
    virtual void send(int code, int value) { (void)code; (void)value; }
    virtual void send(int code, const char* text) { (void)code; (void)text; }
    virtual void send(int code, const char* text, int value) { (void)code; (void)text; (void)value; }
    virtual void send(int code, const char* a, const char* b, const char* c) { (void)code; (void)a; (void)b; (void)c; }
    virtual void send(int code, const unsigned char* data, int length) { (void)code; (void)data; (void)length; }
    virtual void send(int code, int value, const unsigned char* data, int length) { (void)code; (void)value; (void)data; (void)length; }

    virtual std::string getAppName() { return {}; }
    virtual std::string getVersionName() { return {}; }
    // The device language tag as the platform reports it ("ko-KR", "zh_CN" ...).
    virtual std::string getLanguage() { return {}; }
    virtual std::string getNational() { return {}; }
    // Whether a two-player match service stands behind the match request (8), so
    // that a screen may offer it. Only the desktop host has this question: the
    // phone's host class declares no such method, so the game there offers no
    // request of its own and matches start when the host calls in.
    virtual bool hasMatchService() { return false; }

    virtual void ump_showPrivacyOptions() {}
    virtual void ump_consentRequest() {}
    virtual bool ump_getConsentOn() { return false; }
    virtual bool ump_getConsentProcessEnd() { return false; }

    // The consent modules' own helper classes on the host, "com/plovtek/util/AgreeManager"
    // and "com/plovtek/util/GdprManager": the device language, the app's package id,
    // the device country, and a web page opened in the browser.
    virtual std::string agm_getLanguage() { return {}; }
    virtual std::string agm_getPackage() { return {}; }
    virtual void agm_openUrl(const char* url) { (void)url; }
    virtual std::string gdpr_getCountry() { return {}; }
    virtual void gdpr_openUrl(const char* url) { (void)url; }
};
