// The engine entry an Android activity drives (com.plovtek.tessarinth.NativeGame):
// the writable directory and an asset reader handed over once, the surface
// created and resized, one frame step at a time, touches in surface pixels,
// the back key, pause and resume, and quitting. All calls come on one thread,
// the one that draws.
#include "app/AppDelegate.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Utf16.h"
#include "consent/ConsentHosts.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/net/HttpClient.h"
#include "platform/android/AndroidManager.h"
#include "platform/android/JniText.h"
#include "services/PlayerInfo.h"

#include <jni.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
jobject assetReader = nullptr;   // global reference while the game runs
jmethodID readMethod = nullptr;
bool launched = false;

JNIEnv* currentEnv()
{
    JavaVM* vm = AndroidManager::getJavaVM();
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return env;
}

// One packaged file through the activity's reader: byte[] read(String name),
// null when there is no such asset.
bool readAsset(const std::string& name, std::string& out)
{
    JNIEnv* env = currentEnv();
    if (!env || !assetReader) return false;
    const std::u16string u = utf8ToUtf16(name);
    jstring jname = env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
    if (!jname) { env->ExceptionClear(); return false; }
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(assetReader, readMethod, jname));
    env->DeleteLocalRef(jname);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        eng::log("assets: reading %s threw", name.c_str());
        return false;
    }
    if (!bytes) return false;
    out.resize(size_t(env->GetArrayLength(bytes)));
    if (!out.empty()) env->GetByteArrayRegion(bytes, 0, jsize(out.size()), reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    return true;
}

// The asset cache is valid for one version of the assets; without one it is
// made fresh on every start.
std::string assetVersion(JNIEnv* env, jobject reader)
{
    jclass cls = env->GetObjectClass(reader);
    jmethodID m = env->GetMethodID(cls, "version", "()Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    std::string v;
    if (!m) {
        env->ExceptionClear();
    } else {
        auto s = static_cast<jstring>(env->CallObjectMethod(reader, m));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (s) v = jstringToUtf8(env, s);
        if (s) env->DeleteLocalRef(s);
    }
    if (v.empty()) v = "run-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    return v;
}

// Surface pixels (origin top left) to design points (origin bottom left).
eng::Vec2 toDesign(float x, float y)
{
    const eng::Size px = eng::Director::get()->getFrameSize();
    if (px.width <= 0 || px.height <= 0) return {0, 0};
    const eng::Size d = eng::DESIGN_SIZE;
    return {x * d.width / px.width, d.height - y * d.height / px.height};
}

eng::EventDispatcher* events() { return eng::Director::get()->getEventDispatcher(); }
} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeInit(JNIEnv* env, jclass, jstring writableDir,
                                                                           jobject reader)
{
    std::string dir = jstringToUtf8(env, writableDir);
    if (dir.empty()) {
        eng::log("nativeInit: no writable directory; nothing could be saved");
        return JNI_FALSE;
    }
    if (dir.back() != '/') dir += '/';
    eng::Files* files = eng::Files::get();
    files->setWritablePath(dir);
    std::string error;
    if (!ConsentHosts::get().loadFile(dir + ConsentHosts::FILE_NAME, &error)) eng::log("%s", error.c_str());

    if (assetReader) env->DeleteGlobalRef(assetReader);
    assetReader = nullptr;
    files->setSearchPaths({});
    if (!reader) {
        files->setAssetReader(nullptr, "", "");
        return JNI_TRUE;
    }
    jclass cls = env->GetObjectClass(reader);
    readMethod = env->GetMethodID(cls, "read", "(Ljava/lang/String;)[B");
    env->DeleteLocalRef(cls);
    if (!readMethod) {
        env->ExceptionClear();
        eng::log("nativeInit: the asset reader has no byte[] read(String)");
        return JNI_FALSE;
    }
    assetReader = env->NewGlobalRef(reader);
    files->setAssetReader(readAsset, dir + "asset-cache/", assetVersion(env, reader));
    return JNI_TRUE;
}

