// The phone host reached over JNI.
//
// Every request is a static method of the host class, looked up by name and
// signature at each call so that a host built without some feature simply
// lacks the method. A missing class or method, or a Java exception thrown by
// the host, makes the call do nothing; no exception is ever left pending for
// the engine's next JNI call. Each call takes its JNIEnv from the JavaVM saved
// when the library was loaded.
#pragma once

#include "platform/host.h"

#include <jni.h>

#include <string>

namespace android {

/// The host class, in JNI's slash notation.
inline constexpr const char* kHostClass = "com/tallowfen/wobbetadventurefree/wobbetfree";

class JniHost : public platform::Host {
public:
    void browseWeb(int link) override;
    void weiboReadyPostline(int post) override;
    void fbReadyPostline(int post) override;
    void facebookLogin() override;
    void weiboLogin() override;
    void backKeyClicked() override;
    bool isFacebookLogined() override;
    void playVideo(int video, int mode) override;
    void gameCenterSignIn() override;
    void showLeaderboards() override;
    void showAchievements() override;
    void submitAchievement(int achievement) override;
    void enteredScore(int score, int board) override;

private:
    void callVoid(const char* name, const char* signature, jint a = 0, jint b = 0);
    bool callBool(const char* name, const char* signature);
};

/// The JavaVM saved when the library was loaded, or null.
JavaVM* savedJavaVM();

/// The string's text (modified UTF-8); empty for null, or when the JVM has no memory for it.
std::string utfText(JNIEnv* env, jstring s);

/// The device's locale as Java writes it: the text the host passed, or, when it passed none
/// (null or empty), java.util.Locale.getDefault()'s; empty when neither can be had.
std::string deviceLocale(JNIEnv* env, jstring hostLocale);

}  // namespace android

/// The string's "GB2312" bytes as a new NUL-terminated string the caller frees
/// with free(); null for a null or empty string or when the bytes cannot be had.
char* Jstring2CStr(JNIEnv* env, jstring jstr);

namespace android {
/// Jstring2CStr with any charset name; lets tests reach the failure path.
char* jstringBytes(JNIEnv* env, jstring jstr, const char* charset);
}  // namespace android
