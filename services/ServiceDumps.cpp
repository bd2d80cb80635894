/*
 * Builds JSON from the player's data and from the recorded sound effects, and registers one
 * builder for each as a dump section. The player section is read through getters. The sounds
 * section empties the record it reads, so a second dump lists just the effects played since the
 * first.
 */
#include "services/ServiceDumps.h"

#include "app/session/Dump.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"

namespace {
Json::Value dumpPlayer()
{
    const PlayerInfo& p = *PlayerInfo::getInstance();
    Json::Value v(Json::objectValue);
    // Json::Value has several integer constructors, so the cast picks the 64-bit one explicitly.
    v["saveVersion"] = Json::Int64(p.getSaveVersion());
    v["dirty"] = p.isDirty();
    v["writes"] = Json::UInt64(p.getWriteCount());
    v["uploadPending"] = p.isUploadPending();
    v["level"] = p.getLevel();
    v["clearLevel"] = p.getClearLevel();
    v["bgColorType"] = p.getBGColorType();
    v["winCount"] = p.getWinCount();
    v["loseCount"] = p.getLoseCount();
    v["itemPlus"] = p.getItemPlus();
    v["itemMinus"] = p.getItemMinus();
    v["gold"] = p.getGold();
    v["reward"] = p.getReward();
    v["reviewCount"] = p.getReviewCount();
    v["attendanceCount"] = p.getAttendanceCount();
    v["attendanceDay"] = p.getAttendanceDay();
    v["endlessBestScore"] = p.getEndlessBestScore();
    v["bonusRewardTime"] = Json::Int64(p.getBonusRewardTime());
    v["bonusRewardStage"] = p.getBonusRewardStage();
    v["bonusRewardPlayCount"] = p.getBonusRewardPlayCount();
    v["soundOn"] = p.isSoundOn();
    v["useAgree"] = p.isUseAgree();
    v["playCount"] = p.getPlayCount();
    v["uuid"] = p.getFullUUID();
    v["shortId"] = p.getShortId();
    // As the last getMultiInfo() left it: the dump must not ask the host.
    static const char* const HEX = "0123456789abcdef";
    std::string record;
    // Two hex digits per byte, high half first: 0x3A becomes "3a", so the string is twice
    // MULTI_INFO_LENGTH long.
    for (int i = 0; i < PlayerInfo::MULTI_INFO_LENGTH; ++i) {
        record += HEX[p.peekMultiInfo()[i] >> 4];
        record += HEX[p.peekMultiInfo()[i] & 15];
    }
    v["multiInfo"] = record;
    Json::Value achievements(Json::objectValue);
    // The same index serves ACHIEVEMENTS and isAchieved, so the table's order must match the
    // player's flags.
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) achievements[ACHIEVEMENTS[i].key] = p.isAchieved(i);
    v["achievements"] = achievements;
    return v;
}

Json::Value dumpSounds()
{
    Json::Value list(Json::arrayValue);
    // The returned vector is a temporary that the range-for keeps alive until the loop ends.
    for (int type : SoundManager::getInstance()->takePlayedEffects()) list.append(type);
    return list;
}
} // namespace

void registerServiceDumps()
{
    registerDumpSection("player", dumpPlayer);
    registerDumpSection("sounds", dumpSounds);
}
