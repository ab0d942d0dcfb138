/*
 * Turns playback, volume and preload requests into text lines for record(), after updating the
 * state that the header's queries read: looping effects by id, the music name, its pause flag and
 * the two volumes. Stops, pauses and resumes are logged even when they change nothing, so the list
 * shows what was asked, not what took effect.
 */
#include "audio/recording_audio.h"

#include <cstdio>

namespace wisp {

namespace {
// %g drops trailing zeros, so 0.5 is logged as "0.5" and 1 as "1".
std::string volumeText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}
}  // namespace

void RecordingAudio::record(std::string line) {
    // Trimming comes before the append: at 100000 lines the oldest 50000 go, dropped_ grows by
    // 50000 and the new line becomes number 50001. Dropping half at once keeps the costly front
    // erase rare.
    if (calls_.size() >= kMaxCalls) {
        size_t half = calls_.size() / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(half));
        dropped_ += half;
    }
    calls_.push_back(std::move(line));
}

void RecordingAudio::preloadEffect(std::string_view name) { record("preloadEffect " + std::string(name)); }

SoundId RecordingAudio::playEffect(std::string_view name, bool loop) {
    SoundId id = newSoundId();
    if (loop) effects_[id] = std::string(name);
    record("playEffect " + std::string(name) + " loop=" + (loop ? "1" : "0") + " -> " + std::to_string(id));
    return id;
}

void RecordingAudio::stopEffect(SoundId id) {
    effects_.erase(id);
    record("stopEffect " + std::to_string(id));
}

void RecordingAudio::stopAllEffects() {
    effects_.clear();
    record("stopAllEffects");
}

void RecordingAudio::unloadEffect(std::string_view name) {
    std::erase_if(effects_, [&](const auto& e) { return e.second == name; });
    record("unloadEffect " + std::string(name));
}

void RecordingAudio::setEffectsVolume(float volume) {
    // The log shows the clamped value, not the argument.
    effectsVolume_ = clampVolume(volume);
    record("setEffectsVolume " + volumeText(effectsVolume_));
}

void RecordingAudio::pauseAllEffects() { record("pauseAllEffects"); }

void RecordingAudio::resumeAllEffects() { record("resumeAllEffects"); }

void RecordingAudio::playBackgroundMusic(std::string_view name, bool loop) {
    musicName_ = name;
    musicPaused_ = false;
    record("playBackgroundMusic " + std::string(name) + " loop=" + (loop ? "1" : "0"));
}

void RecordingAudio::stopBackgroundMusic() {
    musicName_.clear();
    musicPaused_ = false;
    record("stopBackgroundMusic");
}

void RecordingAudio::pauseBackgroundMusic() {
    // With no track the flag stays false, so isMusicPaused() does not report a pause of nothing.
    if (!musicName_.empty()) musicPaused_ = true;
    record("pauseBackgroundMusic");
}

void RecordingAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
    record("resumeBackgroundMusic");
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record("setBackgroundMusicVolume " + volumeText(musicVolume_));
}

void RecordingAudio::end() {
    effects_.clear();
    musicName_.clear();
    musicPaused_ = false;
    record("end");
}

}  // namespace wisp
