#pragma once
// The player's progress and settings, kept in "info.dat" in the writable
// directory. Every setter that changes a value hands the whole record at once
// to a background writer, which puts it on disk off the frame (the newest of a
// frame's records wins); progress changes also go to the host for its remote
// copy, once the record carrying them has been written.
#include "services/Achievements.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class FileWriter;
}
namespace Json { class Value; }

// a + b, held at the ends of int instead of wrapping: every stored counter
// that grows by a sum (gold and a purchase, a count and one more) uses it.
int addSaturated(int a, long long b);

// Writes a 36-character time-based identifier and a terminator into `out`
// (at least 37 bytes).
void M_Create_UUID(char* out);

class PlayerInfo {
public:
    static PlayerInfo* getInstance();
    static void removeInstance();
    virtual ~PlayerInfo();

    // --- persistence ---------------------------------------------------------
    // Hands the record to the writer when something changed (or the last
    // write failed); the write itself happens off the frame.
    void save();
    void save(bool upload);
    // Reads "info.dat" at start. The local file is always taken, whatever its
    // version; a file that exists but cannot be used is kept aside first.
    void load();
    // Applies a record given as JSON text from the host: taken when its
    // "save_ver" is at least ours.
    void load(const char* text);
    // Waits until the newest record is on disk and sends an upload that was
    // waiting for it. The game calls it when going to the background and on
    // quitting. False when the write failed.
    bool flush();
    // Disk writes so far (tests and the state dump).
    uint64_t getWriteCount() const;
    // False after a file that could not be kept aside: nothing is written this run.
    bool isSavingEnabled() const { return savingEnabled; }

    // --- changes of several fields --------------------------------------------
    // Fields changed together (gold and the items it bought, a gift and the
    // step that paid it) are one change: while a Change lives, setters only
    // mark the record, and it goes to the writer and the host once, when the
    // outermost Change ends. So no file and no upload ever holds half of it.
    class Change {
    public:
        explicit Change(PlayerInfo& p);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        PlayerInfo& player;
    };
    // change([](PlayerInfo& p) { p.setGold(...); p.setItemPlus(...); });
    template <class F>
    void change(F&& apply)
    {
        Change whole(*this);
        apply(*this);
    }
    bool isChanging() const { return changeDepth > 0; }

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
    // setGold(getGold() + amount), held at the ends of int.
    void addGold(int amount);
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

    // --- the rewarded advert ----------------------------------------------------
    // Asks the host for a rewarded advert, unless one is still pending: two
    // presses would start two adverts and be paid twice. The host answers with
    // the reward (rewardAdvertEnded); one that never answers stops blocking
    // after ADVERT_TIMEOUT seconds of frames.
    void requestRewardAdvert();
    void rewardAdvertEnded();
    bool isRewardAdvertPending() const { return advertPending; }
    static constexpr float ADVERT_TIMEOUT = 90;

    // --- achievements --------------------------------------------------------
    void checkAchievements();
    void callbackAchievement(const char* id);

    // The record as the styled JSON text that is saved and uploaded.
    std::string makeRecordText() const;

    static constexpr int MIN_LEVEL = 1, MAX_LEVEL = 500;
    static constexpr int MULTI_INFO_LENGTH = 16;
    static constexpr const char* FILE_NAME = "info.dat";

private:
    // The saved fields' keys, members and defaults, in one table.
    friend struct SavedFields;

    PlayerInfo();
    std::string filePath() const;
    // Marks a change: always dirty; progress values also queue an upload.
    void changed(bool progress);
    // Sets every saved field from the record (defaults for absent keys). A
    // value out of its field's range or of the wrong type falls back to the
    // default (or is clamped, where that keeps progress); from a remote copy
    // (`remote`) it keeps what we hold instead. One log line each; returns how
    // many there were.
    int apply(const Json::Value& root, bool remote, const char* source);
    // Moves an unusable info.dat aside; when that fails nothing is written this run.
    void setAside(const std::string& path, const std::string& what);
    // On the game's thread: a failed write marks the record dirty again (so
    // the next setter retries it) and a waiting upload goes once its record
    // has been written.
    void afterWrites();
    // Once a frame while records or an upload wait.
    void frameWork();

    int64_t saveVersion = 0;
    bool dirty = false;
    bool uploadPending = false;
    int level = 1;
    // Saved fields: their initial values are the defaults of SavedFields.
    int clearLevel{};
    int bgColorType{};
    int winCount{};
    int loseCount{};
    int itemPlus{};
    int itemMinus{};
    int gold{};
    int reward{};
    int reviewCount{};
    int attendanceCount{};
    int attendanceDay{};
    int endlessBestScore{};
    int64_t bonusRewardTime{};
    int bonusRewardStage{};
    int bonusRewardPlayCount{};
    bool soundOn{};
    bool useAgree{};
    int playCount{};
    std::string uuid;
    char shortId[13] = {};
    unsigned char multiInfo[MULTI_INFO_LENGTH] = {};
    bool achieved[ACHIEVEMENT_COUNT] = {};

    bool savingEnabled = true;
    int changeDepth = 0;
    bool advertPending = false;
    std::unique_ptr<eng::FileWriter> writer;
    uint64_t kickedTicket = 0, handedTicket = 0;
    // The upload of the newest record, sent once that record has been written.
    struct WaitingUpload { uint64_t ticket; std::string text; };
    std::optional<WaitingUpload> waitingUpload;
};
