#pragma once
// Where the consent and promotion modules find their servers. Nothing is
// compiled in: the platform sets them (the desktop from its flags and the
// data dir's "hosts.json"). An address left empty makes each request to it
// fail at once, which the modules treat like any failed request.
#include <string>

struct ConsentHosts {
    std::string cdn;          // policy document and promotion catalogue
    std::string policyHost;   // terms and privacy pages
    std::string ipCheck;      // the IP-check service, the whole address
    std::string gdprHost;     // the GDPR information page

    static ConsentHosts& get();

    // The keys of the settings file, named as the desktop flags are.
    static constexpr const char* FILE_NAME = "hosts.json";
    static constexpr const char* KEY_CDN = "cdn";
    static constexpr const char* KEY_POLICY = "policy-host";
    static constexpr const char* KEY_IP_CHECK = "ip-check";
    static constexpr const char* KEY_GDPR = "gdpr-host";

    // Fills the members the file names; a missing file is no error. False with
    // a message for a broken file or a value that is not an http(s) address
    // (the file's other values are still taken).
    bool loadFile(const std::string& path, std::string* error = nullptr);
    // Sets one member by its key; false for an unknown key or a bad address.
    bool set(const std::string& key, const std::string& url, std::string* error = nullptr);

    // "http://" or "https://" followed by a host; a trailing '/' is dropped.
    static bool isWebAddress(const std::string& url);
};
