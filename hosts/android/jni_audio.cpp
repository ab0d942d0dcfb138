/*
 * Turns the engine's sound requests into static calls on the Java sound class. A sound name is
 * first resolved to a full path; then the method is looked up, called and checked for a Java
 * exception. Requests without a path go through call() or ask(), those with one through
 * callWithPath(), and playEffect() does the whole sequence itself because it sends an id as well.
 * reported_ and missing_ remember which names have already been logged.
 */
#include "jni_audio.h"

#include "jni_call.h"
#include "jni_host.h"

#include "base/log.h"
#include "io/asset_locator.h"

#include <string>

namespace android {

using wisp::logLine;

namespace {

// One line per missing method, not one per frame of a fade.
bool found(const StaticMethod& m, const char* method, std::set<std::string>& missing) {
    if (m) return true;
    // Without an env the method was not looked up at all, so its name is not recorded and a real
    // miss later still gets its line.
    if (m.env() && missing.insert(method).second)
        logLine("JniAudio: %s.%s is missing; that sound request does nothing", kSoundClass, method);
    return false;
}

}  // namespace

std::optional<std::string> JniAudio::path(std::string_view name) {
    std::optional<std::string> full = wisp::AssetLocator::shared().find(name);
    // insert() gives true only for a new name, which keeps the log to one line per sound. A
    // string_view need not end in NUL, hence the explicit length.
    if (!full && reported_.insert(std::string(name)).second)
        logLine("JniAudio: sound '%.*s' is missing or outside the assets; it plays nothing",
                static_cast<int>(name.size()), name.data());
    return full;
}

void JniAudio::call(const char* method, const char* signature, const jvalue* args) const {
    // The lookup's own logging is off because found() reports a miss, and only once.
    StaticMethod m(savedJavaVM(), kSoundClass, method, signature, false);
    if (!found(m, method, missing_)) return;
    m.env()->CallStaticVoidMethodA(m.cls(), m.id(), args);
    m.threw();
}

bool JniAudio::ask(const char* method, const char* signature, const jvalue* args) const {
    StaticMethod m(savedJavaVM(), kSoundClass, method, signature, false);
    if (!found(m, method, missing_)) return false;
    const jboolean answer = m.env()->CallStaticBooleanMethodA(m.cls(), m.id(), args);
    // An exception makes the returned value meaningless, so threw() is asked first and the answer
    // becomes false.
    return !m.threw() && answer == JNI_TRUE;
}

void JniAudio::callWithPath(const char* method, const std::string& file, const jvalue* rest,
                            int restCount) const {
    // (String, ...)V methods: the path first, then up to one more argument.
    StaticMethod m(savedJavaVM(), kSoundClass, method,
                   restCount ? "(Ljava/lang/String;Z)V" : "(Ljava/lang/String;)V", false);
    if (!found(m, method, missing_)) return;
    jstring text = m.env()->NewStringUTF(file.c_str());
    if (!text) {
        clearException(m.env());  // OutOfMemoryError
        return;
    }
    jvalue args[2];
    args[0].l = text;
    if (restCount) args[1] = rest[0];
    m.env()->CallStaticVoidMethodA(m.cls(), m.id(), args);
    m.threw();
    m.env()->DeleteLocalRef(text);
}

void JniAudio::preloadEffect(std::string_view name) {
    if (auto file = path(name)) callWithPath("preloadEffect", *file, nullptr, 0);
}

wisp::SoundId JniAudio::playEffect(std::string_view name, bool loop) {
    auto file = path(name);
    if (!file) return 0;
    StaticMethod m(savedJavaVM(), kSoundClass, "playEffect", "(ILjava/lang/String;Z)Z", false);
    if (!found(m, "playEffect", missing_)) return 0;
    jstring text = m.env()->NewStringUTF(file->c_str());
    if (!text) {
        clearException(m.env());
        return 0;
    }
    // The id is drawn only once the file, the method and the Java string are there, so an earlier
    // failure uses up none.
    const wisp::SoundId id = newSoundId();
    jvalue args[3];
    args[0].i = static_cast<jint>(id);
    args[1].l = text;
    args[2].z = loop ? JNI_TRUE : JNI_FALSE;
    const jboolean started = m.env()->CallStaticBooleanMethodA(m.cls(), m.id(), args);
    const bool ok = !m.threw() && started == JNI_TRUE;
    m.env()->DeleteLocalRef(text);
    // 0 stands for no sound: stopEffect() and isEffectPlaying() return at once on it without
    // asking Java.
    return ok ? id : 0;
}

void JniAudio::stopEffect(wisp::SoundId id) {
    if (id == 0) return;
    jvalue a;
    a.i = static_cast<jint>(id);
    call("stopEffect", "(I)V", &a);
}

void JniAudio::stopAllEffects() { call("stopAllEffects", "()V"); }

bool JniAudio::isEffectPlaying(wisp::SoundId id) const {
    if (id == 0) return false;
    jvalue a;
    a.i = static_cast<jint>(id);
    return ask("isEffectPlaying", "(I)Z", &a);
}

void JniAudio::unloadEffect(std::string_view name) {
    // Asks the locator directly instead of path(), so unloading an absent sound logs nothing and
    // does not mark its name as reported.
    if (auto file = wisp::AssetLocator::shared().find(name)) callWithPath("unloadEffect", *file, nullptr, 0);
}

void JniAudio::sendVolume(const char* method, float volume, float& stored) {
    volume = clampVolume(volume);
    if (volume == stored) return;  // the Java side hears only changes
    // Kept even when the Java call cannot be made, so the volume getters return the clamped value
    // the game last set.
    stored = volume;
    jvalue a;
    a.f = volume;
    call(method, "(F)V", &a);
}

void JniAudio::setEffectsVolume(float volume) { sendVolume("setEffectsVolume", volume, effectsVolume_); }

void JniAudio::pauseAllEffects() { call("pauseAllEffects", "()V"); }
void JniAudio::resumeAllEffects() { call("resumeAllEffects", "()V"); }

void JniAudio::playBackgroundMusic(std::string_view name, bool loop) {
    auto file = path(name);
    if (!file) {
        stopBackgroundMusic();  // the new track replaces the old one even when it cannot play
        return;
    }
    jvalue rest;
    rest.z = loop ? JNI_TRUE : JNI_FALSE;
    callWithPath("playMusic", *file, &rest, 1);
}

void JniAudio::stopBackgroundMusic() { call("stopMusic", "()V"); }
void JniAudio::pauseBackgroundMusic() { call("pauseMusic", "()V"); }
void JniAudio::resumeBackgroundMusic() { call("resumeMusic", "()V"); }
bool JniAudio::isBackgroundMusicPlaying() const { return ask("isMusicPlaying", "()Z"); }

void JniAudio::setBackgroundMusicVolume(float volume) { sendVolume("setMusicVolume", volume, musicVolume_); }

void JniAudio::end() {
    call("end", "()V");
    // Both volumes return to their starting value without a call of their own, so a later request
    // for 1 counts as unchanged and is not sent.
    effectsVolume_ = musicVolume_ = 1;
}

}  // namespace android
