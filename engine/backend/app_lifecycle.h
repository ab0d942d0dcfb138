// AppLifecycle: one place where a host turns "the window went away / came
// back / is closing" into calls on the application and the settings store,
// so the desktop loop and the headless runner behave alike.
//
// Entering the background, once until the next foreground: the application's
// enteredBackground(), then a flush of the settings store (a phone may kill a
// backgrounded process). Entering the foreground, only after a background:
// the application's willEnterForeground(). Pausing and resuming the music and
// effects is the application's business: it alone knows whether a track it
// finds silent on return should be restarted. Shutting down flushes the
// settings store and ends the audio service.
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
};

}  // namespace wisp
