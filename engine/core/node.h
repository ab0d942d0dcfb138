// Node: one element of the scene graph.
//
// A node has a place (position of its anchor point in the parent's space), a
// local size, scale, rotation (degrees, clockwise), opacity and colour, and an
// ordered list of children it owns. Children are kept sorted by local
// z-order; children with the same z-order keep the order in which they were
// added (or last re-ordered), so "tag equals z-order" layouts stay stable.
//
// Opacity and colour cascade: what is drawn is the product of a node's own
// value and all of its ancestors' (each 0..255 channel scaled by /255), so
// fading a layer fades everything on it.
//
// Time: actions (see action.h) and scheduled callbacks (see scheduler.h)
// belong to a node. They only advance while the node is running, that is
// between onEnter (the node became part of the running scene) and onExit.
// `pause()` / `resume()` stop and restart them explicitly. Removing a node
// with clean-up stops its actions and callbacks for good; this also happens
// when the node is destroyed.
//
// Coordinates are design points with y growing upwards. The node-to-parent
// transform is: translate(position) * rotate(-rotation) * scale *
// translate(-anchorPoint * contentSize).
#pragma once

#include "base/geometry.h"
#include "base/ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wisp {

class Action;
class RenderQueue;
class Scheduler;
struct SchedulerTarget;

/// Tag of a node nobody tagged; a real tag is any other value (0 included).
inline constexpr int kNoTag = -1;
/// Repeat count of a timer that runs until unscheduled.
inline constexpr unsigned kRepeatForever = 0xffffffffu;

class Node : public Ref {
public:
    /// A plain, empty node, autoreleased.
    static Node* create();
    ~Node() override;

    /// Second creation phase; subclasses call the base and return false on failure.
    virtual bool init() { return true; }

    // --- placement -------------------------------------------------------
    /// Where the anchor point sits in the parent's space, in points.
    void setPosition(Vec2 p) { position_ = p; }
    /// Same, from two coordinates.
    void setPosition(float x, float y) { position_ = {x, y}; }
    /// The position set last.
    Vec2 getPosition() const { return position_; }
    /// Changes only the x of the position.
    void setPositionX(float x) { position_.x = x; }
    /// Changes only the y of the position.
    void setPositionY(float y) { position_.y = y; }
    /// Anchor in units of the content size: (0, 0) lower left, (1, 1) upper right.
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    /// The anchor set last (default (0, 0); sprites use the centre).
    Vec2 getAnchorPoint() const { return anchor_; }
    /// The node's own size in points (what the bounding box and the anchor measure).
    virtual void setContentSize(Size s) { contentSize_ = s; }
    /// The size set last.
    Size getContentSize() const { return contentSize_; }
    /// Sets both scale factors.
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    /// Sets the x and y scale factors.
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    /// Sets the x scale factor only.
    void setScaleX(float s) { scaleX_ = s; }
    /// Sets the y scale factor only.
    void setScaleY(float s) { scaleY_ = s; }
    /// The x scale (callers who set one uniform scale read it here).
    float getScale() const { return scaleX_; }
    /// The x scale factor.
    float getScaleX() const { return scaleX_; }
    /// The y scale factor.
    float getScaleY() const { return scaleY_; }
    /// Rotation about the anchor point, degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    /// The rotation set last, degrees.
    float getRotation() const { return rotation_; }

    // --- appearance ------------------------------------------------------
    /// Own opacity, 0 (clear) to 255 (opaque); what is drawn also depends on the parents.
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    /// Own opacity (not multiplied by the parents').
    uint8_t getOpacity() const { return opacity_; }
    /// Own colour: tints sprites and cascades to children (white leaves them unchanged).
    virtual void setColor(Color3B c) { color_ = c; }
    /// Own colour (not multiplied by the parents').
    Color3B getColor() const { return color_; }
    /// An invisible node draws nothing and takes no input; its actions still run.
    void setVisible(bool v) { visible_ = v; }
    /// Whether the node itself is visible (its parents may not be).
    bool isVisible() const { return visible_; }
    /// Opacity as last drawn: own opacity times every ancestor's.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    /// Colour as last drawn: own colour times every ancestor's.
    Color3B getDisplayedColor() const { return displayedColor_; }

    // --- identity and children ------------------------------------------
    /// An integer the node is found again by (kNoTag until set).
    void setTag(int tag) { tag_ = tag; }
    /// The tag set last.
    int getTag() const { return tag_; }
    /// Drawing order among siblings: lower first; ties in arrival order.
    int getLocalZOrder() const { return zOrder_; }
    /// Changes the z-order in place; a node with a parent is re-sorted (see reorderChild).
    void setLocalZOrder(int z);

