// Native side of the JVM test of the game in the library: the off-screen
// surface the phone would give, a fixed frame step, the frame read back and a
// look at where the game is. Built only into the test copy of the library.
#include "jni_host.h"
#include "phone_game.h"

#include "audio/audio_service.h"
#include "backend/gles_device.h"
#include "backend/offscreen_gl.h"
#include "base/log.h"
#include "core/director.h"
#include "scenes/map/stage_map_base.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/recipe_scene.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<wisp::OffscreenGl>& surface() {
    static std::unique_ptr<wisp::OffscreenGl> s;
    return s;
}

std::unique_ptr<wisp::LogCapture>& capture() {
    static std::unique_ptr<wisp::LogCapture> c;
    return c;
}

}  // namespace

extern "C" {

// An ES 2 context on a pixel buffer, current on the calling thread; null, or why not.
JNIEXPORT jstring JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_makeSurface(
    JNIEnv* env, jclass, jint width, jint height) {
    std::string why;
    surface().reset();  // a second call stands for a host that let its context go
    surface() = wisp::OffscreenGl::create(width, height, &why);
    if (surface()) return nullptr;
    return env->NewStringUTF(why.c_str());
}

JNIEXPORT jstring JNICALL
Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_glRenderer(JNIEnv* env, jclass) {
    return env->NewStringUTF(surface() ? surface()->renderer().c_str() : "");
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_fixedFrames(JNIEnv*,
                                                                                                 jclass,
                                                                                                 jfloat step,
                                                                                                 jlong seed) {
    android::PhoneGame::shared().setFixedStep(step);
    android::PhoneGame::shared().setSeed(static_cast<uint64_t>(seed));
}

// The last frame as RGBA rows from the top; null before start.
JNIEXPORT jbyteArray JNICALL
Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_readFrame(JNIEnv* env, jclass) {
    wisp::GlesDevice* device = android::PhoneGame::shared().device();
    if (!device) return nullptr;
    wisp::Image image = device->readPixels();
    const auto n = static_cast<jsize>(image.rgba.size());
    jbyteArray out = env->NewByteArray(n);
    if (out) env->SetByteArrayRegion(out, 0, n, reinterpret_cast<const jbyte*>(image.rgba.data()));
    return out;
}

// Keeps every log line from now on (and the ones kept so far go).
JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_keepLog(JNIEnv*,
                                                                                             jclass) {
    capture().reset();
    capture() = std::make_unique<wisp::LogCapture>();
}

// The lines kept since keepLog, one per line; they are forgotten.
JNIEXPORT jstring JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_takeLog(JNIEnv* env,
                                                                                                jclass) {
    std::string joined;
    if (capture()) {
        for (const std::string& line : capture()->lines()) joined += line + "\n";
        capture()->clear();
    }
    return env->NewStringUTF(joined.c_str());
}

// Where the game is: "menu step=N", "map stage=N", "other" or "none", then " paused" when it is.
JNIEXPORT jstring JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_whereIs(JNIEnv* env,
                                                                                                jclass) {
    std::string where = "none";
    if (RecipeScene* screen = runningRecipeScene()) {
        where = "other";
        if (auto* menu = dynamic_cast<MenuScene*>(screen))
            where = "menu step=" + std::to_string(menu->getLogoStep());
        else if (auto* map = dynamic_cast<LevelScene*>(screen))
            where = "map stage=" + std::to_string(map->stage);
    }
    if (wisp::Director::shared().isPaused()) where += " paused";
    return env->NewStringUTF(where.c_str());
}

// The game's sound requests as the engine makes them, to see what reaches the sound class.
JNIEXPORT jint JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_playEffect(
    JNIEnv* env, jclass, jstring name, jboolean loop) {
    return static_cast<jint>(wisp::audio().playEffect(android::utfText(env, name), loop == JNI_TRUE));
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_stopEffect(JNIEnv*,
                                                                                                jclass,
                                                                                                jint id) {
    wisp::audio().stopEffect(static_cast<wisp::SoundId>(id));
}

JNIEXPORT jboolean JNICALL
Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_isEffectPlaying(JNIEnv*, jclass, jint id) {
    return wisp::audio().isEffectPlaying(static_cast<wisp::SoundId>(id)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_setVolumes(
    JNIEnv*, jclass, jfloat effects, jfloat music) {
    wisp::audio().setEffectsVolume(effects);
    wisp::audio().setBackgroundMusicVolume(music);
}

// The GL error the current context has recorded (GL_NO_ERROR: none), and it is cleared.
JNIEXPORT jint JNICALL Java_com_tallowfen_wobbetadventurefree_bridgetest_PhoneDriver_glError(JNIEnv*,
                                                                                             jclass) {
    return static_cast<jint>(glGetError());
}

}  // extern "C"
