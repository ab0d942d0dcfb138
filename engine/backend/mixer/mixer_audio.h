// The audio service on SDL2_mixer (desktop, and any host with an SDL audio device).
//
// The device opens on first use with a fixed number of effect channels; when
// all are busy a new effect is refused (id 0, one log line) instead of cutting
// off one that plays. Each channel remembers the id of the effect it was given,
// so an old id can never stop the sound that later took its channel. Names are
// asset names resolved through the asset locator. If no audio device can be
// opened the service stays silent and says so once.
#pragma once

#include "audio/audio_service.h"

#include <memory>

namespace wisp {

class MixerAudio : public AudioService {
public:
    /// `channels` effect channels (a busy level plays a couple of dozen sounds at once).
    explicit MixerAudio(int channels = 32);
    ~MixerAudio() override;

    /// Whether this SDL2_mixer build can decode MP3 files (opens the device if needed).
    bool decodesMp3();
    /// Whether the audio device is open.
    bool isOpen() const;

    void preloadEffect(std::string_view name) override;
    SoundId playEffect(std::string_view name, bool loop = false) override;
    void stopEffect(SoundId id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(SoundId id) const override;
    void unloadEffect(std::string_view name) override;
    float effectsVolume() const override;
    void setEffectsVolume(float volume) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void playBackgroundMusic(std::string_view name, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float backgroundMusicVolume() const override;
    void setBackgroundMusicVolume(float volume) override;

    void end() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wisp
