/*
 * Drives a ScrollView in a running scene and checks its content offset, the pixels it shows and
 * the reports its delegate hears. The offset is where the content lies relative to the view, so
 * showing later pages means going negative. Each test builds one of two strips in the fixture's
 * scene: an empty one three views wide for the arithmetic, or a coloured one for pixels and drags.
 * Animated moves advance only while frames run, so the tests place themselves in time by counting
 * frames at 60 a second.
 */
#include "ui/scroll_view.h"

#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace wisp::test {
namespace {

struct Listener : ScrollViewDelegate {
    int scrolls = 0, zooms = 0;
    std::vector<float> xs;  // the offset at each scroll report
    void scrollViewDidScroll(ScrollView* v) override {
        ++scrolls;
        // The offset is read back during the report, so the view must have moved before it tells
        // the delegate.
        xs.push_back(v->getContentOffset().x);
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

// A scene on the headless runner and one view in it, built by the test as either
// kind of strip; the listener hears everything the view reports.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.quiet = true;
        runner_ = std::make_unique<HeadlessRunner>(o);
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
    }
    // The runner goes here, before the fixture's members, so listener_ is still alive should the
    // view report anything during the shutdown.
    void TearDown() override { runner_.reset(); }

    // A 480 x 320 view onto a strip three views wide, set up the way the page viewers do it.
    void pagedView() {
        view_ = ScrollView::create({480, 320});
        view_->setAnchorPoint({0, 0});
        view_->setContentOffset({0, 0}, false);
        view_->setContentSize({1440, 320});
        view_->setTouchEnabled(false);
        view_->setDelegate(&listener_);
        view_->setDirection(ScrollDirection::Horizontal);
        scene_->addChild(view_);
        // The setup calls may already have caused reports, so the counts are cleared last.
        // Assigning a fresh value keeps the object at the same address, and the view's delegate
        // pointer stays valid.
        listener_ = Listener();
    }

    // A strip of two 240 x 160 pages (red, then blue) seen through a 240 x 160 view at (0, 0).
    void colouredStrip() {
        Node* strip = Node::create();
        Sprite* red = Sprite::create(Rect(0, 0, 240, 160), {255, 0, 0});
        red->setAnchorPoint({0, 0});
        Sprite* blue = Sprite::create(Rect(0, 0, 240, 160), {0, 0, 255});
        blue->setAnchorPoint({0, 0});
        blue->setPosition(240, 0);
        strip->addChild(red);
        strip->addChild(blue);
        view_ = ScrollView::create({240, 160}, strip);
        // The strip node is given no size of its own, so the view is told it: two pages of 240
        // make 480.
        view_->setContentSize({480, 160});
        view_->setDirection(ScrollDirection::Horizontal);
        view_->setDelegate(&listener_);
        scene_->addChild(view_);
    }

