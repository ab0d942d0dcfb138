/*
 * Plays a recorded journal back into the running engine: a frame number goes in, and feed hands
 * each event that is due to deliverEvent, which routes it by kind, while a single cursor remembers
 * how far the journal has been played.
 */
#include "replay/journal_player.h"

#include "core/director.h"

namespace wisp {

JournalPlayer::JournalPlayer(const Journal& journal, HostHandler host)
    : journal_(journal), host_(std::move(host)) {}

void deliverEvent(const InputEvent& e, LifecycleSink& lifecycle, const JournalPlayer::HostHandler& host,
                  std::vector<std::string>* unknown) {
    Director& d = Director::shared();
    switch (e.kind) {
        case InputKind::Began:
            d.dispatchTouches(TouchPhase::Began, e.touches);
            break;
        case InputKind::Moved:
            d.dispatchTouches(TouchPhase::Moved, e.touches);
            break;
        case InputKind::Ended:
            d.dispatchTouches(TouchPhase::Ended, e.touches);
            break;
        case InputKind::Cancelled:
            d.dispatchTouches(TouchPhase::Cancelled, e.touches);
            break;
        case InputKind::BackKey:
            d.dispatchBackKey();
            break;
        case InputKind::PauseKey:
            d.dispatchPauseKey();
            break;
        case InputKind::Background:
            lifecycle.enterBackground();
            break;
        case InputKind::Foreground:
            lifecycle.enterForeground();
            break;
        case InputKind::Host:
            // With no handler set, a host name counts as unknown; a null `unknown` drops it
            // silently.
            if ((!host || !host(e.name)) && unknown) unknown->push_back(e.name);
            break;
        case InputKind::WindowSize:
            d.setWindowSize(e.size);
            break;
    }
}

bool JournalPlayer::feed(uint64_t frame, LifecycleSink& lifecycle) {
    const auto& events = journal_.events;
    // Relies on events sorted by frame, since a later one blocks those behind it. Skipped frames
    // are caught up: feed(7) after feed(4) delivers frames 5 to 7.
    while (next_ < events.size() && events[next_].frame <= frame) {
        deliverEvent(events[next_], lifecycle, host_, &unknown_);
        ++next_;
    }
    // With endFrame 100, feed(99) returns true and feed(100) false, after delivering what was due.
    return frame < journal_.endFrame;
}

}  // namespace wisp
