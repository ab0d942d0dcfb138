/*
 * Keeps one heap entry per node with its actions, update flag and timers, and steps them all from
 * update(). The node points back to its entry through schedule_, and both links are cut together
 * when the entry dies. While update() runs, locked_ is above zero: removals only mark slots,
 * timers or entries, and the sweeps or compact() erase them later, so callbacks can change the
 * lists being walked. The pass number stamped on new work keeps it from advancing in the frame
 * that added it.
 */
#include "core/scheduler.h"

#include "base/log.h"
#include "core/action.h"
#include "core/node.h"

#include <algorithm>
#include <cmath>

namespace wisp {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // same tolerance as actions: float frame sums land on the interval
}

struct SchedulerTimer {
    std::string key;
    std::function<void(float)> callback;
    float interval = 0;
    unsigned repeat = kRepeatForever;  // calls left after the next one
    double clock = 0;                  // time gathered towards the next call
    // Holds the delay, if there is one, until the first call; after that it holds the interval.
    double nextAt = 0;                 // clock value of the next call
    uint64_t addedPass = 0;
    bool removed = false;
};

struct SchedulerTarget {
    struct ActionSlot {
        RefPtr<Action> action;
        uint64_t addedPass;
    };
    Node* node = nullptr;
    bool dead = false;
    bool wantsUpdate = false;
    uint64_t updateAddedPass = 0;
    std::vector<ActionSlot> actions;  // null action = stopped during a pass
    std::vector<std::shared_ptr<SchedulerTimer>> timers;

    // Stopped actions and removed timers still in the lists count here, so they must be erased
    // before an entry can be released.
    bool empty() const { return actions.empty() && timers.empty() && !wantsUpdate; }
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (SchedulerTarget* t : targets_) {
        // Nodes may outlive the scheduler; clearing the link keeps them from reaching a deleted
        // entry.
        if (t->node) t->node->schedule_ = nullptr;
        delete t;
    }
}

SchedulerTarget* Scheduler::entry(Node* node) {
    if (node->schedule_) return node->schedule_;
    auto* t = new SchedulerTarget;
    t->node = node;
    node->schedule_ = t;
    targets_.push_back(t);
    return t;
}

// An entry with nothing left is dropped so that idle nodes cost nothing per frame.
void Scheduler::releaseIfEmpty(Node* node) {
    SchedulerTarget* t = node->schedule_;
    if (!t || !t->empty()) return;
    t->dead = true;
    t->node = nullptr;
    node->schedule_ = nullptr;
    ++deadCount_;
    // Compacting waits until more than half the entries are dead, which spreads its cost: with 10
    // entries, 5 dead ones stay and a sixth triggers it.
    if (!locked_ && deadCount_ * 2 > targets_.size()) compact();
}

void Scheduler::compact() {
    if (locked_ || deadCount_ == 0) return;
    // remove_if tests each element exactly once, so deleting inside the predicate frees each dead
    // entry once.
    auto keep = std::remove_if(targets_.begin(), targets_.end(), [](SchedulerTarget* t) {
        if (!t->dead) return false;
        delete t;
        return true;
    });
    targets_.erase(keep, targets_.end());
    deadCount_ = 0;
}

void Scheduler::update(float dt) {
    ++locked_;
    runActions(dt);
    runUpdates(dt);
    runTimers(dt);
    --locked_;
    // The number moves on only after all three sweeps, so a timer added by an action is also
    // skipped by runTimers() in the same frame.
    ++pass_;
    compact();
}

void Scheduler::runActions(float dt) {
    // Indexed because callbacks may append to targets_, which would invalidate iterators.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        SchedulerTarget* t = targets_[i];
        if (t->dead || t->node->paused_ || t->node->actionsHeld_ || t->actions.empty()) continue;
        RefPtr<Node> hold(t->node);
        bool holes = false;
        for (std::size_t k = 0;
             k < t->actions.size() && !t->dead && !t->node->paused_ && !t->node->actionsHeld_; ++k) {
            auto& slot = t->actions[k];
            if (!slot.action) {
                holes = true;
                continue;
            }
            if (slot.addedPass == pass_) continue;  // started during this pass
            RefPtr<Action> a = slot.action;
            a->step(dt);
            // The step may have stopped this action itself, leaving a null slot, or forgotten the
            // node, leaving an empty list; in both cases there is nothing left to finish here.
            if (a->isDone() && k < t->actions.size() && t->actions[k].action == a) {
                t->actions[k].action = nullptr;
                holes = true;
                a->stop();
            }
        }
        if (!t->dead && holes) {
            std::erase_if(t->actions, [](const auto& s) { return !s.action; });
            releaseIfEmpty(t->node);
        }
    }
}

