/*
 * Carries out the game's host messages on a desktop. Each send() overload packs its arguments into
 * a list of Arg values, and handle() writes them to the host log before perform() picks the duty.
 * Most replies to the game are queued with later() or after() and run from update(), which start()
 * registers with the engine's scheduler, so without start() nothing queued is delivered. Match
 * traffic takes another path: pollMatch() drives the MatchClient, whose callbacks, set in
 * setUpMatch(), hand data straight to HostDispatch. Unlocks and best scores share one JSON file,
 * which is read, changed and rewritten whole for each new entry.
 */
#include "platform/desktop/host/DesktopHost.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "bridge/Utf16.h"
#include "bridge/dispatch/HostDispatch.h"
#include "consent/MoreManager.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/net/HttpClient.h"
#include "services/Achievements.h"
#include "platform/desktop/host/BotOpponent.h"
#include "platform/desktop/host/MatchClient.h"
#include "services/PlayerInfo.h"
#include "services/SignInGate.h"

#include <json/json.h>

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

// POSIX leaves it to the program to declare this variable. openPage() passes it on so that the
// started opener inherits the environment.
extern char** environ;

namespace {
const char* const APP_NAME = "Tessarinth";
// The scheduler entry is found by this key together with the host pointer, so the destructor must
// use the same key as start().
const char* const TIMER_KEY = "DesktopHost::update";

// Web pages the host opens (build settings of the desktop host).
const char* const STORE_PAGE_URL = "https://play.google.com/store/apps/details?id=";
const char* const SOCIAL_PAGE_URL = "https://tessarinth.example/community";
const char* const VIDEO_PAGE_URL = "https://tessarinth.example/videos";
const char* const HELP_PAGE_URL = "https://tessarinth.example/help";
const char* const MORE_GAMES_URL = "https://tessarinth.example/games";
const char* const PRIVACY_URL = "https://tessarinth.example/privacy";

// What the sandbox store shows; nothing is ever charged.
const char* const SANDBOX_PRICES[6] = {"$0.99", "$1.99", "$3.99", "$7.99", "$17.99", "$29.99"};

// What the toasts call the achievements, in the table's order.
const char* const ACHIEVEMENT_NAMES[ACHIEVEMENT_COUNT] = {
    "Stage 3 cleared", "Stage 10 cleared", "Stage 50 cleared", "Stage 100 cleared", "Stage 300 cleared",
    "3000 points in endless", "First two-player win", "50 two-player wins", "100 two-player wins",
    "1000 two-player wins",
};
// The order must match LEADERBOARDS, since showLeaderboards() pairs a title with its id by index
// alone.
const char* const LEADERBOARD_NAMES[LEADERBOARD_COUNT] = {"Stages cleared", "Two-player wins", "Endless best"};

// The position in ACHIEVEMENTS picks the title from the parallel name table. An unknown id gives
// nullptr, and the caller then shows the id itself.
const char* achievementName(const std::string& id)
{
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i)
        if (id == ACHIEVEMENTS[i].id) return ACHIEVEMENT_NAMES[i];
    return nullptr;
}