    /// Adds `child` at its current z-order. A child that already has a parent is refused (logged).
    void addChild(Node* child);
    /// Adds `child` at `zOrder`, keeping its tag; it enters at once if this node is running.
    void addChild(Node* child, int zOrder);
    /// Adds `child` at `zOrder` and gives it `tag`.
    void addChild(Node* child, int zOrder, int tag);
    /// First child with this tag, or null.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order (z-order, then arrival).
    const RefVector<Node>& getChildren() const { return children_; }
    /// Number of children.
    std::size_t getChildrenCount() const { return children_.size(); }
    /// The node this one is a child of, or null.
    Node* getParent() const { return parent_; }
    /// Moves `child` to z-order `zOrder`, after every sibling that already has that z-order.
    void reorderChild(Node* child, int zOrder);
    /// Detaches `child`; with `cleanup` its actions and callbacks (and its subtree's) stop for good.
    void removeChild(Node* child, bool cleanup = true);
    /// Detaches the first child with `tag`, if any.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Detaches every child (see removeChild).
    void removeAllChildren(bool cleanup = true);
    /// Detaches this node from its parent (no-op without one).
    void removeFromParent(bool cleanup = true);

    // --- geometry --------------------------------------------------------
    /// Maps this node's space to its parent's.
    AffineTransform nodeToParentTransform() const;
    /// Maps this node's space to the scene's (world) space.
    AffineTransform nodeToWorldTransform() const;
    /// Maps the scene's space to this node's.
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    /// A scene point (for example a touch location) in this node's space.
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    /// A point of this node's space in the scene's space.
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    /// The content rectangle mapped into the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;

    // --- actions ---------------------------------------------------------
    /// Starts `action` on this node and returns it (null stays null, with a log line).
    Action* runAction(Action* action);
    /// Stops `action` if it runs on this node (it is told to stop, then dropped).
    void stopAction(Action* action);
    /// Stops the first running action with this tag.
    void stopActionByTag(int tag);
    /// Stops every action of this node (not of its children).
    void stopAllActions();
    /// The first running action with this tag, or null.
    Action* getActionByTag(int tag) const;
    /// Number of actions running (or paused) on this node.
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling ------------------------------------------------------
    /// Calls update(dt) every frame while running.
    void scheduleUpdate();
    /// Stops calling update(dt).
    void unscheduleUpdate();
    /// Per-frame hook for scheduleUpdate.
    virtual void update(float dt) {}
    /// Calls `callback` every `interval` seconds (0: every frame); `repeat` extra times after the
    /// first (kRepeatForever: until unscheduled); first call after `delay`. Replaces a timer with the
    /// same key.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    /// Calls `callback` once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    /// Removes the timer with this key (safe from inside its own callback).
    void unschedule(const std::string& key);
    /// Whether a timer with this key is scheduled.
    bool isScheduled(const std::string& key) const;
    /// Removes the per-frame update and every timer of this node.
    void unscheduleAll();

    /// Stops this node's actions and callbacks from advancing (they keep their state).
    void pause();
    /// Lets them advance again.
    void resume();
    /// Whether actions and callbacks are held (also true before the node enters).
    bool isPaused() const;
    /// Holds only this node's actions; its per-frame update and timers go on (a paused game screen
    /// whose frame and music fades keep running). Independent of pause() and of entering.
    void pauseActions() { actionsHeld_ = true; }
    /// Lets the actions advance again.
    void resumeActions() { actionsHeld_ = false; }
    /// Whether pauseActions() is in force.
    bool areActionsPaused() const { return actionsHeld_; }

    // --- lifecycle -------------------------------------------------------
    /// Called when the node joins the running scene; resumes its actions and callbacks.
    virtual void onEnter();
    /// Called when it leaves; pauses them. Overrides must call the base.
    virtual void onExit();
    /// Stops every action and callback of this node and its subtree.
    virtual void cleanup();
    /// Whether the node is part of the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }

    // --- drawing ---------------------------------------------------------
    /// Draws this node's subtree: children below z 0, itself, then the rest.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor);
    /// Draws this node alone; `queue.transform()` is this node's node-to-window transform.
    virtual void draw(RenderQueue& queue) {}

protected:
    Node();

private:
    friend class Scheduler;
    void insertChild(Node* child, int zOrder);
    void detachChild(std::size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = true;  // actions and callbacks held; cleared on enter
    bool actionsHeld_ = false;
    int tag_ = kNoTag;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    RefVector<Node> children_;
    SchedulerTarget* schedule_ = nullptr;  // this node's entry in the scheduler, created on demand
};

}  // namespace wisp
