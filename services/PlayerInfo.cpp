#include "services/PlayerInfo.h"

#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "services/SaveFile.h"
#include "engine/FileWriter.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <variant>

namespace {
PlayerInfo* instance = nullptr;

// A save record is a few hundred bytes; anything this big is not ours.
constexpr size_t MAX_FILE_BYTES = 16u << 20;
// The timer that kicks the writer and sends waiting uploads, once a frame.
const char* const FRAME_KEY = "player.save";
// The time-out of a rewarded advert the host has not answered for.
const char* const ADVERT_KEY = "player.advert";

// Unlock thresholds, in the order of ACHIEVEMENTS.
enum class Stat { ClearLevel, EndlessBest, Wins };
struct Condition { Stat stat; int atLeast; };
constexpr Condition CONDITIONS[ACHIEVEMENT_COUNT] = {
    {Stat::ClearLevel, 3},   {Stat::ClearLevel, 10},  {Stat::ClearLevel, 50},
    {Stat::ClearLevel, 100}, {Stat::ClearLevel, 300}, {Stat::EndlessBest, 3000},
    {Stat::Wins, 1},         {Stat::Wins, 50},        {Stat::Wins, 100},
    {Stat::Wins, 1000},
};

bool plausibleIdentifier(const std::string& id)
{
    if (id.size() < 12 || id.size() > 36) return false;
    for (unsigned char c : id)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

template <class T>
bool store(T& field, T value)
{
    if (field == value) return false;
    field = value;
    return true;
}

// A value as one short line for the log.
std::string shortJson(const Json::Value& v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    std::string text = Json::writeString(b, v);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// One step of the 32-bit linear congruential generator.
uint32_t lcgNext(uint32_t x) { return x * 214013u + 2531011u; }
} // namespace

// Every saved field but "save_ver" (the version rule), "uuid" (the identifier
// check) and the achievement flags (keyed by ACHIEVEMENTS), in declaration
// order, each with the range its value may take. A value outside it, or of the
// wrong JSON type, is damage: the field takes its default, or, for a count
// whose clamping keeps what was earned, the nearest end of the range.
struct SavedField {
    using Member = std::variant<int PlayerInfo::*, int64_t PlayerInfo::*, bool PlayerInfo::*>;
    const char* key;
    Member member;
    int64_t def;
    int64_t min = 0, max = INT_MAX;
    bool clamp = true;   // a number out of range goes to the nearest end; else to the default
};

struct SavedFields {
    using Field = SavedField;
    static constexpr Field table[] = {
        {"clearlevel", &PlayerInfo::clearLevel, 0, 0, PlayerInfo::MAX_LEVEL},
        {"bgcolor", &PlayerInfo::bgColorType, 0, 0, 2, false},
        {"win_count", &PlayerInfo::winCount, 0},
        {"lose_count", &PlayerInfo::loseCount, 0},
        {"item_plus", &PlayerInfo::itemPlus, 3},
        {"item_minus", &PlayerInfo::itemMinus, 3},
        {"gold", &PlayerInfo::gold, 100},
        {"reward", &PlayerInfo::reward, 0},
        {"review_count", &PlayerInfo::reviewCount, 2, 0, 2},
        {"attendance_count", &PlayerInfo::attendanceCount, -1, -1, 6, false},
        {"attendance_day", &PlayerInfo::attendanceDay, 0},
        {"endless_best", &PlayerInfo::endlessBestScore, 0},
        {"bonus_reward_time", &PlayerInfo::bonusRewardTime, 0, 0, INT64_MAX},
        {"bonus_reward_stage", &PlayerInfo::bonusRewardStage, 0, 0, PlayerInfo::MAX_LEVEL, false},
        {"bonus_reward_playcount", &PlayerInfo::bonusRewardPlayCount, 0},
        {"sound", &PlayerInfo::soundOn, true, 0, 1},
        {"user_agree", &PlayerInfo::useAgree, false, 0, 1},
        {"playCount", &PlayerInfo::playCount, 0},
    };

    static void setDefaults(PlayerInfo& p)
    {
        for (const Field& f : table) setValue(p, f, f.def);
    }

    static void setValue(PlayerInfo& p, const Field& f, int64_t v)
    {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(p.*member)>;
                p.*member = static_cast<T>(v);
            },
            f.member);
    }
    static int64_t getValue(const PlayerInfo& p, const Field& f)
    {
        return std::visit([&](auto member) { return static_cast<int64_t>(p.*member); }, f.member);
    }
    static bool isBool(const Field& f) { return std::holds_alternative<bool PlayerInfo::*>(f.member); }