std::string htmlEscaped(const std::string& text)
{
    // Works one byte at a time and appends to a new string, so an ampersand it has just written is
    // not escaped again. Multi-byte UTF-8 characters pass through unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed)
{
    for (const char* a : allowed)
        if (value == a) return true;
    return false;
}

// Accepts a number from 0 to 86400 with nothing after it; "2.5" gives 2.5 while "2s" and "" are
// refused. On failure out keeps its old value, so a bad setting leaves the delay as it was.
bool parseSeconds(const std::string& value, double& out)
{
    char* end = nullptr;
    const double s = std::strtod(value.c_str(), &end);
    // Written as !(s >= 0) so that NaN, which fails every comparison, is refused along with
    // negative numbers. Infinity is caught by the upper limit.
    if (value.empty() || *end || !(s >= 0) || s > 86400) return false;
    out = s;
    return true;
}

int64_t nowUsec()
{
    int64_t sec = 0, usec = 0;
    eng::Clock::timeOfDay(sec, usec);
    // Whole microseconds: 2 seconds and 5 microseconds become 2000005. The 64-bit type is needed
    // because today's value is far beyond 32 bits.
    return sec * 1000000 + usec;
}

std::string hex(const std::string& bytes)
{
    static const char* const digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes must be read as unsigned: a signed char of 0x80 or more would shift to a negative
    // index. The byte 0x1f is written as "1f".
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Any text becomes a valid JSON string, even when it is not valid UTF-8.
std::string quoted(const std::string& text)
{
    return Json::valueToQuotedString(utf16ToUtf8(utf8ToUtf16(text)).c_str());
}

// "de_DE.UTF-8" -> "de_DE"; the C locale reads as English.
std::string tagFromEnvironment()
{
    // The order is the POSIX precedence. The first variable that is set and not empty decides, so
    // LC_ALL=C gives "en" even when LANG names another language.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string tag(v);
        // Cuts the encoding and the modifier. With neither present, find_first_of gives npos and
        // the whole text stays.
        tag = tag.substr(0, tag.find_first_of(".@"));
        if (tag == "C" || tag == "POSIX" || tag.empty()) return "en";
        return tag;
    }
    return "en";
}

// Android reports Simplified Chinese as "zh_CN"; a browser or a person typing
// --lang writes it "zh-CN", which the language table would take for
// Traditional. Only that spelling is rewritten; every other tag is passed on.
std::string platformTag(std::string tag)
{
    // The length test keeps a longer word such as "zh-cnx" from matching, while "zh-CN" becomes
    // "zh_CN" and "zh-cn-x" becomes "zh_cn-x". Index 2 is the separator after "zh".
    if (tag.size() >= 5 && strncasecmp(tag.c_str(), "zh-cn", 5) == 0 &&
        (tag.size() == 5 || tag[5] == '-' || tag[5] == '_'))
        tag[2] = '_';
    return tag;
}

// The region of a tag ("ko-KR", "zh_CN", "zh-hant-TW"): its last two-letter part.
std::string countryFromTag(const std::string& tag)
{
    std::string region;
    size_t start = 0;
    bool first = true;
    // Using <= lets a last empty part through, which is still a valid substr() position. After the
    // last part start is one past the size, and the loop ends.
    while (start <= tag.size()) {
        size_t end = tag.find_first_of("-_", start);
        if (end == std::string::npos) end = tag.size();
        const std::string part = tag.substr(start, end - start);
        // The first part is the language and is skipped, so "ko" alone has no region. In
        // "zh-hant-TW" the four letters of "hant" do not count and "TW" is taken, returned as
        // "tw".
        if (!first && part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
            std::isalpha(static_cast<unsigned char>(part[1])))
            region = part;
        first = false;
        start = end + 1;
    }
    for (char& c : region) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return region;
}

// Looks through PATH by hand, so that a caller can choose a fallback before it tries to start the
// program. Empty entries are skipped.
bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// The host's own files live in the data directory, outside the resource search path.
bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The result is an object in every case, so callers can index it by name without a check. A
// missing file is the normal first run and is not logged; unusable content is logged and is
// replaced at the next write.
Json::Value readJson(const std::string& path)
{
    std::string text;
    Json::Value root;
    if (!readFile(path, text)) return Json::Value(Json::objectValue);
    if (!eng::parseJson(text, root) || !root.isObject()) {
        eng::log("host: %s is not a JSON object; starting it afresh", path.c_str());
        return Json::Value(Json::objectValue);
    }
    return root;
}
} // namespace

DesktopHost::DesktopHost(DesktopHostOptions options) : opt_(std::move(options))
{
    // The order matters here: the country is derived from the language tag, so the tag must be
    // settled first. A country given in the options wins over the derived one.
    opt_.languageTag = opt_.languageTag.empty() ? tagFromEnvironment() : platformTag(opt_.languageTag);
    if (opt_.country.empty()) opt_.country = countryFromTag(opt_.languageTag);
    // dataPath() joins by plain concatenation and needs this slash. An empty directory stays
    // empty, because "/" would turn the file names into paths at the root.
    if (!opt_.dataDir.empty() && opt_.dataDir.back() != '/') opt_.dataDir += '/';
    if (!opt_.hostLogPath.empty()) {
        log_ = std::fopen(opt_.hostLogPath.c_str(), "w");
        if (!log_) eng::log("host: cannot write the host log %s", opt_.hostLogPath.c_str());
    }
    // Gives the consent delay a starting point even if the game asks for its end before it calls
    // ump_consentRequest().
    consentFromUsec_ = nowUsec();
}

DesktopHost::~DesktopHost()
{
    // The scheduled function and the request log both hold this pointer, so both are taken back
    // before any member goes away.
    if (scheduled_) eng::Director::get()->getScheduler()->unschedule(this, TIMER_KEY);
    // Another host may have been installed in the meantime; that one must stay.
    if (Adapter::getHost() == this) Adapter::setHost(nullptr);
    eng::HttpClient::get()->setRequestLog(nullptr);
    // A game that has just ended says so before the connection goes.
    if (match_) pollMatch();
    // The client goes before the bot, because the bot runs the service the client is connected to.
    // Left to the members' own order, bot_ would be destroyed first, as it is declared after
    // match_.
    match_.reset();
    bot_.reset();
    if (log_) std::fclose(log_);
    // WNOHANG collects openers that have already ended and does not hold up the exit for one that
    // is still running.
    for (int pid : children_) waitpid(pid, nullptr, WNOHANG);
}

