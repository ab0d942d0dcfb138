/*
 * Queues the host's notifications as positions in one name table and hands them on by name, so a
 * live notification and a replayed one take the same path through deliver. attach must have found
 * the application's callbacks before anything can reach them.
 */
#include "playback/host_relay.h"

#include "core/director.h"

namespace playback {

HostRelay::~HostRelay() {
    // The application may already be gone; nothing is handed back to it.
    if (platform::currentHostCallbacks() == this) platform::installHostCallbacks(nullptr);
}

const std::vector<std::string>& HostRelay::names() {
    // The order is fixed: hold's numbers and deliver's switch are positions in this table.
    static const std::vector<std::string> table = {"video-finished", "weibo-login-finished",
                                                   "facebook-login-finished", "activity-finished"};
    return table;
}

void HostRelay::attach() {
    platform::HostCallbacks* current = platform::currentHostCallbacks();
    // Repeated calls are harmless: once installed it must not become its own target, and with no
    // callbacks yet it waits for a later call.
    if (current == this || !current) return;
    target_ = current;
    platform::installHostCallbacks(this);
}

void HostRelay::hold(int which) {
    if (!dropLive_) held_.push_back(which);
}

void HostRelay::flush() {
    // Emptied before delivery, so a notification raised meanwhile waits for the next flush.
    auto held = std::move(held_);
    held_.clear();
    for (int which : held) deliver(names()[static_cast<size_t>(which)]);
}

bool HostRelay::deliver(const std::string& name) {
    int which = -1;
    for (size_t i = 0; i < names().size(); ++i)
        if (names()[i] == name) which = static_cast<int>(i);
    if (which < 0) return false;
    if (wisp::InputObserver* o = wisp::Director::shared().inputObserver()) o->host(name);
    if (!target_) return true;
    switch (which) {
        case 0:
            target_->videoFinished();
            break;
        case 1:
            target_->weiboLoginFinished();
            break;
        case 2:
            target_->facebookLoginFinished();
            break;
        default:
            target_->gameActivityFinished();
            break;
    }
    return true;
}

}  // namespace playback
