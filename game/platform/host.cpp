/*
 * Keeps one host and one set of callbacks for the whole process as plain pointers, so an installed
 * object must stay alive until it is replaced or removed.
 */
#include "platform/host.h"

#include "platform/video_platform.h"

namespace platform {
namespace {
Host* gHost = nullptr;
HostCallbacks* gCallbacks = nullptr;
}  // namespace

Host* currentHost() { return gHost; }

// Each install resets the pending videos, even when a ScopedHost puts the previous host back.
Host* installHost(Host* host) {
    Host* previous = gHost;
    gHost = host;
    // Another host answers nothing the last one was asked.
    VideoPlatform::forgetPending();
    return previous;
}

HostCallbacks* currentHostCallbacks() { return gCallbacks; }

HostCallbacks* installHostCallbacks(HostCallbacks* callbacks) {
    HostCallbacks* previous = gCallbacks;
    gCallbacks = callbacks;
    return previous;
}

// Only forwards; `VideoPlatform::videoEnded` is what lowers the pending count.
void notifyVideoFinished() {
    if (gCallbacks) gCallbacks->videoFinished();
}
void notifyWeiboLoginFinished() {
    if (gCallbacks) gCallbacks->weiboLoginFinished();
}
void notifyFacebookLoginFinished() {
    if (gCallbacks) gCallbacks->facebookLoginFinished();
}
void notifyGameActivityFinished() {
    if (gCallbacks) gCallbacks->gameActivityFinished();
}

}  // namespace platform