// Queues the price list, the promotion set-up and the remote save in that order, and update()
// delivers them in the same order. scheduled_ keeps a second call from registering the timer
// twice, but the three answers would be queued again.
void DesktopHost::start()
{
    Adapter::setHost(this);
    eng::HttpClient::get()->setRequestLog([this](const eng::HttpLogEntry& e) { logRequest(e); });
    setUpMatch();
    if (!scheduled_) {
        eng::Director::get()->getScheduler()->schedule(this, TIMER_KEY, [this](float dt) { update(dt); }, 0, -1, 0,
                                                       false);
        scheduled_ = true;
    }
    // A phone host reports the store's prices once the store is connected.
    std::string prices;
    // Builds one flat list split by '|', where id and price alternate: the first id, $0.99, the
    // second id, $1.99 and so on, twelve fields in all. The ids and prices are matched by index.
    for (int i = 0; i < 6; ++i) {
        if (i) prices += '|';
        prices += std::string(STORE_PRODUCT_IDS[i]) + "|" + SANDBOX_PRICES[i];
    }
    // The text is captured by value, because the local string is gone by the time the answer runs.
    later([prices] { HostDispatch::receive(MSG_PRICES, prices.c_str()); });
    // The promotion helper starts the promotion once: installed apps first, then the set-up
    // with the country, this app's id and the tall layout.
    later([this] {
        for (const std::string& id : opt_.installed) MoreManager::nativeInstallPackage(id.c_str());
        MoreManager::nativeMoreSet("AOS_PACKAGE", "webp", opt_.country.c_str(), opt_.packageId.c_str(), "", 1, 0);
    });
    // The remote save copy comes back at the next start.
    std::string remote;
    // Read now but delivered on a later update. An upload made before then does not change what
    // this answer carries.
    if (readFile(dataPath(REMOTE_SAVE_FILE), remote))
        later([remote] { HostDispatch::receive(MSG_SAVE_DOWNLOAD, remote.c_str()); });
}

// Values are checked before they are stored, so a refused one leaves the old setting in force. The
// country is the exception: it takes any text, an empty one too. Changing the language here does
// not derive the country again.
bool DesktopHost::hostSet(const std::string& name, const std::string& value, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (name == "consent_delay") {
        if (!parseSeconds(value, consentDelay_)) return fail("host set consent_delay needs seconds (0..86400)");
        return true;
    }
    if (name == "consent_on") {
        if (value != "0" && value != "1") return fail("host set consent_on needs 0 or 1");
        consentOn_ = value == "1";
        return true;
    }
    if (name == "language") {
        if (value.empty()) return fail("host set language needs a tag");
        opt_.languageTag = platformTag(value);
        return true;
    }
    if (name == "country") {
        opt_.country = value;
        return true;
    }
    if (name == "store") {
        // The comparison is exact, so "OK" is refused. purchase() copies the mode when it is
        // called, so a change made here does not touch a purchase already waiting.
        if (!oneOf(value, {"ok", "fail", "cancel"})) return fail("host set store needs ok, fail or cancel");
        opt_.store = value;
        return true;
    }
    if (name == "signin") {
        if (!oneOf(value, {"ok", "fail"})) return fail("host set signin needs ok or fail");
        opt_.signin = value;
        return true;
    }
    if (name == "reward") {
        if (!oneOf(value, {"grant", "refuse"})) return fail("host set reward needs grant or refuse");
        opt_.reward = value;
        return true;
    }
    if (name == "reward_amount") {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        // A number too large for long comes back from strtol as the largest long, which the upper
        // limit then refuses. *end catches trailing text such as "250x".
        if (value.empty() || *end || n < 1 || n > 1000000) return fail("host set reward_amount needs 1..1000000");
        rewardAmount_ = int(n);
        return true;
    }
    if (name == "store_delay") {
        if (!parseSeconds(value, storeDelay_)) return fail("host set store_delay needs seconds (0..86400)");
        return true;
    }
    if (name == "reward_delay") {
        if (!parseSeconds(value, rewardDelay_)) return fail("host set reward_delay needs seconds (0..86400)");
        return true;
    }
    return fail("unknown host setting '" + name +
                "' (consent_delay, consent_on, language, country, store, store_delay, signin, reward, "
                "reward_amount, reward_delay)");
}

