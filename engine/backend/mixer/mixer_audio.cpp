/*
 * Plays effects and one music track through SDL2_mixer, which it opens when a sound is first
 * needed. The public methods are thin: State holds the loaded chunks, the music, the volumes and
 * the table that maps channels to sound ids. Loading and playing go through ensureOpen, while the
 * stop, pause and volume calls test the open flag and so never open the device. end() and the
 * destructor both call close(), and a later play opens everything afresh.
 */
#include "backend/mixer/mixer_audio.h"

#include "base/log.h"
#include "io/asset_locator.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace wisp {

struct MixerAudio::State {
    int channels;
    bool open = false;
    bool openFailed = false;  // reported once; retried on the next use after end()
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // An id stays here after its sound has finished, until the channel is given another effect, so
    // a match alone does not mean the sound is playing; see channelOf.
    std::vector<SoundId> channelIds;  // id of the effect each channel was last given
    Mix_Music* music = nullptr;
    std::string musicName;
    std::set<std::string> reported;  // names already logged as missing or unreadable
    float effectsVolume = 1, musicVolume = 1;

    explicit State(int n) : channels(n) {}

    // Maps 0..1 to SDL_mixer's 0..128, rounding to nearest: 0.5 gives 64, and 0.3 gives 38.4, so
    // 38.
    static int mixVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }

    // Cheap to call before each use: success and failure are both remembered, so a machine without
    // audio is not probed again for every sound.
    bool ensureOpen() {
        if (open) return true;
        if (openFailed) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine("Audio off: no audio device (%s)", SDL_GetError());
            openFailed = true;
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logLine("Audio off: cannot open the mixer (%s)", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            openFailed = true;
            return false;
        }
        Mix_AllocateChannels(channels);
        channelIds.assign(size_t(channels), 0);
        // Volumes set while the device was closed were only stored, so they are applied here.
        Mix_Volume(-1, mixVolume(effectsVolume));
        Mix_VolumeMusic(mixVolume(musicVolume));
        open = true;
        return true;
    }

    // insert().second is true only for a new name, so each name is logged once, whether it failed
    // as an effect or as music. The set survives close().
    void reportOnce(const std::string& name, const std::string& line) {
        if (reported.insert(name).second) logLine("%s", line.c_str());
    }

    std::optional<std::string> path(std::string_view name) {
        std::string key(name);
        auto found = AssetLocator::shared().find(name);
        if (!found) reportOnce(key, "Sound not found: '" + key + "'");
        return found;
    }

    // Returns the cached chunk or loads it; null means silence for the caller. Failures are not
    // cached, so a missing file is looked up again on each call, though logged once. The cache
    // owns the chunk, so callers must not free it.
    Mix_Chunk* chunk(std::string_view name) {
        if (!ensureOpen()) return nullptr;
        std::string key(name);
        if (auto it = chunks.find(key); it != chunks.end()) return it->second;
        auto file = path(name);
        if (!file) return nullptr;
        Mix_Chunk* loaded = Mix_LoadWAV(file->c_str());
        if (!loaded) {
            reportOnce(key, "Sound not loaded: '" + key + "' (" + Mix_GetError() + ")");
            return nullptr;
        }
        chunks.emplace(key, loaded);
        return loaded;
    }

    // Finds the channel still playing this id, or -1. Id 0 is refused because unused channels hold
    // 0 and would match it.
    int channelOf(SoundId id) const {
        if (!open || id == 0) return -1;
        for (int ch = 0; ch < channels; ++ch)
            if (channelIds[size_t(ch)] == id) return Mix_Playing(ch) ? ch : -1;
        return -1;
    }

    void releaseMusic() {
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
        }
        music = nullptr;
        musicName.clear();
    }

    // Playback stops before the chunks and music it reads are freed, and both are freed before the
    // mixer closes. If the device never opened, only the failure mark is cleared, which lets the
    // next use try again. Volumes are kept.
    void close() {
        if (!open) {
            openFailed = false;
            return;
        }
        Mix_HaltChannel(-1);
        releaseMusic();
        for (auto& [name, c] : chunks) Mix_FreeChunk(c);
        chunks.clear();
        channelIds.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }
};

MixerAudio::MixerAudio(int channels) : state_(std::make_unique<State>(channels > 0 ? channels : 32)) {}

