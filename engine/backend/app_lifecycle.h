// AppLifecycle: one place where a host turns "the window went away / came
// back / is closing" into calls on the application, the audio service and
// the settings store, so the desktop loop and the headless runner behave
// alike.
//
// Entering the background, once until the next foreground:
//   1. note whether background music is playing;
//   2. the application's enteredBackground() (the game pauses the director
//      and the audio itself there);
//   3. pause the music and all effects (nothing happens if the game already
//      did), so an application that does not pause still falls silent;
//   4. flush the settings store: a phone may kill a backgrounded process.
// Entering the foreground, only after a background:
//   1. resume the music, but only if it was playing when the background
//      began, then resume all effects;
//   2. the application's willEnterForeground().
// The rule: the engine only resumes what it found playing, and it resumes
// before the application's handler runs. Pausing twice is harmless (the
// game pauses too), and so is resuming twice; what would break the game is
// the engine resuming late or resuming too much. Late: the game asks "is the
// music playing?" on return to decide whether to restart its track; the
// engine has already resumed a merely paused track, so it answers yes and
// the track is not restarted or faded in again. Too much: a track the game
// had stopped or paused before going away is left for the game to deal with.
// Shutting down flushes the settings store and ends the audio service.
#pragma once

#include "core/application.h"

namespace wisp {

class AppLifecycle {
public:
    /// Relays to `app` (not owned; it must outlive this object).
    explicit AppLifecycle(Application& app) : app_(app) {}

    /// The host lost the user (minimised, hidden, unfocused); repeated calls do nothing.
    void enterBackground();
    /// The host has the user again; does nothing unless in the background.
    void enterForeground();
    /// Whether enterBackground took effect and enterForeground has not yet.
    bool inBackground() const { return background_; }
    /// The program is ending: flushes the settings and ends the audio service.
    void shutDown();

private:
    Application& app_;
    bool background_ = false;
    bool musicWasPlaying_ = false;
};

}  // namespace wisp
