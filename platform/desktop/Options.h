#pragma once
// Command-line flags of the desktop game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ShellOptions {
    bool headless = false;
    bool render = false;            // headless: draw every frame (for measuring)
    std::string script;
    int64_t frames = -1;            // stop after N frames; -1 = no limit
    std::string dataDir;
    std::string lang, country;      // what the host reports; empty = from the environment
    std::optional<int64_t> clock;   // fixed local start time, epoch seconds
    std::string scene;              // development start scene: intro, main, stage, endless
    int sceneArg = 0;               // stage number for "stage N"
    std::string hostLog;
    std::string autoplay;           // mode to autoplay ("endless", "match", "stage")
    std::string match;              // match service "HOST:PORT", or "bot"; empty: none
    std::string name;               // the name an opponent sees; empty: "Player"
    bool bot = false;               // --autoplay match plays like a person (the computer opponent)
    double speed = 1;               // --autoplay match: game seconds per real second
    std::string turnLog;            // --autoplay match: one JSON line per turn
    int letClockRunOut = 0;         // --autoplay match: own turn of match 1 on which the clock runs out
    int games = 1;
    int64_t monkey = 0;             // soak test: random events per start (0: none)
    bool monkeyChild = false;       // this process runs one start of the soak test
    int firstStage = 1, lastStage = 500;   // --stages A-B for --autoplay stage
    int tries = 1;                         // games per stage for --autoplay stage
    std::optional<uint32_t> seed;
    int width = 450, height = 800;
    bool sizeGiven = false;         // --size: headless runs draw and shoot at this size, not 720x1280
    // --safe-area T,R,B,L: window pixels a phone's notch, corners or gesture bar would cover.
    float safeTop = 0, safeRight = 0, safeBottom = 0, safeLeft = 0;
    std::string store = "ok";       // the sandbox store: ok, fail or cancel
    std::string signin = "ok";      // the game service's sign-in: ok or fail
    std::string reward = "grant";   // the rewarded advert: grant or refuse
    bool devMenu = false;           // the main menu shows the map editor button
    bool help = false;
    bool version = false;
    // Servers of the consent and promotion modules (empty: not given).
    std::string cdn, policyHost, ipCheck, gdprHost;
    std::string packageId;               // empty: the game's own id
    std::vector<std::string> installed;  // app ids the host reports as installed
};

// Parses argv; on error returns false with a message for the usage text.
bool parseOptions(const std::vector<std::string>& args, ShellOptions& out, std::string& error);
const char* usageText();
// The scenes --scene accepts.
const std::vector<std::string>& knownScenes();