MixerAudio::~MixerAudio() { state_->close(); }

// Asks for the decoder library and then for the decoder itself, since the library can load in a
// build whose music side lacks MP3.
bool MixerAudio::decodesMp3() {
    if (!state_->ensureOpen()) return false;
    return (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0 && Mix_HasMusicDecoder("MP3") == SDL_TRUE;
}

bool MixerAudio::isOpen() const { return state_->open; }

void MixerAudio::preloadEffect(std::string_view name) { state_->chunk(name); }

SoundId MixerAudio::playEffect(std::string_view name, bool loop) {
    Mix_Chunk* c = state_->chunk(name);
    if (!c) return 0;
    // Channel -1 means the first free one. The last argument counts extra repeats: 0 plays once,
    // -1 loops without end. The result is -1 when no channel is free.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= state_->channels) {
        logLine("Sound not played: '%.*s' (all %d channels busy)", int(name.size()), name.data(),
                state_->channels);
        return 0;
    }
    SoundId id = newSoundId();
    state_->channelIds[size_t(ch)] = id;
    return id;
}

// An id whose sound has ended, or whose channel has a newer effect, resolves to -1 and nothing is
// stopped.
void MixerAudio::stopEffect(SoundId id) {
    int ch = state_->channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::stopAllEffects() {
    if (state_->open) Mix_HaltChannel(-1);
}

bool MixerAudio::isEffectPlaying(SoundId id) const { return state_->channelOf(id) >= 0; }

void MixerAudio::unloadEffect(std::string_view name) {
    auto it = state_->chunks.find(std::string(name));
    if (it == state_->chunks.end()) return;
    // A chunk must not be freed while a channel still reads it.
    for (int ch = 0; ch < state_->channels; ++ch)
        if (Mix_GetChunk(ch) == it->second && Mix_Playing(ch)) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    state_->chunks.erase(it);
}

float MixerAudio::effectsVolume() const { return state_->effectsVolume; }

void MixerAudio::setEffectsVolume(float volume) {
    state_->effectsVolume = clampVolume(volume);
    if (state_->open) Mix_Volume(-1, State::mixVolume(state_->effectsVolume));
}

void MixerAudio::pauseAllEffects() {
    if (state_->open) Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (state_->open) Mix_Resume(-1);
}

void MixerAudio::playBackgroundMusic(std::string_view name, bool loop) {
    if (!state_->ensureOpen()) return;
    // The same name skips loading and starts the loaded track again. For a new name the old track
    // is released first, so if the new one is missing or unreadable the result is silence, not the
    // old music.
    if (state_->musicName != name) {
        state_->releaseMusic();
        auto file = state_->path(name);
        if (!file) return;
        Mix_Music* m = Mix_LoadMUS(file->c_str());
        if (!m) {
            std::string key(name);
            state_->reportOnce(key, "Music not loaded: '" + key + "' (" + Mix_GetError() + ")");
            return;
        }
        state_->music = m;
        state_->musicName = name;
    }
    Mix_VolumeMusic(State::mixVolume(state_->musicVolume));
    // Unlike the effects' repeat count, this one counts plays: 1 plays once, -1 loops without end.
    if (Mix_PlayMusic(state_->music, loop ? -1 : 1) != 0)
        logLine("Music not played: '%s' (%s)", state_->musicName.c_str(), Mix_GetError());
}

void MixerAudio::stopBackgroundMusic() {
    if (state_->open) Mix_HaltMusic();
}

void MixerAudio::pauseBackgroundMusic() {
    if (state_->open) Mix_PauseMusic();
}

void MixerAudio::resumeBackgroundMusic() {
    if (state_->open) Mix_ResumeMusic();
}

bool MixerAudio::isBackgroundMusicPlaying() const {
    // SDL_mixer reports paused music as playing, so the pause is tested separately.
    return state_->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

float MixerAudio::backgroundMusicVolume() const { return state_->musicVolume; }

void MixerAudio::setBackgroundMusicVolume(float volume) {
    state_->musicVolume = clampVolume(volume);
    if (state_->open) Mix_VolumeMusic(State::mixVolume(state_->musicVolume));
}

void MixerAudio::end() { state_->close(); }

}  // namespace wisp
