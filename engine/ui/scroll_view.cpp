/*
 * Scrolls a container node by moving its position, which is where the content offset is stored.
 * Immediate moves, animation steps, drags and zooms write that position and then call
 * notifyScroll, so the delegate reads the new offset. An animated move is a scheduled callback
 * running from animFrom_ to animTo_ until stepAnimation arrives or stopAnimation drops it.
 */
#include "ui/scroll_view.h"

#include "core/create.h"
#include "core/render_queue.h"

#include <algorithm>
#include <cmath>

namespace wisp {

namespace {
const char* const kAnimationKey = "scrollViewAnimation";

// Ease-out cubic: quick start, gentle arrival.
float easeOut(float t) {
    // At half time u is 0.5, so 1 - 0.125 = 0.875 of the way is already done.
    float u = 1 - t;
    return 1 - u * u * u;
}
}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* v = new ScrollView;
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    v->viewSize_ = viewSize;
    v->setTouchMode(TouchMode::OneByOne);
    v->setContainer(container ? container : Node::create());
    // Also resizes the container to the view, so a caller with larger content sets the content
    // size after create.
    v->setContentSize(viewSize);
    v->autorelease();
    return v;
}

void ScrollView::setContainer(Node* container) {
    if (!container) return;
    stopAnimation();
    Vec2 offset = container_ ? container_->getPosition() : Vec2();
    if (container_) container_->removeFromParent();
    container_ = container;
    // With this anchor the position is the content's lower-left corner, which the offset range and
    // the zoom arithmetic rely on.
    container_->setAnchorPoint({0, 0});
    container_->setPosition(offset);
    addChild(container_);
}

void ScrollView::setContentSize(Size size) {
    Layer::setContentSize(size);
    if (container_) container_->setContentSize(size);
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {0, 0};
    Size content = container_->getContentSize();
    // A 480-point view onto content 1200 wide at scale 1 gives -720; content 300 wide gives 180,
    // cut to 0, so that axis cannot be dragged. Never exceeding 0 keeps lo <= hi, which std::clamp
    // requires.
    return {std::min(0.0f, viewSize_.width - content.width * container_->getScaleX()),
            std::min(0.0f, viewSize_.height - content.height * container_->getScaleY())};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationSeconds);
        return;
    }
    if (!container_) return;
    stopAnimation();
    container_->setPosition(bounceable_ ? offset : clamped(offset));
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!container_) return;
    // The negated test sends NaN down the immediate path too; passing false keeps the two setters
    // from calling each other endlessly.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    stopAnimation();
    animFrom_ = container_->getPosition();
    animTo_ = bounceable_ ? offset : clamped(offset);
    animSeconds_ = seconds;
    animElapsed_ = 0;
    animating_ = true;
    schedule([this](float dt) { stepAnimation(dt); }, kAnimationKey);
}

void ScrollView::stopAnimation() {
    if (!animating_) return;
    animating_ = false;
    unschedule(kAnimationKey);
}

void ScrollView::stepAnimation(float dt) {
    animElapsed_ += dt;
    // Within a thousandth of the duration counts as arrived, so float sums of 1/60 s land on time.
    float t = animElapsed_ >= animSeconds_ * 0.999f ? 1.0f : animElapsed_ / animSeconds_;
    container_->setPosition(t >= 1 ? animTo_ : animFrom_ + (animTo_ - animFrom_) * easeOut(t));
    // Stops before notifying, so on the last step the delegate sees isAnimating() false and can
    // start another move without having it cancelled here.
    if (t >= 1) stopAnimation();
    notifyScroll();
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScaleX() : 1.0f; }

void ScrollView::setZoomScale(float scale) {
    if (!container_ || !(scale > 0) || scale == getZoomScale()) return;
    // Keep the content under the view's centre where it is.
    Vec2 centre(viewSize_.width / 2, viewSize_.height / 2);
    // For a 480 x 320 view at offset (0, 0), going from scale 1 to 2 gives local (240, 160) and a
    // new position of (-240, -160).
    Vec2 local = (centre - container_->getPosition()) * (1 / getZoomScale());
    container_->setScale(scale);
    container_->setPosition(centre - local * scale);
    if (delegate_) delegate_->scrollViewDidZoom(this);
    notifyScroll();
}

void ScrollView::notifyScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!isVisible() || !container_) return false;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect({0, 0}, viewSize_).containsPoint(p);
}

void ScrollView::onTouchMoved(Touch* touch) {
    Vec2 a = convertToNodeSpace(touch->getPreviousLocation()), b = convertToNodeSpace(touch->getLocation());
    Vec2 d = b - a;
    if (direction_ == ScrollDirection::Horizontal) d.y = 0;
    if (direction_ == ScrollDirection::Vertical) d.x = 0;
    // Clamped even when bounceable, so a drag pulls an offset set outside the range back into it.
    Vec2 next = clamped(getContentOffset() + d);
    stopAnimation();
    container_->setPosition(next);
    notifyScroll();
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentToWindow, uint8_t parentOpacity,
                       Color3B parentColor) {
    if (!isVisible()) return;
    AffineTransform world = parentToWindow.after(nodeToParentTransform());
    Vec2 c0 = world.apply({0, 0}), c1 = world.apply({viewSize_.width, viewSize_.height});
    // min and abs keep the size positive when the transform flips an axis.
    queue.pushClip(
        Rect(std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::abs(c1.x - c0.x), std::abs(c1.y - c0.y)));
    Layer::visit(queue, parentToWindow, parentOpacity, parentColor);
    queue.popClip();
}

}  // namespace wisp