    // The value the record gives the field. Empty when it is sound (or the key
    // is absent: `value` null means the default); otherwise what was wrong,
    // with `out` set to the fallback.
    static std::string check(const Field& f, const Json::Value* value, int64_t& out)
    {
        out = f.def;
        if (!value) return {};
        if (isBool(f)) {
            if (value->isBool()) {
                out = value->asBool();
                return {};
            }
            return "is not true or false";
        }
        if (value->isInt64()) {
            const int64_t v = value->asInt64();
            if (v >= f.min && v <= f.max) {
                out = v;
                return {};
            }
            if (f.clamp) out = std::clamp(v, f.min, f.max);
            return "is out of range";
        }
        if (value->isNumeric()) {   // a fraction, or beyond 64 bits
            if (f.clamp) {
                const double d = value->asDouble();
                out = d <= double(f.min) ? f.min : d >= double(f.max) ? f.max : std::clamp(int64_t(d), f.min, f.max);
            }
            return "is not a whole number in range";
        }
        return "is not a number";
    }

    static void write(const PlayerInfo& p, Json::Value& root)
    {
        for (const Field& f : table) {
            std::visit(
                [&](auto member) {
                    using T = std::remove_cv_t<std::remove_reference_t<decltype(p.*member)>>;
                    if constexpr (std::is_same_v<T, int64_t>) root[f.key] = Json::Int64(p.*member);
                    else root[f.key] = p.*member;
                },
                f.member);
        }
    }
};

int addSaturated(int a, long long b)
{
    // b is clamped to the range of int first, so this sum of two int-sized numbers cannot overflow
    // long long. Then the sum is clamped: 2147483600 + 100 gives 2147483700 and comes back as
    // 2147483647.
    const long long sum = static_cast<long long>(a) + std::clamp<long long>(b, INT_MIN, INT_MAX);
    return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void M_Create_UUID(char* out)
{
    int64_t sec = 0, usec = 0;
    eng::Clock::timeOfDay(sec, usec);
    // 100-nanosecond ticks since 15 October 1582.
    const uint64_t t = static_cast<uint64_t>(sec) * 10000000ull + static_cast<uint64_t>(usec) * 10ull +
                       0x01B21DD213814000ull;

    // r1 to r3 are successive steps from one clock reading and fill the last twelve digits; s
    // comes from a second reading and fills the fourth group. Only bits 16 to 30 are used, because
    // the low bits of such a generator repeat after short periods.
    const uint32_t r1 = lcgNext(static_cast<uint32_t>(eng::Clock::now()));
    const uint32_t r2 = lcgNext(r1);
    const uint32_t r3 = lcgNext(r2);
    const uint32_t s = lcgNext(static_cast<uint32_t>(eng::Clock::now()));

    // Writes the first 24 characters, 8-4-4-4 digits with four dashes, and a terminator, hence 25.
    // The 0x1000 marks a time-based identifier, and 0x80 plus six bits keeps the byte between 80
    // and BF, as the UUID layout asks.
    std::snprintf(out, 25, "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-",
                  static_cast<unsigned>(t & 0xFFFFFFFFu), static_cast<unsigned>((t >> 32) & 0xFFFFu),
                  static_cast<unsigned>(((t >> 48) | 0x1000u) & 0xFFFFu),
                  static_cast<unsigned>(0x80u + ((s >> 24) & 0x3Fu)), static_cast<unsigned>((s >> 16) & 0xFFu));
    // Setting the lowest bit of the first byte marks the node as made up, so it cannot equal a
    // network card's own address.
    const unsigned node[6] = {
        ((r1 >> 16) & 0xFFu) | 1u, (r1 >> 24) & 0x7Fu, (r2 >> 16) & 0xFFu,
        (r2 >> 24) & 0x7Fu,        (r3 >> 16) & 0xFFu, (r3 >> 24) & 0x7Fu,
    };
    // The pairs start at offsets 24, 26 and so on up to 34. A pair's terminator is overwritten by
    // the next pair, and the last one lands at offset 36, so out needs 37 bytes.
    for (int i = 0; i < 6; ++i) std::snprintf(out + 24 + 2 * i, 3, "%2.2X", node[i]);
}

PlayerInfo::PlayerInfo() { SavedFields::setDefaults(*this); }

PlayerInfo::~PlayerInfo()
{
    // The timer points at this instance; the writer writes what it holds.
    eng::Director::get()->getScheduler()->unschedule(this, FRAME_KEY);
    eng::Director::get()->getScheduler()->unschedule(this, ADVERT_KEY);
    writer.reset();
}

PlayerInfo* PlayerInfo::getInstance()
{
    if (!instance) instance = new PlayerInfo();
    return instance;
}

void PlayerInfo::removeInstance()
{
    // Pointers from getInstance() are dead after this. The next getInstance() starts again from
    // defaults, with version 0, until load() is called.
    delete instance;
    instance = nullptr;
}

std::string PlayerInfo::filePath() const
{
    return eng::Files::get()->getWritablePath() + FILE_NAME;
}

// --- persistence ------------------------------------------------------------------

std::string PlayerInfo::makeRecordText() const
{
    Json::Value root(Json::objectValue);
    root["save_ver"] = Json::Int64(saveVersion);
    SavedFields::write(*this, root);
    root["uuid"] = uuid;
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) root[ACHIEVEMENTS[i].key] = achieved[i];
    return Json::StyledWriter().write(root);
}

