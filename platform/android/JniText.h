#pragma once
// A Java string as UTF-8, copied out through its UTF-16 characters (JNI's own
// "modified UTF-8" differs for NUL and for characters outside the BMP).
#include "bridge/Utf16.h"

#include <jni.h>

#include <string>

inline std::string jstringToUtf8(JNIEnv* env, jstring s)
{
    if (!s) return {};
    const jsize n = env->GetStringLength(s);
    std::u16string u(static_cast<size_t>(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
    return utf16ToUtf8(u);
}