    std::unique_ptr<HeadlessRunner> runner_;
    Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    Listener listener_;
};

TEST_F(ScrollViewTest, ShowsOnlyTheViewRectangleAndMovesPagesByOffset) {
    colouredStrip();
    runner_->runFrames(1);
    EXPECT_EQ(runner_->pixelAt({100, 80}), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(runner_->pixelAt({300, 80}), (Color4B{0, 0, 0, 255})) << "the blue page is clipped away";

    view_->setContentOffset({-240, 0}, true);
    runner_->runFrames(4);
    EXPECT_GT(view_->getContentOffset().x, -240);
    runner_->runFrames(6);
    EXPECT_EQ(view_->getContentOffset(), Vec2(-240, 0));
    EXPECT_EQ(runner_->pixelAt({100, 80}), (Color4B{0, 0, 255, 255}));
    EXPECT_GE(listener_.scrolls, 9);  // every frame of the move, and its end
    int before = listener_.scrolls;
    runner_->runFrames(5);
    EXPECT_EQ(listener_.scrolls, before) << "no reports once the move is over";

    // The content allows no less than 240 - 480 = -240, but this view is bounceable by default and
    // then takes an offset from code as it is.
    view_->setContentOffset({-720, 0});  // pages may be set beyond the content
    EXPECT_EQ(view_->getContentOffset(), Vec2(-720, 0));
}

TEST_F(ScrollViewTest, DraggingFollowsTheFingerWithinTheContent) {
    colouredStrip();
    view_->setTouchEnabled(true);
    runner_->touchBegan(0, {200, 80});
    runner_->touchMoved(0, {150, 90});
    // The finger went from x 200 to 150, hence -50; its 10 points of vertical travel are dropped
    // because the view scrolls horizontally.
    EXPECT_EQ(view_->getContentOffset(), Vec2(-50, 0));
    // This is 600 to the left of where the finger began, but a drag is held to the content's edge
    // even though the view is bounceable.
    runner_->touchMoved(0, {-400, 90});
    EXPECT_EQ(view_->getContentOffset(), Vec2(-240, 0)) << "stops at the content's far edge";
    runner_->touchEnded(0, {-400, 90});
    runner_->touchBegan(1, {300, 80});  // outside the view: not taken
    runner_->touchMoved(1, {100, 80});
    EXPECT_EQ(view_->getContentOffset(), Vec2(-240, 0));
}

TEST_F(ScrollViewTest, SetOffsetsClampOnlyWhenNotBounceable) {
    pagedView();
    // The lower limit is view size less content size: 480 - 1440 = -960 across and 320 - 320 = 0
    // up, which is also why the -40 in the last case clamps to 0.
    EXPECT_EQ(view_->minContainerOffset(), Vec2(-960, 0));
    EXPECT_EQ(view_->maxContainerOffset(), Vec2(0, 0));
    struct Case {
        Vec2 asked;
        Vec2 bounceable, clamped;
    };
    const Case cases[] = {
        {{-480, 0}, {-480, 0}, {-480, 0}},
        {{-1400, 0}, {-1400, 0}, {-960, 0}},  // past the last page
        {{35, 0}, {35, 0}, {0, 0}},           // before the first
        {{-100, -40}, {-100, -40}, {-100, 0}},
    };
    for (const Case& c : cases) {
        view_->setBounceable(true);
        view_->setContentOffset(c.asked);
        EXPECT_EQ(view_->getContentOffset(), c.bounceable);
        view_->setBounceable(false);
        view_->setContentOffset(c.asked);
        EXPECT_EQ(view_->getContentOffset(), c.clamped);
        // The view already stands at the clamped offset, so this checks that the animation does
        // not carry it out to the one asked for. 0.2 s is 12 frames, and 20 are run to be past its
        // end.
        view_->setContentOffsetInDuration(c.asked, 0.2f);
        runner_->runFrames(20);
        EXPECT_EQ(view_->getContentOffset(), c.clamped) << "animated moves clamp too";
    }
    EXPECT_EQ(listener_.scrolls > 0, true);
}

TEST_F(ScrollViewTest, AnimatedMovesEaseOutAndArriveAfterTheirDuration) {
    pagedView();
    view_->setContentOffset({-480, 0}, true);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0)) << "nothing moves before a frame runs";
    EXPECT_TRUE(view_->isAnimating());
    int frames = 0;
    // The limit of 100 keeps a move that never finishes from hanging the test.
    while (view_->isAnimating() && frames < 100) {
        runner_->runFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(std::lround(ScrollView::kAnimationSeconds * 60)));
    EXPECT_EQ(view_->getContentOffset(), Vec2(-480, 0));
    ASSERT_EQ(listener_.xs.size(), static_cast<size_t>(frames)) << "one report per frame of the move";
    // This is the report after half of the frames; half of the distance is -240, so being beyond
    // it means the move began faster than it ends. The loop below then checks that it never turns
    // back.
    EXPECT_LT(listener_.xs[frames / 2 - 1], -240) << "eased out: past halfway by half time";
    for (size_t i = 1; i < listener_.xs.size(); ++i) EXPECT_LE(listener_.xs[i], listener_.xs[i - 1]);

    // A longer move, replaced half way by a jump: the jump wins and the old move stops.
    view_->setContentOffsetInDuration({-960, 0}, 1.0f);
    // 30 frames are half of the one-second move from -480 to -960, so the offset must lie strictly
    // between them.
    runner_->runFrames(30);
    float mid = view_->getContentOffset().x;
    EXPECT_LT(mid, -480);
    EXPECT_GT(mid, -960);
    view_->setContentOffset({-100, 0});
    // These 60 frames are more than the old move had left, so it would show here if it were still
    // running.
    runner_->runFrames(60);
    EXPECT_EQ(view_->getContentOffset(), Vec2(-100, 0));
    EXPECT_FALSE(view_->isAnimating());
}

TEST_F(ScrollViewTest, ZoomingTellsTheDelegateAndKeepsTheCentre) {
    pagedView();
    Node* content = view_->getContainer();
    Vec2 centre(240, 160);
    view_->setContentOffset({-480, 0});
    // The content point under the view's centre, in unscaled units: (240 + 480, 160) = (720, 160).
    // At twice the scale the content has to move to 240 - 1440 = -1200 and 160 - 320 = -160 to
    // keep that point in place.
    Vec2 underCentre = (centre - content->getPosition()) * (1 / view_->getZoomScale());
    view_->setZoomScale(2);
    EXPECT_EQ(listener_.zooms, 1);
    EXPECT_EQ(view_->getZoomScale(), 2);
    EXPECT_EQ(content->getPosition() + underCentre * 2, centre);
    view_->setZoomScale(2);   // no change
    view_->setZoomScale(0);   // refused
    view_->setZoomScale(-1);  // refused
    EXPECT_EQ(listener_.zooms, 1);
    EXPECT_EQ(view_->getZoomScale(), 2);
}

TEST_F(ScrollViewTest, WithItsTouchHandlingOffAFingerDoesNotMoveIt) {
    pagedView();
    runner_->touchBegan(0, {300, 100});
    runner_->touchMoved(0, {100, 100});
    runner_->touchEnded(0, {100, 100});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(listener_.scrolls, 0);

    view_->setTouchEnabled(true);
    view_->setContentOffset({-480, 0}, true);
    // Two frames leave the move under way, so there is something for the finger to interrupt.
    runner_->runFrames(2);
    runner_->touchBegan(0, {300, 100});
    runner_->touchMoved(0, {200, 100});
    EXPECT_FALSE(view_->isAnimating()) << "a finger takes over from an animated move";
    float held = view_->getContentOffset().x;
    // The finger is still down, and the view must neither drift nor resume its way to -480.
    runner_->runFrames(20);
    EXPECT_EQ(view_->getContentOffset().x, held);
}

}  // namespace
}  // namespace wisp::test
