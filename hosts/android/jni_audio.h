// JniAudio: the audio service on the phone, played by the host's Java sound
// class.
//
// Every request is a static method of kSoundClass, looked up at each call
// like the host's other methods, so a Java side without sound (or without
// some method) plays nothing and the game goes on. Sounds are named by asset
// name; the Java side gets the file's full path under the asset root, after
// the asset locator's escape checks, and a missing or refused file is
// reported once and never reaches Java. Effect ids are made here and handed
// to Java with the play, so stopping an ended effect can never stop a later
// one. Volumes are kept here and sent only when they change (fades set them
// every frame).
//
// The Java methods, all static:
//   preloadEffect(String path)                  playEffect(int id, String path, boolean loop) -> boolean
//   stopEffect(int id)    stopAllEffects()      isEffectPlaying(int id) -> boolean
//   unloadEffect(String path)                   setEffectsVolume(float)
//   pauseAllEffects()     resumeAllEffects()    playMusic(String path, boolean loop)
//   stopMusic()  pauseMusic()  resumeMusic()    isMusicPlaying() -> boolean
//   setMusicVolume(float)                       end()
#pragma once

#include "audio/audio_service.h"

#include <jni.h>

#include <optional>
#include <set>
#include <string>

namespace android {

/// The host's sound class, in JNI's slash notation.
inline constexpr const char* kSoundClass = "com/tallowfen/wobbetadventurefree/WobbetSound";

class JniAudio : public wisp::AudioService {
public:
    void preloadEffect(std::string_view name) override;
    wisp::SoundId playEffect(std::string_view name, bool loop = false) override;
    void stopEffect(wisp::SoundId id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(wisp::SoundId id) const override;
    void unloadEffect(std::string_view name) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void playBackgroundMusic(std::string_view name, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;
    void end() override;

private:
    std::optional<std::string> path(std::string_view name);
    void call(const char* method, const char* signature, const jvalue* args = nullptr) const;
    bool ask(const char* method, const char* signature, const jvalue* args = nullptr) const;
    void callWithPath(const char* method, const std::string& path, const jvalue* rest, int restCount) const;
    /// Clamps `volume`, keeps it in `stored` and passes it to `method` when it changed.
    void sendVolume(const char* method, float volume, float& stored);

    float effectsVolume_ = 1, musicVolume_ = 1;
    std::set<std::string> reported_;
    mutable std::set<std::string> missing_;
};

}  // namespace android
