// WebAudio: the audio service in a browser page, played by Web Audio.
//
// The same contract as the desktop's: effects by asset name with ids made
// here (never reused), one music track that loops and whose volume the game
// fades by setting it every frame, mute through the volumes. The page's sound
// object (wobbet_sound.js) does the playing: it decodes each file once from the
// page's file system, and its audio context starts on the first tap or key, as
// browsers require; music asked for before that starts with it, effects asked
// for before it are not played (they would all sound at once on the tap).
// A missing sound file is logged once and plays nothing.
#pragma once

#include "audio/audio_service.h"

#include <optional>
#include <set>
#include <string>

namespace web {

class WebAudio : public wisp::AudioService {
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

    float effectsVolume_ = 1, musicVolume_ = 1;
    std::set<std::string> reported_;
};

}  // namespace web
