// An audio service that plays nothing and writes down every call, in order,
// with its arguments, as one line each ("playEffect Media/sfx/pop.mp3 loop=0 -> 3").
// It keeps the state a real backend would report (music playing or paused,
// volumes, looping effects), so fades and pauses can be checked in tests.
// One-shot effects count as finished at once; looping ones play until stopped.
#pragma once

#include "audio/audio_service.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wisp {

class RecordingAudio : public AudioService {
public:
    /// The most recent calls, one line each: past kMaxCalls the older half is dropped, so a long
    /// headless replay's list stays bounded.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// How many calls were dropped from the front of the list.
    uint64_t droppedCalls() const { return dropped_; }
    static constexpr size_t kMaxCalls = 100000;
    /// Name of the current music track ("" when none).
    const std::string& musicName() const { return musicName_; }
    bool isMusicPaused() const { return musicPaused_; }
    /// Number of looping effects still playing.
    size_t playingEffectCount() const { return effects_.size(); }

    void preloadEffect(std::string_view name) override;
    SoundId playEffect(std::string_view name, bool loop = false) override;
    void stopEffect(SoundId id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(SoundId id) const override { return effects_.count(id) > 0; }
    void unloadEffect(std::string_view name) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void playBackgroundMusic(std::string_view name, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !musicName_.empty() && !musicPaused_; }
    float backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void end() override;

private:
    void record(std::string line);

    std::vector<std::string> calls_;
    uint64_t dropped_ = 0;
    std::map<SoundId, std::string> effects_;
    std::string musicName_;
    bool musicPaused_ = false;
    float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace wisp
