/*
 * Keeps the process-wide audio service in a function-local static, created as a recording service
 * on first use and swapped whole by setAudioService.
 */
#include "audio/audio_service.h"

#include "audio/recording_audio.h"

#include <algorithm>
#include <cmath>

namespace wisp {

namespace {
std::unique_ptr<AudioService>& current() {
    static std::unique_ptr<AudioService> service = std::make_unique<RecordingAudio>();
    return service;
}
}  // namespace

SoundId AudioService::newSoundId() {
    static SoundId last = 0;
    if (++last == 0) ++last;  // 0 means "not started"; wrapping takes four billion effects
    return last;
}

float AudioService::clampVolume(float volume) {
    // std::clamp would pass NaN through, since comparisons with NaN are false.
    if (std::isnan(volume)) return 0;
    return std::clamp(volume, 0.0f, 1.0f);
}

AudioService& audio() { return *current(); }

std::unique_ptr<AudioService> setAudioService(std::unique_ptr<AudioService> service) {
    if (!service) service = std::make_unique<RecordingAudio>();
    // The swap leaves the previous service in the parameter, so ownership passes to the caller.
    std::swap(current(), service);
    return service;
}

}  // namespace wisp
