/*
 * Runs what a screen shares with its siblings: looping music with timed volume fades, the
 * hand-over to a host video and back, the one-time social log-in mission, and lookup of the layer
 * on show. The music calls meet in two fields, the target volume and the current index: callers
 * set them, then a scheduled tick reads the target afresh each time and unschedules itself on
 * arrival. Video and log-in results are routed by stored progress flags, so the order in which
 * those are tested and cleared matters.
 */
#include "scenes/recipe_scene.h"

#include "audio/audio_service.h"
#include "core/director.h"
#include "core/scene.h"
#include "platform/http_platform.h"
#include "platform/video_platform.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "progress/store.h"

namespace {

// The position in this table is the index callers pass: `moviePlaybackFinished` relies on 6 being
// the final theme and 7 the forest ambience, so reordering entries changes what plays there.
constexpr const char* kBgMusic[RecipeScene::kBgMusicCount] = {
    "Media/mp3/scene1.mp3",      "Media/mp3/scene2.mp3",
    "Media/mp3/scene3.mp3",      "Media/mp3/scene4.mp3",
    "Media/mp3/bosslevel.mp3",   "Media/mp3/bonuslevel.mp3",
    "Media/mp3/wobbetfinal.mp3", "Media/mp3/forest_birds_ambience.mp3",
};

// One fade tick moves the volume this much.
constexpr float kFadeStep = 0.02f;
// A fade-to ends once it is closer than this to its target.
constexpr float kFadeToWindow = 0.04f;

}  // namespace

const char* RecipeScene::bgMusicFile(int index) {
    return index >= 0 && index < kBgMusicCount ? kBgMusic[index] : nullptr;
}

wisp::Scene* RecipeScene::sceneWith(RecipeScene* layer) {
    if (!layer) return nullptr;
    wisp::Scene* scene = wisp::Scene::create();
    if (scene) scene->addChild(layer, 0, 0);
    return scene;
}

bool RecipeScene::init() {
    if (!wisp::Layer::init()) return false;
    wisp::audio().setEffectsVolume(1.0f);
    setKeypadEnabled(true);
    return true;
}

void RecipeScene::onBackKey() {
    wisp::Layer::onBackKey();
    HTTPPlatform::onBackBtnClicked();
}

void RecipeScene::pause() {
    unschedule(kFadeInKey);
    unschedule(kFadeToKey);
}

void RecipeScene::enableTouch() { setTouchEnabled(true); }

// --- music ---------------------------------------------------------------

void RecipeScene::playBgSound(int index) {
    // Stored before the range check, so `restartBgSound` repeats the last request even if it named
    // no track.
    currentMusicIndex = index;
    if (const char* file = bgMusicFile(index)) wisp::audio().playBackgroundMusic(file, true);
    wisp::audio().setBackgroundMusicVolume(0.0f);
}

// `playBgSound` zeroes the volume first, so the climb starts from 0. With duration 2 and target 1
// a tick is due every 0.02 s and about 50 are needed, so the climb takes roughly half the
// duration.
void RecipeScene::fadeInBgSound(float duration, float target, int index) {
    targetMusicVolume = target;
    playBgSound(index);
    schedule([this](float dt) { _fadeInBgSound(dt); }, kFadeInKey, duration * 0.01f);
}

void RecipeScene::fadeToBgSound(float duration, float target) {
    targetMusicVolume = target;
    schedule([this](float dt) { _fadeToBgSound(dt); }, kFadeToKey, duration * 0.01f);
}

void RecipeScene::fadeOutBgSound(float) {
    // A fade-in still scheduled ends at its next tick, because any volume from 0 up already meets
    // a target of 0.
    targetMusicVolume = 0.0f;
    wisp::audio().stopBackgroundMusic();
}

// A fade already under way would bring the music back: an instant mute ends both.
void RecipeScene::instantMuteSound() {
    unschedule(kFadeInKey);
    unschedule(kFadeToKey);
    wisp::audio().setBackgroundMusicVolume(0.0f);
}

void RecipeScene::restartBgSound() { fadeInBgSound(2.0f, targetMusicVolume, currentMusicIndex); }

void RecipeScene::_fadeInBgSound(float) {
    float v = wisp::audio().backgroundMusicVolume() + kFadeStep;
    wisp::audio().setBackgroundMusicVolume(v);
    // The last step can overshoot, so the volume is set to the exact target before the timer goes.
    if (v >= targetMusicVolume) {
        wisp::audio().setBackgroundMusicVolume(targetMusicVolume);
        unschedule(kFadeInKey);
    }
}

