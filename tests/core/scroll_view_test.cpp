/*
 * Shows a two-page strip through a one-page ScrollView and checks the offset, the drawn pixels and
 * the delegate's reports. The offset is where the content sits relative to the view, so going
 * right to the blue page means a negative x. An animated move advances as the runner draws frames,
 * while a plain set and a drag show in the offset at once. Both tests start the scene first and
 * then build the strip in it.
 */
#include "ui/scroll_view.h"

#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

namespace wisp::test {
namespace {

struct CountingDelegate : ScrollViewDelegate {
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

// A strip of two 240 x 160 pages (red, then blue) seen through a 240 x 160 view at (0, 0).
struct Strip {
    ScrollView* view;
    explicit Strip(Scene* scene) {
        Node* strip = Node::create();
        Sprite* red = Sprite::create(Rect(0, 0, 240, 160), {255, 0, 0});
        // Anchored at its corner, red spans x 0 to 240, and blue, placed at 240, carries on to
        // 480.
        red->setAnchorPoint({0, 0});
        Sprite* blue = Sprite::create(Rect(0, 0, 240, 160), {0, 0, 255});
        blue->setAnchorPoint({0, 0});
        blue->setPosition(240, 0);
        strip->addChild(red);
        strip->addChild(blue);
        view = ScrollView::create({240, 160}, strip);
        // 480 of content in a 240 wide view leaves 240 to scroll, which puts the far edge at -240.
        view->setContentSize({480, 160});
        view->setDirection(ScrollDirection::Horizontal);
        scene->addChild(view);
    }
};

TEST(ScrollView, ShowsOnlyTheViewRectangleAndMovesPagesByOffset) {
    HeadlessOptions o;
    o.quiet = true;
    HeadlessRunner runner(o);
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    Strip s(scene);
    CountingDelegate delegate;
    s.view->setDelegate(&delegate);
    runner.runFrames(1);
    EXPECT_EQ(runner.pixelAt({100, 80}), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(runner.pixelAt({300, 80}), (Color4B{0, 0, 0, 255})) << "the blue page is clipped away";

    s.view->setContentOffset({-240, 0}, true);
    // After 4 frames the move must still be under way; after 10 it must rest exactly on -240.
    runner.runFrames(4);
    EXPECT_GT(s.view->getContentOffset().x, -240);
    runner.runFrames(6);
    EXPECT_EQ(s.view->getContentOffset(), Vec2(-240, 0));
    EXPECT_EQ(runner.pixelAt({100, 80}), (Color4B{0, 0, 255, 255}));
    EXPECT_GE(delegate.scrolls, 9);  // every frame of the move, and its end
    int before = delegate.scrolls;
    runner.runFrames(5);
    EXPECT_EQ(delegate.scrolls, before) << "no reports once the move is over";

    s.view->setContentOffset({-720, 0});  // pages may be set beyond the content
    EXPECT_EQ(s.view->getContentOffset(), Vec2(-720, 0));
}

TEST(ScrollView, DraggingFollowsTheFingerWithinTheContent) {
    HeadlessOptions o;
    o.quiet = true;
    HeadlessRunner runner(o);
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    Strip s(scene);
    s.view->setTouchEnabled(true);
    runner.touchBegan(0, {200, 80});
    // The finger goes 50 left and 10 up; the view is horizontal, so y stays 0.
    runner.touchMoved(0, {150, 90});
    EXPECT_EQ(s.view->getContentOffset(), Vec2(-50, 0));
    // 600 left of where the touch began, but a drag is held to the content, unlike
    // setContentOffset, which accepts -720.
    runner.touchMoved(0, {-400, 90});
    EXPECT_EQ(s.view->getContentOffset(), Vec2(-240, 0)) << "stops at the content's far edge";
    runner.touchEnded(0, {-400, 90});
    runner.touchBegan(1, {300, 80});  // outside the view: not taken
    runner.touchMoved(1, {100, 80});
    EXPECT_EQ(s.view->getContentOffset(), Vec2(-240, 0));
}

}  // namespace
}  // namespace wisp::test
