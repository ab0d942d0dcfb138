// QuitGuard: what Escape (the back key) does in the desktop program.
//
// A phone's back key leaves at once; on the desktop Escape sits under the
// player's hand, so one press in the middle of play must not end the game.
// The first press shows a short line, "press Escape again to quit", for
// about two seconds; a second press while it shows saves and quits. When the
// line has gone, the next press only shows it again.
//
// The line is drawn in the director's overlay, over whatever screen runs and
// across a change of screen; it times itself out with an action of its own,
// so it needs no frame hook.
#pragma once

#include "base/ref.h"
#include "core/node.h"

#include <functional>

namespace platform {

class QuitGuard {
public:
    /// Seconds the line stays up and a second press quits.
    static constexpr float kSeconds = 2.0f;
    /// Z-order of the line in the overlay.
    static constexpr int kLineZOrder = 1 << 20;
    static constexpr const char* kText = "press Escape again to quit";

    /// `quit` runs on the second press (the program's save-and-quit).
    explicit QuitGuard(std::function<void()> quit) : quit_(std::move(quit)) {}
    ~QuitGuard();

    /// One press of the back key.
    void backPressed();
    /// Whether the line shows (a press now would quit).
    bool armed() const;
    /// The line while it shows, else null.
    wisp::Node* line() const { return armed() ? line_.get() : nullptr; }

private:
    wisp::RefPtr<wisp::Node> line_;
    std::function<void()> quit_;
};

}  // namespace platform