void RecipeScene::_fadeToBgSound(float) {
    float v = wisp::audio().backgroundMusicVolume();
    v = v < targetMusicVolume ? v + kFadeStep : v - kFadeStep;
    wisp::audio().setBackgroundMusicVolume(v);
    // The window is wider than one step, so the volume cannot hop back and forth across the
    // target. From 0.31 towards 0.5 it reaches 0.47, inside 0.46 to 0.54, and snaps to 0.5.
    if (targetMusicVolume - kFadeToWindow < v && v < targetMusicVolume + kFadeToWindow) {
        wisp::audio().setBackgroundMusicVolume(targetMusicVolume);
        unschedule(kFadeToKey);
    }
}

void RecipeScene::muteByMenu(bool mute, int index, float volume) {
    if (mute) {
        targetMusicVolume = 0.0f;
        // This call is virtual, so a screen that overrides `pause` runs its own version here.
        pause();
        wisp::audio().setBackgroundMusicVolume(0.0f);
        return;
    }
    targetMusicVolume = volume;
    // When the index matches, the track is not started again and the fade begins at the present
    // volume; a different track begins at 0.
    if (index != currentMusicIndex) playBgSound(index);
    fadeToBgSound(0.5f, volume);
}

// --- movies --------------------------------------------------------------

void RecipeScene::playMovie(int video, int mode) {
    // Read before touch goes off. The "or" keeps an earlier yes when a second movie starts before
    // the first has ended, as touch is already off by then.
    touchBeforeMovie_ = touchBeforeMovie_ || isTouchEnabled();
    setTouchEnabled(false);
    VideoPlatform::playVideo(video, mode, this);
}

void RecipeScene::moviePlaybackFinished() {
    namespace key = progress::key;
    // Only the first flag set is handled; the others wait for a later video end.
    if (progress::getBool(key::IsFromLevel5Scene)) {
        progress::setBool(key::IsFromLevel5Scene, false);
    } else if (progress::getBool(key::VideoIsPlayingByButtons)) {
        progress::setBool(key::VideoIsPlayingByButtons, false);
        setTouchEnabled(true);
        if (!progress::getBool(key::MuteSound)) muteByMenu(false, 6, 1.0f);
    } else if (progress::getBool(key::IsFromBonusComplete)) {
        progress::setBool(key::IsFromBonusComplete, false);
    } else if (progress::getBool(key::CreditIsPlaying)) {
        progress::setBool(key::CreditIsPlaying, false);
        // Cleared together with the credits flag; left set, it would send the next video end into
        // the boss branch below.
        progress::setBool(key::IsFromBossComplete, false);
    } else if (progress::getBool(key::IsFromBossComplete)) {
        // Sound switched off stays off: the ambience would otherwise fade in to full volume.
        if (!progress::getBool(key::MuteSound)) muteByMenu(false, 7, 1.0f);
        progress::setBool(key::IsFromBossComplete, false);
        // Touch stays as the screen has it: turned off here it never came back, the stage-1 map
        // having turned it on already while the movie played (no credits follow to turn it on).
        progress::rewriteGlobalKeys({{key::VideoCredit, 1}});
    }
    // Runs whichever flag was handled, or none, and clears the note first so that one movie's
    // state does not carry over to the next.
    if (touchBeforeMovie_) {
        touchBeforeMovie_ = false;
        enableTouch();
    }
}

// --- social --------------------------------------------------------------

void RecipeScene::fb_ready_postTimeline() { socialLoginFinished(false); }

void RecipeScene::wb_ready_postTimeline() { socialLoginFinished(true); }

void RecipeScene::socialLoginFinished(bool byWeibo) {
    namespace key = progress::key;
    // The mission completes once; a repeated report changes nothing.
    if (progress::getBool(key::FbConnect)) return;
    progress::setBool(key::ConnectedByWeibo, byWeibo);
    progress::rewriteGlobalKeys();
    progress::setBool(key::FbConnect, true);
    // Called last, so an override already finds the mission marked complete and the log-in kind
    // recorded.
    fb_login_finished_start_game();
}

RecipeScene* runningRecipeScene() {
    wisp::Scene* running = wisp::Director::shared().getRunningScene();
    if (!running) return nullptr;
    // The cast gives null both for a missing tag-0 child and for one of another type.
    return dynamic_cast<RecipeScene*>(running->getChildByTag(0));
}
