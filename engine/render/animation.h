// Frame animations.
//
// An Animation is a list of sprite frames shown one after another, each for
// the same delay, `loops` times over. Animate is the action that plays it on
// a sprite: it lasts frames x delay x loops seconds and shows, at any time,
// the frame that time falls in; when it ends the last frame stays, unless
// the animation asks to restore the frame the sprite showed before it began
// (which also happens when the action is stopped early).
// A delay of 0 makes the whole animation take no time: it is played within
// the one frame it is stepped in and leaves its last frame on screen.
//
// Most animations are numbered frames of one sheet: `frameName` turns a name
// pattern and a number into a frame name, and `createFromPattern` builds the
// animation of a run of them.
#pragma once

#include "core/action.h"
#include "render/sprite_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wisp {

class Sprite;

/// `pattern` with its number conversion (`%d`, `%i` or `%u`, with an optional `0` flag and
/// width, as "%05d") showing `number`, and "%%" as one percent sign. Anything else stays as
/// written, so a pattern from data can never read past its one number.
std::string frameName(std::string_view pattern, int number);

/// Which showing of a frame, from 0 to frames x loops - 1, falls at `progress` (0 to 1) of an
/// animation of `frames` frames played `loops` times; the frame is this modulo `frames`.
/// Counted in 64 bits: an endless animation (UINT_MAX loops) overflows 32 on 32-bit targets.
inline std::uint64_t animationStep(float progress, std::size_t frames, unsigned loops) {
    const std::uint64_t total = static_cast<std::uint64_t>(frames) * loops;
    if (total == 0) return 0;
    if (!(progress > 0)) return 0;
    if (progress >= 1.0f) return total - 1;
    return std::min(total - 1, static_cast<std::uint64_t>(std::floor(progress * static_cast<float>(total))));
}

class Animation : public Ref {
public:
    /// `frames` (nulls skipped), `delay` seconds each, played `loops` times (0 counts as 1).
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops = 1);
    /// An empty animation to add frames to (delay 0, one loop).
    static Animation* create() { return create({}, 0, 1); }
    /// The cached frames `frameName(pattern, n)` for n from `first` to `last` (see addFramesFromPattern),
    /// `delay` seconds each, played `loops` times.
    static Animation* createFromPattern(std::string_view pattern, int first, int last, float delay,
                                        unsigned loops = 1);

    /// Appends a frame (null is ignored).
    void addSpriteFrame(SpriteFrame* frame);
    /// Adds the cached frame called `name`; an unknown name is logged and skipped.
    void addSpriteFrameWithName(const std::string& name);
    /// Adds the cached frames `frameName(pattern, n)` for n from `from` to `to`, both included,
    /// counting down when `to` is below `from`; unknown names are logged and skipped.
    void addFramesFromPattern(std::string_view pattern, int from, int to);
    /// The frames in playing order.
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }
    /// How long each frame shows (negative counts as 0).
    void setDelayPerUnit(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
    /// Seconds per frame.
    float getDelayPerUnit() const { return delay_; }
    /// How many times the frames play (0 counts as 1).
    void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
    /// Number of passes.
    unsigned getLoops() const { return loops_; }
    /// Whether Animate puts back the sprite's previous frame when it ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    /// Whether the previous frame is put back at the end.
    bool getRestoreOriginalFrame() const { return restore_; }
    /// Length of all loops, in seconds.
    float getDuration() const {
        return delay_ * static_cast<float>(static_cast<std::uint64_t>(frames_.size()) * loops_);
    }

private:
    Animation() = default;
    RefVector<SpriteFrame> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public IntervalAction {
public:
    /// Null if `animation` is null or has no frames.
    static Animate* create(Animation* animation);
    /// The animation played.
    Animation* getAnimation() const { return animation_; }

    /// The target must be a Sprite; on any other node the animation shows nothing.
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    explicit Animate(Animation* a) : IntervalAction(a->getDuration()), animation_(a) {}
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> original_;
    std::uint64_t shown_ = 0;
    bool showing_ = false;  // whether shown_ is on the sprite
};

}  // namespace wisp
