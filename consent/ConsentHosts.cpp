/*
 * Holds the server addresses shared by the consent code and checks each one before taking it.
 * loadFile reads a JSON object and passes its text values to set, which picks the member by key,
 * validates with isWebAddress and then stores. A rejected value leaves the member as it was.
 */
#include "consent/ConsentHosts.h"

#include "engine/Files.h"
#include "engine/Json.h"

#include <cctype>

ConsentHosts& ConsentHosts::get()
{
    // Created on first use and not deleted, so the reference stays valid until the process ends.
    static ConsentHosts* hosts = new ConsentHosts();
    return *hosts;
}

bool ConsentHosts::isWebAddress(const std::string& url)
{
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = 0;
    if (lower.rfind("http://", 0) == 0) rest = 7;
    else if (lower.rfind("https://", 0) == 0) rest = 8;
    else return false;
    if (url.size() <= rest || url[rest] == '/') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool ConsentHosts::set(const std::string& key, const std::string& url, std::string* error)
{
    std::string* slot = key == KEY_CDN ? &cdn : key == KEY_POLICY ? &policyHost : key == KEY_IP_CHECK ? &ipCheck
                      : key == KEY_GDPR ? &gdprHost : nullptr;
    if (!slot) {
        if (error) *error = "unknown host key '" + key + "'";
        return false;
    }
    // Empty is accepted and clears the member.
    if (!url.empty() && !isWebAddress(url)) {
        if (error) *error = key + " needs an http:// or https:// address, not '" + url + "'";
        return false;
    }
    std::string v = url;
    // Paths are appended to the hosts with their own '/'.
    if (key != KEY_IP_CHECK)
        while (!v.empty() && v.back() == '/') v.pop_back();
    *slot = v;
    return true;
}

bool ConsentHosts::loadFile(const std::string& path, std::string* error)
{
    std::string text;
    if (!eng::Files::readFile(path, text)) return true;
    Json::Value root;
    if (!eng::parseJson(text, root) || !root.isObject()) {
        if (error) *error = path + " is not a JSON object";
        return false;
    }
    bool ok = true;
    for (const char* key : {KEY_CDN, KEY_POLICY, KEY_IP_CHECK, KEY_GDPR}) {
        if (!root.isMember(key)) continue;
        std::string why;
        if (!root[key].isString()) {
            why = std::string(key) + " in " + path + " must be a text";
        } else if (set(key, root[key].asString(), &why)) {
            continue;
        }
        // ok is still true only at the first problem, so later ones do not overwrite its message.
        if (error && ok) *error = why;
        ok = false;
    }
    return ok;
}
