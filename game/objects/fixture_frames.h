// What the fixtures, the boss and its hand share, on top of object_anim.h:
// frame runs that count up or down from a name prefix ("<prefix>%05d.png"),
// the still "idle display", a visual root held past the level's hold on it,
// and sound effects started only while the player has not muted them.
#pragma once

#include "audio/audio_service.h"
#include "core/action.h"
#include "core/node.h"
#include "objects/object_anim.h"
#include "render/animation.h"
#include "render/sprite.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace fixture_frames {

/// printf into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
/// The frame name "<prefix><n as %05d>.png".
std::string numbered(const std::string& prefix, int n);

/// Frames asked for by name, in order, `delay` seconds each, played once. A name the
/// sprite-frame cache does not know (a missing sheet or frame) is left out and logged once; its
/// time is kept, so whatever follows the frames still comes when they would have ended.
class Frames {
public:
    explicit Frames(float delay);
    /// Asks for the frame `name`.
    void add(const std::string& name);
    /// The frames found.
    wisp::Animation* animation() const { return animation_.get(); }
    /// Frames asked for, found or not.
    int asked() const { return asked_; }
    /// Seconds all the frames asked for take.
    float duration() const { return delay_ * static_cast<float>(asked_); }
    /// Shows the frames found and lasts `duration`; null when nothing was asked for.
    wisp::Action* action() const;

private:
    wisp::RefPtr<wisp::Animation> animation_;
    float delay_;
    int asked_ = 0;
};

/// No frames yet, `delay` seconds per frame, played once.
Frames animation(float delay);
/// Asks for the cached frame `name`.
void addFrame(Frames& a, const std::string& name);
/// Asks for "<prefix>%05d.png" from `from` to `to`, counting up or down.
void addRun(Frames& a, const std::string& prefix, int from, int to);
/// Asks for "<prefix>%05d.png" for each number, in order.
void addNumbers(Frames& a, const std::string& prefix, std::initializer_list<int> numbers);

using object_anim::animatedChild;
/// The child with `tag` of `root`, if it is a sprite.
wisp::Sprite* spriteChild(wisp::Node* root, int tag);

/// Plays `a` once on `s`, then calls `then` (when given), also when none of its frames were found.
/// Nothing without a sprite.
void play(wisp::Sprite* s, const Frames& a, std::function<void()> then = {});
/// The idle display: `frameName` twice at 0.05 s, once, which leaves it on screen.
void showStill(wisp::Sprite* s, const std::string& frameName);

/// Keeps an object's visual root alive after the level lets go of `sprite` (it does
/// when it destroys the body, while a catch or an opening still plays), so the
/// object can still pause, sink or stop what runs on it.
class HeldRoot {
public:
    /// Remembers `sprite` when it is set; gives the root held.
    wisp::Node* hold(wisp::Node* sprite) {
        if (sprite) root_ = sprite;
        return root_.get();
    }
    /// The animated child (tag 0) of the held root.
    wisp::Sprite* child(wisp::Node* sprite) { return animatedChild(hold(sprite)); }
    /// The root held so far (null if `sprite` was never seen): what a destructor may touch.
    wisp::Node* held() const { return root_.get(); }

private:
    wisp::RefPtr<wisp::Node> root_;
};

/// Starts an effect unless "MuteSound" is set; its id, or 0 when nothing started.
wisp::SoundId playEffect(const char* name);
/// Stops the effect in `slot` if one was started.
void stopEffect(wisp::SoundId slot);

}  // namespace fixture_frames
