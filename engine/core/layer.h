// Layer: a full-screen node that takes input.
//
// A layer covers the design area and, when enabled, receives touches and the
// back key. Touch locations are design points (origin lower left, y up) and
// every finger keeps its id from began to ended or cancelled.
//
// Two ways of receiving touches:
//   - AllAtOnce (the default): the four `onTouches...` hooks get every touch
//     of an event together, as multi-touch handlers expect;
//   - OneByOne: `onTouchBegan` is asked for each new touch and returns whether
//     the layer wants it; only wanted touches reach its moved/ended/cancelled
//     hooks. A OneByOne layer that swallows touches keeps wanted touches from
//     every layer behind it.
// Layers in front (drawn later) are asked first. A layer that leaves the
// running scene or turns touch off gets no more calls for touches in flight.
#pragma once

#include "core/node.h"

#include <vector>

namespace wisp {

class Touch : public Ref {
public:
    /// The finger's id, stable from began to ended.
    int getId() const { return id_; }
    /// Where the finger is now, in design points.
    Vec2 getLocation() const { return location_; }
    /// Where the finger was at the event before this one.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where the finger went down.
    Vec2 getStartLocation() const { return start_; }

private:
    friend class TouchDispatcher;
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node {
public:
    /// An empty layer covering the design area, autoreleased.
    static Layer* create();
    bool init() override;

    /// Turns touch input on or off for this layer (off by default).
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    /// Whether touches reach this layer.
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Chooses the hooks touches go to (see above).
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    /// The mode set last.
    TouchMode getTouchMode() const { return touchMode_; }
    /// OneByOne only: wanted touches go to no layer behind this one (default true).
    void setSwallowsTouches(bool swallow) { swallows_ = swallow; }
    /// Whether wanted touches are kept from layers behind.
    bool isSwallowsTouches() const { return swallows_; }
    /// Whether the back and pause keys reach onBackKey and onPauseKey.
    void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    /// Whether the back key reaches this layer.
    bool isKeypadEnabled() const { return keypadEnabled_; }

    /// OneByOne: return true to receive this touch's later events.
    virtual bool onTouchBegan(Touch* touch) { return false; }
    /// OneByOne: a wanted touch moved.
    virtual void onTouchMoved(Touch* touch) {}
    /// OneByOne: a wanted touch lifted.
    virtual void onTouchEnded(Touch* touch) {}
    /// OneByOne: a wanted touch was taken away by the system.
    virtual void onTouchCancelled(Touch* touch) {}

    /// AllAtOnce: the touches of one event, in the order the host reported them.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    /// AllAtOnce: touches that moved.
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    /// AllAtOnce: touches that lifted.
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    /// AllAtOnce: touches the system took away.
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}

    /// The back key was pressed (keypad enabled).
    virtual void onBackKey() {}
    /// The pause key was pressed (keypad enabled): a keyboard's stand-in for a pause button.
    virtual void onPauseKey() {}

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool swallows_ = true;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
};

}  // namespace wisp
