#include "bridge/dispatch/HostDispatch.h"

#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "bridge/MoveEvent.h"
#include "bridge/dispatch/MatchFlow.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "services/PlayerInfo.h"
#include "services/StringUtil.h"
#include "ui/SceneRegistry.h"

#include "engine/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Gold credited for STORE_PRODUCT_IDS[i], the shop's gold pack i.
constexpr int PACK_GOLD[6] = {500, 1250, 2750, 6000, 16250, 35000};

// What was credited lately, to credit a report the host repeats only once:
// the order tokens seen this run, and the time of each product's last
// token-less report (a repeat within REPEAT_WINDOW seconds is the same one;
// no store completes a purchase faster).
constexpr double REPEAT_WINDOW = 0.5;
constexpr size_t TOKENS_KEPT = 256;
std::vector<std::string> creditedTokens;
double lastCredit[6] = {-1, -1, -1, -1, -1, -1};

double clockSeconds()
{
    int64_t sec = 0, usec = 0;
    eng::Clock::timeOfDay(sec, usec);
    return double(sec) + double(usec) / 1e6;
}

const unsigned char* record() { return PlayerInfo::getInstance()->getMultiInfo(); }

// Owner of the global timer that holds a match started before any scene.
int pendingStartOwner = 0;
} // namespace

void HostDispatch::receive(int code)
{
    GameManager* gm = GameManager::getInstance();
    switch (code) {
    case MSG_MULTI_READY:
        gm->setReadyForStart(true);
        break;
    case MSG_MULTI_WIN:
    case MSG_MULTI_ENEMY_LEFT:
        if (!gm->isCorrectMode(MODE_MULTI)) break;
        gm->setWin(true);
        gm->setGameFinish(true);
        break;
    case MSG_MULTI_LOSE:
        if (!gm->isCorrectMode(MODE_MULTI)) break;
        gm->setWin(false);
        gm->setGameFinish(true);
        break;
    case MSG_MULTI_INFO_REQUEST:
        // The record goes as text: the host sees the country code up to the first zero byte.
        Adapter::send(MSG_MULTI_INFO, reinterpret_cast<const char*>(record()), PlayerInfo::MULTI_INFO_LENGTH);
        break;
    case MSG_GAME_WIN:
        gm->setWin(true);
        gm->setGameFinish(true);
        break;
    case MSG_SIGN_IN:
        gm->setSignin(true);
        PlayerInfo::getInstance()->checkAchievements();
        break;
    case MSG_SIGN_OUT:
        gm->setSignin(false);
        break;
    default:
        break;
    }
}

void HostDispatch::receive(int code, int value)
{
    (void)code;
    (void)value;
}

void HostDispatch::receive(int code, const char* text)
{
    if (!text) text = "";
    switch (code) {
    case MSG_SAVE_DOWNLOAD:
        PlayerInfo::getInstance()->load(text);
        PlayerInfo::getInstance()->save(true);
        break;
    case MSG_REWARD_REQUEST: {
        // A grant adds to one still waiting for the settings popup, so two
        // grants before it opens are both paid; nothing that is not a positive
        // amount takes a waiting reward away.
        const long long amount = std::strtoll(text, nullptr, 10);
        PlayerInfo* info = PlayerInfo::getInstance();
        info->rewardAdvertEnded();
        if (amount > 0) info->setReward(addSaturated(info->getReward(), amount));
        break;
    }
    case MSG_PRICES:
        GameManager::getInstance()->setPrices(text);
        break;
    case MSG_PURCHASE:
        setInappPurchase(text);
        break;
    case MSG_ENEMY_NAME:
        GameManager::getInstance()->setEnemyName(text);
        break;
    default:
        break;
    }
}

void HostDispatch::receive(int code, const unsigned char* data, int length)
{
    if (code != MSG_MULTI_DATA || !data || length <= 0) return;
    GameManager::getInstance()->pushMultiData(decodeMoveEvent(data, length));
}