void DesktopHost::update(float dt)
{
    // The clock moves before the due test, so an answer is measured against the time this frame
    // has reached.
    elapsed_ += dt;
    std::vector<std::function<void()>> due;
    // Swapping empties answers_ before anything runs. An answer queued by one of these functions
    // lands in the new list and waits for the next update, so the loop below cannot feed itself or
    // have its vector grow under it.
    due.swap(answers_);
    // Timed answers in the order they were asked for; a small slack lands a
    // whole number of seconds on its frame.
    for (size_t i = 0; i < timed_.size();) {
        // An answer due at 3.0 seconds goes out at 2.99995, but not yet at 2.999.
        if (timed_[i].due <= elapsed_ + 1e-4) {
            due.push_back(std::move(timed_[i].fn));
            timed_.erase(timed_.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Runs only after the walk over timed_ is done, since a function may call after() and add to
    // that list.
    for (auto& fn : due) fn();
    pollMatch();
    for (size_t i = 0; i < children_.size();) {
        // waitpid gives 0 while the child still runs. Its pid means it has ended and -1 that there
        // is nothing to wait for, and both take it off the list. The index stays put after an
        // erase because the next entry has moved into its place.
        if (waitpid(children_[i], nullptr, WNOHANG) != 0) children_.erase(children_.begin() + long(i));
        else ++i;
    }
}

void DesktopHost::later(std::function<void()> fn)
{
    // Answers arrive on a later frame, never inside the game's own call.
    answers_.push_back(std::move(fn));
}

// The delay counts from elapsed_, the sum of the frame times, not from the wall clock. Zero or
// less means the next update, not an immediate call.
void DesktopHost::after(double seconds, std::function<void()> fn)
{
    if (seconds <= 0) {
        later(std::move(fn));
        return;
    }
    // Entries are kept in the order of asking, not of due time; update() looks at the whole list
    // each frame.
    timed_.push_back({elapsed_ + seconds, std::move(fn)});
}

std::string DesktopHost::dataPath(const char* name) const
{
    return opt_.dataDir + name;
}

// --- outgoing ------------------------------------------------------------------------

void DesktopHost::send(int code) { handle(code, {}); }
void DesktopHost::send(int code, int value) { handle(code, {{Arg::Int, value, {}}}); }
// A null text becomes an empty one, since a std::string must not be built from a null pointer.
void DesktopHost::send(int code, const char* text) { handle(code, {{Arg::Text, 0, text ? text : ""}}); }

void DesktopHost::send(int code, const char* text, int value)
{
    handle(code, {{Arg::Text, 0, text ? text : ""}, {Arg::Int, value, {}}});
}

void DesktopHost::send(int code, const char* a, const char* b, const char* c)
{
    handle(code, {{Arg::Text, 0, a ? a : ""}, {Arg::Text, 0, b ? b : ""}, {Arg::Text, 0, c ? c : ""}});
}

void DesktopHost::send(int code, const unsigned char* data, int length)
{
    // A null pointer or a length below 1 gives an empty Bytes argument, not a missing one. The
    // bytes are copied, so the caller's buffer is free again after the call.
    std::string bytes(reinterpret_cast<const char*>(data), data && length > 0 ? size_t(length) : 0);
    handle(code, {{Arg::Bytes, 0, std::move(bytes)}});
}

// The bytes are the second argument in this form. requestMatch() finds them there because it looks
// through the whole list, while MSG_MULTI_DATA looks only at the first argument.
void DesktopHost::send(int code, int value, const unsigned char* data, int length)
{
    std::string bytes(reinterpret_cast<const char*>(data), data && length > 0 ? size_t(length) : 0);
    handle(code, {{Arg::Int, value, {}}, {Arg::Bytes, 0, std::move(bytes)}});
}

// One JSON object per line. Numbers stay numbers, text is quoted and bytes become a hex string, so
// the bytes 0a ff appear as "0aff" and look the same as a text argument with those letters.
void DesktopHost::logMessage(int code, const std::vector<Arg>& args)
{
    if (!log_) return;
    std::string line = "{\"frame\":" + std::to_string(eng::Director::get()->getFrameCount()) +
                       ",\"code\":" + std::to_string(code) + ",\"name\":\"" + messageName(code) + "\",\"args\":[";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ',';
        const Arg& a = args[i];
        if (a.kind == Arg::Int) line += std::to_string(a.number);
        else if (a.kind == Arg::Text) line += quoted(a.text);
        else line += "\"" + hex(a.text) + "\"";
    }
    line += "]}\n";
    std::fputs(line.c_str(), log_);
    std::fflush(log_);   // a crashed run still leaves its messages
}

void DesktopHost::logRequest(const eng::HttpLogEntry& e)
{
    if (!log_) return;
    char seconds[32];
    // Fixed to three decimals, so 0.12345 is logged as 0.123.
    std::snprintf(seconds, sizeof seconds, "%.3f", e.seconds);
    std::string line = "{\"frame\":" + std::to_string(eng::Director::get()->getFrameCount()) + ",\"http\":\"" + e.method +
                       "\",\"url\":" + quoted(e.url) + ",\"status\":" + std::to_string(e.status) +
                       ",\"bytes\":" + std::to_string(e.bytes) + ",\"seconds\":" + seconds;
    if (!e.error.empty()) line += ",\"error\":" + quoted(e.error);
    line += "}\n";
    std::fputs(line.c_str(), log_);
    std::fflush(log_);
}

void DesktopHost::handle(int code, const std::vector<Arg>& args)
{
    // Logged first, so that the line is on disk even if carrying out the message fails. signIn()
    // calls perform() directly, and its follow-up does not appear as a message from the game.
    logMessage(code, args);
    perform(code, args);
}

void DesktopHost::perform(int code, const std::vector<Arg>& args)
{
    // An argument that is absent or of another kind reads as "" or 0. This is what lets signIn()
    // call perform() with an empty list.
    auto text = [&](size_t i) { return i < args.size() && args[i].kind == Arg::Text ? args[i].text : std::string(); };
    auto number = [&](size_t i) { return i < args.size() && args[i].kind == Arg::Int ? args[i].number : 0; };

    switch (code) {
    case MSG_PURCHASE:
        purchase(number(0));
        return;
    case MSG_SIGN_IN:
        signIn(static_cast<int>(number(0)));
        return;
    case MSG_REWARD_REQUEST:
        requestReward();
        return;
    case MSG_SIGN_OUT:
        later([] { HostDispatch::receive(MSG_SIGN_OUT); });
        return;
    case MSG_SAVE_UPLOAD:
        if (!eng::Files::writeAtomic(dataPath(REMOTE_SAVE_FILE), text(0)))
            eng::log("host: cannot keep the remote save copy");
        return;
    case MSG_ACHIEVEMENT_UNLOCK: {
        const std::string id = text(0);
        // The toast appears only for a new unlock, but the callback below goes to the game every
        // time, also for an id already on file.
        if (recordAchievement(id)) {
            const char* name = achievementName(id);
            showToast(std::string("Achievement unlocked: ") + (name ? name : id.c_str()));
        }
        later([id] { HostDispatch::callbackAchievement(id.c_str()); });
        return;
    }
    case MSG_LEADERBOARD_SCORE:
        recordScore(text(0), number(1));
        return;
    case MSG_SHOW_ACHIEVEMENTS: {
        // Each unlock is one key in this object, so its size is the count. A missing section
        // counts as 0.
        const Json::Value all = readJson(dataPath(GAME_SERVICE_FILE))["achievements"];
        showToast("Achievements unlocked: " + std::to_string(all.isObject() ? all.size() : 0) + " of 10");
        return;
    }
    case MSG_SHOW_LEADERBOARDS:
        showLeaderboards();
        return;
    case MSG_MULTI_REQUEST:
    case MSG_MULTI_RETRY:
        if (match_) requestMatch(args);
        else showToast("Two-player matches need a match service: start with --match HOST:PORT or --match bot");
        return;
    case MSG_MULTI_READY:
        if (match_) match_->ready();
        return;
    case MSG_MULTI_DATA:
        // The payload must be the first argument and of the Bytes kind; anything else is dropped
        // without a word.
        if (match_ && !args.empty() && args[0].kind == Arg::Bytes)
            match_->event(reinterpret_cast<const uint8_t*>(args[0].text.data()), args[0].text.size());
        return;
    case MSG_GAME_EXIT:
        if (match_) match_->leave();
        return;
    case MSG_INTRO_DONE:
        // The player asked for a match on the command line: the game is ready to play one now.
        if (match_) requestMatchSoon();
        return;
    case MSG_TOAST:
        showToast(text(0));
        return;
    case MSG_OPEN_STORE_PAGE:
        openPage("store page", STORE_PAGE_URL + text(0));
        return;
    case MSG_SOCIAL_PAGE: openPage("social page", SOCIAL_PAGE_URL); return;
    case MSG_VIDEO_PAGE: openPage("video page", VIDEO_PAGE_URL); return;
    case MSG_HELP: openPage("help page", HELP_PAGE_URL); return;
    case MSG_MORE_GAMES: openPage("more games page", MORE_GAMES_URL); return;
    case MSG_SHARE:
        eng::log("host: share (no share sheet on the desktop)");
        return;
    // A code with no duty here has still been written to the host log by handle().
    default:
        return;
    }
}

// --- the match service ---------------------------------------------------------------

bool DesktopHost::setUpMatch()
{
    // Having no match option, or being set up already, counts as success. False means that set-up
    // was tried and failed; match_ is then empty, so hasMatchService() answers false and a match
    // request ends in a toast.
    if (opt_.match.empty() || match_) return true;
    MatchClient::Callbacks cb;
    cb.queued = [this] { showToast("Looking for an opponent..."); };
    cb.start = [this](bool meFirst, const match::Record& opponent, const std::string& name) {
        // From here on pollMatch() may report an outcome, and a dropped connection counts as a
        // loss.
        matchEndSent_ = false;
        const unsigned char* mine = PlayerInfo::getInstance()->getMultiInfo();
        // The name first: the board reads it while it builds itself.
        HostDispatch::receive(MSG_ENEMY_NAME, name.c_str());
        HostDispatch::gameStart(meFirst, mine, PlayerInfo::MULTI_INFO_LENGTH, opponent.data(), int(opponent.size()));
    };
    cb.ready = [] { HostDispatch::receive(MSG_MULTI_READY); };
    cb.event = [](const uint8_t* data, size_t length) { HostDispatch::receive(MSG_MULTI_DATA, data, int(length)); };
    cb.result = [this](int code) {
        matchEndSent_ = true;   // the service decided it; it wants no report back
        HostDispatch::receive(code);
    };
    cb.failed = [this](const std::string& why, bool inMatch) {
        showToast(why);
        // The service counts a side that drops out as having left: this side has lost.
        if (inMatch && !matchEndSent_) {
            matchEndSent_ = true;
            HostDispatch::receive(MSG_MULTI_LOSE);
        }
    };
    match_ = std::make_unique<MatchClient>(std::move(cb));
    std::string address = opt_.match, error;
    if (opt_.match == "bot") {
        bot_ = std::make_unique<BotOpponent>();
        const std::string exe = opt_.botExecutable.empty() ? selfExecutable() : opt_.botExecutable;
        // The directory is a subfolder of the player's own, which keeps the two instances from
        // writing the same files.
        if (!bot_->start(exe, opt_.dataDir + "bot", error)) {
            eng::log("bot: %s", error.c_str());
            showToast("No computer opponent: " + error);
            bot_.reset();
            match_.reset();
            return false;
        }
        address = "127.0.0.1:" + std::to_string(bot_->port());
    }
    if (!match_->setAddress(address, error)) {
        eng::log("host: %s", error.c_str());
        match_.reset();
        return false;
    }
    match_->setConnectTimeout(opt_.matchConnectTimeoutMs);
    return true;
}

void DesktopHost::requestMatchSoon()
{
    // perform() calls this while the game is still inside its own send(), so the request waits for
    // the next update.
    later([] { requestPlatformFeature(MSG_MULTI_REQUEST); });
}

// Turns the game's request into a fixed-size record and passes it to the client with the player's
// name. match_ must be set, which the caller in perform() checks.
void DesktopHost::requestMatch(const std::vector<Arg>& args)
{
    // The braces fill the record with zeros, so a message shorter than the record leaves zeros at
    // its end.
    match::Record record{};
    // The game sends its record with the request; a request carried out after a sign-in has none.
    const Arg* bytes = nullptr;
    for (const Arg& a : args)
        if (a.kind == Arg::Bytes) bytes = &a;
    const unsigned char* from =
        bytes ? reinterpret_cast<const unsigned char*>(bytes->text.data()) : PlayerInfo::getInstance()->getMultiInfo();
    // Bytes beyond the record's size are cut off. Without a Bytes argument a full record is read
    // from PlayerInfo, whose buffer must be at least that long.
    const size_t n = bytes ? std::min(bytes->text.size(), record.size()) : record.size();
    std::copy(from, from + n, record.begin());
    // No match is running yet. Until the start callback clears this flag, no outcome is reported
    // and a failed connection is not turned into a loss.
    matchEndSent_ = true;
    match_->request(record, opt_.playerName);
}

// Runs once per update() and a last time from the destructor, so that an outcome reached just
// before the exit is still reported.
void DesktopHost::pollMatch()
{
    if (bot_) bot_->poll();
    if (!match_) return;
    match_->poll();
    // The outcome is asked for only while a match is on and its end is still unsettled. Once the
    // service has sent a result, the flag is already set and nothing is reported back.
    if (!match_ || matchEndSent_ || !match_->inMatch() || !opt_.matchOutcome) return;
    const int outcome = opt_.matchOutcome();
    if (outcome < 0) return;
    // Set before the report, so later frames do not send the end again. An outcome of 1 is
    // reported as a win and 0 as a loss.
    matchEndSent_ = true;
    match_->end(outcome == 1);
}

// --- host duties -----------------------------------------------------------------------

void DesktopHost::purchase(int64_t pack)
{
    // Packs run from 0 to 5, one for each sandbox price. The check must come before the product
    // table is indexed.
    if (pack < 0 || pack >= 6) {
        eng::log("sandbox store: there is no gold pack %lld", static_cast<long long>(pack));
        return;
    }
    const std::string product = STORE_PRODUCT_IDS[pack];
    // Copied now, so the purchase ends the way the store was set when it began, even if "host set
    // store" changes the mode during the delay.
    const std::string mode = opt_.store;
    eng::log("sandbox store: buying %s (%s)", product.c_str(), mode.c_str());
    // The store sheet takes a moment; only a completed purchase is reported to the game.
    after(storeDelay_, [this, product, mode] {
        if (mode == "fail") {
            showToast("Sandbox store: the purchase of " + product + " failed");
        } else if (mode == "cancel") {
            eng::log("sandbox store: %s cancelled", product.c_str());
            showToast("Sandbox store: purchase cancelled");
        } else {
            showToast("Sandbox store: " + product + " (no charge)");
            HostDispatch::receive(MSG_PURCHASE, product.c_str());
        }
    });
}

// next is the message code to carry out once signed in. Codes other than the three tested below
// end with the sign-in itself, and a failed sign-in drops the follow-up.
void DesktopHost::signIn(int next)
{
    const bool ok = opt_.signin != "fail";
    later([this, next, ok] {
        if (!ok) {
            showToast("Sign-in failed");
            return;
        }
        HostDispatch::receive(MSG_SIGN_IN);
        if (next == MSG_SHOW_ACHIEVEMENTS || next == MSG_SHOW_LEADERBOARDS || next == MSG_MULTI_REQUEST)
            perform(next, {});
    });
}

// A rewarded advert plays, then the reward is granted, or none is available.
void DesktopHost::requestReward()
{
    // The answer and the amount are fixed when the advert is asked for, not when it ends.
    const bool grant = opt_.reward != "refuse";
    const int amount = rewardAmount_;
    after(rewardDelay_, [this, grant, amount] {
        if (!grant) {
            showToast("No reward available right now");
            return;
        }
        // The amount travels as decimal text, "250" by default.
        HostDispatch::receive(MSG_REWARD_REQUEST, std::to_string(amount).c_str());
    });
}

// The best scores as a page in the browser; a toast where no browser can be opened.
void DesktopHost::showLeaderboards()
{
    const Json::Value boards = readJson(dataPath(GAME_SERVICE_FILE))["leaderboards"];
    std::string summary = "Leaderboards:";
    std::string rows;
    for (int i = 0; i < LEADERBOARD_COUNT; ++i) {
        // With no leaderboards section the choice yields an empty value, and the const reference
        // keeps that temporary alive for the rest of the turn.
        const Json::Value& best = boards.isObject() ? boards[LEADERBOARDS[i]] : Json::Value();
        // A board without a score shows "-", so the toast may read "Leaderboards: 12 - 3000".
        const std::string value = best.isInt64() ? std::to_string(best.asInt64()) : "-";
        summary += " " + value;
        rows += "<tr><td>" + htmlEscaped(LEADERBOARD_NAMES[i]) + "</td><td>" + value + "</td></tr>\n";
    }
    // Checked before the page is written, so no file is left behind when it could not be shown.
    if (!opt_.openPages || !onPath("xdg-open")) {
        showToast(summary);
        return;
    }
    const std::string page = dataPath(LEADERBOARD_PAGE);
    // The title and the table are put together here; the values need no escaping because they are
    // digits or "-".
    const std::string html = std::string("<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>") + APP_NAME +
                             " leaderboards</title></head>\n<body><h1>Leaderboards</h1>\n<table>\n" + rows +
                             "</table>\n</body></html>\n";
    if (!eng::Files::writeAtomic(page, html)) {
        showToast(summary);
        return;
    }
    openPage("leaderboards", page);
}


// In a browser build the first branch returns and nothing below it runs. Elsewhere the address
// goes to xdg-open, or only to the log when pages are switched off or the program is not on PATH.
void DesktopHost::openPage(const std::string& what, const std::string& url)
{
#ifdef __EMSCRIPTEN__
    // In a browser the page is opened in a new tab (web addresses only).
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    eng::log("host: %s %s %s", web && opt_.openPages ? "opening" : "not opening", what.c_str(), url.c_str());
    if (web && opt_.openPages) EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return;
#endif
    if (!opt_.openPages || !onPath("xdg-open")) {
        eng::log("host: %s %s", what.c_str(), url.c_str());
        return;
    }
    eng::log("host: opening %s %s", what.c_str(), url.c_str());
    // The address is an argument of its own and no shell reads it, so characters such as & and ?
    // need no quoting. The list must end with a null pointer.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns 0 on success and does not wait for the program. The pid is kept so that
    // update() can reap the child when it ends.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
        children_.push_back(pid);
    else
        eng::log("host: xdg-open could not start");
}

void DesktopHost::showToast(const std::string& text)
{
    eng::log("toast: %s", text.c_str());
    eng::Scene* scene = eng::Director::get()->getRunningScene();
    // Before the first scene there is nowhere to draw, and the text is found only in the log.
    if (!scene) return;
    // Like a phone's toasts, the newest replaces one still showing.
    std::vector<eng::Node*> old;
    for (eng::Node* child : scene->getChildren())
        if (child->getName() == TOAST_NAME) old.push_back(child);
    // The old toasts were gathered first because removing a child changes the list that the loop
    // above walks.
    for (eng::Node* child : old) child->removeFromParent();

    eng::Label* label = eng::Label::create(text, 28);
    if (!label) return;
    label->setTextColor({255, 255, 255, 255});
    // The size is known only after a layout, and both the width test and the box around the text
    // depend on it.
    label->layout();
    if (label->getContentSize().width > TOAST_TEXT_WIDTH) {
        label->setBox({TOAST_TEXT_WIDTH, 0});   // long texts wrap
        label->layout();
    }
    const eng::Size size = label->getContentSize();
    // Leaves 20 units on the left and right and 12 above and below: a text of 300 by 30 gets a box
    // of 340 by 54.
    const float w = size.width + 40, h = size.height + 24;
    eng::ColorRect* toast = eng::ColorRect::create({30, 30, 30, 220}, w, h);
    if (!toast) return;
    // At the same place over the game's screens in any window, and as wide as
    // tall as drawn: the scene's canvas is stretched, the screens' roots are not.
    SafeareaManager* sa = SafeareaManager::getInstance();
    toast->setPosition(sa->designToCanvas({360, 180}));
    sa->fitRoot(toast);
    label->setPosition(w / 2, h / 2);
    toast->addChild(label);
    toast->setName(TOAST_NAME);
    scene->addChild(toast, TOAST_Z);
    // The toast removes itself when its time is up, so nothing here keeps a pointer to it.
    toast->runAction(eng::act::sequence({eng::act::delay(TOAST_SECONDS), eng::act::removeSelf()}));
}

// The result tells whether the unlock is new, not whether it was saved: a failed write is logged
// and still gives true. The whole file is read first so that the leaderboards in it survive the
// rewrite.
bool DesktopHost::recordAchievement(const std::string& id)
{
    const std::string path = dataPath(GAME_SERVICE_FILE);
    Json::Value root = readJson(path);
    if (!root["achievements"].isObject()) root["achievements"] = Json::Value(Json::objectValue);
    const Json::Value& known = root["achievements"][id];
    if (known.isBool() && known.asBool()) return false;
    root["achievements"][id] = true;
    if (!eng::Files::writeAtomic(path, Json::StyledWriter().write(root)))
        eng::log("host: cannot write %s", path.c_str());
    return true;
}

void DesktopHost::recordScore(const std::string& id, int64_t value)
{
    const std::string path = dataPath(GAME_SERVICE_FILE);
    Json::Value root = readJson(path);
    if (!root["leaderboards"].isObject()) root["leaderboards"] = Json::Value(Json::objectValue);
    // Indexing creates an empty value for a board not seen before. That is not a number, so the
    // first score is stored whatever it is, even 0.
    Json::Value& best = root["leaderboards"][id];
    // A leaderboard keeps the player's best value.
    if (best.isInt64() && best.asInt64() >= value) return;
    // Reached only by a higher score: with 40 on file, 35 and 40 return above and 41 is written.
    best = Json::Int64(value);
    if (!eng::Files::writeAtomic(path, Json::StyledWriter().write(root)))
        eng::log("host: cannot write %s", path.c_str());
}

// --- queries ---------------------------------------------------------------------------

std::string DesktopHost::getAppName() { return APP_NAME; }
std::string DesktopHost::getVersionName() { return TESS_VERSION; }
std::string DesktopHost::getLanguage() { return opt_.languageTag; }
std::string DesktopHost::getNational() { return opt_.country; }
// False before start() and after a failed set-up. It says that a client exists, not that it is
// connected.
bool DesktopHost::hasMatchService() { return match_ != nullptr; }

// The desktop has no options form to show, so a web page stands in for it.
void DesktopHost::ump_showPrivacyOptions() { openPage("privacy options", PRIVACY_URL); }

// Each request starts the wait anew, counted from this moment.
void DesktopHost::ump_consentRequest()
{
    // The desktop asks nothing; the process ends after the configured delay.
    consentFromUsec_ = nowUsec();
}

bool DesktopHost::ump_getConsentOn() { return consentOn_; }

std::string DesktopHost::agm_getLanguage() { return opt_.languageTag; }
std::string DesktopHost::agm_getPackage() { return opt_.packageId; }
void DesktopHost::agm_openUrl(const char* url) { openPage("policy page", url ? url : ""); }
std::string DesktopHost::gdpr_getCountry() { return opt_.country; }
void DesktopHost::gdpr_openUrl(const char* url) { openPage("GDPR page", url ? url : ""); }

bool DesktopHost::ump_getConsentProcessEnd()
{
    // The delay is in seconds and the clock in microseconds, so 1.5 is compared as 1500000. This
    // is the wall clock, unlike the game time behind after(), so the wait goes on while no frames
    // run.
    return double(nowUsec() - consentFromUsec_) >= consentDelay_ * 1e6;
}
