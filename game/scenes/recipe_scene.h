// RecipeScene: the base of every screen.
//
// Each screen is a layer derived from this class, shown as the only child
// (tag 0, z-order 0) of a fresh engine scene; start-up and the host's
// notifications find the running screen that way (`runningRecipeScene`).
//
// The base owns what all screens share:
//   - background music: eight looping tracks by index. A track always starts
//     silent; `fadeInBgSound` / `fadeToBgSound` raise or move the volume by
//     0.02 per tick, one tick every duration / 100 seconds, reading the
//     volume back from the audio service each tick so an outside change is
//     picked up. The two fades are independent timers; starting a fade of
//     one kind replaces the running one of that kind;
//   - movies: `playMovie` turns touch off and asks the host for a video; the
//     host's video-finished notification comes back as
//     `moviePlaybackFinished`, which acts on the first navigation flag set.
//     A movie's end never leaves the screen without touch: a screen that
//     took touches when its movie began takes them again, and one still
//     starting turns touch on itself when its own delay is up, whenever the
//     movie ends (hosts differ in how long a movie lasts and whether it can
//     be skipped);
//   - social log-ins: the host's log-in notifications complete the
//     social-connect mission once;
//   - the back key, which belongs to the host.
//
// Note: `pause` and `resume` here are the screen's own (game) pause; the
// node's scheduler pause is still reachable as wisp::Node::pause().
#pragma once

#include "core/layer.h"

namespace wisp {
class Scene;
}

class RecipeScene : public wisp::Layer {
public:
    /// Number of entries in the background-music table.
    static constexpr int kBgMusicCount = 8;
    /// The music file of table entry `index`, or null outside 0..7.
    static const char* bgMusicFile(int index);

    /// A fresh scene holding `layer` at z-order 0 with tag 0; null when `layer` is null.
    static wisp::Scene* sceneWith(RecipeScene* layer);

    bool init() override;
    /// Default back-key handling, then the host decides.
    void onBackKey() override;

    // Virtual operations every screen may override, in their fixed order.
    /// Builds and starts the screen's content.
    virtual void runScene() {}
    /// Stops both music fades.
    virtual void pause();
    virtual void resume() {}
    /// Turns touch input on.
    virtual void enableTouch();
    /// The application is going to the background.
    virtual void applicationWillResignActive() {}
    /// The host finished a Facebook log-in.
    virtual void fb_ready_postTimeline();
    /// Called once the social-connect mission has just been completed.
    virtual void fb_login_finished_start_game() {}

    /// The host finished a Weibo log-in.
    void wb_ready_postTimeline();

    // --- music -----------------------------------------------------------
    /// Remembers `index`; starts that track silent when it is 0..7; always sets the volume to 0.
    void playBgSound(int index);
    /// Starts track `index` silent and raises it to `target`, 0.02 every duration / 100 s.
    void fadeInBgSound(float duration, float target, int index);
    /// Moves the current track's volume to `target`, 0.02 every duration / 100 s.
    void fadeToBgSound(float duration, float target);
    /// Stops the music at once and sets the target to 0 (the argument is unused).
    void fadeOutBgSound(float duration);
    /// Volume 0 at once, and any music fade under way ends; target and index stay.
    void instantMuteSound();
    /// Starts the last requested track again and fades it in to the last target over 2 s.
    void restartBgSound();
    /// Menu sound switch: mute pauses the screen and silences; unmute fades (0.5 s) to `volume`,
    /// starting track `index` first when it is not the current one.
    void muteByMenu(bool mute, int index, float volume);

    // --- movies ----------------------------------------------------------
    /// Turns touch off and asks the host to play `video` in `mode`.
    void playMovie(int video, int mode);
    /// The host reports the end of a video: the first navigation flag set decides; touch comes back
    /// on when it was on as the movie began.
    void moviePlaybackFinished();

    /// The volume the running fade aims at (and a restart fades back to).
    float getTargetMusicVolume() const { return targetMusicVolume; }
    /// The index of the last requested track (kept even when out of range).
    int getCurrentMusicIndex() const { return currentMusicIndex; }

    /// Timer keys of the two fades (tests and screens check them).
    static constexpr const char* kFadeInKey = "_fadeInBgSound";
    static constexpr const char* kFadeToKey = "_fadeToBgSound";

protected:
    RecipeScene() = default;

    void _fadeInBgSound(float dt);
    void _fadeToBgSound(float dt);

    float targetMusicVolume = 0.0f;
    int currentMusicIndex = 0;

private:
    void socialLoginFinished(bool byWeibo);

    bool touchBeforeMovie_ = false;  // the screen took touches when its last movie began
};

/// The running screen: the tag-0 child of the running scene, when it is a RecipeScene; else null
/// (for example while a fade transition runs).
RecipeScene* runningRecipeScene();
