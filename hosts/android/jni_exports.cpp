// What the Java side sees of the library: its load hook, the four host
// notifications, and the calls of the host's GL renderer that run the game
// (start, frame, surface size, touches, back key, pause and resume). The names
// are fixed by the host class and must stay unmangled; nothing else is
// exported (exports.map).
#include "jni_host.h"
#include "phone_game.h"
#include "phone_log.h"

#include "base/log.h"
#include "platform/host.h"

#include <string>
#include <vector>

namespace {
// Set in JNI_OnLoad and cleared in JNI_OnUnload. Each StaticMethod gets its env through this
// pointer, so a Java call made outside that span finds no VM and does nothing.
JavaVM* gVm = nullptr;
android::JniHost* gHost = nullptr;
}  // namespace

JavaVM* android::savedJavaVM() { return gVm; }

namespace {

// Pointer ids and surface positions of one touch event, three arrays of one length.
void touches(JNIEnv* env, wisp::TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // GetArrayLength() must not be given null, so a null ids array gets -1 here and is turned away
    // by the next test.
    const jsize n = ids ? env->GetArrayLength(ids) : -1;
    // The null tests stand first so that the length calls after them get real arrays. The lengths
    // must agree because n elements are copied from each array below: 2 ids with 3 xs drops the
    // whole event.
    if (!ids || !xs || !ys || env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) {
        wisp::logLine("wobbet: a touch event needs ids, x and y of one length; ignored");
        return;
    }
    // An empty event gets this far with n = 0; nothing is copied, and PhoneGame::touches()
    // dispatches nothing for an empty list.
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    std::vector<android::PhoneTouch> fingers;
    // Joins the parallel arrays into one record per finger: ids {4, 7}, xs {10, 20} and ys {30,
    // 40} become {4, 10, 30} and {7, 20, 40}.
    for (jsize i = 0; i < n; ++i) fingers.push_back({id[i], x[i], y[i]});
    android::PhoneGame::shared().touches(phase, fingers);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    android::sendLogToSystemLog();  // on a phone; elsewhere lines stay on stderr
    // Saved before the host is installed, because the host's calls reach Java through
    // savedJavaVM().
    gVm = vm;
    // A function static, so the pointer given to installHost() stays good after this function
    // returns.
    static android::JniHost host;
    gHost = &host;
    platform::installHost(gHost);
    // Names the JNI level the library needs; currentEnv() asks GetEnv() for the same one.
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    // Removes the host only if it is still the one installed by JNI_OnLoad; another host put in
    // its place is left alone.
    if (platform::currentHost() == gHost) platform::installHost(nullptr);
    gVm = nullptr;
    android::sendLogToStderr();
}

// The jobject parameter fits an instance method on the Java side, as in the other notifications,
// while the renderer's calls below take a jclass and are static there.
JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_onFinishVideoActivity(JNIEnv*,
                                                                                               jobject) {
    platform::notifyVideoFinished();
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_onWeiboLoginFinished(JNIEnv*,
                                                                                              jobject) {
    platform::notifyWeiboLoginFinished();
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_onFBLoginFinished(JNIEnv*, jobject) {
    platform::notifyFacebookLoginFinished();
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_onFinishGameActivity(JNIEnv*,
                                                                                              jobject) {
    platform::notifyGameActivityFinished();
}

// The host's GL renderer, on its GL thread with the surface's context current.

JNIEXPORT jboolean JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameStart(
    JNIEnv* env, jclass, jint width, jint height, jstring assetRoot, jstring settingsFile, jstring locale) {
    // A null string arrives as empty text. On a first start that is refused for the asset root and
    // the settings file, while the locale falls back to the device's own.
    android::StartRequest r;
    r.width = width;
    r.height = height;
    r.assetRoot = android::utfText(env, assetRoot);
    r.settingsFile = android::utfText(env, settingsFile);
    r.locale = android::deviceLocale(env, locale);
    // Java may call this again when its surface is made anew; start() then keeps the running game
    // and answers whether it can draw on the current context.
    return android::PhoneGame::shared().start(r) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameDrawFrame(JNIEnv*, jclass) {
    // Runs a turn of the director's main loop, so play advances only while the host keeps asking
    // for frames.
    android::PhoneGame::shared().drawFrame();
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameSurfaceChanged(JNIEnv*, jclass,
                                                                                            jint width,
                                                                                            jint height) {
    android::PhoneGame::shared().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameTouchesBegan(JNIEnv* env, jclass,
                                                                                          jintArray ids,
                                                                                          jfloatArray xs,
                                                                                          jfloatArray ys) {
    touches(env, wisp::TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameTouchesMoved(JNIEnv* env, jclass,
                                                                                          jintArray ids,
                                                                                          jfloatArray xs,
                                                                                          jfloatArray ys) {
    touches(env, wisp::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameTouchesEnded(JNIEnv* env, jclass,
                                                                                          jintArray ids,
                                                                                          jfloatArray xs,
                                                                                          jfloatArray ys) {
    touches(env, wisp::TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameTouchesCancelled(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // Cancelled frees the finger ids in PhoneGame just as Ended does; only the phase passed on to
    // the director differs.
    touches(env, wisp::TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameBackKey(JNIEnv*, jclass) {
    android::PhoneGame::shared().backKey();
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gamePause(JNIEnv*, jclass) {
    // Before a successful gameStart this is logged once and dropped, as are frames, touches, size
    // changes, the back key and resume.
    android::PhoneGame::shared().pause();
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_wobbetfree_gameResume(JNIEnv*, jclass) {
    android::PhoneGame::shared().resume();
}

}  // extern "C"
