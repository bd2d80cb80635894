#include "consent/GdprManager.h"

#include "bridge/Adapter.h"
#include "consent/ConsentHosts.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"

#include <cctype>

namespace {
GdprManager* instance = nullptr;
const char* const TIMER_KEY = "GdprManager::checkIp";

// The consent area: the EU, the EEA and the United Kingdom.
const char* const CONSENT_COUNTRIES[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR",
                                         "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL",
                                         "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

bool sameLetters(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
} // namespace

GdprManager* GdprManager::getInstance()
{
    if (!instance) {
        instance = new GdprManager();
        instance->init();
    }
    return instance;
}

void GdprManager::purgeGdprManager()
{
    if (instance) instance->release();
    instance = nullptr;
}

GdprManager::~GdprManager() { stopTimer(); }

void GdprManager::init()
{
    const std::string country = Adapter::getHost()->gdpr_getCountry();
    setCountry(country);
    inEu = isEuCountry();
    countryUnknown = country.empty() || sameLetters(country, "null");
    askConsent = false;
}

bool GdprManager::isEuCountry() const
{
    const std::string country = getCountry();
    if (country.size() < 2) return false;
    const std::string code = country.substr(0, 2);
    for (const char* c : CONSENT_COUNTRIES)
        if (sameLetters(code, c)) return true;
    return false;
}

std::string GdprManager::getCountry() const { return eng::Settings::get()->getString(KEY_COUNTRY); }

void GdprManager::setCountry(const std::string& country)
{
    eng::Settings::get()->setString(KEY_COUNTRY, country);
    // Learnt from the host at every start: not worth making the first frame wait.
    eng::Settings::get()->flushSoon();
}

bool GdprManager::getGdprAgree() const { return eng::Settings::get()->getBool(KEY_AGREE, false); }

void GdprManager::setGdprAgree(bool on)
{
    eng::Settings::get()->setBool(KEY_AGREE, on);
    eng::Settings::get()->flush();
}

bool GdprManager::getGdprCheckOn() const { return eng::Settings::get()->getBool(KEY_CHECK_ON, true); }

void GdprManager::setGdprCheckOn(bool on)
{
    eng::Settings::get()->setBool(KEY_CHECK_ON, on);
    eng::Settings::get()->flush();
}

bool GdprManager::checkGdprOn()
{
    if (!getGdprCheckOn()) return false;
    if (!countryUnknown && isEuCountry()) {
        askConsent = true;
        return true;
    }
    setNoEu();
    return false;
}

namespace {
// The answer and whether to ask again are one decision: one write keeps them
// together on disk (and costs one flush, not two, at a first start). The
// player's answer is on disk before the game goes on; a decision worked out
// from the country is worked out again if a kill loses it, so it is written
// in the background and the first frame does not wait for it.
enum class Store { Now, Soon };
void storeDecision(bool agree, bool checkOn, Store when)
{
    eng::Settings* s = eng::Settings::get();
    s->setBool(GdprManager::KEY_AGREE, agree);
    s->setBool(GdprManager::KEY_CHECK_ON, checkOn);
    if (when == Store::Now) s->flush();
    else s->flushSoon();
}
} // namespace

void GdprManager::setAgree() { storeDecision(true, false, Store::Now); }

void GdprManager::setDisAgree() { storeDecision(false, true, Store::Now); }

void GdprManager::setNoEu() { storeDecision(false, false, Store::Soon); }

bool GdprManager::needsConsentScene()
{
    if (!getGdprCheckOn()) return false;
    if (countryUnknown) {
        // Without a service to ask, the answer is that of a failed check, at once.
        if (ConsentHosts::get().ipCheck.empty()) {
            setNoEu();
            return false;
        }
        checkIp(ConsentHosts::get().ipCheck);
        return true;   // the scene waits behind its loading cover
    }
    return checkGdprOn();
}

void GdprManager::checkIp(const std::string& address)
{
    ipCheckPending = true;
    ipCheckTimedOut = false;
    elapsed = 0;
    stopTimer();
    eng::Director::get()->getScheduler()->schedule(this, TIMER_KEY, [this](float dt) { tick(dt); }, 1.0f / 60, -1, 0,
                                                   false);
    timerOn = true;

    eng::HttpRequest r;
    r.method = eng::HttpMethod::Post;
    r.url = address;
    r.connectTimeout = r.readTimeout = IP_CHECK_SECONDS;
    r.maxBytes = 4096;
    ipRequest = eng::HttpClient::get()->send(r, [this](const eng::HttpResponse& a) { onIpAnswer(a); });
}

void GdprManager::tick(float dt)
{
    elapsed += dt;
    // The engine's time slack: 180 frames of 1/60 s are 3 s.
    if (elapsed + eng::TIME_SLACK < IP_CHECK_SECONDS) return;
    stopTimer();
    if (!ipCheckPending) return;
    ipCheckPending = false;
    ipCheckTimedOut = true;
    setNoEu();
}

void GdprManager::onIpAnswer(const eng::HttpResponse& a)
{
    ipCheckPending = false;
    if (ipCheckTimedOut) return;   // too late: the player was already treated as outside
    if (a.ok() && !a.body.empty() && (a.body[0] == 'Y' || a.body[0] == 'y')) {
        askConsent = true;
        return;
    }
    setNoEu();
}

void GdprManager::stopTimer()
{
    if (!timerOn) return;
    eng::Director::get()->getScheduler()->unschedule(this, TIMER_KEY);
    timerOn = false;
}

std::string GdprManager::detailUrl() const
{
    const std::string& host = ConsentHosts::get().gdprHost;
    return host.empty() ? std::string() : host + INFO_PATH;
}

void GdprManager::goDetailView()
{
    const std::string url = detailUrl();
    if (!url.empty()) Adapter::getHost()->gdpr_openUrl(url.c_str());
}
