/*
 * Both transitions set the flag first, then tell the director's input observer, if there is one,
 * and then the application.
 */
#include "backend/app_lifecycle.h"

#include "audio/audio_service.h"
#include "core/director.h"
#include "io/settings_store.h"

namespace wisp {

void AppLifecycle::enterBackground() {
    if (background_) return;
    background_ = true;
    if (InputObserver* o = Director::shared().inputObserver()) o->lifecycle(true);
    app_.enteredBackground();
    // Flushed after enteredBackground(), so settings the application changes in that call are
    // included.
    SettingsStore::shared().flush();  // a failure is logged by the store, which retries next frame
}

void AppLifecycle::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (InputObserver* o = Director::shared().inputObserver()) o->lifecycle(false);
    app_.willEnterForeground();
}

void AppLifecycle::shutDown() {
    SettingsStore::shared().flush();
    audio().end();
}

}  // namespace wisp
