// Sound effects and background music.
//
// The game talks to one process-wide service (`audio()`): effects are started
// by asset name and give back an id used to stop them later; one music track
// loops in the background with its own volume, which the game fades by
// setting it every frame. Ids are never reused in a process, so stopping an
// effect that already ended can never stop a later sound that took over its
// mixer channel. A missing sound file is logged once and plays nothing.
//
// Backends: `RecordingAudio` (here; tests and headless runs) and the SDL2_mixer
// backend in engine/backend/mixer, which the desktop host installs.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace wisp {

/// Identifies one started effect; 0 means nothing was started.
using SoundId = uint32_t;

class AudioService {
public:
    virtual ~AudioService() = default;

    /// Loads an effect so its first play does not stall.
    virtual void preloadEffect(std::string_view name) = 0;
    /// Starts an effect (looping until stopped when `loop`); 0 when it cannot play.
    virtual SoundId playEffect(std::string_view name, bool loop = false) = 0;
    /// Stops that effect if it is still playing; ids of ended effects are ignored.
    virtual void stopEffect(SoundId id) = 0;
    virtual void stopAllEffects() = 0;
    /// Whether the effect with this id is still playing (or paused).
    virtual bool isEffectPlaying(SoundId id) const = 0;
    /// Frees an effect; plays of it are stopped.
    virtual void unloadEffect(std::string_view name) = 0;
    /// 0..1, applied to every effect.
    virtual float effectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;

    /// Starts a music track, replacing the current one.
    virtual void playBackgroundMusic(std::string_view name, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while a track plays (false when stopped or paused).
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// 0..1.
    virtual float backgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    /// Stops and releases everything; the next call starts the service again.
    virtual void end() = 0;

protected:
    /// A fresh id, unique for the life of the process.
    static SoundId newSoundId();
    static float clampVolume(float volume);
};

/// The service the game calls: a recording one until the host installs another.
AudioService& audio();
/// Makes `service` the current one (null puts back a recording service); gives back the previous one.
std::unique_ptr<AudioService> setAudioService(std::unique_ptr<AudioService> service);

}  // namespace wisp
