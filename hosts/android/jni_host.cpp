/*
 * Reaches Java from C++ one call at a time and copies Java text into C++ memory. A StaticMethod
 * takes the calling thread's env, finds the class and method, and holds the class until it is
 * destroyed; callers test it before the call and ask threw() after. The JniHost requests do this
 * through callVoid() and callBool(). The string helpers run their JNI steps as chains in which a
 * failed step skips the later ones, and they clear the exception themselves.
 */
#include "jni_host.h"

#include "jni_call.h"

#include "base/log.h"

#include <cstdlib>
#include <cstring>

namespace android {

using wisp::logLine;

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

namespace {

JNIEnv* currentEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        logLine("JNI: this thread is not attached to the JVM; host call dropped");
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

}  // namespace

StaticMethod::StaticMethod(JavaVM* vm, const char* className, const char* name, const char* signature,
                           bool log)
    : env_(currentEnv(vm)) {
    // With no env the class and method stay null, so the object tests false and the destructor has
    // nothing to delete.
    if (!env_) return;
    class_ = env_->FindClass(className);
    if (!class_) {
        // A failed lookup leaves its exception pending, and most JNI functions must not be called
        // in that state, so it is cleared even when nothing is logged.
        clearException(env_);  // NoClassDefFoundError
        if (log) logLine("JNI: host class %s not found", className);
        return;
    }
    method_ = env_->GetStaticMethodID(class_, name, signature);
    if (!method_) {
        clearException(env_);  // NoSuchMethodError
        if (log) logLine("JNI: host method %s %s not found", name, signature);
    }
    // Only the pointer is kept, so the name must outlive this object; the callers here pass string
    // literals.
    name_ = name;
}

StaticMethod::~StaticMethod() {
    // class_ is set only after env_ proved non-null, so one test covers both. Undeleted, the local
    // reference would last until the native call returns to Java.
    if (class_) env_->DeleteLocalRef(class_);
}

bool StaticMethod::threw() const {
    // Asking clears the exception, so a second threw() after the same call gives false.
    if (!clearException(env_)) return false;
    logLine("JNI: host method %s threw; ignored", name_);
    return true;
}

void JniHost::callVoid(const char* name, const char* signature, jint a, jint b) {
    StaticMethod m(savedJavaVM(), kHostClass, name, signature);
    if (!m) return;
    // Both slots are filled, but JNI reads only as many as the signature has parameters: "()V"
    // takes none, "(I)V" the first and "(II)V" both, so enteredScore(300, 2) sends 300 and then 2.
    jvalue args[2];
    args[0].i = a;
    args[1].i = b;
    m.env()->CallStaticVoidMethodA(m.cls(), m.id(), args);
    m.threw();
}

bool JniHost::callBool(const char* name, const char* signature) {
    StaticMethod m(savedJavaVM(), kHostClass, name, signature);
    if (!m) return false;
    const jboolean answer = m.env()->CallStaticBooleanMethodA(m.cls(), m.id(), nullptr);
    if (m.threw()) return false;
    return answer == JNI_TRUE;
}

// The signature is part of the lookup: if it differs from the Java method's, the request finds
// nothing and is dropped with a log line.
void JniHost::browseWeb(int link) { callVoid("browseWeb", "(I)V", link); }
void JniHost::weiboReadyPostline(int post) { callVoid("onWeiboReadyPostline", "(I)V", post); }
void JniHost::fbReadyPostline(int post) { callVoid("onFBReadyPostline", "(I)V", post); }
void JniHost::facebookLogin() { callVoid("onFacebookLogin", "()V"); }
void JniHost::weiboLogin() { callVoid("onWeiboLogin", "()V"); }
void JniHost::backKeyClicked() { callVoid("onBackKeyClicked", "()V"); }
bool JniHost::isFacebookLogined() { return callBool("isFacebookLogined", "()Z"); }
void JniHost::playVideo(int video, int mode) { callVoid("playVideo", "(II)V", video, mode); }
void JniHost::gameCenterSignIn() { callVoid("onGameCenterSignIn", "()V"); }
void JniHost::showLeaderboards() { callVoid("onShowLeaderboardsRequested", "()V"); }
void JniHost::showAchievements() { callVoid("onShowAchievementsRequested", "()V"); }
void JniHost::submitAchievement(int achievement) { callVoid("submitAchievement", "(I)V", achievement); }
void JniHost::enteredScore(int score, int board) { callVoid("onEnteredScore", "(II)V", score, board); }

char* jstringBytes(JNIEnv* env, jstring jstr, const char* charset) {
    if (!env || !jstr) return nullptr;
    // Each step runs only when the one before left no exception pending.
    char* result = nullptr;
    // Calls Java's own String.getBytes(charset), since JNI itself hands out text only as UTF-16 or
    // modified UTF-8.
    jclass stringClass = env->FindClass("java/lang/String");
    jstring charsetName = stringClass ? env->NewStringUTF(charset) : nullptr;
    jmethodID getBytes =
        charsetName ? env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B") : nullptr;
    auto bytes =
        getBytes ? static_cast<jbyteArray>(env->CallObjectMethod(jstr, getBytes, charsetName)) : nullptr;
    if (clearException(env)) {
        // UnsupportedEncodingException or OutOfMemoryError: no bytes.
        logLine("JNI: string has no %s bytes", charset);
    } else if (bytes) {
        const jsize length = env->GetArrayLength(bytes);
        if (length > 0) {
            // One byte more than the text for the NUL: 4 bytes take 5, with the NUL at result[4].
            // It must come from malloc() because the caller releases it with free().
            result = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
            if (result) {
                env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(result));
                result[length] = '\0';
            }
        }
    }
    if (bytes) env->DeleteLocalRef(bytes);
    if (charsetName) env->DeleteLocalRef(charsetName);
    if (stringClass) env->DeleteLocalRef(stringClass);
    return result;
}

