/*
 * Keeps the child lists sorted by z-order, carries enter, exit and clean-up down the tree, and
 * turns placement into transforms for drawing and hit testing. Attaching goes through the
 * three-argument addChild and insertChild, and removing a single child goes through detachChild,
 * so list, parent pointer and running state change together. Actions and timers are not stored
 * here: those calls are forwarded to the director's scheduler with this node as the key. Loops
 * that call enter, exit or clean-up hooks walk a snapshot, because a hook may change the list.
 */
#include "core/node.h"

#include "base/log.h"
#include "core/action.h"
#include "core/create.h"
#include "core/director.h"
#include "core/render_queue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wisp {

namespace {
uint64_t g_nextArrival = 1;  // arrival stamps keep equal z-orders in the order they came

// Multiplies two 0..255 channels as fractions of 255, rounding to nearest. 255 leaves the other
// value unchanged; 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t mul255(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Scheduler& scheduler() { return Director::shared().scheduler(); }
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing of ours: detach them so their parent pointer never dangles.
    for (Node* child : children_) {
        child->parent_ = nullptr;
    }
    children_.clear();
    // A node that never got a scheduler entry skips the call, so destroying it does not touch the
    // director.
    if (schedule_) scheduler().forget(this);
}

Node* Node::create() {
    auto* n = new Node;
    return finishCreate(n, n->init());
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to do this, since writing the field alone would leave its list unsorted.
        // Setting the same z again still moves the node behind its equals: A, B at z 0 become B, A
        // after A is set to 0.
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        logLine("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_ || child == this) {
        logLine("Node::addChild: child already has a parent; ignored");
        return;
    }
    child->tag_ = tag;
    insertChild(child, zOrder);
    // The parent is set and the child is in the list before onEnter runs, so the hook can already
    // use both.
    child->parent_ = this;
    if (running_) child->onEnter();
}

// Searches from the back, so appending at the highest z takes no steps. With siblings at z 0, 1,
// 1, 3, a new child at z 1 passes only the 3 and lands at index 3.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = g_nextArrival++;
    // Sorted by z; a newcomer goes after every sibling with the same z.
    std::size_t pos = children_.size();
    while (pos > 0 && children_[pos - 1]->zOrder_ > zOrder) --pos;
    children_.insert(pos, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    // Holds the child while it is out of the list, which may own the last reference to it.
    RefPtr<Node> keep(child);
    children_.eraseObject(child);
    insertChild(child, zOrder);
}

// Exit and clean-up run while the parent pointer is still set, so the child's hooks can reach its
// parent. The local reference keeps the child alive until the function returns.
void Node::detachChild(std::size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // The child may have been moved by its own onExit; find it again.
    children_.eraseObject(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] == child) return detachChild(i, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    auto old = children_.snapshot();
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
    children_.clear();
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

AffineTransform Node::nodeToParentTransform() const {
    // Negated because positive angles here are clockwise, while with y up a positive mathematical
    // angle turns counter-clockwise.
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor lands exactly on the position. A 100 x 50 node with anchor (0.5,
    // 0.5), scale 2, no rotation and position (200, 100) gets tx = 200 - 100 = 100 and ty = 100 -
    // 50 = 50; its local centre (50, 25) then maps to (200, 100).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is applied after what has been gathered so far, from the nearest parent up to
    // and including the root's own transform.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

Rect Node::getBoundingBox() const {
    AffineTransform t = nodeToParentTransform();
    // All four corners are needed, because rotation or a negative scale can make any of them the
    // extreme one. A 100 x 50 node turned 90 degrees about a (0, 0) anchor at the origin spans x
    // 0..50 and y -100..0.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Action* Node::runAction(Action* action) {
    if (!action) {
        logLine("Node::runAction: null action ignored");
        return nullptr;
    }
    // An action that has a target is in use, so it is refused and the caller gets null, not the
    // action.
    if (action->getTarget()) {
        logLine("Node::runAction: action already running on a node; ignored");
        return nullptr;
    }
    scheduler().addAction(this, action);
    return action;
}

void Node::stopAction(Action* action) { scheduler().removeAction(this, action); }

void Node::stopActionByTag(int tag) { scheduler().removeActionByTag(this, tag); }

void Node::stopAllActions() { scheduler().removeAllActions(this); }

Action* Node::getActionByTag(int tag) const { return scheduler().actionByTag(this, tag); }

std::size_t Node::getNumberOfRunningActions() const { return scheduler().actionCount(this); }

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    // Zero repeats means no calls beyond the first, so the interval plays no part.
    scheduler().schedule(this, key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::unscheduleAll() { scheduler().unscheduleAll(this); }

void Node::pause() { paused_ = true; }

void Node::resume() { paused_ = false; }

bool Node::isPaused() const { return paused_; }

// Entering clears an earlier pause(), so a node meant to start paused must be paused after this
// has run. The running flag is set before the children are visited: a child added by a sibling's
// hook enters at once through addChild, and the checks below keep it from entering twice and skip
// children removed meanwhile.
void Node::onEnter() {
    running_ = true;
    resume();
    auto kids = children_.snapshot();
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by one of their hooks is not entered into
    // a node that is leaving.
    running_ = false;
    auto kids = children_.snapshot();
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// Leaves the tree and the running flags as they are; detaching and exiting are up to the caller.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    auto kids = children_.snapshot();
    for (auto& c : kids) c->cleanup();
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWindow, uint8_t parentOpacity,
                 Color3B parentColor) {
    // Skips the whole subtree, and the displayed opacity and colour keep their values from the
    // last visit that drew.
    if (!visible_) return;
    displayedOpacity_ = mul255(opacity_, parentOpacity);
    displayedColor_ = {mul255(color_.r, parentColor.r), mul255(color_.g, parentColor.g),
                       mul255(color_.b, parentColor.b)};
    AffineTransform world = parentToWindow.after(nodeToParentTransform());
    std::size_t i = 0, n = children_.size();
    // The list is sorted, so the first child at z 0 or above ends the part drawn behind this node.
    for (; i < n && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(queue, world, displayedOpacity_, displayedColor_);
    // Set only now, because the children just visited put their own transforms into the queue.
    queue.setTransform(world);
    draw(queue);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, world, displayedOpacity_, displayedColor_);
}

}  // namespace wisp
