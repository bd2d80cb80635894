/*
 * Turns a finished game into lasting gains in PlayerInfo and keeps a copy for the dump. settleGame
 * chooses the rules by mode, pays the gold in one place at the end, and leaves its answer in
 * lastSettled, which dumpLastResult puts beside the player's current figures. Nothing here detects
 * a repeat, so a second call for the same game pays again.
 */
#include "stage/GameResult.h"

#include "app/session/GameManager.h"
#include "engine/Random.h"
#include "services/PlayerInfo.h"

namespace {
bool anySettled = false;
GameResult lastSettled;

constexpr int BONUS_EVERY = 4;              // won stages between two tries for a gift
constexpr long long BONUS_WAIT = 21600;     // the gift comes 6 hours later
constexpr int BONUS_LAST_LEVEL = 490;
constexpr int BONUS_STAGES_AHEAD = 10;

// The gift is tried on every fifth won stage, and only for a player who is
// done with the review question; otherwise the wins are only counted.
bool scheduleBonusReward(PlayerInfo* info, long long now)
{
    const int p = info->getBonusRewardPlayCount();
    // The count keeps growing while the review count is not 0, so with four or more counted, the
    // first win after it becomes 0 tries at once.
    if (p < BONUS_EVERY || info->getReviewCount() != 0) {
        info->setBonusRewardPlayCount(p + 1);
        return false;
    }
    // Reset before the tests below, so even after a failed try the next one is five wins away.
    info->setBonusRewardPlayCount(0);
    if (info->getBonusRewardTime() >= now || info->getClearLevel() >= BONUS_LAST_LEVEL) return false;
    const uint32_t roll = uint32_t(eng::Random::next());
    // Six remainders of ten pass: a roll of 25 schedules the gift, 27 does not.
    if (roll % 10 >= 6) return false;
    info->setBonusRewardTime(now + BONUS_WAIT);
    info->setBonusRewardStage(addSaturated(info->getClearLevel(), BONUS_STAGES_AHEAD));
    return true;
}
} // namespace

GameResult settleGame(int mode, bool won, int level, int score, int moveCount, long long now)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    // The progress, the gift box's counters and the gold are one record.
    PlayerInfo::Change whole(*info);
    GameResult r;
    r.mode = mode;
    r.won = won;
    r.level = level;
    r.score = score;
    // Must be read before the endless branch stores the new score.
    r.bestBefore = info->getEndlessBestScore();
    if (mode == MODE_STAGE) {
        if (won) {
            // Stored first, because scheduleBonusReward reads the clear level: at 120 the gift
            // goes to stage 130.
            info->setClearLevel(level);
            r.goToStageSelect = scheduleBonusReward(info, now);
            r.gold = GameResult::stageGold(moveCount);
        }
    } else if (mode == MODE_ENDLESS) {
        info->setEndlessBestScore(score);
        r.gold = GameResult::endlessGold(score);
    } else if (mode == MODE_MULTI) {
        if (won) {
            info->setWinCount(addSaturated(info->getWinCount(), 1));
            r.gold = GameResult::MULTI_WIN_GOLD;
        } else {
            info->setLoseCount(addSaturated(info->getLoseCount(), 1));
        }
    }
    if (r.gold > 0) info->addGold(r.gold);
    lastSettled = r;
    anySettled = true;
    return r;
}

Json::Value dumpLastResult()
{
    if (!anySettled) return Json::Value(Json::nullValue);
    const PlayerInfo* info = PlayerInfo::getInstance();
    Json::Value v = lastSettled.toJson();
    Json::Value now(Json::objectValue);
    // The player's balance, while the outer "gold" is what the last game paid.
    now["gold"] = info->getGold();
    now["itemPlus"] = info->getItemPlus();
    now["itemMinus"] = info->getItemMinus();
    now["clearLevel"] = info->getClearLevel();
    now["endlessBestScore"] = info->getEndlessBestScore();
    now["winCount"] = info->getWinCount();
    now["loseCount"] = info->getLoseCount();
    v["now"] = now;
    return v;
}

Json::Value GameResult::toJson() const
{
    Json::Value v(Json::objectValue);
    v["mode"] = mode;
    v["won"] = won;
    v["level"] = level;
    v["score"] = score;
    v["gold"] = gold;
    v["goToStageSelect"] = goToStageSelect;
    v["bestBefore"] = bestBefore;
    return v;
}
