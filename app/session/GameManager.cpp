/*
 * Holds the session state that the scenes and the bridge share through one instance. Texts coming
 * in are cut to their field's capacity, platform values are fetched when first asked for, and
 * queued moves leave in the order they came. The text getters return pointers into the stored
 * strings, so a pointer is good only until its field changes.
 */
#include "app/session/GameManager.h"

#include "bridge/Adapter.h"

#include <cstring>

const char* const STORE_PRODUCT_IDS[6] = {
    "tessarinth_gold_2000",  "tessarinth_gold_5000",  "tessarinth_gold_10000",
    "tessarinth_gold_20000", "tessarinth_gold_50000", "tessarinth_gold_100000",
};

// Empty pieces are dropped: "a||b" split at "|" gives "a" and "b".
std::vector<std::string> stringSplit(std::string text, std::string delimiters)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

namespace {
// Texts longer than a field's capacity are cut, keeping room for the terminator
// (and never splitting the stored text inside a UTF-8 sequence).
std::string capped(const char* text, size_t capacity)
{
    std::string s = text ? text : "";
    if (s.size() < capacity) return s;
    // s[n] is the first byte to be dropped. If it continues a character, n moves back to that
    // character's lead byte: with capacity 8, three 3-byte characters (9 bytes) go from n = 7 to
    // 6, keeping two whole characters.
    size_t n = capacity - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}
} // namespace

GameManager* GameManager::getInstance()
{
    static GameManager* instance = new GameManager();
    return instance;
}

// Assigns over the same object, so pointers to the instance stay valid. The fetched texts are
// emptied too and will be asked for again.
void GameManager::reset()
{
    *this = GameManager();
}

void GameManager::setEnemyNational(const char* text) { enemyNational = capped(text, NATIONAL_CAP); }
void GameManager::setEnemyName(const char* text) { enemyName = capped(text, NAME_CAP); }

const char* GameManager::getVersionName()
{
    if (versionName.empty()) versionName = capped(Adapter::getVersionName().c_str(), VERSION_CAP);
    return versionName.c_str();
}

const char* GameManager::getMyLanguage()
{
    if (language.empty()) language = capped(Adapter::getLanguage().c_str(), LANGUAGE_CAP);
    return language.c_str();
}

const char* GameManager::getMyNational()
{
    // Storing "none" for an empty answer also ends the asking; an empty version or language is
    // requested again on the next call.
    if (myNational.empty()) {
        std::string fromHost = Adapter::getNational();
        myNational = fromHost.empty() ? "none" : capped(fromHost.c_str(), NATIONAL_CAP);
    }
    return myNational.c_str();
}

// Only the exact text "ko" counts; "ko-KR" would not match.
bool GameManager::isKorLan()
{
    return std::strcmp(getMyLanguage(), "ko") == 0;
}

// An empty queue gives a default MULTI_DATA, so check getMultiDataCount() first to tell it from a
// real move.
MULTI_DATA GameManager::getMultiData()
{
    if (multiQueue.empty()) return MULTI_DATA{};
    MULTI_DATA front = multiQueue.front();
    multiQueue.pop_front();
    return front;
}

// Takes "id|price|id|price" in any order. A product not listed keeps its earlier price, and the
// first match wins if an id is repeated.
void GameManager::setPrices(const char* text)
{
    const std::vector<std::string> pieces = stringSplit(text ? text : "", "|");
    for (int i = 0; i < 6; ++i) {
        // Keys sit at even positions; a trailing key without a value matches nothing.
        for (size_t k = 0; k + 1 < pieces.size(); k += 2) {
            if (pieces[k] == STORE_PRODUCT_IDS[i]) {
                prices[i] = pieces[k + 1];
                break;
            }
        }
    }
}

const char* GameManager::getPrices(int index) const
{
    if (index < 0 || index >= 6) return "";
    return prices[index].c_str();
}
