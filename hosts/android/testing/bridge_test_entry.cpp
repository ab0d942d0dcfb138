// Native side of the JVM bridge test: drives each facade once with known
// arguments so the Java driver can compare what its host class received.
// Built only into the test copy of the library.
#include "jni_host.h"

#include "platform/game_center_platform.h"
#include "platform/http_platform.h"
#include "platform/recording_host.h"
#include "platform/video_platform.h"
#include "progress/store.h"
#include "scenes/language.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

platform::RecordingHostCallbacks& recordedCallbacks() {
    static platform::RecordingHostCallbacks callbacks;
    return callbacks;
}

jstring toJava(JNIEnv* env, const std::string& s) { return env->NewStringUTF(s.c_str()); }

jbyteArray toJavaBytes(JNIEnv* env, char* cstr) {
    if (!cstr) return nullptr;
    const auto length = static_cast<jsize>(std::strlen(cstr));
    jbyteArray out = env->NewByteArray(length);
    if (out) env->SetByteArrayRegion(out, 0, length, reinterpret_cast<const jbyte*>(cstr));
    std::free(cstr);
    return out;
}

}  // namespace

extern "C" {

// Calls every facade once; answers "logined=<bool> pending=<calls that left an exception>".
JNIEXPORT jstring JNICALL
Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_runFacades(JNIEnv* env, jclass) {
    int pending = 0;
    auto check = [&] {
        if (env->ExceptionCheck()) {
            ++pending;
            env->ExceptionClear();
        }
    };
    HTTPPlatform::onBrowseWeb(3);
    check();
    HTTPPlatform::onWeiboReadyPostline(10);
    check();
    HTTPPlatform::onFBReadyPostline(2);
    check();
    HTTPPlatform::onFacebookLogin();
    check();
    HTTPPlatform::onWeiboLogin();
    check();
    HTTPPlatform::onBackBtnClicked();
    check();
    const bool logined = HTTPPlatform::isFacebookLogined();
    check();
    VideoPlatform::playVideo(13, 1, nullptr);
    check();
    GameCenterPlatform::onGameCenterSignIn();
    check();
    GameCenterPlatform::onShowLeaderboards();
    check();
    GameCenterPlatform::onShowAchievement();
    check();
    GameCenterPlatform::onSubmitAchievement(6);
    check();
    GameCenterPlatform::onSubmitScore(4200, 5);
    check();
    return toJava(
        env, std::string("logined=") + (logined ? "true" : "false") + " pending=" + std::to_string(pending));
}

// Calls one facade from a thread the JVM has never seen.
JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_browseFromNativeThread(
    JNIEnv*, jclass, jint link) {
    std::thread([link] { HTTPPlatform::onBrowseWeb(link); }).join();
}

JNIEXPORT void JNICALL
Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_installRecordingCallbacks(JNIEnv*, jclass,
                                                                                         jboolean install) {
    recordedCallbacks().clear();
    platform::installHostCallbacks(install ? &recordedCallbacks() : nullptr);
}

// The notifications that reached the recording callbacks, joined with ",".
JNIEXPORT jstring JNICALL
Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_callbackEvents(JNIEnv* env, jclass) {
    std::string joined;
    for (const auto& e : recordedCallbacks().events()) joined += (joined.empty() ? "" : ",") + e;
    return toJava(env, joined);
}

JNIEXPORT jint JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_storedInt(JNIEnv* env,
                                                                                                jclass,
                                                                                                jstring key) {
    return progress::getInt(android::utfText(env, key));
}

JNIEXPORT jbyteArray JNICALL
Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_cstrBytes(JNIEnv* env, jclass, jstring s) {
    return toJavaBytes(env, Jstring2CStr(env, s));
}

JNIEXPORT jbyteArray JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_cstrBytesIn(
    JNIEnv* env, jclass, jstring s, jstring charset) {
    const std::string name = android::utfText(env, charset);
    return toJavaBytes(env, android::jstringBytes(env, s, name.c_str()));
}

// The language code the game reads from a gameStart locale argument (null or empty: the
// device's own, from Java's default locale).
JNIEXPORT jint JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_BridgeDriver_startLanguageCode(
    JNIEnv* env, jclass, jstring locale) {
    return language::codeOf(language::localeText(android::deviceLocale(env, locale)));
}

}  // extern "C"
