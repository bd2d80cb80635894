#include "services/PlayerInfo.h"

#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "services/SaveFile.h"

#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
PlayerInfo* instance = nullptr;

// A save record is a few hundred bytes; anything this big is not ours.
constexpr size_t MAX_FILE_BYTES = 16u << 20;

// Unlock thresholds, in the order of ACHIEVEMENTS.
enum class Stat { ClearLevel, EndlessBest, Wins };
struct Condition { Stat stat; int atLeast; };
constexpr Condition CONDITIONS[ACHIEVEMENT_COUNT] = {
    {Stat::ClearLevel, 3},   {Stat::ClearLevel, 10},  {Stat::ClearLevel, 50},
    {Stat::ClearLevel, 100}, {Stat::ClearLevel, 300}, {Stat::EndlessBest, 3000},
    {Stat::Wins, 1},         {Stat::Wins, 50},        {Stat::Wins, 100},
    {Stat::Wins, 1000},
};

bool readFile(const std::string& path, std::string& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > MAX_FILE_BYTES) { ok = false; break; }
        out.append(buf, n);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}

// A key of the wrong JSON type counts as absent and takes the default.
int intOf(const Json::Value& root, const char* key, int def)
{
    const Json::Value& v = root[key];
    return v.isInt() ? v.asInt() : def;
}

int64_t int64Of(const Json::Value& root, const char* key, int64_t def)
{
    const Json::Value& v = root[key];
    return v.isInt64() ? v.asInt64() : def;
}

bool boolOf(const Json::Value& root, const char* key, bool def)
{
    const Json::Value& v = root[key];
    return v.isBool() ? v.asBool() : def;
}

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

// One step of the 32-bit linear congruential generator.
uint32_t lcgNext(uint32_t x) { return x * 214013u + 2531011u; }
} // namespace

void M_Create_UUID(char* out)
{
    int64_t sec = 0, usec = 0;
    eng::Clock::timeOfDay(sec, usec);
    // 100-nanosecond ticks since 15 October 1582.
    const uint64_t t = static_cast<uint64_t>(sec) * 10000000ull + static_cast<uint64_t>(usec) * 10ull +
                       0x01B21DD213814000ull;

    const uint32_t r1 = lcgNext(static_cast<uint32_t>(eng::Clock::now()));
    const uint32_t r2 = lcgNext(r1);
    const uint32_t r3 = lcgNext(r2);
    const uint32_t s = lcgNext(static_cast<uint32_t>(eng::Clock::now()));

    std::snprintf(out, 25, "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-",
                  static_cast<unsigned>(t & 0xFFFFFFFFu), static_cast<unsigned>((t >> 32) & 0xFFFFu),
                  static_cast<unsigned>(((t >> 48) | 0x1000u) & 0xFFFFu),
                  static_cast<unsigned>(0x80u + ((s >> 24) & 0x3Fu)), static_cast<unsigned>((s >> 16) & 0xFFu));
    const unsigned node[6] = {
        ((r1 >> 16) & 0xFFu) | 1u, (r1 >> 24) & 0x7Fu, (r2 >> 16) & 0xFFu,
        (r2 >> 24) & 0x7Fu,        (r3 >> 16) & 0xFFu, (r3 >> 24) & 0x7Fu,
    };
    for (int i = 0; i < 6; ++i) std::snprintf(out + 24 + 2 * i, 3, "%2.2X", node[i]);
}

PlayerInfo* PlayerInfo::getInstance()
{
    if (!instance) instance = new PlayerInfo();
    return instance;
}

void PlayerInfo::removeInstance()
{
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
    root["clearlevel"] = clearLevel;
    root["bgcolor"] = bgColorType;
    root["win_count"] = winCount;
    root["lose_count"] = loseCount;
    root["item_plus"] = itemPlus;
    root["item_minus"] = itemMinus;
    root["gold"] = gold;
    root["reward"] = reward;
    root["review_count"] = reviewCount;
    root["attendance_count"] = attendanceCount;
    root["attendance_day"] = attendanceDay;
    root["endless_best"] = endlessBestScore;
    root["bonus_reward_time"] = Json::Int64(bonusRewardTime);
    root["bonus_reward_stage"] = bonusRewardStage;
    root["bonus_reward_playcount"] = bonusRewardPlayCount;
    root["sound"] = soundOn;
    root["user_agree"] = useAgree;
    root["playCount"] = playCount;
    root["uuid"] = uuid;
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) root[ACHIEVEMENTS[i].key] = achieved[i];
    return Json::StyledWriter().write(root);
}

