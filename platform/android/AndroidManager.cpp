/*
 * Carries calls from the game to static Java methods through JNI. Each call follows the same path:
 * HostMethod finds the environment, class and method, LocalRefs builds the Java arguments if there
 * are any, the call is made, and settle clears an exception. The send overloads do this
 * themselves, and the other calls share the small host functions. The one piece of shared state is
 * the Java VM pointer, which setJavaVM must store first; until then calls do nothing and the
 * getters return an empty string or false.
 */
#include "platform/android/AndroidManager.h"

#include "bridge/Utf16.h"
#include "engine/Log.h"
#include "platform/android/JniText.h"

#include <cstring>

namespace {
JavaVM* javaVM = nullptr;

// A JNIEnv belongs to one thread, so it is looked up for each call and not stored.
JNIEnv* currentEnv()
{
    if (!javaVM) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = javaVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    // Only a detached thread can be helped by attaching it; any other result, such as an
    // unsupported JNI version, gives up.
    if (state != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two forms.
    if (javaVM->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (javaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    return env;
}

// A host static method found for one call; the class reference goes with it.
class HostMethod {
public:
    // The name is kept as a pointer for the log in settle, so it must outlive the object; the
    // callers pass literals.
    HostMethod(const char* name, const char* signature, const char* cls = AndroidManager::HOST_CLASS) : name_(name)
    {
        env_ = currentEnv();
        if (!env_) return;
        cls_ = env_->FindClass(cls);
        // A failed FindClass leaves an exception pending, and further JNI lookups are not allowed
        // until it is cleared.
        if (!cls_) { env_->ExceptionClear(); return; }
        id_ = env_->GetStaticMethodID(cls_, name, signature);
        // A host without this method: NoSuchMethodError is pending; the call becomes a no-op.
        if (!id_) env_->ExceptionClear();
    }
    ~HostMethod()
    {
        // Native code that does not return to Java gets no automatic release of local references,
        // so they would pile up in the VM's table.
        if (env_ && cls_) env_->DeleteLocalRef(cls_);
    }
    // A copy would delete the same class reference a second time.
    HostMethod(const HostMethod&) = delete;
    HostMethod& operator=(const HostMethod&) = delete;

    // The id is set only after the environment and the class were found, so this one test covers
    // all three.
    explicit operator bool() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }
    jmethodID id() const { return id_; }

    // A host method that throws must not leave the exception pending in the game's thread.
    void settle() const
    {
        // Uses env_ without a check, so it may be called only after the method tested true.
        if (env_->ExceptionCheck()) {
            env_->ExceptionClear();
            eng::log("host call %s threw", name_);
        }
    }

private:
    const char* name_;
    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
    jmethodID id_ = nullptr;
};

// Local references made for one call's arguments, released when it returns.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs()
    {
        for (int i = 0; i < count_; ++i)
            if (refs_[i]) env_->DeleteLocalRef(refs_[i]);
    }
    jstring text(const char* utf8)
    {
        // Goes through UTF-16 because NewStringUTF expects Java's modified UTF-8, which encodes
        // characters beyond U+FFFF differently. A null pointer becomes an empty Java string, not a
        // Java null.
        const std::u16string u = utf8ToUtf16(utf8 ? std::string_view(utf8) : std::string_view());
        jstring s = env_->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
        return keep(s);
    }
    jbyteArray bytes(const unsigned char* data, int length)
    {
        jbyteArray a = env_->NewByteArray(length);
        // The bytes are copied into the Java array, so the caller's buffer is not needed after the
        // call. An empty array is passed on without a copy.
        if (a && length > 0) env_->SetByteArrayRegion(a, 0, length, reinterpret_cast<const jbyte*>(data));
        return keep(a);
    }

private:
    template <class T>
    T keep(T ref)
    {
        // Only the first MAX references are remembered for release. The largest call here makes
        // three, so a method with more than four object arguments needs a larger MAX.
        if (count_ < MAX) refs_[count_++] = ref;
        return ref;
    }
    static constexpr int MAX = 4;
    JNIEnv* env_;
    jobject refs_[MAX] = {};
    int count_ = 0;
};

std::string hostText(const char* name, const char* cls = AndroidManager::HOST_CLASS)
{
    HostMethod m(name, "()Ljava/lang/String;", cls);
    if (!m) return {};
    jstring s = static_cast<jstring>(m.env()->CallStaticObjectMethod(m.cls(), m.id()));
    // Comes before the text is read, because the conversion must not start with an exception
    // pending.
    m.settle();
    // A host method that returns null reads as an empty text, the same as a missing method.
    if (!s) return {};
    // Copy the characters out before the host string is released.
    std::string text = jstringToUtf8(m.env(), s);
    m.env()->DeleteLocalRef(s);
    return text;
}

void hostVoid(const char* name)
{
    HostMethod m(name, "()V");
    if (!m) return;
    m.env()->CallStaticVoidMethod(m.cls(), m.id());
    m.settle();
}

void hostOpenUrl(const char* name, const char* cls, const char* url)
{
    HostMethod m(name, "(Ljava/lang/String;)V", cls);
    if (!m) return;
    // Declared after m and outside the call expression, so the argument references live until the
    // host method has returned.
    LocalRefs refs(m.env());
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), refs.text(url));
    m.settle();
}

