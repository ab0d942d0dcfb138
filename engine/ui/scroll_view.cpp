#include "ui/scroll_view.h"

#include "core/action.h"
#include "core/create.h"
#include "core/render_queue.h"

#include <algorithm>

namespace wisp {

namespace {
constexpr int kScrollActionTag = 0x5c011;
}

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* v = new ScrollView;
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    v->viewSize_ = viewSize;
    v->setTouchMode(TouchMode::OneByOne);
    v->setContainer(container ? container : Node::create());
    v->setContentSize(viewSize);
    v->autorelease();
    return v;
}

void ScrollView::setContainer(Node* container) {
    if (!container) return;
    Vec2 offset = container_ ? container_->getPosition() : Vec2();
    if (container_) container_->removeFromParent();
    container_ = container;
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
    return {std::min(0.0f, viewSize_.width - content.width * container_->getScaleX()),
            std::min(0.0f, viewSize_.height - content.height * container_->getScaleY())};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!container_) return;
    container_->stopActionByTag(kScrollActionTag);
    unschedule("scrollViewAnimation");
    if (!animated) {
        container_->setPosition(offset);
        notifyScroll();
        return;
    }
    Action* move = Sequence::create({MoveTo::create(kAnimationSeconds, offset), CallFunc::create([this] {
                                         unschedule("scrollViewAnimation");
                                         notifyScroll();
                                     })});
    move->setTag(kScrollActionTag);
    container_->runAction(move);
    schedule([this](float) { notifyScroll(); }, "scrollViewAnimation");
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
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 next = getContentOffset() + d;
    next.x = std::clamp(next.x, lo.x, hi.x);
    next.y = std::clamp(next.y, lo.y, hi.y);
    setContentOffset(next, false);
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentToWindow, uint8_t parentOpacity,
                       Color3B parentColor) {
    if (!isVisible()) return;
    AffineTransform world = parentToWindow.after(nodeToParentTransform());
    Vec2 c0 = world.apply({0, 0}), c1 = world.apply({viewSize_.width, viewSize_.height});
    queue.pushClip(
        Rect(std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::abs(c1.x - c0.x), std::abs(c1.y - c0.y)));
    Layer::visit(queue, parentToWindow, parentOpacity, parentColor);
    queue.popClip();
}

}  // namespace wisp