void PlayerInfo::save()
{
    if (changeDepth > 0) return;   // the whole change goes when it ends
    afterWrites();   // a write that failed is tried again now
    if (!dirty || !savingEnabled) return;
    // Counted to the end, never wrapped: a wrapped version would make the next
    // start's copy look older than everything.
    if (saveVersion < INT64_MAX) ++saveVersion;
    const std::string text = makeRecordText();
    if (!writer) writer = std::make_unique<eng::FileWriter>();
    handedTicket = writer->hand(filePath(), encodeSaveFile(text));
    dirty = false;
    // The remote copy carries the newest record and leaves once it is on disk,
    // so it is never ahead of the file.
    if (uploadPending || waitingUpload) waitingUpload = WaitingUpload{handedTicket, text};
    uploadPending = false;
    eng::Scheduler* timers = eng::Director::get()->getScheduler();
    if (!timers->isScheduled(this, FRAME_KEY)) timers->schedule(this, FRAME_KEY, [this](float) { frameWork(); }, 0, -1, 0, false);
}

// Marks the record dirty without comparing anything, so it is written even when no value changed.
// With false it asks for no upload of its own, but an upload already waiting is still replaced by
// the newer record.
void PlayerInfo::save(bool upload)
{
    uploadPending = upload;
    dirty = true;
    save();
}

void PlayerInfo::frameWork()
{
    // Setters may have handed over several records since the last frame; comparing tickets gives
    // one kick for them together, and none when nothing new was handed over.
    if (writer && kickedTicket != handedTicket) {
        writer->kick();
        kickedTicket = handedTicket;
    }
    afterWrites();
    if (!waitingUpload && (!writer || writer->idle()))
        eng::Director::get()->getScheduler()->unschedule(this, FRAME_KEY);
}

void PlayerInfo::afterWrites()
{
    if (!writer) return;
    std::string error;
    if (writer->takeError(error)) {
        eng::log("%s", error.c_str());
        dirty = true;
    }
    if (waitingUpload && writer->attempted() >= waitingUpload->ticket) {
        // Sent after a failed write too: then the remote copy is the only newer one.
        const std::string text = std::move(waitingUpload->text);
        // Cleared before sending, so a call that comes back into this class during send() finds
        // nothing waiting and cannot send it twice.
        waitingUpload.reset();
        Adapter::send(MSG_SAVE_UPLOAD, text.c_str());
    }
}

