#pragma once
// The player's progress and settings, kept in "info.dat" in the writable
// directory. Every setter writes the whole file at once; progress changes
// also hand the record to the host for its remote copy.
#include "services/Achievements.h"

#include <cstdint>
#include <string>

// Writes a 36-character time-based identifier and a terminator into `out`
// (at least 37 bytes).
void M_Create_UUID(char* out);

class PlayerInfo {
public:
    static PlayerInfo* getInstance();
    static void removeInstance();
    virtual ~PlayerInfo() = default;

    // --- persistence ---------------------------------------------------------
    void save();
    void save(bool upload);
    void load();
    // Applies a record given as JSON text (from the file or from the host).
    void load(const char* text);

    // --- setters (each persists at once) -------------------------------------
    void setLevel(int v);
    void setClearLevel(int v);
    void setWinCount(int v);
    void setLoseCount(int v);
    void setEndlessBestScore(int v);
    void setItemPlus(int v);
    void setItemMinus(int v);
    void setAttendanceCount(int v);
    void setAttendanceDay(int v);
    void setGold(int v);
    void setReward(int v);
    void setBGColor(int v);
    void setSound(bool on);
    void setBonusRewardTime(long long v);
    void setBonusRewardStage(int v);
    void setBonusRewardPlayCount(int v);
    void setReviewCount(int v);
    void setPlayCount(int v);
    void setUseAgree();
    void createUUID();

    // --- getters -------------------------------------------------------------
    int getLevel() const { return level; }
    int getClearLevel() const { return clearLevel; }
    int getBGColorType() const { return bgColorType; }
    // 1 day or 2 night; the automatic choice follows the local hour.
    int getBGColor() const;
    int getWinCount() const { return winCount; }
    int getLoseCount() const { return loseCount; }
    bool isSoundOn() const { return soundOn; }
    int getEndlessBestScore() const { return endlessBestScore; }
    int getItemPlus() const { return itemPlus; }
    int getItemMinus() const { return itemMinus; }
    int getAttendanceCount() const { return attendanceCount; }
    int getAttendanceDay() const { return attendanceDay; }
    long long getBonusRewardTime() const { return bonusRewardTime; }
    int getBonusRewardStage() const { return bonusRewardStage; }
    int getBonusRewardPlayCount() const { return bonusRewardPlayCount; }
    int getGold() const { return gold; }
    int getReward() const { return reward; }
    int getReviewCount() const { return reviewCount; }
    int getPlayCount() const { return playCount; }
    bool isUseAgree() const { return useAgree; }
    // The 12-character short identifier (creates the full one when missing).
    const char* getUUID();
    // The player's 16-byte record for the two-player handshake.
    const unsigned char* getMultiInfo();
    int getMultiInfoLength() const { return MULTI_INFO_LENGTH; }

    // State without side effects, for the state dump and tests.
    int64_t getSaveVersion() const { return saveVersion; }
    bool isDirty() const { return dirty; }
    bool isUploadPending() const { return uploadPending; }
    const std::string& getFullUUID() const { return uuid; }
    const char* getShortId() const { return shortId; }
    const unsigned char* peekMultiInfo() const { return multiInfo; }
    bool isAchieved(int index) const { return index >= 0 && index < ACHIEVEMENT_COUNT && achieved[index]; }

    // --- achievements --------------------------------------------------------
    void checkAchievements();
    void callbackAchievement(const char* id);

    // The record as the styled JSON text that is saved and uploaded.
    std::string makeRecordText() const;

    static constexpr int MIN_LEVEL = 1, MAX_LEVEL = 500;
    static constexpr int MULTI_INFO_LENGTH = 16;
    static constexpr const char* FILE_NAME = "info.dat";

private:
    PlayerInfo() = default;
    std::string filePath() const;
    // Marks a change: always dirty; progress values also queue an upload.
    void changed(bool progress);

    int64_t saveVersion = 0;
    bool dirty = false;
    bool uploadPending = false;
    int level = 1;
    int clearLevel = 0;
    int bgColorType = 0;
    int winCount = 0;
    int loseCount = 0;
    int itemPlus = 3;
    int itemMinus = 3;
    int gold = 100;
    int reward = 0;
    int reviewCount = 2;
    int attendanceCount = -1;
    int attendanceDay = 0;
    int endlessBestScore = 0;
    int64_t bonusRewardTime = 0;
    int bonusRewardStage = 0;
    int bonusRewardPlayCount = 0;
    bool soundOn = true;
    bool useAgree = false;
    int playCount = 0;
    std::string uuid;
    char shortId[13] = {};
    unsigned char multiInfo[MULTI_INFO_LENGTH] = {};
    bool achieved[ACHIEVEMENT_COUNT] = {};
};
