#pragma once
// The host a desktop player gets: it answers the game's messages the way the
// phone app's host does, with local stand-ins (a sandbox store, a local game
// service file, a remote save copy beside "info.dat", toasts drawn over the
// game). Every outgoing message is written as one JSON line to the host log.
#include "bridge/HostCalls.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
struct HttpLogEntry;
}
class MatchClient;
class BotOpponent;

struct DesktopHostOptions {
    std::string languageTag;   // empty: from the environment (LANG)
    std::string country;       // empty: from the language tag or the environment
    std::string dataDir;       // the writable directory (ends with '/' or not)
    std::string hostLogPath;   // empty: no host log
    bool openPages = true;     // false: store/social/help pages are only logged
    // How the stand-ins answer (also `host set store|signin|reward ...`).
    std::string store = "ok";      // ok, fail or cancel
    std::string signin = "ok";     // ok or fail
    std::string reward = "grant";  // grant or refuse
    // Two-player matches: "" (none), "HOST:PORT" of a tessarinth-match, or "bot".
    std::string match;
    std::string playerName = "Player";   // what the opponent sees
    std::string botExecutable;           // "bot": the game to start as the opponent (default: this one)
    uint32_t matchConnectTimeoutMs = 5000;
    // The local game's end in a match: -1 still playing (or no match), 0 lost, 1 won.
    std::function<int()> matchOutcome;
    std::string packageId = "com.plovtek.tessarinth";   // what agm_getPackage answers
    std::vector<std::string> installed;                 // app ids reported as installed
};

class DesktopHost : public HostCalls {
public:
    explicit DesktopHost(DesktopHostOptions options);
    ~DesktopHost() override;

    // Installs itself as the game's host and queues what a phone host sends at
    // start (the price list, the remote save copy); call after the launch.
    void start();
    // `host set NAME VALUE`; false with a message for an unknown name or value.
    bool hostSet(const std::string& name, const std::string& value, std::string* error = nullptr);
    // Delivers queued answers; runs once per frame from the engine's scheduler.
    void update(float dt);
    // With --match: asks for a match the way the game does (its sign-in gate,
    // then the match request). Done by itself when the intro hands over.
    void requestMatchSoon();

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
    // With --match, once the service (or the computer opponent) is set up.
    bool hasMatchService() override;

    void ump_showPrivacyOptions() override;
    void ump_consentRequest() override;
    bool ump_getConsentOn() override;
    bool ump_getConsentProcessEnd() override;

    // The helper classes of the agreement, GDPR and promotion modules.
    std::string agm_getLanguage() override;
    std::string agm_getPackage() override;
    void agm_openUrl(const char* url) override;
    std::string gdpr_getCountry() override;
    void gdpr_openUrl(const char* url) override;

    // Files beside "info.dat".
    static constexpr const char* REMOTE_SAVE_FILE = "remote_save.json";
    static constexpr const char* GAME_SERVICE_FILE = "game_service.json";
    static constexpr const char* LEADERBOARD_PAGE = "leaderboards.html";
    // A store purchase and a rewarded advert take this long to answer by default.
    static constexpr double STORE_DELAY = 1.0;
    static constexpr double REWARD_DELAY = 2.0;
    static constexpr int REWARD_AMOUNT = 250;
    static constexpr float TOAST_SECONDS = 2.0f;
    static constexpr int TOAST_Z = 10000;
    static constexpr const char* TOAST_NAME = "toast";
    static constexpr float TOAST_TEXT_WIDTH = 600;

    size_t pendingAnswers() const { return answers_.size() + timed_.size(); }
    // The match service connection (nullptr without --match).
    const MatchClient* matchClient() const { return match_.get(); }

private:
    struct Arg {
        enum Kind { Int, Text, Bytes } kind;
        int64_t number = 0;
        std::string text;   // text, or the bytes themselves
    };
    void logMessage(int code, const std::vector<Arg>& args);
    // One line per finished HTTP request: method, address, status, bytes, time.
    void logRequest(const eng::HttpLogEntry& e);
    void handle(int code, const std::vector<Arg>& args);
    // The host's side of a message (also what it carries out after a sign-in).
    void perform(int code, const std::vector<Arg>& args);
    void later(std::function<void()> fn);
    // An answer `seconds` of game time from now.
    void after(double seconds, std::function<void()> fn);
    void purchase(int64_t pack);
    void signIn(int next);
    void requestReward();
    void showLeaderboards();
    void openPage(const std::string& what, const std::string& url);
    void showToast(const std::string& text);
    std::string dataPath(const char* name) const;
    // True when the unlock is new.
    bool recordAchievement(const std::string& id);
    void recordScore(const std::string& id, int64_t value);
    bool setUpMatch();
    void requestMatch(const std::vector<Arg>& args);
    void pollMatch();

    DesktopHostOptions opt_;
    std::FILE* log_ = nullptr;
    std::vector<std::function<void()>> answers_;
    struct Timed {
        double due;
        std::function<void()> fn;
    };
    std::vector<Timed> timed_;
    double elapsed_ = 0;   // game time the host has seen, from its per-frame updates
    double storeDelay_ = STORE_DELAY;
    double rewardDelay_ = REWARD_DELAY;
    int rewardAmount_ = REWARD_AMOUNT;
    double consentDelay_ = 0;
    bool consentOn_ = false;
    int64_t consentFromUsec_ = 0;
    bool scheduled_ = false;
    std::vector<int> children_;   // page openers not yet reaped
    std::unique_ptr<MatchClient> match_;
    std::unique_ptr<BotOpponent> bot_;
    bool matchEndSent_ = true;    // this match's END is out (or there is no match)
};