bool PlayerInfo::flush()
{
    // No writer means nothing was ever handed over, so there is nothing to wait for. This method
    // builds no record itself; it relies on the setters having passed theirs on through save().
    if (!writer) return true;
    kickedTicket = handedTicket;
    const bool ok = writer->flush();
    afterWrites();
    return ok;
}

uint64_t PlayerInfo::getWriteCount() const { return writer ? writer->writes() : 0; }

void PlayerInfo::setAside(const std::string& path, const std::string& what)
{
    std::string aside;
    if (eng::Files::keepAside(path, aside)) {
        eng::log("%s kept as %s; starting from a fresh record", what.c_str(), aside.c_str());
        return;
    }
    // Writing over it would lose it for good.
    savingEnabled = false;
    eng::log("%s could not be kept aside (%s); nothing is saved this run", what.c_str(), aside.c_str());
}

void PlayerInfo::load()
{
    const std::string path = filePath();
    eng::Files::removeStaleTemporaries(path);   // left by a write the process did not live to finish
    std::string bytes, reason;
    switch (eng::Files::readFile(path, bytes, MAX_FILE_BYTES, reason)) {
    case eng::Files::Read::Missing:
        eng::log("file read failed: %s: no such file (a first run)", path.c_str());
        return;
    case eng::Files::Read::Unreadable:
        eng::log("file read failed: %s: %s", path.c_str(), reason.c_str());
        setAside(path, "the unreadable " + path);
        return;
    case eng::Files::Read::Ok: break;
    }
    std::string text;
    if (decodeSaveFile(bytes, text, &reason) != SaveFileStatus::Ok) {
        eng::log("invalid data: %s: %s", path.c_str(), reason.c_str());
        setAside(path, "the damaged " + path);
        return;
    }
    Json::Value root;
    // The text ends at its first zero byte, as a C string would.
    if (!eng::parseJson(text.c_str(), root) || !root.isObject()) {
        eng::log("invalid data: %s: the record is not a JSON object", path.c_str());
        setAside(path, "the unusable " + path);
        return;
    }
    // At start the local file is always taken, whatever its version.
    const Json::Value& version = root["save_ver"];
    int odd = 0;
    if (version.isInt64() && version.asInt64() < 0) {
        eng::log("%s: \"save_ver\" %lld is negative; counting from 0", path.c_str(),
                 static_cast<long long>(version.asInt64()));
        root["save_ver"] = Json::Int64(0);
    } else if (!version.isNull() && !version.isInt64()) {
        eng::log("%s: \"save_ver\" %s is not a whole number; counting from 0", path.c_str(),
                 shortJson(version).c_str());
    }
    saveVersion = version.isInt64() ? version.asInt64() : 0;
    odd += apply(root, false, path.c_str());
    if (odd > 0) {
        // The file as it was stays beside the new one, once; the record in
        // memory, with the odd values mended, replaces it at once.
        std::string aside;
        if (eng::Files::keepCopyAside(path, bytes, aside)) eng::log("%s: the original is kept as %s", path.c_str(), aside.c_str());
        else eng::log("%s: the original could not be kept aside (%s)", path.c_str(), aside.c_str());
        changed(false);
        save();
    }
}

void PlayerInfo::load(const char* text)
{
    if (!text) return;
    Json::Value root;
    if (!eng::parseJson(text, root) || !root.isObject()) return;
    const Json::Value& v = root["save_ver"];
    const int64_t version = v.isInt64() ? v.asInt64() : 0;
    if (version < saveVersion) return;   // older than what we hold
    saveVersion = version;
    apply(root, true, "remote copy");
}

