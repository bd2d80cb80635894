#pragma once
// The session's in-memory state: what the board scene is to run, flags the
// bridge and the scenes exchange, the opponent, queued two-player moves, prices.
// Nothing here is saved.
#include "bridge/MoveEvent.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Game modes are bits so one test can cover several.
enum GameMode : int { MODE_STAGE = 1, MODE_ENDLESS = 2, MODE_MULTI = 4 };

// Store product identifiers, indexed like the shop's gold packs and the price list.
extern const char* const STORE_PRODUCT_IDS[6];

// Non-empty pieces of `text` between any of the delimiter characters.
std::vector<std::string> stringSplit(std::string text, std::string delimiters);

class GameManager {
public:
    static GameManager* getInstance();

    void setGameMode(int mode) { gameMode = mode; }
    int getGameMode() const { return gameMode; }
    bool isCorrectMode(int mask) const { return (gameMode & mask) != 0; }

    void setBoardLine(int l) { boardLine = l; }
    int getBoardLine() const { return boardLine; }
    int getBoardSize() const { return 2 * boardLine - 1; }

    void setSignin(bool v) { signin = v; }
    bool isSignin() const { return signin; }
    void setWin(bool v) { win = v; }
    bool isWin() const { return win; }
    void setReadyForStart(bool v) { readyForStart = v; }
    bool isReadyForStart() const { return readyForStart; }
    void setMyFirst(bool v) { myFirst = v; }
    bool isMyFirst() const { return myFirst; }
    void setBonusReward(bool v) { bonusReward = v; }
    bool isBonusReward() const { return bonusReward; }
    void setAdCount(int v) { adCount = v; }
    int getAdCount() const { return adCount; }
    void setFacebookBtn(bool v) { facebookBtn = v; }
    bool isFacebookBtn() const { return facebookBtn; }
    void setGameFinish(bool v) { gameFinish = v; }
    // Whether a board of this run has looked for a kept game yet: only the
    // first does, so a game comes back once, after the process that played it ended.
    bool isKeptGameChecked() const { return keptGameChecked; }
    void setKeptGameChecked(bool v) { keptGameChecked = v; }
    bool isGameFinish() const { return gameFinish; }

    void setEnemyNational(const char* text);
    const char* getEnemyNational() const { return enemyNational.c_str(); }
    void setEnemyName(const char* text);
    const char* getEnemyName() const { return enemyName.c_str(); }
    void setEnemyWinCount(int v) { enemyWinCount = v; }
    int getEnemyWinCount() const { return enemyWinCount; }
    void setEnemyLoseCount(int v) { enemyLoseCount = v; }
    int getEnemyLoseCount() const { return enemyLoseCount; }

    // Fetched from the platform the first time, then kept.
    const char* getVersionName();
    const char* getMyLanguage();
    const char* getMyNational();
    bool isKorLan();

    void pushMultiData(const MULTI_DATA& d) { multiQueue.push_back(d); }
    MULTI_DATA getMultiData();
    void resetMultiData() { multiQueue.clear(); }
    size_t getMultiDataCount() const { return multiQueue.size(); }

    void setPrices(const char* text);
    const char* getPrices(int index) const;

    // Back to the initial values (tests; a process normally keeps one session).
    void reset();

    // Field capacities count the terminating zero, so a field holds one byte less.
    static constexpr size_t VERSION_CAP = 64, NATIONAL_CAP = 8, LANGUAGE_CAP = 16, NAME_CAP = 256;

    // Field names match the state dump.
    int gameMode = 0;
    int boardLine = 5;
    bool signin = false;
    bool win = false;
    bool readyForStart = false;
    bool myFirst = false;
    bool bonusReward = false;
    int adCount = 0;
    bool gameFinish = false;
    bool keptGameChecked = false;
    bool facebookBtn = true;
    std::string versionName;
    std::string myNational;
    std::string enemyNational = "none";
    std::string language;
    std::string enemyName = "Player";
    int enemyWinCount = 0;
    int enemyLoseCount = 0;
    std::array<std::string, 6> prices{"BUY", "BUY", "BUY", "BUY", "BUY", "BUY"};
    std::deque<MULTI_DATA> multiQueue;

private:
    GameManager() = default;
};
