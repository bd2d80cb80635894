#include "bridge/Adapter.h"

#include "app/GameManager.h"
#include "board/GameScene.h"
#include "bridge/MoveEvent.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/PlayerInfo.h"
#include "services/StringUtil.h"

#include <cstdlib>
#include <cstring>

namespace {
Adapter* instance = nullptr;
HostCalls nullHost;
HostCalls* host = &nullHost;

// Gold credited for STORE_PRODUCT_IDS[i], the shop's gold pack i.
constexpr int PACK_GOLD[6] = {500, 1250, 2750, 6000, 16250, 35000};
constexpr int UNKNOWN_PRODUCT_GOLD = 500;

struct LanguageRule { const char* prefix; const char* code; };
// Checked in order: the first prefix the tag starts with wins.
constexpr LanguageRule LANGUAGES[] = {
    {"ko", "ko"}, {"ja", "ja"}, {"de", "de"}, {"es", "es"}, {"fr", "fr"}, {"hi", "hi"},
    {"id", "in"}, {"in", "in"}, {"it", "it"}, {"pt", "pt"}, {"ru", "ru"}, {"th", "th"},
    {"tr", "tr"}, {"vi", "vi"}, {"zh_CN", "zhs"}, {"zh-hans", "zhs"}, {"zh", "zht"},
};

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const unsigned char* record() { return PlayerInfo::getInstance()->getMultiInfo(); }
} // namespace

Adapter* Adapter::getInstance()
{
    if (!instance) instance = new Adapter();
    return instance;
}

void Adapter::removeInstance()
{
    if (instance) instance->release();
    instance = nullptr;
}

void Adapter::setHost(HostCalls* h) { host = h ? h : &nullHost; }
HostCalls* Adapter::getHost() { return host; }

// --- outgoing ----------------------------------------------------------------------

void Adapter::send(MESSAGE code) { host->send(code); }
void Adapter::send(MESSAGE code, int value) { host->send(code, value); }
void Adapter::send(MESSAGE code, const char* text) { host->send(code, text ? text : ""); }
void Adapter::send(MESSAGE code, const char* text, int value) { host->send(code, text ? text : "", value); }

void Adapter::send(MESSAGE code, const unsigned char* data, int length)
{
    if (length < 0 || (!data && length > 0)) return;
    host->send(code, data, length);
}

void Adapter::send(MESSAGE code, int value, const char* data, int length)
{
    send(code, value, reinterpret_cast<const unsigned char*>(data), length);
}

void Adapter::send(MESSAGE code, int value, const unsigned char* data, int length)
{
    if (length < 0 || (!data && length > 0)) return;
    host->send(code, value, data, length);
}

void Adapter::requestPlatformFeature(MESSAGE feature)
{
    const bool needsRecord = feature == MSG_MULTI_REQUEST || feature == MSG_SIGN_IN;
    if (GameManager::getInstance()->isSignin() && feature != MSG_SIGN_IN) {
        if (needsRecord)
            send(feature, 0, record(), PlayerInfo::MULTI_INFO_LENGTH);
        else
            send(feature);
        return;
    }
    // The host signs in, then carries out `feature`, and reports with incoming 13.
    if (needsRecord)
        send(MSG_SIGN_IN, feature, record(), PlayerInfo::MULTI_INFO_LENGTH);
    else
        send(MSG_SIGN_IN, static_cast<int>(feature));
}

// --- incoming ----------------------------------------------------------------------

void Adapter::receive(int code)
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
        send(MSG_MULTI_INFO, reinterpret_cast<const char*>(record()), PlayerInfo::MULTI_INFO_LENGTH);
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

void Adapter::receive(int code, int value)
{
    (void)code;
    (void)value;
}

void Adapter::receive(int code, const char* text)
{
    if (!text) text = "";
    switch (code) {
    case MSG_SAVE_DOWNLOAD:
        PlayerInfo::getInstance()->load(text);
        PlayerInfo::getInstance()->save(true);
        break;
    case MSG_REWARD_REQUEST:
        PlayerInfo::getInstance()->setReward(std::atoi(text));
        break;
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

void Adapter::receive(int code, const unsigned char* data, int length)
{
    if (code != MSG_MULTI_DATA || !data || length <= 0) return;
    GameManager::getInstance()->pushMultiData(decodeMoveEvent(data, length));
}

void Adapter::gameStart(bool meFirst, const unsigned char* first, int firstLength,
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

    // Never replace the scene inside the host's call: the next frame's timers do it.
    // Before the first scene there is nothing to replace, and nothing to do it.
    eng::Scene* running = eng::Director::get()->getRunningScene();
    if (running) running->scheduleOnce([](float) { Adapter::start(); }, 0, START_KEY);
}

void Adapter::start()
{
    eng::Director::get()->replaceScene(GameScene::createScene());
}

void Adapter::callbackAchievement(const char* id)
{
    PlayerInfo::getInstance()->callbackAchievement(id);
}

int Adapter::goldForProduct(const char* productId)
{
    if (!productId) return UNKNOWN_PRODUCT_GOLD;
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(productId, STORE_PRODUCT_IDS[i]) == 0) return PACK_GOLD[i];
    return UNKNOWN_PRODUCT_GOLD;
}

void Adapter::setInappPurchase(const char* productId)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    info->setGold(info->getGold() + goldForProduct(productId));
}

// --- queries -----------------------------------------------------------------------

const char* Adapter::getStr(const char* key) { return StringUtil::getInstance()->getText(key); }
int Adapter::getWinCount() { return PlayerInfo::getInstance()->getWinCount(); }
int Adapter::getLoseCount() { return PlayerInfo::getInstance()->getLoseCount(); }
int Adapter::getMapLevel() { return PlayerInfo::getInstance()->getLevel(); }

std::string Adapter::getAppName() { return host->getAppName(); }
std::string Adapter::getVersionName() { return host->getVersionName(); }
std::string Adapter::getLanguage() { return languageCodeForTag(host->getLanguage().c_str()); }
std::string Adapter::getNational() { return host->getNational(); }

const char* Adapter::languageCodeForTag(const char* tag)
{
    if (!tag) return "en";
    for (const LanguageRule& rule : LANGUAGES)
        if (startsWith(tag, rule.prefix)) return rule.code;
    return "en";
}

void Adapter::ump_showPrivacyOptions() { host->ump_showPrivacyOptions(); }
void Adapter::ump_consentRequest() { host->ump_consentRequest(); }
bool Adapter::ump_getConsentOn() { return host->ump_getConsentOn(); }
bool Adapter::ump_getConsentProcessEnd() { return host->ump_getConsentProcessEnd(); }