void HostDispatch::gameStart(bool meFirst, const unsigned char* first, int firstLength,
                             const unsigned char* second, int secondLength)
{
    (void)first;   // the host's own data; the game reads nothing from it
    (void)firstLength;
    GameManager* gm = GameManager::getInstance();
    gm->setGameMode(MODE_MULTI);
    gm->setMyFirst(meFirst);

    char nation[3] = {0, 0, 0};
    if (second && secondLength >= 1) nation[0] = static_cast<char>(second[0]);
    if (second && secondLength >= 2) nation[1] = static_cast<char>(second[1]);
    eng::log("enemyNation : %s", nation);
    // Two zero bytes mean no country; so does any code that reads as empty text.
    gm->setEnemyNational(nation[0] == 0 ? "none" : nation);
    gm->resetMultiData();

    // A match still in play on the board is over for this side: it sends and replays nothing more.
    if (MatchFlow* flow = MatchFlow::current()) flow->abandon();

    // Never replace the scene inside the host's call: the next frame's timers do it.
    eng::Director* d = eng::Director::get();
    if (eng::Scene* running = d->getRunningScene()) {
        d->getScheduler()->unschedule(&pendingStartOwner, START_KEY);
        running->scheduleOnce([](float) { start(); }, 0, START_KEY);
        return;
    }
    // Before the first scene there is nothing to replace: the match is kept
    // and starts as soon as a scene runs.
    d->getScheduler()->schedule(&pendingStartOwner, START_KEY, [](float) {
        eng::Director* dir = eng::Director::get();
        if (!dir->getRunningScene() || dir->isInTransition()) return;
        dir->getScheduler()->unschedule(&pendingStartOwner, START_KEY);
        start();
    }, 0, -1, 0, false);
}

bool HostDispatch::isStartPending()
{
    return eng::Director::get()->getScheduler()->isScheduled(&pendingStartOwner, START_KEY);
}

void HostDispatch::start()
{
    SceneRegistry::open(SceneId::BOARD);
}

void HostDispatch::callbackAchievement(const char* id)
{
    PlayerInfo::getInstance()->callbackAchievement(id);
}

int HostDispatch::packForProduct(const std::string& productId)
{
    for (int i = 0; i < 6; ++i)
        if (productId == STORE_PRODUCT_IDS[i]) return i;
    return -1;
}

int HostDispatch::goldForProduct(const char* productId)
{
    const int pack = productId ? packForProduct(productId) : -1;
    return pack < 0 ? 0 : PACK_GOLD[pack];
}

void HostDispatch::setInappPurchase(const char* report)
{
    // "PRODUCT" or "PRODUCT|ORDER_TOKEN".
    const std::string text = report ? report : "";
    const size_t bar = text.find('|');
    const std::string product = text.substr(0, bar);
    const std::string token = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    const int pack = packForProduct(product);
    if (pack < 0) {
        // Only the price list's products are paid: an id we do not sell is no purchase of ours.
        eng::log("purchase of an unknown product '%.64s' credits nothing", product.c_str());
        return;
    }
    const double now = clockSeconds();
    if (!token.empty()) {
        if (std::find(creditedTokens.begin(), creditedTokens.end(), token) != creditedTokens.end()) {
            eng::log("purchase %s reported again (order %.64s): credited once", product.c_str(), token.c_str());
            return;
        }
        if (creditedTokens.size() >= TOKENS_KEPT) creditedTokens.erase(creditedTokens.begin());
        creditedTokens.push_back(token);
    } else {
        if (lastCredit[pack] >= 0 && std::fabs(now - lastCredit[pack]) < REPEAT_WINDOW) {
            eng::log("purchase %s reported again at once: credited once", product.c_str());
            return;
        }
    }
    lastCredit[pack] = now;
    PlayerInfo::getInstance()->addGold(PACK_GOLD[pack]);
}

void HostDispatch::forgetPurchases()
{
    creditedTokens.clear();
    for (double& t : lastCredit) t = -1;
}

const char* HostDispatch::getStr(const char* key) { return StringUtil::getInstance()->getText(key); }
int HostDispatch::getWinCount() { return PlayerInfo::getInstance()->getWinCount(); }
int HostDispatch::getLoseCount() { return PlayerInfo::getInstance()->getLoseCount(); }
int HostDispatch::getMapLevel() { return PlayerInfo::getInstance()->getLevel(); }
