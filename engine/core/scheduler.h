// Scheduler: the one clock that moves time forward for nodes.
//
// Once per frame the director calls `update(dt)`, which runs three passes in
// this order:
//   1. actions: every node's running actions, nodes in the order they first
//      got an action or callback, a node's actions in the order they started;
//   2. per-frame updates: `Node::update(dt)` of each node that asked for it;
//   3. interval timers (`Node::schedule`), in the order they were scheduled.
// A node that is paused (not yet entered, exited, or paused explicitly) is
// skipped in every pass; its actions and timers keep their state.
//
// Anything started during a pass (an action run from a call, a timer
// scheduled inside a callback, a new per-frame update) first advances in the
// next frame, so it never receives time from before it existed.
//
// Timers and long frames: a timer fires once for every whole interval that
// has elapsed, so a frame that spans several intervals fires it several times
// in that frame, each call receiving the interval as its dt; the rest of the
// frame's time is carried to the next frame. A timer whose interval is 0 fires
// once per frame with the frame's dt. At most kMaxCatchUp calls happen in
// one frame; time beyond that is dropped. A timer may unschedule itself (or
// any other) from inside its callback; it is not called again.
//
// Removing callbacks, actions or whole nodes from inside any callback is
// safe: the node being stepped is retained for the duration of its step.
#pragma once

#include "base/ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wisp {

class Action;
class Node;

/// One node's actions, per-frame update flag and timers (owned by the scheduler).
struct SchedulerTarget;

class Scheduler {
public:
    /// Most timer calls made for one timer in one frame.
    static constexpr unsigned kMaxCatchUp = 1000;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Advances every unpaused node by `dt` seconds (the three passes above).
    void update(float dt);

    // The calls below are what Node uses; game code goes through Node.
    /// Starts `action` on `node` (it must not be running elsewhere).
    void addAction(Node* node, Action* action);
    /// Stops and drops one action of `node`.
    void removeAction(Node* node, Action* action);
    /// Stops and drops the first action of `node` with `tag`.
    void removeActionByTag(Node* node, int tag);
    /// Stops and drops every action of `node`.
    void removeAllActions(Node* node);
    /// The first action of `node` with `tag`, or null.
    Action* actionByTag(const Node* node, int tag) const;
    /// Number of actions `node` has.
    std::size_t actionCount(const Node* node) const;

    /// Calls node->update(dt) every frame.
    void scheduleUpdate(Node* node);
    /// Stops the per-frame update.
    void unscheduleUpdate(Node* node);
    /// Adds (or replaces) the timer `key` of `node` (see Node::schedule).
    void schedule(Node* node, const std::string& key, std::function<void(float)> callback, float interval,
                  unsigned repeat, float delay);
    /// Removes the timer `key` of `node`.
    void unschedule(Node* node, const std::string& key);
    /// Whether `node` has a timer `key`.
    bool isScheduled(const Node* node, const std::string& key) const;
    /// Removes the node's update and timers (actions stay).
    void unscheduleAll(Node* node);

    /// Holds the node's actions, update and timers.
    void pause(Node* node);
    /// Lets them run again.
    void resume(Node* node);
    /// Whether they are held.
    bool isPaused(const Node* node) const;

    /// Drops everything the node has here without calling back into it (used by ~Node).
    void forget(Node* node);

    /// Number of nodes with an entry (for leak checks in tests).
    std::size_t targetCount() const;

private:
    SchedulerTarget* entry(Node* node);
    void releaseIfEmpty(Node* node);
    void compact();
    void runActions(float dt);
    void runUpdates(float dt);
    void runTimers(float dt);

    std::vector<SchedulerTarget*> targets_;
    std::size_t deadCount_ = 0;
    int locked_ = 0;     // > 0 while a pass runs: entries are marked, never erased
    uint64_t pass_ = 1;  // number of the pass being run (or the next one)
};

}  // namespace wisp