int PlayerInfo::apply(const Json::Value& root, bool remote, const char* source)
{
    int odd = 0;
    for (const SavedFields::Field& f : SavedFields::table) {
        int64_t v = 0;
        const Json::Value* given = root.find(f.key, f.key + std::strlen(f.key));
        const std::string wrong = SavedFields::check(f, given, v);
        if (!wrong.empty()) {
            ++odd;
            // A copy from elsewhere never takes away what this record holds.
            if (remote) v = SavedFields::getValue(*this, f);
            eng::log("%s: \"%s\" %s %s (%lld..%lld); %s %lld", source, f.key, shortJson(*given).c_str(),
                     wrong.c_str(), static_cast<long long>(f.min), static_cast<long long>(f.max),
                     remote ? "keeping" : "using", static_cast<long long>(v));
        }
        SavedFields::setValue(*this, f, v);
    }
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) {
        const Json::Value& v = root[ACHIEVEMENTS[i].key];
        if (v.isNull() || v.isBool()) {
            achieved[i] = v.isBool() && v.asBool();
            continue;
        }
        ++odd;
        if (!remote) achieved[i] = false;
        eng::log("%s: \"%s\" %s is not true or false; %s %s", source, ACHIEVEMENTS[i].key, shortJson(v).c_str(),
                 remote ? "keeping" : "using", achieved[i] ? "true" : "false");
    }
    const Json::Value& id = root["uuid"];
    if (!id.isString()) {
        uuid.clear();
    } else {
        // We only ever make 36 hexadecimal digits and dashes, and the short one
        // is the last 12: anything shorter than 12, longer than 36 or beyond
        // printable ASCII is damage (and would not survive the writer), so keep ours.
        std::string incoming = id.asString();
        if (plausibleIdentifier(incoming)) uuid = std::move(incoming);
    }
    return odd;
}

// --- setters -------------------------------------------------------------------

PlayerInfo::Change::Change(PlayerInfo& p) : player(p) { ++player.changeDepth; }

PlayerInfo::Change::~Change()
{
    if (--player.changeDepth == 0) player.save();
}

void PlayerInfo::changed(bool progress)
{
    dirty = true;
    if (progress) uploadPending = true;
}

void PlayerInfo::setLevel(int v)
{
    // The level is not part of the saved record, so there is no save() here. 0 becomes 1, and 900
    // becomes 500.
    level = v < MIN_LEVEL ? MIN_LEVEL : (v > MAX_LEVEL ? MAX_LEVEL : v);
}

void PlayerInfo::setClearLevel(int v)
{
    // This value only rises here: passing 5 with 20 cleared changes nothing. The checks still run,
    // which sends unlocks the platform has not confirmed yet once more.
    if (v > clearLevel) { clearLevel = v; changed(true); }
    checkAchievements();
    save();
}

void PlayerInfo::setWinCount(int v)
{
    if (store(winCount, v)) changed(true);
    checkAchievements();
    save();
}

void PlayerInfo::setLoseCount(int v)
{
    if (store(loseCount, v)) changed(true);
    save();
}

void PlayerInfo::setEndlessBestScore(int v)
{
    if (v > endlessBestScore) { endlessBestScore = v; changed(true); }
    checkAchievements();
    save();
}

void PlayerInfo::setItemPlus(int v) { if (store(itemPlus, v)) changed(true); save(); }
void PlayerInfo::setItemMinus(int v) { if (store(itemMinus, v)) changed(true); save(); }
void PlayerInfo::setAttendanceCount(int v) { if (store(attendanceCount, v)) changed(true); save(); }

void PlayerInfo::setAttendanceDay(int v)
{
    if (v > attendanceDay) { attendanceDay = v; changed(true); }
    save();
}

void PlayerInfo::setGold(int v) { if (store(gold, v)) changed(true); save(); }
void PlayerInfo::addGold(int amount) { setGold(addSaturated(gold, amount)); }
void PlayerInfo::setReward(int v) { if (store(reward, v)) changed(true); save(); }
// The background colour does not count as progress, so it queues no upload; the host's copy gets
// it with the next progress change, since a record holds the whole set of saved fields.
void PlayerInfo::setBGColor(int v) { if (store(bgColorType, v)) changed(false); save(); }
void PlayerInfo::setSound(bool on) { if (store(soundOn, on)) changed(false); save(); }

void PlayerInfo::setBonusRewardTime(long long v)
{
    if (store(bonusRewardTime, static_cast<int64_t>(v))) changed(false);
    save();
}

void PlayerInfo::setBonusRewardStage(int v) { if (store(bonusRewardStage, v)) changed(false); save(); }
void PlayerInfo::setBonusRewardPlayCount(int v) { if (store(bonusRewardPlayCount, v)) changed(false); save(); }