void Scheduler::runUpdates(float dt) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        SchedulerTarget* t = targets_[i];
        if (t->dead || t->node->paused_ || !t->wantsUpdate || t->updateAddedPass == pass_) continue;
        RefPtr<Node> hold(t->node);
        t->node->update(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        SchedulerTarget* t = targets_[i];
        if (t->dead || t->node->paused_ || t->timers.empty()) continue;
        RefPtr<Node> hold(t->node);
        bool holes = false;
        for (std::size_t k = 0; k < t->timers.size() && !t->dead && !t->node->paused_; ++k) {
            // This copy keeps the callback alive while it runs, even if the entry's timer list is
            // emptied meanwhile.
            std::shared_ptr<SchedulerTimer> timer = t->timers[k];
            if (timer->removed) {
                holes = true;
                continue;
            }
            if (timer->addedPass == pass_) continue;
            timer->clock += dt;
            unsigned calls = 0;
            while (!timer->removed && !t->dead && timer->clock >= timer->nextAt - kTimeEpsilon) {
                // With interval 0.5 and a frame of 1.2, the clock goes 1.2, 0.7, 0.2: two calls,
                // and 0.2 is carried over. The tolerance can let a call happen slightly early, so
                // the clock is clamped at 0.
                timer->clock = std::max(0.0, timer->clock - timer->nextAt);
                timer->nextAt = timer->interval;
                bool last = timer->repeat == 0;
                if (!last && timer->repeat != kRepeatForever) --timer->repeat;
                // Marked before the callback, so the callback can schedule the same key again as a
                // new timer. A repeat of 2 gives three calls in all.
                if (last) timer->removed = true;
                timer->callback(timer->interval > 0 ? timer->interval : dt);
                // With interval 0, nextAt is now 0 and the loop condition would stay true, so it
                // must stop after one call.
                if (timer->interval <= 0) {
                    timer->clock = 0;  // every frame, once
                    break;
                }
                if (++calls == kMaxCatchUp) {
                    timer->clock = 0;
                    break;
                }
            }
            if (timer->removed) holes = true;
        }
        if (!t->dead && holes) {
            std::erase_if(t->timers, [](const auto& tm) { return tm->removed; });
            releaseIfEmpty(t->node);
        }
    }
}

void Scheduler::addAction(Node* node, Action* action) {
    SchedulerTarget* t = entry(node);
    // Between frames with pass_ at 7 the stamp is 6, so the action steps in pass 7; added during
    // pass 7, it is stamped 7 and first steps in pass 8.
    t->actions.push_back({RefPtr<Action>(action), locked_ ? pass_ : pass_ - 1});
    action->start(node);
}

void Scheduler::removeAction(Node* node, Action* action) {
    SchedulerTarget* t = node->schedule_;
    if (!t || !action) return;
    for (std::size_t k = 0; k < t->actions.size(); ++k) {
        if (t->actions[k].action != action) continue;
        // Holds the action through stop(), since the list's own reference goes first.
        RefPtr<Action> a = action;
        if (locked_) {
            t->actions[k].action = nullptr;
        } else {
            t->actions.erase(t->actions.begin() + static_cast<std::ptrdiff_t>(k));
        }
        a->stop();
        if (!locked_) releaseIfEmpty(node);
        return;
    }
}

void Scheduler::removeActionByTag(Node* node, int tag) {
    if (Action* a = actionByTag(node, tag)) removeAction(node, a);
}

