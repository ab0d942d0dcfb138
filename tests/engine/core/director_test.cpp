/*
 * Steps the shared director frame by frame and checks scene changes, the mapping between window
 * pixels and design points, touch delivery and shutdown. Scene changes and ending take effect as
 * frames run, so those tests call the director, run a counted number of frames at 60 a second and
 * then look. View and touch tests need no frames: a new window size or a dispatched touch shows at
 * once. The window size, safe area and running scene belong to the one director.
 */
#include "core/director.h"

#include "core/action.h"
#include "core/transition.h"
#include "core_fixture.h"

namespace wisp::test {
namespace {

using DirectorTest = CoreTest;

// A screen built the way the game builds every screen: a fresh scene holding one layer, tag 0.
Scene* screen(Layer** layerOut = nullptr) {
    Scene* s = Scene::create();
    Layer* l = Layer::create();
    s->addChild(l, 0, 0);
    // The pointer handed out does not keep the layer alive; a test that reads it after the scene
    // has gone must hold a RefPtr as well.
    if (layerOut) *layerOut = l;
    return s;
}

TEST_F(DirectorTest, FadeTransitionHasNoTagZeroChildWhileItRunsThenTheNewSceneRuns) {
    auto& d = Director::shared();
    d.replaceScene(screen());
    frames(1);
    Layer* newLayer = nullptr;
    Scene* next = screen(&newLayer);
    int newLayerTicks = 0;
    // Scheduled before the scene is on screen, so the count shows from which frame the incoming
    // scene runs.
    newLayer->schedule([&](float) { ++newLayerTicks; }, "t");
    d.replaceScene(TransitionFade::create(0.5f, next));
    int framesInFade = 0;
    // The limit of 60 frames, twice the length of the fade, ends the loop even if the new scene
    // never takes over.
    for (int i = 0; i < 60 && d.getRunningScene() != next; ++i) {
        frames(1);
        // The frame that swaps the scenes is left out of the count, which leaves 0.5 s x 60 = 30
        // and makes the layer's own ticks 31.
        if (d.getRunningScene() == next) break;
        ++framesInFade;
        EXPECT_NE(dynamic_cast<TransitionFade*>(d.getRunningScene()), nullptr);
        // During the fade the running scene is the transition, not the new scene, so code that
        // looks up its layer by tag 0 gets null and has to allow for it.
        EXPECT_EQ(d.getRunningScene()->getChildByTag(0), nullptr);
    }
    EXPECT_EQ(framesInFade, 30);
    ASSERT_EQ(d.getRunningScene(), next);
    EXPECT_EQ(d.getRunningScene()->getChildByTag(0), newLayer);
    EXPECT_TRUE(newLayer->isRunning());
    EXPECT_EQ(newLayerTicks, framesInFade + 1) << "the incoming scene runs from the fade's first frame";
}

TEST_F(DirectorTest, OutgoingSceneRunsUntilTheFadeEndsThenIsCleanedUp) {
    auto& d = Director::shared();
    Layer* oldLayer = nullptr;
    d.replaceScene(screen(&oldLayer));
    frames(1);
    // The scene drops its layer when the fade is over; this reference keeps it readable for the
    // checks after that.
    RefPtr<Layer> keep = oldLayer;
    int oldTicks = 0;
    oldLayer->schedule([&](float) { ++oldTicks; }, "t");
    d.replaceScene(TransitionFade::create(0.2f, screen()));
    // 0.2 s is 12 frames, all of them still run by the old scene; the swap comes on the 13th.
    frames(12);
    EXPECT_TRUE(oldLayer->isRunning());
    EXPECT_EQ(oldTicks, 12);
    frames(1);
    EXPECT_FALSE(oldLayer->isRunning());
    // Being stopped is not enough: the schedule must be gone too, or its callback would still hold
    // a reference to this test's local counter.
    EXPECT_FALSE(oldLayer->isScheduled("t"));
}

TEST_F(DirectorTest, ReplacingDuringAFadeCutsItShort) {
    auto& d = Director::shared();
    d.replaceScene(screen());
    frames(1);
    Layer* middle = nullptr;
    d.replaceScene(TransitionFade::create(1.0f, screen(&middle)));
    frames(10);
    RefPtr<Layer> keep = middle;
    Scene* last = screen();
    // Only 10 of the fade's 60 frames have run, so the scene that was fading in must be stopped as
    // well, though it never became the running scene.
    d.replaceScene(last);
    frames(1);
    EXPECT_EQ(d.getRunningScene(), last);
    EXPECT_FALSE(middle->isRunning());
}

TEST_F(DirectorTest, ReplacedScenesAreFreedOnceFramesRun) {
    auto& d = Director::shared();
    // The fixture's scene is part of this count, and the empty scene put in at the end stands in
    // for it, so the two totals can be equal.
    long before = Ref::liveCount();  // the fixture's running scene
    for (int i = 0; i < 3; ++i) {
        Layer* l = nullptr;
        Scene* s = screen(&l);
        for (int k = 0; k < 20; ++k) {
            Node* n = Node::create();
            // This action never finishes by itself, so the count can only come back down if
            // leaving the scene releases it along with its node.
            n->runAction(
                RepeatForever::create(Sequence::create({Delay::create(0.1f), CallFunc::create([] {})})));
            l->addChild(n, k % 3);
        }
        d.replaceScene(TransitionFade::create(0.1f, s));
        // The 0.1 s fade needs 6 frames and one more to swap, so 12 see it finished before the
        // next round.
        frames(12);
    }
    d.replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(Ref::liveCount(), before) << "only the last, empty scene is alive";
}

// The view scale and visible design rectangle the director gives for the window it has now.
Rect expectView(float scale, Rect visible) {
    auto& d = Director::shared();
    EXPECT_NEAR(d.getViewScale(), scale, 1e-4);
    Rect v = d.getVisibleRect();
    EXPECT_NEAR(v.minX(), visible.minX(), 1e-3);
    EXPECT_NEAR(v.minY(), visible.minY(), 1e-3);
    EXPECT_NEAR(v.size.width, visible.size.width, 1e-3);
    EXPECT_NEAR(v.size.height, visible.size.height, 1e-3);
    return v;
}

struct NoBorderCase {
    Size window;
    float scale;
    Rect visible;
};

TEST_F(DirectorTest, NoBorderScalesUniformlyToCoverTheWindow) {
    // The scale is the larger of width / 480 and height / 320. For 1280 x 720 that is max(2.667,
    // 2.25) = 2.667, which shows 720 / 2.667 = 270 of the 320 points in height and crops 25 at the
    // top and at the bottom.
    const NoBorderCase cases[] = {
        {{960, 640}, 2.0f, {0, 0, 480, 320}},
        {{480, 320}, 1.0f, {0, 0, 480, 320}},
        {{1280, 720}, 2.6666667f, {0, 25, 480, 270}},           // wider: top and bottom cropped
        {{1024, 768}, 2.4f, {26.666666f, 0, 426.66666f, 320}},  // taller: sides cropped
        {{800, 480}, 1.6666666f, {0, 16, 480, 288}},
    };
    auto& d = Director::shared();
    for (const auto& c : cases) {
        d.setWindowSize(c.window);
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        Rect v = expectView(c.scale, c.visible);
        // The design centre is the window centre; the window's lower-left is the visible origin.
        Vec2 centre = d.windowToDesign({c.window.width / 2, c.window.height / 2});
        EXPECT_NEAR(centre.x, 240, 1e-3);
        EXPECT_NEAR(centre.y, 160, 1e-3);
        // Window y runs down and design y runs up, so the window's lower-left pixel is (0,
        // height).
        Vec2 corner = d.windowToDesign({0, c.window.height});
        EXPECT_NEAR(corner.x, v.minX(), 1e-3);
        EXPECT_NEAR(corner.y, v.minY(), 1e-3);
        // The design size stays fixed whatever the window; only the visible rectangle changes.
        EXPECT_EQ(d.getWinSize(), Size(480, 320));
    }
}

TEST_F(DirectorTest, ASafeAreaHoldsTheCropBackAndLeavesBarsBesideTheDesignArea) {
    struct Case {
        Size window;
        float scale;
        Rect visible;  // design points on screen
        bool sideBars, topBars;
    };
    const Rect safe(16, 4, 448, 312);
    // The scale is the covering one, held down to the largest that still shows the whole safe
    // area. For 1200 x 600 covering asks for 2.5, but 312 points must fit in 600 pixels, so it is
    // 1.923; the design is then 923 pixels wide and leaves a bar of about 138 on each side. For
    // 1000 x 660 the limit is 2.115, above the covering 2.083, so nothing changes.
    const Case cases[] = {
        {{960, 640}, 2.0f, {0, 0, 480, 320}, false, false},
        {{1000, 660}, 2.0833333f, {0, 1.6f, 480, 316.8f}, false, false},  // cropped within the margin
        {{1200, 600}, 1.9230769f, {0, 4, 480, 312}, true, false},
        {{2000, 600}, 1.9230769f, {0, 4, 480, 312}, true, false},
        {{700, 700}, 1.5625f, {16, 0, 448, 320}, false, true},
        {{640, 960}, 1.4285715f, {16, 0, 448, 320}, false, true},
        {{1280, 720}, 2.3076923f, {0, 4, 480, 312}, true, false},
    };
    auto& d = Director::shared();
    d.setSafeArea(safe);
    for (const auto& c : cases) {
        d.setWindowSize(c.window);
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        expectView(c.scale, c.visible);
        // The safe area's corners are inside the window.
        for (Vec2 corner : {Vec2(safe.minX(), safe.minY()), Vec2(safe.maxX(), safe.maxY())}) {
            Vec2 px = d.designToWindow(corner);
            // Where the safe area sets the scale its edge lies exactly on the window's edge, so
            // rounding needs a small tolerance.
            EXPECT_GE(px.x, -1e-3f);
            EXPECT_LE(px.x, c.window.width + 1e-3f);
            EXPECT_GE(px.y, -1e-3f);
            EXPECT_LE(px.y, c.window.height + 1e-3f);
            EXPECT_TRUE(d.showsDesignPoint(corner));
        }
        Rect area = d.getDesignRectInWindow();
        // The design rectangle starts at a negative pixel where it is cropped (about -3.3 at the
        // top for 1000 x 660), so only a clearly positive start means a bar.
        EXPECT_EQ(area.minX() > 0.5f, c.sideBars);
        EXPECT_EQ(area.minY() > 0.5f, c.topBars);
        // Still centred, and a pixel in a bar is no design point on screen.
        Vec2 centre = d.windowToDesign({c.window.width / 2, c.window.height / 2});
        EXPECT_NEAR(centre.x, 240, 1e-3);
        EXPECT_NEAR(centre.y, 160, 1e-3);
        if (c.sideBars) {
            // Halfway into the bar at 1200 x 600 is pixel 69, which maps to design x = -36,
            // outside 0 to 480.
            EXPECT_FALSE(d.showsDesignPoint(d.windowToDesign({area.minX() / 2, c.window.height / 2})));
        }
        if (c.topBars) {
            EXPECT_FALSE(d.showsDesignPoint(d.windowToDesign({c.window.width / 2, area.minY() / 2})));
        }
    }
    // An empty rectangle switches the limit off, so the same 1200 x 600 window goes back to 1200 /
    // 480 = 2.5 with no bars.
    d.setSafeArea({});
    d.setWindowSize({1200, 600});
    EXPECT_NEAR(d.getViewScale(), 2.5f, 1e-4) << "without a safe area no border is left";
}

// Logs the ids of the touches it is given. The touch mode decides whether they arrive singly or as
// a batch, and want is the answer to a single touch: true claims it and keeps it from the layers
// behind.
struct TouchLog : Layer {
    std::vector<std::string> events;
    bool want = true;
    static TouchLog* make(TouchMode mode) {
        auto* l = new TouchLog;
        l->init();
        l->autorelease();
        l->setTouchMode(mode);
        l->setTouchEnabled(true);
        return l;
    }
    void note(const char* what, const std::vector<Touch*>& ts) {
        std::string s = what;
        for (Touch* t : ts) s += " " + std::to_string(t->getId());
        events.push_back(s);
    }
    bool onTouchBegan(Touch* t) override {
        note("began", {t});
        return want;
    }
    void onTouchEnded(Touch* t) override { note("ended", {t}); }
    void onTouchesBegan(const std::vector<Touch*>& ts) override { note("all-began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { note("all-moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override {
        note("all-ended", ts);
        // Only the first touch of a batch is kept, so a test that checks positions has to end its
        // fingers one at a time or have the others swallowed.
        lastEnd = ts.front()->getLocation();
        lastStart = ts.front()->getStartLocation();
    }
    void onBackKey() override { events.push_back("back"); }
    Vec2 lastEnd, lastStart;
};

TEST_F(DirectorTest, TouchesReachLayersFrontFirstWithIdsAndSwallowing) {
    auto& d = Director::shared();
    TouchLog* back = TouchLog::make(TouchMode::AllAtOnce);
    TouchLog* front = TouchLog::make(TouchMode::OneByOne);
    scene()->addChild(back, 0);
    scene()->addChild(front, 1);
    // The front layer is asked first and declines fingers 0 and 1, so both go on to the back layer
    // in one batch. It then claims finger 2, which the back layer never sees.
    front->want = false;
    d.dispatchTouches(TouchPhase::Began, {{0, {10, 10}}, {1, {20, 20}}});
    front->want = true;
    d.dispatchTouches(TouchPhase::Began, {{2, {30, 30}}, {0, {99, 99}}});  // id 0 is already down
    d.dispatchTouches(TouchPhase::Moved, {{0, {15, 12}}, {7, {0, 0}}});    // 7 never began
    d.dispatchTouches(TouchPhase::Ended, {{0, {16, 13}}, {2, {31, 31}}});
    d.dispatchTouches(TouchPhase::Ended, {{2, {31, 31}}});  // ended twice: ignored

    EXPECT_EQ(front->events, (std::vector<std::string>{"began 0", "began 1", "began 2", "ended 2"}));
    EXPECT_EQ(back->events, (std::vector<std::string>{"all-began 0 1", "all-moved 0", "all-ended 0"}));
    EXPECT_EQ(back->lastEnd, Vec2(16, 13));
    // The start is still the first press; the repeated began for finger 0 at (99, 99) was ignored
    // and did not move it.
    EXPECT_EQ(back->lastStart, Vec2(10, 10));
    EXPECT_EQ(d.touchDispatcher().touchesInFlight(), 1u);  // finger 1 is still down

    back->setTouchEnabled(false);
    // The finger leaves the dispatcher's count even though the layer it belonged to no longer
    // listens.
    d.dispatchTouches(TouchPhase::Cancelled, {{1, {0, 0}}});
    EXPECT_EQ(back->events.size(), 3u);
    EXPECT_EQ(d.touchDispatcher().touchesInFlight(), 0u);

    // Keys are switched separately from touches: this layer has touches off and still gets the
    // back key.
    back->setKeypadEnabled(true);
    d.dispatchBackKey();
    EXPECT_EQ(back->events.back(), "back");
    EXPECT_EQ(front->events.back(), "ended 2");  // keypad off
}

// Whatever a host hands over, the game sees finite points within range, and no finger stays
// down for want of a readable end.
TEST_F(DirectorTest, TouchesOutOfRangeAreClampedAndUnreadableOnesDropped) {
    auto& d = Director::shared();
    TouchLog* layer = TouchLog::make(TouchMode::AllAtOnce);
    scene()->addChild(layer, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float most = Director::kMaxTouchPoints;
    // A value that is finite but huge is clamped to the limit on each axis, while a NaN in either
    // coordinate drops the whole touch.
    d.dispatchTouches(TouchPhase::Began, {{0, {nan, 10}}, {1, {3e38f, -3e38f}}});
    EXPECT_EQ(layer->events, (std::vector<std::string>{"all-began 1"})) << "a NaN finger went down";
    d.dispatchTouches(TouchPhase::Moved, {{1, {inf, 5}}});  // dropped: it stays where it was
    d.dispatchTouches(TouchPhase::Began, {{2, {40, 50}}});
    d.dispatchTouches(TouchPhase::Moved, {{2, {41, 51}}});
    d.dispatchTouches(TouchPhase::Ended, {{2, {nan, nan}}});
    EXPECT_EQ(layer->lastEnd, Vec2(41, 51)) << "an unreadable end lifts where the finger last was";
    // An infinity is not clamped but makes the whole point unreadable, the 7 included, so the
    // finger lifts at its clamped start.
    d.dispatchTouches(TouchPhase::Ended, {{1, {-inf, 7}}});
    EXPECT_EQ(layer->lastEnd, Vec2(most, -most));
    EXPECT_EQ(layer->lastStart, Vec2(most, -most));
    EXPECT_EQ(d.touchDispatcher().touchesInFlight(), 0u);
}

TEST_F(DirectorTest, EndTearsTheSceneDownAtTheNextFrame) {
    auto& d = Director::shared();
    Layer* l = nullptr;
    d.replaceScene(screen(&l));
    frames(1);
    RefPtr<Layer> keep = l;
    d.end();
    // The call only asks for the end; the next frame tears the scene down, so code still running
    // in this one keeps its scene.
    EXPECT_FALSE(d.hasEnded());
    frames(1);
    EXPECT_TRUE(d.hasEnded());
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_FALSE(l->isRunning());
    uint64_t count = d.getFrameCount();
    // Frames asked for after the end do nothing, not even advance the counter.
    frames(3);
    EXPECT_EQ(d.getFrameCount(), count);
}

}  // namespace
}  // namespace wisp::test