bool hostBool(const char* name)
{
    HostMethod m(name, "()Z");
    // A missing method reads as false, so callers cannot tell it from a host that answers no.
    if (!m) return false;
    const jboolean b = m.env()->CallStaticBooleanMethod(m.cls(), m.id());
    m.settle();
    return b == JNI_TRUE;
}
} // namespace

AndroidManager* AndroidManager::getInstance()
{
    // Created at the first use and never deleted, so it stays usable while other static objects
    // are being destroyed at exit.
    static AndroidManager* instance = new AndroidManager();
    return instance;
}

void AndroidManager::setJavaVM(JavaVM* vm) { javaVM = vm; }
JavaVM* AndroidManager::getJavaVM() { return javaVM; }

void AndroidManager::send(int code)
{
    // The signature picks the Java overload: (I)V takes one int and returns nothing. It must match
    // the host's declaration exactly, or the lookup fails and nothing is sent.
    HostMethod m("send", "(I)V");
    if (!m) return;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), jint(code));
    m.settle();
}

void AndroidManager::send(int code, int value)
{
    HostMethod m("send", "(II)V");
    if (!m) return;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), jint(code), jint(value));
    m.settle();
}

void AndroidManager::send(int code, const char* text)
{
    HostMethod m("send", "(ILjava/lang/String;)V");
    if (!m) return;
    LocalRefs refs(m.env());
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), jint(code), refs.text(text));
    m.settle();
}

void AndroidManager::send(int code, const char* text, int value)
{
    HostMethod m("send", "(ILjava/lang/String;I)V");
    if (!m) return;
    LocalRefs refs(m.env());
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), jint(code), refs.text(text), jint(value));
    m.settle();
}

void AndroidManager::send(int code, const char* a, const char* b, const char* c)
{
    HostMethod m("send", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!m) return;
    LocalRefs refs(m.env());
    // Three strings make three references, all released when refs goes out of scope.
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), jint(code), refs.text(a), refs.text(b), refs.text(c));
    m.settle();
}

void AndroidManager::send(int code, const unsigned char* data, int length)
{
    HostMethod m("send", "(I[B)V");
    if (!m) return;
    LocalRefs refs(m.env());
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), jint(code), refs.bytes(data, length));
    m.settle();
}

void AndroidManager::send(int code, int value, const unsigned char* data, int length)
{
    // [B stands for a Java byte array; the length is not sent separately, since the array carries
    // it.
    HostMethod m("send", "(II[B)V");
    if (!m) return;
    LocalRefs refs(m.env());
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), jint(code), jint(value), refs.bytes(data, length));
    m.settle();
}

std::string AndroidManager::getAppName() { return hostText("getAppName"); }
std::string AndroidManager::getVersionName() { return hostText("getVersionName"); }
std::string AndroidManager::getLanguage() { return hostText("getLanguage"); }
std::string AndroidManager::getNational() { return hostText("getNational"); }

void AndroidManager::ump_showPrivacyOptions() { hostVoid("ump_showPrivacyOptions"); }
void AndroidManager::ump_consentRequest() { hostVoid("ump_consentRequest"); }
bool AndroidManager::ump_getConsentOn() { return hostBool("ump_getConsentOn"); }
bool AndroidManager::ump_getConsentProcessEnd() { return hostBool("ump_getConsentProcessEnd"); }

// The agm_ and gdpr_ calls name their own host classes, so a host lacking one of these loses only
// the calls that use it.
std::string AndroidManager::agm_getLanguage() { return hostText("agm_getLanguage", AGREE_CLASS); }
std::string AndroidManager::agm_getPackage() { return hostText("agm_getPackage", AGREE_CLASS); }
void AndroidManager::agm_openUrl(const char* url) { hostOpenUrl("agm_openUrl", AGREE_CLASS, url); }
std::string AndroidManager::gdpr_getCountry() { return hostText("gdpr_getCountry", GDPR_CLASS); }
void AndroidManager::gdpr_openUrl(const char* url) { hostOpenUrl("gdpr_openUrl", GDPR_CLASS, url); }