void PlayerInfo::save()
{
    if (!dirty) return;
    ++saveVersion;
    const std::string text = makeRecordText();
    if (uploadPending) {
        Adapter::send(MSG_SAVE_UPLOAD, text.c_str());
        uploadPending = false;
    }
    // Through a temporary file and a rename: a crash mid-write keeps the old record.
    if (!eng::Files::writeAtomic(filePath(), encodeSaveFile(text))) eng::log("create file failed");
}

void PlayerInfo::save(bool upload)
{
    uploadPending = upload;
    dirty = true;
    save();
}

void PlayerInfo::load()
{
    std::string bytes;
    if (!readFile(filePath(), bytes)) {
        eng::log("file read failed");
        return;
    }
    std::string text;
    if (decodeSaveFile(bytes, text) != SaveFileStatus::Ok) {
        eng::log("invalid data");
        return;
    }
    // The text ends at its first zero byte, as a C string would.
    load(text.c_str());
}

void PlayerInfo::load(const char* text)
{
    if (!text) return;
    Json::Value root;
    if (!eng::parseJson(text, root) || !root.isObject()) return;

    const int64_t version = int64Of(root, "save_ver", 0);
    if (version < saveVersion) return;   // older than what we hold
    saveVersion = version;

    clearLevel = intOf(root, "clearlevel", 0);
    bgColorType = intOf(root, "bgcolor", 0);
    winCount = intOf(root, "win_count", 0);
    loseCount = intOf(root, "lose_count", 0);
    itemPlus = intOf(root, "item_plus", 3);
    itemMinus = intOf(root, "item_minus", 3);
    gold = intOf(root, "gold", 100);
    reward = intOf(root, "reward", 0);
    reviewCount = intOf(root, "review_count", 2);
    attendanceCount = intOf(root, "attendance_count", -1);
    attendanceDay = intOf(root, "attendance_day", 0);
    endlessBestScore = intOf(root, "endless_best", 0);
    bonusRewardTime = int64Of(root, "bonus_reward_time", 0);
    bonusRewardStage = intOf(root, "bonus_reward_stage", 0);
    bonusRewardPlayCount = intOf(root, "bonus_reward_playcount", 0);
    soundOn = boolOf(root, "sound", true);
    useAgree = boolOf(root, "user_agree", false);
    playCount = intOf(root, "playCount", 0);
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) achieved[i] = boolOf(root, ACHIEVEMENTS[i].key, false);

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
}

// --- setters -------------------------------------------------------------------

void PlayerInfo::changed(bool progress)
{
    dirty = true;
    if (progress) uploadPending = true;
}

void PlayerInfo::setLevel(int v)
{
    level = v < MIN_LEVEL ? MIN_LEVEL : (v > MAX_LEVEL ? MAX_LEVEL : v);
}

void PlayerInfo::setClearLevel(int v)
{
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
void PlayerInfo::setReward(int v) { if (store(reward, v)) changed(true); save(); }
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
    return hour >= 7 && hour <= 17 ? 1 : 2;
}

const char* PlayerInfo::getUUID()
{
    if (uuid.empty()) createUUID();
    if (std::strlen(shortId) == 12) return shortId;
    if (uuid.size() < 12) return shortId;
    // Computed once: a remote copy that replaces uuid later does not change it.
    std::memcpy(shortId, uuid.data() + uuid.size() - 12, 12);
    shortId[12] = '\0';
    return shortId;
}

const unsigned char* PlayerInfo::getMultiInfo()
{
    const char* national = GameManager::getInstance()->getMyNational();
    if (std::strcmp(national, "none") != 0) {
        multiInfo[0] = static_cast<unsigned char>(national[0]);
        multiInfo[1] = national[0] ? static_cast<unsigned char>(national[1]) : 0;
    }
    return multiInfo;
}

// --- achievements ----------------------------------------------------------------

void PlayerInfo::checkAchievements()
{
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) {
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
    for (int i = 0; id && i < ACHIEVEMENT_COUNT; ++i) {
        if (std::strcmp(id, ACHIEVEMENTS[i].id) == 0) {
            achieved[i] = true;
            dirty = true;
            break;
        }
    }
    save();
}
