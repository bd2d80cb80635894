#pragma once
// The host calls made through JNI: each one is a static method of the host's
// bridge class, looked up by name and signature at the call. A method the
// host does not declare turns the call into a no-op.
#include "bridge/HostCalls.h"

#include <jni.h>

class AndroidManager : public HostCalls {
public:
    static AndroidManager* getInstance();
    ~AndroidManager() override = default;

    static constexpr const char* HOST_CLASS = "com/plovtek/utils/JNIManager";
    static constexpr const char* AGREE_CLASS = "com/plovtek/util/AgreeManager";
    static constexpr const char* GDPR_CLASS = "com/plovtek/util/GdprManager";

    // Kept from JNI_OnLoad; every call finds its environment on the calling thread.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    void send(int code) override;
    void send(int code, int value) override;
    void send(int code, const char* text) override;
    void send(int code, const char* text, int value) override;
    void send(int code, const char* a, const char* b, const char* c) override;
    void send(int code, const unsigned char* data, int length) override;
    void send(int code, int value, const unsigned char* data, int length) override;

    std::string getAppName() override;
    std::string getVersionName() override;
    std::string getLanguage() override;
    std::string getNational() override;

    void ump_showPrivacyOptions() override;
    void ump_consentRequest() override;
    bool ump_getConsentOn() override;
    bool ump_getConsentProcessEnd() override;

    std::string agm_getLanguage() override;
    std::string agm_getPackage() override;
    void agm_openUrl(const char* url) override;
    std::string gdpr_getCountry() override;
    void gdpr_openUrl(const char* url) override;

private:
    AndroidManager() = default;
};
