// Native half of the JVM boundary test: drives AndroidManager directly and
// reads back the session state that the entry points change. Linked against
// libtessarinth.so, so it shares the game's singletons.
#include "app/session/GameManager.h"
#include "consent/MoreManager.h"
#include "platform/android/AndroidManager.h"
#include "services/PlayerInfo.h"

#include <jni.h>

#include <string>

extern "C" {

// Entry points for the Java class JniTestDriver, in two groups. The first calls AndroidManager and
// MoreManager and returns their answers as one string joined with "|", which the Java side can
// compare along with the calls it received. The others read or flush the shared singletons after
// Java has called into the game.
JNIEXPORT jstring JNICALL Java_JniTestDriver_callEveryHostMethod(JNIEnv* env, jclass)
{
    AndroidManager* m = AndroidManager::getInstance();
    // Holds zero bytes and bytes that are not valid UTF-8, so it has to travel as a byte array
    // with its length; handled as a C string it would end after the first byte.
    const unsigned char move[13] = {3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0xFF, 0xFE};
    // The bytes after the first two are zero, and all 16 must arrive.
    const unsigned char record[16] = {'K', 'R'};
    m->send(35);
    m->send(36, 3);
    // Mixes UTF-8 sequences of one to four bytes. A hex escape takes in every hex digit that
    // follows, so the next plain character must not be one.
    m->send(54, "H\xC3\xA9llo \xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x8E\xB2");
    m->send(33, "board", 9);
    m->send(1, "a", "b", "c");
    m->send(3, move, 13);
    m->send(13, 8, record, 16);
    // One statement per call: the order of the host's calls is part of the check.
    std::string out = m->getAppName();
    out += "|" + m->getVersionName();
    out += "|" + m->getLanguage();
    out += "|" + m->getNational();
    m->ump_showPrivacyOptions();
    m->ump_consentRequest();
    out += m->ump_getConsentOn() ? "|true" : "|false";
    out += m->ump_getConsentProcessEnd() ? "|true" : "|false";
    return env->NewStringUTF(out.c_str());
}

JNIEXPORT jstring JNICALL Java_JniTestDriver_callConsentHelpers(JNIEnv* env, jclass)
{
    AndroidManager* m = AndroidManager::getInstance();
    std::string out = m->agm_getLanguage();
    out += "|" + m->agm_getPackage();
    m->agm_openUrl("https://policy.example/terms?game=com.plovtek.tessarinth&lang=ko&os=aos");
    out += "|" + m->gdpr_getCountry();
    m->gdpr_openUrl("http://gdpr.example/GdprServer/aosdesc.html");
    return env->NewStringUTF(out.c_str());
}

JNIEXPORT jstring JNICALL Java_JniTestDriver_promotion(JNIEnv* env, jclass)
{
    MoreManager* more = MoreManager::getInstance();
    std::string out;
    // The comma goes before every id but the first; no ids leave the part before "|" empty. Ids a
    // and b with screen value 1 give "a,b|1".
    for (const std::string& id : more->getInstalled()) out += (out.empty() ? "" : ",") + id;
    out += "|" + std::to_string(int(more->getScreen()));
    return env->NewStringUTF(out.c_str());
}

JNIEXPORT jboolean JNICALL Java_JniTestDriver_flushSave(JNIEnv*, jclass) { return PlayerInfo::getInstance()->flush(); }
JNIEXPORT jint JNICALL Java_JniTestDriver_gold(JNIEnv*, jclass) { return PlayerInfo::getInstance()->getGold(); }
JNIEXPORT jint JNICALL Java_JniTestDriver_gameMode(JNIEnv*, jclass) { return GameManager::getInstance()->getGameMode(); }
JNIEXPORT jboolean JNICALL Java_JniTestDriver_myFirst(JNIEnv*, jclass) { return GameManager::getInstance()->isMyFirst(); }
JNIEXPORT jint JNICALL Java_JniTestDriver_queuedMoves(JNIEnv*, jclass)
{
    return jint(GameManager::getInstance()->getMultiDataCount());
}

JNIEXPORT jstring JNICALL Java_JniTestDriver_enemyNational(JNIEnv* env, jclass)
{
    return env->NewStringUTF(GameManager::getInstance()->getEnemyNational());
}

// The name may hold characters outside the BMP, so it goes back as UTF-16.
JNIEXPORT jstring JNICALL Java_JniTestDriver_enemyName(JNIEnv* env, jclass)
{
    const std::string s = GameManager::getInstance()->getEnemyName();
    std::u16string u;
    // The step is in the body, because a character takes one to four bytes.
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c;
        int n;
        // The lead byte tells the length and holds the top bits; the input is expected to be
        // well-formed UTF-8. For F0 9F 8E B2 it gives n = 4 and c = 0.
        if (b < 0x80) { c = b; n = 1; }
        else if (b < 0xE0) { c = b & 0x1F; n = 2; }
        else if (b < 0xF0) { c = b & 0x0F; n = 3; }
        else { c = b & 0x07; n = 4; }
        // Each following byte adds six bits, turning the example into 0x1F3B2. The size test keeps
        // a cut-off last character from reading past the end.
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        i += size_t(n);
        if (c >= 0x10000) {
            // Above 0xFFFF a surrogate pair is needed: 0x1F3B2 less 0x10000 is 0xF3B2, whose upper
            // bits give 0xD83C and lower ten 0xDFB2.
            u += char16_t(0xD800 + ((c - 0x10000) >> 10));
            u += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            u += char16_t(c);
        }
    }
    // The length is in UTF-16 units, so a surrogate pair counts as two.
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
}

} // extern "C"
