/*
 * Changes nodes over time through a start, step, stop cycle. start binds the target and rewinds,
 * step consumes frame time and returns what it did not need, and stop clears the target. Interval
 * actions turn elapsed time into a progress value for update, while instant ones act once and
 * return the whole dt. Sequence and the repeats drive inner actions through the same cycle,
 * passing the unused time on within the same frame.
 */
#include "core/action.h"

#include "base/log.h"
#include "core/create.h"

#include <algorithm>
#include <limits>

namespace wisp {

namespace {
// Accumulated frame times are floats; an action whose end is this close counts as done so
// that 30 steps of 1/60 s finish a 0.5 s delay whatever the rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

float IntervalAction::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        update(1.0f);
        // With a 0.5 s duration, 0.49 s elapsed and a dt of 0.02, about 0.01 s is left over.
        // Finishing slightly early through the epsilon would give a negative remainder, so it is
        // clamped to 0.
        return static_cast<float>(std::max(0.0, elapsed_ - duration_));
    }
    // A zero duration does not reach this division when dt is zero or more, since the test above
    // already holds.
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

Delay* Delay::create(float seconds) { return finishCreate(new Delay(seconds), true); }

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    return finishCreate(new FadeTo(seconds, opacity), true);
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    // Read at start rather than at creation, so a fade inside a sequence begins from whatever the
    // earlier actions left.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // Adding 0.5 before the cast rounds to nearest: from 0 to 255 at half progress gives 127.5,
    // stored as 128. The last step assigns to_ itself, so rounding cannot miss the target.
    target_->setOpacity(t >= 1.0f ? to_ : static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)));
}

ScaleTo* ScaleTo::create(float seconds, float sx, float sy) {
    return finishCreate(new ScaleTo(seconds, sx, sy), true);
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) return target_->setScale(toX_, toY_);
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

MoveTo* MoveTo::create(float seconds, Vec2 position) {
    return finishCreate(new MoveTo(seconds, position), true);
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(float seconds, Vec2 delta) { return finishCreate(new MoveBy(seconds, delta), true); }

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Offsets from the starting position instead of the current one, so rounding does not build up
    // over frames. Position changes made elsewhere while this runs are overwritten at the next
    // step.
    if (target_) target_->setPosition(from_ + delta_ * t);
}

float InstantAction::step(float dt) {
    if (!done_) {
        // Set before the call so that a nested step from inside execute cannot run it twice.
        done_ = true;
        execute();
    }
    return dt;
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    // Calling an empty std::function throws, and execute does not check, so it is refused here.
    if (!fn) {
        logLine("CallFunc: empty function refused");
        return nullptr;
    }
    return finishCreate(new CallFunc(std::move(fn)), true);
}

void CallFunc::execute() { fn_(); }

Show* Show::create() { return finishCreate(new Show, true); }

Hide* Hide::create() { return finishCreate(new Hide, true); }

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    // start and step use the first entry and each action unchecked, so both conditions must be
    // ruled out here.
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        logLine("Sequence: empty list or null action refused");
        return nullptr;
    }
    auto* s = new Sequence;
    s->actions_.assign(actions.begin(), actions.end());
    return finishCreate(s, true);
}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    actions_[0]->start(target);
}

float Sequence::step(float dt) {
    if (done_) return dt;
    for (;;) {
        // Each pass steps one action. If a delay has 0.03 s left and dt is 0.1, it returns about
        // 0.07, which becomes the dt of the next action.
        Action* a = actions_[current_];
        float left = a->step(dt);
        if (!target_) return 0;  // stopped from inside (a call stopped its own node's actions)
        if (!a->isDone()) return 0;
        a->stop();
        if (++current_ == actions_.size()) {
            done_ = true;
            return left;
        }
        actions_[current_]->start(target_);
        dt = left;
    }
}

void Sequence::stop() {
    // After a normal finish current_ equals the list size and the last action was already stopped
    // in step, so only an interrupted action is stopped here.
    if (target_ && current_ < actions_.size()) actions_[current_]->stop();
    Action::stop();
}

float Sequence::duration() const {
    float total = 0;
    for (const auto& a : actions_) total += a->duration();
    return total;
}

Repeat* Repeat::create(Action* action, unsigned times) {
    if (!action || times == 0) {
        logLine("Repeat: null action or zero times refused");
        return nullptr;
    }
    auto* r = new Repeat;
    r->inner_ = action;
    r->times_ = times;
    return finishCreate(r, true);
}

void Repeat::start(Node* target) {
    Action::start(target);
    count_ = 0;
    inner_->start(target);
}

float Repeat::step(float dt) {
    if (done_) return dt;
    for (;;) {
        float left = inner_->step(dt);
        // The inner step may have stopped this repeat and cleared target_; going on would restart
        // the inner action on a null node.
        if (!target_) return 0;
        if (!inner_->isDone()) return 0;
        inner_->stop();
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        inner_->start(target_);
        dt = left;
    }
}

void Repeat::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::create(Action* action) {
    if (!action) {
        logLine("RepeatForever: null action refused");
        return nullptr;
    }
    auto* r = new RepeatForever;
    r->inner_ = action;
    return finishCreate(r, true);
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

float RepeatForever::step(float dt) {
    for (;;) {
        float left = inner_->step(dt);
        if (!target_) return 0;
        if (!inner_->isDone()) return 0;
        inner_->stop();
        // Restarted before the time check below, so the next frame always finds a fresh pass
        // ready. With a 0.01 s inner action and a dt of 0.025, two passes finish here and a third
        // begins with about 0.005 s.
        inner_->start(target_);
        // A pass that used no time would loop forever; the next one waits for the next frame.
        if (left >= dt) return 0;
        dt = left;
    }
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

// Lets an enclosing sequence's total come out as infinity too.
float RepeatForever::duration() const { return std::numeric_limits<float>::infinity(); }

}  // namespace wisp