void Scheduler::removeAllActions(Node* node) {
    SchedulerTarget* t = node->schedule_;
    if (!t) return;
    // The references move out first, so stop() runs when the node's list no longer holds these
    // actions.
    std::vector<RefPtr<Action>> stopped;
    for (auto& slot : t->actions)
        if (slot.action) stopped.push_back(std::move(slot.action));
    if (locked_) {
        for (auto& slot : t->actions) slot.action = nullptr;
    } else {
        t->actions.clear();
    }
    for (auto& a : stopped) a->stop();
    if (!locked_) releaseIfEmpty(node);
}

Action* Scheduler::actionByTag(const Node* node, int tag) const {
    const SchedulerTarget* t = node->schedule_;
    // Untagged actions can't be looked up, so kNoTag matches nothing.
    if (!t || tag == kNoTag) return nullptr;
    for (const auto& slot : t->actions)
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

std::size_t Scheduler::actionCount(const Node* node) const {
    const SchedulerTarget* t = node->schedule_;
    if (!t) return 0;
    return static_cast<std::size_t>(std::count_if(t->actions.begin(), t->actions.end(),
                                                  [](const auto& s) { return s.action != nullptr; }));
}

void Scheduler::scheduleUpdate(Node* node) {
    SchedulerTarget* t = entry(node);
    if (t->wantsUpdate) return;
    t->wantsUpdate = true;
    t->updateAddedPass = locked_ ? pass_ : pass_ - 1;
}

void Scheduler::unscheduleUpdate(Node* node) {
    SchedulerTarget* t = node->schedule_;
    if (!t) return;
    t->wantsUpdate = false;
    if (!locked_) releaseIfEmpty(node);
}

void Scheduler::schedule(Node* node, const std::string& key, std::function<void(float)> callback,
                         float interval, unsigned repeat, float delay) {
    if (!callback) {
        logLine("Scheduler: empty callback for '%s' refused", key.c_str());
        return;
    }
    // Must come before entry(): between frames, removing the node's last timer can release its
    // entry and even delete it.
    unschedule(node, key);
    SchedulerTarget* t = entry(node);
    auto timer = std::make_shared<SchedulerTimer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->nextAt = delay > 0 ? delay : timer->interval;
    timer->addedPass = locked_ ? pass_ : pass_ - 1;
    t->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* node, const std::string& key) {
    SchedulerTarget* t = node->schedule_;
    if (!t) return;
    for (std::size_t k = 0; k < t->timers.size(); ++k) {
        if (t->timers[k]->removed || t->timers[k]->key != key) continue;
        t->timers[k]->removed = true;
        if (!locked_) {
            t->timers.erase(t->timers.begin() + static_cast<std::ptrdiff_t>(k));
            releaseIfEmpty(node);
        }
        return;
    }
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
    const SchedulerTarget* t = node->schedule_;
    if (!t) return false;
    // Timers removed during a pass stay listed until swept, so they are skipped here.
    return std::any_of(t->timers.begin(), t->timers.end(),
                       [&](const auto& tm) { return !tm->removed && tm->key == key; });
}

void Scheduler::unscheduleAll(Node* node) {
    SchedulerTarget* t = node->schedule_;
    if (!t) return;
    t->wantsUpdate = false;
    for (auto& tm : t->timers) tm->removed = true;
    if (!locked_) {
        t->timers.clear();
        releaseIfEmpty(node);
    }
}

void Scheduler::pause(Node* node) { node->paused_ = true; }

void Scheduler::resume(Node* node) { node->paused_ = false; }

bool Scheduler::isPaused(const Node* node) const { return node->paused_; }

void Scheduler::forget(Node* node) {
    SchedulerTarget* t = node->schedule_;
    if (!t) return;
    node->schedule_ = nullptr;
    t->node = nullptr;
    t->dead = true;
    t->wantsUpdate = false;
    // Clearing may release actions whose calls own other nodes; move out first so re-entry sees a dead entry.
    auto actions = std::move(t->actions);
    auto timers = std::move(t->timers);
    t->actions.clear();
    t->timers.clear();
    ++deadCount_;
    // Releasing actions can re-enter forget() for another node, whose compact() may delete this
    // entry, so t isn't used from here on.
    actions.clear();
    timers.clear();
    if (!locked_ && deadCount_ * 2 > targets_.size()) compact();
}

std::size_t Scheduler::targetCount() const { return targets_.size() - deadCount_; }

}  // namespace wisp