// The first call opens the display and runs the launch handler; later ones
// are the screen-size handler. The canvas is stretched over the surface and
// each scene keeps its proportions in it, so the density changes nothing of
// the layout.
JNIEXPORT jboolean JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeSurfaceCreated(JNIEnv*, jclass, jint width,
                                                                                     jint height, jfloat)
{
    if (width <= 0 || height <= 0) return JNI_FALSE;
    eng::Director* d = eng::Director::get();
    if (launched) {
        eng::Display::get()->setPixelSize({float(width), float(height)});
        AppDelegate::applicationScreenSizeChanged(width, height);
        return JNI_TRUE;
    }
    eng::DisplayOptions o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    o.headless = driver && std::strcmp(driver, "offscreen") == 0;
    if (!eng::Display::get()->open(o)) return JNI_FALSE;
    d->setHasWindow(true);
    d->setFrameSize({float(width), float(height)});
    if (!eng::Audio::get()->openDevice()) eng::Audio::get()->useNullDevice();
    launched = AppDelegate::applicationDidFinishLaunching();
    return launched ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeSurfaceChanged(JNIEnv* env, jclass cls, jint width,
                                                                                  jint height, jfloat density)
{
    if (launched) Java_com_plovtek_tessarinth_NativeGame_nativeSurfaceCreated(env, cls, width, height, density);
}

namespace {
enum StepAnswer : jint { STEP_END = 0, STEP_SAME = 1, STEP_DRAWN = 2 };

// `seconds` since the last step, held to `limit` so a stall does not
// fast-forward the game; draws always, or only when the frame could differ.
StepAnswer step(float seconds, float limit, bool always)
{
    if (!launched) return STEP_END;
    eng::Director* d = eng::Director::get();
    if (d->isEndRequested()) return STEP_END;
    const float dt = std::clamp(seconds, 0.0f, limit);
    bool drawn = false;
    if (d->isAnimating()) {
        if (eng::Clock::isFixed()) eng::Clock::advance(dt);
        d->stepFrame(dt);
        if (always) eng::Display::get()->renderFrame();
        else drawn = eng::Display::get()->renderFrameIfChanged();
        drawn = drawn || always;
    }
    if (d->isEndRequested()) return STEP_END;
    return drawn ? STEP_DRAWN : STEP_SAME;
}
} // namespace

// One frame: `seconds` since the last one (held to 0.1 s, so a stall does not
// fast-forward the game), always drawn. False once the game has asked to end.
JNIEXPORT jboolean JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeStep(JNIEnv*, jclass, jfloat seconds)
{
    return step(float(seconds), 0.1f, true) == STEP_END ? JNI_FALSE : JNI_TRUE;
}

// One frame that is drawn only when it could differ from the last one drawn:
// 0 once the game has asked to end, 1 when nothing was drawn (keep showing the
// last frame, swap no buffers), 2 when a new frame was drawn to present. An
// activity that waited as nativeIdleSeconds allowed passes the whole wait; a
// stall beyond it still counts as at most 0.1 s more.
JNIEXPORT jint JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeStepFrame(JNIEnv*, jclass, jfloat seconds,
                                                                            jfloat waited)
{
    return step(float(seconds), std::max(0.0f, float(waited)) + 0.1f, false);
}

// How long the activity may wait before the next nativeStepFrame, in seconds,
// unless a touch, a key or a host call comes first: 0 while something moves,
// the time to the next timer otherwise, -1 when only input can change anything.
JNIEXPORT jfloat JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeIdleSeconds(JNIEnv*, jclass)
{
    if (!launched) return -1;
    return jfloat(eng::Director::get()->idleFor());
}

// The surface's insets in pixels (a notch, rounded corners, the gesture bar,
// from the window's WindowInsets): bars and buttons stay clear of them. May
// come before or after the surface; negative values count as 0.
JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeSafeArea(JNIEnv*, jclass, jint top, jint right,
                                                                           jint bottom, jint left)
{
    const auto px = [](jint v) { return float(std::max(0, int(v))); };
    const SafeInsets insets{px(top), px(right), px(bottom), px(left)};
    if (launched) AppDelegate::applicationSafeAreaChanged(insets);
    else SafeareaManager::getInstance()->setSafeInsets(insets);   // the launch fits with them
}

JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeTouchDown(JNIEnv*, jclass, jfloat x, jfloat y)
{
    if (launched) events()->touchBegan(toDesign(x, y));
}

JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeTouchMove(JNIEnv*, jclass, jfloat x, jfloat y)
{
    if (launched && events()->isTouchDown()) events()->touchMoved(toDesign(x, y));
}

JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeTouchUp(JNIEnv*, jclass, jfloat x, jfloat y)
{
    if (launched && events()->isTouchDown()) events()->touchEnded(toDesign(x, y));
}

JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeTouchCancel(JNIEnv*, jclass)
{
    if (launched && events()->isTouchDown()) events()->touchCancelled();
}

JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeBackKey(JNIEnv*, jclass)
{
    if (!launched) return;
    events()->keyPressed(eng::KeyCode::Back);
    events()->keyReleased(eng::KeyCode::Back);
}

// The background handler: the frame loop stops and the save reaches the disk
// (a process in the background may be killed without notice).
JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativePause(JNIEnv*, jclass)
{
    if (!launched) return;
    if (events()->isTouchDown()) events()->touchCancelled();
    AppDelegate::applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeResume(JNIEnv*, jclass)
{
    if (launched) AppDelegate::applicationWillEnterForeground();
}

// The activity ends: the newest record reaches the disk (and a waiting upload
// the host), then the game lets go of the display and the reader.
JNIEXPORT void JNICALL Java_com_plovtek_tessarinth_NativeGame_nativeQuit(JNIEnv* env, jclass)
{
    PlayerInfo::getInstance()->flush();
    eng::Settings::get()->flush();
    if (launched) {
        eng::HttpClient::get()->cancelAll();
        eng::Director::get()->reset();
        eng::Audio::get()->close();
        eng::Display::get()->close();
        launched = false;
    }
    eng::Files::get()->setAssetReader(nullptr, "", "");
    if (assetReader) env->DeleteGlobalRef(assetReader);
    assetReader = nullptr;
}

} // extern "C"
