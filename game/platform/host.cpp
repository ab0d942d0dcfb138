/*
 * Keeps two process-wide pointers, the host and the callbacks, and forwards notifications to the
 * second. Installing hands back the previous pointer so that a scope can restore it. Nothing here
 * deletes either object, so each must stay alive while installed.
 */
#include "platform/host.h"

namespace platform {
namespace {
Host* gHost = nullptr;
HostCallbacks* gCallbacks = nullptr;
}  // namespace

Host* currentHost() { return gHost; }

Host* installHost(Host* host) {
    Host* previous = gHost;
    gHost = host;
    return previous;
}

HostCallbacks* currentHostCallbacks() { return gCallbacks; }

HostCallbacks* installHostCallbacks(HostCallbacks* callbacks) {
    HostCallbacks* previous = gCallbacks;
    gCallbacks = callbacks;
    return previous;
}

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