std::string utfText(JNIEnv* env, jstring s) {
    std::string out;
    if (!s) return out;
    if (const char* chars = env->GetStringUTFChars(s, nullptr)) {
        // Copied before the release because the characters belong to the JVM. Modified UTF-8
        // writes U+0000 as two bytes, so the copy does not stop early at one.
        out = chars;
        env->ReleaseStringUTFChars(s, chars);
    } else {
        clearException(env);  // OutOfMemoryError
    }
    return out;
}

std::string deviceLocale(JNIEnv* env, jstring hostLocale) {
    if (!env) return {};
    if (std::string passed = utfText(env, hostLocale); !passed.empty()) return passed;
    // A host that says nothing still runs on a device with a language: Java's default locale.
    // Each step runs only when the one before left no exception pending.
    std::string result;
    jclass localeClass = env->FindClass("java/util/Locale");
    bool failed = clearException(env);
    jmethodID getDefault = !failed && localeClass
                               ? env->GetStaticMethodID(localeClass, "getDefault", "()Ljava/util/Locale;")
                               : nullptr;
    // Once failed is set it stays set, and the remaining steps and checks are skipped.
    failed = failed || clearException(env);
    jobject locale = !failed && getDefault ? env->CallStaticObjectMethod(localeClass, getDefault) : nullptr;
    failed = failed || clearException(env);
    jmethodID toString =
        !failed && locale ? env->GetMethodID(localeClass, "toString", "()Ljava/lang/String;") : nullptr;
    failed = failed || clearException(env);
    // Locale.toString() joins language and country, as in en_US.
    auto text = !failed && toString ? static_cast<jstring>(env->CallObjectMethod(locale, toString)) : nullptr;
    failed = failed || clearException(env);
    if (failed)
        logLine("JNI: the device's locale cannot be read; English it is");
    else
        result = utfText(env, text);
    if (text) env->DeleteLocalRef(text);
    if (locale) env->DeleteLocalRef(locale);
    if (localeClass) env->DeleteLocalRef(localeClass);
    return result;
}

}  // namespace android

char* Jstring2CStr(JNIEnv* env, jstring jstr) { return android::jstringBytes(env, jstr, "GB2312"); }
