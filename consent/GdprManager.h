#pragma once
// The game's own GDPR consent for players in the EU and EEA: decides from the
// device's country (or, when that is unknown, from an IP-check service)
// whether consent must be asked, and stores the player's answer.
#include "engine/Ref.h"
#include "engine/net/HttpClient.h"

#include <string>

class GdprManager : public eng::Ref {
public:
    // Created and initialised on first use.
    static GdprManager* getInstance();
    static void purgeGdprManager();
    ~GdprManager() override;

    static constexpr const char* KEY_COUNTRY = "GDPR_COUNTRY";
    static constexpr const char* KEY_AGREE = "GDPR_AGREE";
    static constexpr const char* KEY_CHECK_ON = "GDPR_CHECK_ON";
    static constexpr float IP_CHECK_SECONDS = 3;
    static constexpr const char* INFO_PATH = "/GdprServer/aosdesc.html";

    // Reads the device country from the platform and refreshes what follows from it.
    void init();
    bool isEuCountry() const;
    std::string getCountry() const;
    void setCountry(const std::string& country);
    bool getGdprAgree() const;
    void setGdprAgree(bool on);
    bool getGdprCheckOn() const;
    void setGdprCheckOn(bool on);

    // Whether the consent scene must ask (stores "no consent needed" otherwise).
    bool checkGdprOn();
    void setAgree();
    void setDisAgree();
    void setNoEu();
    // Asks the IP-check service at `address` whether the player is in the
    // consent area; gives up after IP_CHECK_SECONDS of game time.
    void checkIp(const std::string& address);
    // Opens the information page in the platform's browser.
    void goDetailView();
    std::string detailUrl() const;

    bool isInEu() const { return inEu; }
    bool isCountryUnknown() const { return countryUnknown; }
    bool isAskConsent() const { return askConsent; }
    bool isIpCheckPending() const { return ipCheckPending; }
    bool isIpCheckTimedOut() const { return ipCheckTimedOut; }
    float getElapsed() const { return elapsed; }

    // Where the game enters the flow: at start, when this answers true the
    // consent scene comes before the intro (it starts the IP check itself
    // when the country is unknown).
    bool needsConsentScene();

private:
    GdprManager() = default;
    void tick(float dt);
    void onIpAnswer(const eng::HttpResponse& answer);
    void stopTimer();

    float elapsed = 0;
    bool inEu = false;
    bool countryUnknown = false;
    bool askConsent = false;
    bool ipCheckPending = false;
    bool ipCheckTimedOut = false;
    bool timerOn = false;
    eng::HttpRequestHandle ipRequest;
};
