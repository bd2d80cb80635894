// The entry points of the host's promotion helper class
// (com.plovtek.util.MoreManager): the promotion's set-up and the installed apps.
#include "consent/MoreManager.h"
#include "platform/android/JniText.h"

#include <jni.h>

#include <optional>
#include <string>

namespace {
// A missing (null) text stays missing: the set-up then does nothing.
std::optional<std::string> text(JNIEnv* env, jstring s)
{
    if (!s) return std::nullopt;
    return jstringToUtf8(env, s);
}

const char* orNull(const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; }
} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_plovtek_util_MoreManager_NativeMoreSet(JNIEnv* env, jclass, jstring kind, jstring format,
                                                                      jstring country, jstring appId, jstring extra,
                                                                      jint screen, jint noAuto)
{
    const auto k = text(env, kind), f = text(env, format), c = text(env, country), a = text(env, appId),
               e = text(env, extra);
    MoreManager::nativeMoreSet(orNull(k), orNull(f), orNull(c), orNull(a), orNull(e), int(screen), int(noAuto));
}

JNIEXPORT void JNICALL Java_com_plovtek_util_MoreManager_NativeInstallPackage(JNIEnv* env, jclass, jstring appId)
{
    const auto id = text(env, appId);
    MoreManager::nativeInstallPackage(orNull(id));
}

} // extern "C"