void PlayerInfo::setReviewCount(int v)
{
    // Only goes down. A value that is not lower is ignored, so the default 2 can be exceeded only
    // when a loaded record brings a higher number.
    if (v < reviewCount) { reviewCount = v; changed(false); }
    save();
}

void PlayerInfo::setPlayCount(int v) { if (store(playCount, v)) changed(false); save(); }
void PlayerInfo::setUseAgree() { if (store(useAgree, true)) changed(false); save(); }

void PlayerInfo::createUUID()
{
    char text[37];
    M_Create_UUID(text);
    if (store(uuid, std::string(text))) changed(false);
    save();
}

// --- computed getters ------------------------------------------------------------

int PlayerInfo::getBGColor() const
{
    if (bgColorType != 0) return bgColorType;
    const int hour = eng::Clock::localTime().tm_hour;
    // Both end hours count as day: 7:00 to 17:59 gives 1, and 18:00 to 6:59 gives 2.
    return hour >= 7 && hour <= 17 ? 1 : 2;
}

const char* PlayerInfo::getUUID()
{
    if (uuid.empty()) createUUID();
    if (std::strlen(shortId) == 12) return shortId;
    // Keeps the subtraction below from wrapping around. A 36-character identifier is copied from
    // offset 24, which is its last group.
    if (uuid.size() < 12) return shortId;
    // Computed once: a remote copy that replaces uuid later does not change it.
    std::memcpy(shortId, uuid.data() + uuid.size() - 12, 12);
    shortId[12] = '\0';
    return shortId;
}

const unsigned char* PlayerInfo::getMultiInfo()
{
    const char* national = GameManager::getInstance()->getMyNational();
    // "none" leaves the two bytes as they were, and the other fourteen stay zero. For an empty
    // string the second byte is set to 0 without reading past the terminator.
    if (std::strcmp(national, "none") != 0) {
        multiInfo[0] = static_cast<unsigned char>(national[0]);
        multiInfo[1] = national[0] ? static_cast<unsigned char>(national[1]) : 0;
    }
    return multiInfo;
}

// --- the rewarded advert ----------------------------------------------------------

void PlayerInfo::requestRewardAdvert()
{
    if (advertPending) return;
    advertPending = true;
    eng::Director::get()->getScheduler()->schedule(this, ADVERT_KEY, [this](float) { advertPending = false; }, 0, 0,
                                                   ADVERT_TIMEOUT, false);
    Adapter::send(MSG_REWARD_REQUEST, getUUID());
}

void PlayerInfo::rewardAdvertEnded()
{
    advertPending = false;
    eng::Director::get()->getScheduler()->unschedule(this, ADVERT_KEY);
}

// --- achievements ----------------------------------------------------------------

void PlayerInfo::checkAchievements()
{
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) {
        // An unlock that is not confirmed is sent again with each check: 60 wins with no win flags
        // set sends the ones for 1 and for 50.
        if (achieved[i]) continue;
        const Condition& c = CONDITIONS[i];
        const int value = c.stat == Stat::ClearLevel ? clearLevel : c.stat == Stat::Wins ? winCount : endlessBestScore;
        // The flag waits for the platform's confirmation (callbackAchievement).
        if (value >= c.atLeast) Adapter::send(MSG_ACHIEVEMENT_UNLOCK, ACHIEVEMENTS[i].id);
    }
    Adapter::send(MSG_LEADERBOARD_SCORE, LEADERBOARDS[0], clearLevel);
    Adapter::send(MSG_LEADERBOARD_SCORE, LEADERBOARDS[1], winCount);
    Adapter::send(MSG_LEADERBOARD_SCORE, LEADERBOARDS[2], endlessBestScore);
}

void PlayerInfo::callbackAchievement(const char* id)
{
    // A null id ends the loop at once, and an unknown one changes no flag. A match marks the
    // record dirty but does not itself queue an upload.
    for (int i = 0; id && i < ACHIEVEMENT_COUNT; ++i) {
        if (std::strcmp(id, ACHIEVEMENTS[i].id) == 0) {
            achieved[i] = true;
            dirty = true;
            break;
        }
    }
    save();
}
