// The native entry points the host's bridge class declares, and the library's
// load hook that makes AndroidManager the game's host.
#include "bridge/Adapter.h"
#include "bridge/Utf16.h"
#include "bridge/dispatch/HostDispatch.h"
#include "engine/Log.h"
#include "platform/android/AndroidManager.h"
#include "platform/android/JniText.h"

#include <jni.h>

#include <string>
#include <vector>

namespace {
// Each entry point turns its Java arguments into plain C++ values and passes them to HostDispatch.
// Strings become UTF-8 and byte arrays become vectors, both held in locals, so the pointers handed
// on stay valid until the dispatch call returns. JNI_OnLoad runs first, when Java loads the
// library, and registers the VM and the host. getStr also sends text back, through toJava.
std::vector<unsigned char> toBytes(JNIEnv* env, jbyteArray a)
{
    if (!a) return {};
    std::vector<unsigned char> out(static_cast<size_t>(env->GetArrayLength(a)));
    if (!out.empty()) env->GetByteArrayRegion(a, 0, jsize(out.size()), reinterpret_cast<jbyte*>(out.data()));
    return out;
}

// A null answer becomes an empty Java string. The length is passed along, since NewString takes
// counted UTF-16 characters rather than terminated text.
jstring toJava(JNIEnv* env, const char* utf8)
{
    const std::u16string u = utf8ToUtf16(utf8 ? utf8 : "");
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
}
} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    // The VM is stored before the host is installed, so the game never has an AndroidManager as
    // host that lacks its VM.
    AndroidManager::setJavaVM(vm);
    Adapter::setHost(AndroidManager::getInstance());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_plovtek_utils_JNIManager_receive(JNIEnv*, jclass, jint code)
{
    HostDispatch::receive(code);
}

JNIEXPORT void JNICALL Java_com_plovtek_utils_JNIManager_receiveInt(JNIEnv*, jclass, jint code, jint value)
{
    HostDispatch::receive(code, int(value));
}

JNIEXPORT void JNICALL Java_com_plovtek_utils_JNIManager_receiveChar(JNIEnv* env, jclass, jint code, jstring text)
{
    // A null Java string arrives here as empty text, so the receiver cannot tell the two apart.
    const std::string t = jstringToUtf8(env, text);
    HostDispatch::receive(code, t.c_str());
}

JNIEXPORT void JNICALL Java_com_plovtek_utils_JNIManager_receiveByte(JNIEnv* env, jclass, jint code, jbyteArray data)
{
    const std::vector<unsigned char> b = toBytes(env, data);
    // The size goes with the pointer because the bytes may contain zeros and have no terminator; a
    // null or empty array gives size 0.
    HostDispatch::receive(code, b.data(), int(b.size()));
}

JNIEXPORT void JNICALL Java_com_plovtek_utils_JNIManager_gameStart(JNIEnv* env, jclass, jboolean meFirst,
                                                                  jbyteArray first, jbyteArray second)
{
    eng::log("Android gamestart");
    const std::vector<unsigned char> a = toBytes(env, first);
    const std::vector<unsigned char> b = toBytes(env, second);
    HostDispatch::gameStart(meFirst == JNI_TRUE, a.data(), int(a.size()), b.data(), int(b.size()));
}

JNIEXPORT void JNICALL Java_com_plovtek_utils_JNIManager_callbackAchievement(JNIEnv* env, jclass, jstring id)
{
    const std::string s = jstringToUtf8(env, id);
    HostDispatch::callbackAchievement(s.c_str());
}

JNIEXPORT jstring JNICALL Java_com_plovtek_utils_JNIManager_getStr(JNIEnv* env, jclass, jstring key)
{
    const std::string k = jstringToUtf8(env, key);
    // The key outlives the conversion, so toJava has copied the answer before k is destroyed.
    return toJava(env, HostDispatch::getStr(k.c_str()));
}

JNIEXPORT jint JNICALL Java_com_plovtek_utils_JNIManager_getWinCount(JNIEnv*, jclass) { return HostDispatch::getWinCount(); }
JNIEXPORT jint JNICALL Java_com_plovtek_utils_JNIManager_getLoseCount(JNIEnv*, jclass) { return HostDispatch::getLoseCount(); }
JNIEXPORT jint JNICALL Java_com_plovtek_utils_JNIManager_getMapLevel(JNIEnv*, jclass) { return HostDispatch::getMapLevel(); }
JNIEXPORT jint JNICALL Java_com_plovtek_utils_JNIManager_getMode(JNIEnv*, jclass) { return HostDispatch::getMode(); }

} // extern "C"
