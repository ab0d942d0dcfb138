// Actions: timed changes of a node, run by the scheduler.
//
// An action is started on one node (`Node::runAction`), receives every frame's
// dt through `step` while the node runs, and is stopped once when it is done
// or when someone stops it. Time is exact: when an action finishes partway
// through a frame, the unused part of the frame is handed to what comes next
// in a sequence or repeat. So a sequence of a 0.5 s delay, a 0.25 s fade and a
// call, stepped at 1/60 s, fires its call in frame 45 with the fade already
// at its final value. Instant actions (call, show, hide) take no time: a
// sequence runs them in the same frame as the action before them.
//
// An action object runs on one node at a time; build a new one per node.
// All `create` functions return an autoreleased object, or null on bad input.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "core/node.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace wisp {

class Action : public Ref {
public:
    /// Binds the action to `target` and resets it to its beginning.
    virtual void start(Node* target);
    /// Advances by `dt` seconds; once done, returns the part of `dt` it did not use (else 0).
    virtual float step(float dt) = 0;
    /// Ends the action (idempotent); the target is released from it.
    virtual void stop();
    /// Total length in seconds (infinity for actions that never end).
    virtual float duration() const { return 0; }

    /// Whether the action has finished (it is then stopped and dropped).
    bool isDone() const { return done_; }
    /// The node it runs on, null when not running.
    Node* getTarget() const { return target_; }
    /// The tag used by Node::getActionByTag / stopActionByTag (kNoTag until set).
    int getTag() const { return tag_; }
    /// Tags the action so its node can find or stop it.
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    bool done_ = false;

private:
    int tag_ = kNoTag;
};

/// An action that runs for a fixed time and sets its effect by progress 0..1.
class IntervalAction : public Action {
public:
    void start(Node* target) override;
    float step(float dt) override;
    float duration() const override { return duration_; }
    /// Applies the effect at `progress` (0 at start, exactly 1 at the end).
    virtual void update(float progress) = 0;

protected:
    explicit IntervalAction(float duration) : duration_(duration > 0 ? duration : 0) {}
    float duration_;
    double elapsed_ = 0;
};

class Delay : public IntervalAction {
public:
    /// Waits `seconds` (0 or less: no time).
    static Delay* create(float seconds);
    void update(float) override {}

private:
    using IntervalAction::IntervalAction;
};

class FadeTo : public IntervalAction {
public:
    /// Takes the node's own opacity from its value at start to `opacity`.
    static FadeTo* create(float seconds, uint8_t opacity);
    void start(Node* target) override;
    void update(float progress) override;

private:
    FadeTo(float seconds, uint8_t to) : IntervalAction(seconds), to_(to) {}
    uint8_t from_ = 0, to_;
};

class ScaleTo : public IntervalAction {
public:
    /// Takes both scale factors to `scale`.
    static ScaleTo* create(float seconds, float scale) { return create(seconds, scale, scale); }
    /// Takes the x and y scale factors to their targets.
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float progress) override;

private:
    ScaleTo(float seconds, float sx, float sy) : IntervalAction(seconds), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class MoveTo : public IntervalAction {
public:
    /// Moves the node in a straight line to `position`.
    static MoveTo* create(float seconds, Vec2 position);
    void start(Node* target) override;
    void update(float progress) override;

private:
    MoveTo(float seconds, Vec2 to) : IntervalAction(seconds), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public IntervalAction {
public:
    /// Moves the node by `delta` from where it was at start.
    static MoveBy* create(float seconds, Vec2 delta);
    void start(Node* target) override;
    void update(float progress) override;

private:
    MoveBy(float seconds, Vec2 delta) : IntervalAction(seconds), delta_(delta) {}
    Vec2 from_, delta_;
};

/// An action that does its work at once, in the frame it is reached.
class InstantAction : public Action {
public:
    float step(float dt) override;

protected:
    virtual void execute() = 0;
};

class CallFunc : public InstantAction {
public:
    /// Calls `fn` when reached; an empty function is refused.
    static CallFunc* create(std::function<void()> fn);

protected:
    void execute() override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class Show : public InstantAction {
public:
    /// Makes the node visible.
    static Show* create();

protected:
    void execute() override { target_->setVisible(true); }
};

class Hide : public InstantAction {
public:
    /// Makes the node invisible.
    static Hide* create();

protected:
    void execute() override { target_->setVisible(false); }
};

/// Runs its actions one after another.
class Sequence : public Action {
public:
    /// Null if the list is empty or holds a null.
    static Sequence* create(std::initializer_list<Action*> actions);
    /// Same, from a vector.
    static Sequence* create(const std::vector<Action*>& actions);
    void start(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float duration() const override;

private:
    Sequence() = default;
    std::vector<RefPtr<Action>> actions_;
    std::size_t current_ = 0;
};

/// Runs an action `times` times in a row.
class Repeat : public Action {
public:
    /// Null if `action` is null or `times` is 0.
    static Repeat* create(Action* action, unsigned times);
    void start(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float duration() const override { return inner_->duration() * static_cast<float>(times_); }

private:
    Repeat() = default;
    RefPtr<Action> inner_;
    unsigned times_ = 1, count_ = 0;
};

/// Runs an action again and again until stopped. An inner action that takes no
/// time runs once per frame.
class RepeatForever : public Action {
public:
    /// Null if `action` is null.
    static RepeatForever* create(Action* action);
    void start(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float duration() const override;

private:
    RepeatForever() = default;
    RefPtr<Action> inner_;
};

}  // namespace wisp
