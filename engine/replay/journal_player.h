// JournalPlayer: replays a journal's events at the frames they were recorded
// before, then ends the session at the journal's end frame.
//
// Touches, the back key and window sizes go to the director, life-cycle moves
// to the loop's sink, host notifications to the program's handler (by name).
// Everything so delivered passes the director's input observer again, so a
// replay can itself be recorded.
#pragma once

#include "replay/input_feed.h"
#include "replay/input_journal.h"

#include <functional>
#include <string>

namespace wisp {

class JournalPlayer : public InputFeed {
public:
    /// Delivers a host notification by name; false when the name means nothing to the program.
    using HostHandler = std::function<bool(const std::string& name)>;

    /// Plays `journal` (not owned; it must outlive the player).
    JournalPlayer(const Journal& journal, HostHandler host);

    bool feed(uint64_t frame, LifecycleSink& lifecycle) override;
    /// Events delivered so far.
    size_t delivered() const { return next_; }
    /// Host names the handler did not know, in order (the replay reports them).
    const std::vector<std::string>& unknownHostNames() const { return unknown_; }

private:
    const Journal& journal_;
    HostHandler host_;
    size_t next_ = 0;
    std::vector<std::string> unknown_;
};

/// Delivers one event now (see JournalPlayer for where each kind goes).
void deliverEvent(const InputEvent& event, LifecycleSink& lifecycle, const JournalPlayer::HostHandler& host,
                  std::vector<std::string>* unknownHostNames = nullptr);

}  // namespace wisp
