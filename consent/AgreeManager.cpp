/*
 * Decides at start whether a Korean-language player must see the agreement screen, and keeps the
 * stored agreement in step with the published policy. is_AgreeSceneView must run first: it fills
 * the saved values, the game id and the decision time that the other methods read, and may send
 * the policy request. The answer arrives later in json_proc, which records what was fetched.
 * cdn_data_save then stores that, or the defaults if no document came, and documentState tells the
 * two cases apart.
 */
#include "consent/AgreeManager.h"

#include "bridge/Adapter.h"
#include "consent/ConsentHosts.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Settings.h"

#include <cctype>
#include <cstdlib>

namespace {
AgreeManager* instance = nullptr;

void store(const char* key, int value)
{
    eng::Settings::get()->setInt(key, value);
    eng::Settings::get()->flush();
}

void store(const char* key, const std::string& value)
{
    eng::Settings::get()->setString(key, value);
    eng::Settings::get()->flush();
}

// A member that is not an integer counts as missing.
int intMember(const Json::Value& doc, const char* key, int missing)
{
    const Json::Value& v = doc[key];
    return v.isInt() ? v.asInt() : missing;
}

// The package id goes into a query; anything beyond the usual id characters is escaped.
std::string queryText(const std::string& s)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would index
    // outside the hex table. A space, 0x20, becomes "%20".
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
} // namespace

AgreeManager* AgreeManager::getInstance()
{
    if (!instance) instance = new AgreeManager();
    return instance;
}

void AgreeManager::closeInstance()
{
    if (instance) instance->release();
    instance = nullptr;
}

bool AgreeManager::is_AgreeSceneView()
{
    // Only the first two letters count, in either case, so "ko-KR" and "KO" both pass. For other
    // languages the method leaves the members as they were.
    const std::string lang = Adapter::getHost()->agm_getLanguage();
    if (lang.size() < 2 || std::tolower(static_cast<unsigned char>(lang[0])) != 'k' ||
        std::tolower(static_cast<unsigned char>(lang[1])) != 'o')
        return false;

    gameId = Adapter::getHost()->agm_getPackage();
    osCode = "aos";
    showFlag = false;
    savedVersion = savedInterval = 0;
    documentState = NO_DOCUMENT;
    decisionTime = eng::Clock::now();

    eng::Settings* settings = eng::Settings::get();
    const std::string savedTime = settings->getString(KEY_SAVETIME);
    savedVersion = settings->getInt(KEY_POLICY_VER, 0);
    savedInterval = settings->getInt(KEY_CHKDAY, 0);

    // A stored version of 0 counts as no agreement, which is how json_proc brings the screen back.
    if (savedTime.empty() || savedVersion == 0 || savedInterval == 0) {
        showFlag = true;
        cdn_connect();
        return showFlag;
    }
    const long long agreedAt = std::atoll(savedTime.c_str());
    // atoll gives 0 for text that does not start with a number, so an unreadable time is treated
    // like a missing one.
    if (agreedAt == 0) {
        showFlag = true;
        cdn_connect();
        return showFlag;
    }
    // Whole days, rounded down: with an interval of 7, an agreement 6 days and 23 hours old gives
    // 6 and sends no request.
    const long long days = (decisionTime - agreedAt) / 86400;
    if (days >= savedInterval) cdn_connect();   // a periodic check; the screen waits for its answer's next start
    return showFlag;
}

std::string AgreeManager::policyUrl(const char* path) const
{
    const std::string& host = ConsentHosts::get().cdn;
    return host.empty() ? std::string() : host + path;
}

void AgreeManager::cdn_connect()
{
    eng::HttpRequest r;
    r.url = policyUrl(POLICY_PATH);
    r.maxBytes = 64 * 1024;   // a policy document is a few bytes
    request = eng::HttpClient::get()->send(r, [](const eng::HttpResponse& a) {
        // A failed request stores nothing, so the old time stays and the next start tries again.
        if (a.succeeded && a.status == 200) AgreeManager::getInstance()->json_proc(a.body);
    });
}

void AgreeManager::json_proc(const std::string& text)
{
    Json::Value doc;
    if (!eng::parseJson(text, doc)) return;
    if (!doc.isObject()) return;   // a bare number or list is no document either
    fetchedVersion = intMember(doc, "version", 0);
    fetchedInterval = intMember(doc, "chkday", DEFAULT_CHKDAY);
    // An interval under a day would bring the screen back on every start.
    if (fetchedInterval < 1) fetchedInterval = DEFAULT_CHKDAY;

    // Only the first document after a decision is compared. Once the defaults are stored, a late
    // one no longer changes the saved version or interval.
    if (documentState == NO_DOCUMENT) {
        documentState = DOCUMENT_PROCESSED;
        if (!showFlag) {
            // With 20220101 saved and another number fetched, 0 is written and the next start
            // shows the screen. The new interval can wait, as agreeing stores it.
            if (fetchedVersion != savedVersion) store(KEY_POLICY_VER, 0);
            else if (fetchedInterval != savedInterval) store(KEY_CHKDAY, fetchedInterval);
        }
    }
    store(KEY_SAVETIME, get_nowTimeString());
}

void AgreeManager::cdn_data_save()
{
    // json_proc has already written the time here, so only the version and interval remain.
    if (documentState == DOCUMENT_PROCESSED) {
        store(KEY_POLICY_VER, fetchedVersion);
        store(KEY_CHKDAY, fetchedInterval);
        return;
    }
    store(KEY_SAVETIME, get_nowTimeString());
    store(KEY_POLICY_VER, DEFAULT_POLICY_VER);
    store(KEY_CHKDAY, DEFAULT_CHKDAY);
    documentState = DEFAULTS_STORED;
}

std::string AgreeManager::get_nowTimeString() const
{
    char buf[32];
    // This is the time of the decision, not of the call, written as decimal text that atoll reads
    // back at the next start.
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(decisionTime));
    return buf;
}

std::string AgreeManager::servicePolicyUrl() const
{
    const std::string& host = ConsentHosts::get().policyHost;
    if (host.empty()) return {};
    return host + "/terms?game=" + queryText(gameId) + "&lang=ko&os=" + osCode;
}

std::string AgreeManager::personalPolicyUrl() const
{
    const std::string& host = ConsentHosts::get().policyHost;
    if (host.empty()) return {};
    return host + "/personal?game=" + queryText(gameId) + "&lang=ko&os=" + osCode;
}

void AgreeManager::click_service_policy()
{
    const std::string url = servicePolicyUrl();
    if (!url.empty()) Adapter::getHost()->agm_openUrl(url.c_str());
}

void AgreeManager::click_personal_policy()
{
    const std::string url = personalPolicyUrl();
    if (!url.empty()) Adapter::getHost()->agm_openUrl(url.c_str());
}
