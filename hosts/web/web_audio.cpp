/*
 * Forwards the game's sound calls to the page's JavaScript sound object through small EM_JS
 * bridges. Calls that name a sound first turn the name into an asset path, and a name that is not
 * found never reaches the page. Effects are addressed by ids made on this side, with 0 meaning no
 * sound. The last volumes sent are remembered so that unchanged values are not sent again.
 */
#include "web_audio.h"

#include "base/log.h"
#include "io/asset_locator.h"

#include <emscripten.h>

// The page's sound object; each call is one line of it (wobbet_sound.js).
EM_JS(void, wobbet_sound_preload, (const char* path), { Module.wobbetSound.preload(UTF8ToString(path)); });
// UTF8ToString copies the path into a JavaScript string, so the C++ string need not outlive the
// call. Flags cross as integers: !! makes them booleans, and the answer returns as 1 or 0.
EM_JS(int, wobbet_sound_play, (int id, const char* path, int loop),
      { return Module.wobbetSound.play(id, UTF8ToString(path), !!loop) ? 1 : 0; });
EM_JS(void, wobbet_sound_stop, (int id), { Module.wobbetSound.stop(id); });
EM_JS(void, wobbet_sound_stop_all, (), { Module.wobbetSound.stopAll(); });
EM_JS(int, wobbet_sound_playing, (int id), { return Module.wobbetSound.playing(id) ? 1 : 0; });
EM_JS(void, wobbet_sound_unload, (const char* path), { Module.wobbetSound.unload(UTF8ToString(path)); });
EM_JS(void, wobbet_sound_effects_volume, (float v), { Module.wobbetSound.setEffectsVolume(v); });
EM_JS(void, wobbet_sound_pause_effects, (int paused), { Module.wobbetSound.pauseEffects(!!paused); });
EM_JS(void, wobbet_sound_music, (const char* path, int loop),
      { Module.wobbetSound.playMusic(UTF8ToString(path), !!loop); });
EM_JS(void, wobbet_sound_stop_music, (), { Module.wobbetSound.stopMusic(); });
EM_JS(void, wobbet_sound_pause_music, (int paused), { Module.wobbetSound.pauseMusic(!!paused); });
EM_JS(int, wobbet_sound_music_playing, (), { return Module.wobbetSound.musicPlaying() ? 1 : 0; });
EM_JS(void, wobbet_sound_music_volume, (float v), { Module.wobbetSound.setMusicVolume(v); });
EM_JS(void, wobbet_sound_end, (), { Module.wobbetSound.end(); });

namespace web {

std::optional<std::string> WebAudio::path(std::string_view name) {
    std::optional<std::string> full = wisp::AssetLocator::shared().find(name);
    // insert() reports true only for a name not yet in the set, so a missing sound asked for
    // repeatedly is logged once. The lookup itself is made on each call.
    if (!full && reported_.insert(std::string(name)).second)
        wisp::logLine("WebAudio: sound '%.*s' is missing or outside the assets; it plays nothing",
                      static_cast<int>(name.size()), name.data());
    return full;
}

void WebAudio::preloadEffect(std::string_view name) {
    if (auto file = path(name)) wobbet_sound_preload(file->c_str());
}

wisp::SoundId WebAudio::playEffect(std::string_view name, bool loop) {
    auto file = path(name);
    if (!file) return 0;
    // The id is made before the page is asked, because the page files the sound under it. If the
    // page declines, the caller gets 0 and that id goes unused.
    const wisp::SoundId id = newSoundId();
    return wobbet_sound_play(static_cast<int>(id), file->c_str(), loop ? 1 : 0) ? id : 0;
}

void WebAudio::stopEffect(wisp::SoundId id) {
    // 0 is what playEffect() returns on failure, so callers may pass its result on unchecked.
    if (id != 0) wobbet_sound_stop(static_cast<int>(id));
}
void WebAudio::stopAllEffects() { wobbet_sound_stop_all(); }
bool WebAudio::isEffectPlaying(wisp::SoundId id) const {
    return id != 0 && wobbet_sound_playing(static_cast<int>(id)) != 0;
}
void WebAudio::unloadEffect(std::string_view name) {
    // Asks the locator directly instead of path(), so unloading a missing sound logs nothing.
    if (auto file = wisp::AssetLocator::shared().find(name)) wobbet_sound_unload(file->c_str());
}
void WebAudio::setEffectsVolume(float volume) {
    // Clamping comes before the comparison because effectsVolume_ holds clamped values.
    volume = clampVolume(volume);
    if (volume == effectsVolume_) return;
    effectsVolume_ = volume;
    wobbet_sound_effects_volume(volume);
}
void WebAudio::pauseAllEffects() { wobbet_sound_pause_effects(1); }
void WebAudio::resumeAllEffects() { wobbet_sound_pause_effects(0); }
void WebAudio::playBackgroundMusic(std::string_view name, bool loop) {
    // When the file is not found nothing is sent, so this call does not disturb music already
    // playing.
    if (auto file = path(name)) wobbet_sound_music(file->c_str(), loop ? 1 : 0);
}
void WebAudio::stopBackgroundMusic() { wobbet_sound_stop_music(); }
void WebAudio::pauseBackgroundMusic() { wobbet_sound_pause_music(1); }
void WebAudio::resumeBackgroundMusic() { wobbet_sound_pause_music(0); }
bool WebAudio::isBackgroundMusicPlaying() const { return wobbet_sound_music_playing() != 0; }
void WebAudio::setBackgroundMusicVolume(float volume) {
    volume = clampVolume(volume);
    if (volume == musicVolume_) return;
    musicVolume_ = volume;
    wobbet_sound_music_volume(volume);
}
void WebAudio::end() {
    wobbet_sound_end();
    // The setters skip a value equal to these fields. Without the reset, a volume of 0.4 set
    // before end() and asked for again afterwards would match the old field and never reach the
    // page.
    effectsVolume_ = musicVolume_ = 1;
}

}  // namespace web
