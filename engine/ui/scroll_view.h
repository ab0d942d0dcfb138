// ScrollView: a window onto a larger node.
//
// The view is a layer of a fixed view size (points) at its position; it
// shows its container node shifted by the content offset, clipped to the
// view rectangle. The offset is the container's position: (0, 0) shows the
// container's lower-left corner, (-w, 0) shows what lies w points to the
// right. The offsets a drag may reach run from `minContainerOffset()` (the
// content's far edge at the view's edge) to `maxContainerOffset()` (0, 0).
// Setting the offset clamps it to that range only when the view is not
// bounceable: by default it does not, because a paged viewer may keep its
// content size at one page and still move on to later pages by offset.
// Dragging, when the view's own touch handling is on, moves along the chosen
// direction and always stays within the content. An animated move eases out
// (fast, then settling) over its duration. Every change of offset, animated
// or not, is reported to the delegate, and every change of zoom too.
#pragma once

#include "core/layer.h"

namespace wisp {

class ScrollView;

/// What a scroll view tells its owner; both do nothing by default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// The content offset changed (every frame of an animated move).
    virtual void scrollViewDidScroll(ScrollView* view) {}
    /// The zoom changed (this view never zooms; kept for owners that listen).
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
public:
    /// A view of `viewSize` points onto `container` (null: an empty node), autoreleased.
    static ScrollView* create(Size viewSize, Node* container = nullptr);

    /// The visible rectangle's size, points.
    void setViewSize(Size size) { viewSize_ = size; }
    Size getViewSize() const { return viewSize_; }
    /// Replaces the container (null is ignored); the offset is kept.
    void setContainer(Node* container);
    /// The node being scrolled.
    Node* getContainer() const { return container_; }
    /// Sets the size of what can be scrolled (the container's content size).
    void setContentSize(Size size) override;
    /// Which way dragging moves the content.
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    /// Moves the content to `offset` at once, or over kAnimationSeconds when `animated`.
    void setContentOffset(Vec2 offset, bool animated = false);
    /// Moves the content to `offset`, easing out over `seconds` (0 or less: at once).
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    /// Whether an animated move is under way.
    bool isAnimating() const { return animating_; }
    /// Bounceable views take any offset; others clamp set offsets to the drag range (default: true).
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    /// Scales the container by `scale` (above 0), keeping the view's centre in place.
    void setZoomScale(float scale);
    /// The container's scale.
    float getZoomScale() const;
    /// The container's current position.
    Vec2 getContentOffset() const;
    /// Who hears about scrolling (not owned; null for nobody).
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    /// The smallest offset a drag reaches (content's far edge at the view's edge).
    Vec2 minContainerOffset() const;
    /// The largest offset a drag reaches.
    Vec2 maxContainerOffset() const { return {0, 0}; }

    static constexpr float kAnimationSeconds = 0.15f;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWindow, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    ScrollView() = default;
    void notifyScroll();
    void stopAnimation();
    void stepAnimation(float dt);
    Vec2 clamped(Vec2 offset) const;

    RefPtr<Node> container_;
    Size viewSize_;
    ScrollDirection direction_ = ScrollDirection::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animSeconds_ = 0, animElapsed_ = 0;
};

}  // namespace wisp
