// What the Java side sees of the library: its load hook and the four host
// notifications. The names are fixed by the host class and must stay unmangled.
#include "jni_host.h"

#include "platform/host.h"

namespace {
JavaVM* gVm = nullptr;
android::JniHost* gHost = nullptr;
}  // namespace

JavaVM* android::savedJavaVM() { return gVm; }

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    gVm = vm;
    static android::JniHost host;
    gHost = &host;
    platform::installHost(gHost);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    if (platform::currentHost() == gHost) platform::installHost(nullptr);
    gVm = nullptr;
}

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

}  // extern "C"
