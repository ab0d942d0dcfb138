/*
 * Runs scenes with no window on screen and checks that input, frames and pixels come out as asked,
 * and come out the same on a repeat. A runner is built first, because it seeds the shared random
 * generator and prepares the shared director that the scenes then use. Input and frames go in
 * through the runner; results come back as captured pixels, a touch record, a frame count or a
 * scene hash. The director and generator outlive a single runner, so settings left on them reach
 * later tests.
 */
#include "backend/headless_runner.h"

#include "base/random.h"
#include "core/action.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/scene.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

namespace wisp::test {
namespace {

struct TapLayer : Layer {
    std::vector<std::pair<int, Vec2>> ended;
    int backs = 0;
    void onTouchesEnded(const std::vector<Touch*>& ts) override {
        for (Touch* t : ts) ended.emplace_back(t->getId(), t->getLocation());
    }
    void onBackKey() override { ++backs; }
};

// Beside a design area that does not cover the window the bars keep the clear colour, however far
// the scene's content reaches (a level's map is larger than the screen).
TEST(HeadlessRunnerBars, NothingIsDrawnInTheBars) {
    HeadlessOptions o;
    o.width = 1000;
    o.height = 300;
    o.quiet = true;
    HeadlessRunner runner(o);
    ASSERT_TRUE(runner.hasDevice()) << runner.error();
    Director& d = Director::shared();
    // The safe area limits the scale to 300 / 312 = 0.96, so the 480 point design is about 462
    // pixels wide and each side bar about 269. The sprite, 1480 points wide, would cover the whole
    // window at that scale, so only clipping keeps the bars clear.
    d.setSafeArea({16, 4, 448, 312});
    Scene* s = Scene::create();
    Sprite* big = Sprite::create(Rect(0, 0, 1480, 1320), Color3B{255, 255, 255});
    big->setPosition(240, 160);
    s->addChild(big);
    d.runWithScene(s);
    runner.runFrames(1);
    Image frame = runner.capture();
    const Rect area = d.getDesignRectInWindow();
    ASSERT_GT(area.minX(), 10);
    auto white = [](Color4B c) { return c.r == 255 && c.g == 255 && c.b == 255; };
    // The bar edges fall between pixels (about 269.2 and 730.8), so the samples stand 3 pixels to
    // either side of them.
    EXPECT_FALSE(white(frame.at(static_cast<int>(area.minX()) - 3, 150)));
    EXPECT_FALSE(white(frame.at(static_cast<int>(area.maxX()) + 3, 150)));
    EXPECT_TRUE(white(frame.at(static_cast<int>(area.minX()) + 3, 150)));
    EXPECT_TRUE(white(frame.at(500, 150)));
    EXPECT_TRUE(white(frame.at(static_cast<int>(area.maxX()) - 3, 150)));
    // The director is shared, so the safe area is cleared for the tests that follow.
    d.setSafeArea({});
}

// The layer pointer does not own the layer: the scene does, so it is good only while that scene
// lives.
struct StubApp : Application {
    TapLayer* layer = nullptr;
    std::vector<std::string> calls;
    bool launch() override {
        calls.push_back("launch");
        Scene* s = Scene::create();
        layer = new TapLayer;
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        s->addChild(layer, 0, 0);
        Director::shared().runWithScene(s);
        logLine("stub launched");
        return true;
    }
    void enteredBackground() override { calls.push_back("background"); }
    void willEnterForeground() override { calls.push_back("foreground"); }
};

HeadlessOptions quiet(uint64_t seed = 1) {
    HeadlessOptions o;
    o.quiet = true;
    o.seed = seed;
    return o;
}

TEST(HeadlessRunner, DrivesAnApplicationWithInputAndLifecycleHooks) {
    HeadlessRunner runner(quiet());
    StubApp app;
    int extraBackground = 0;
    ASSERT_TRUE(runner.launch(app));
    runner.addLifecycleHooks([&] { ++extraBackground; }, nullptr);

    // The tap is recorded as finger 0's end and accounts for the 3 frames checked below; the calls
    // after it add none.
    runner.tap({100, 50}, 3);
    runner.touchesBegan({{0, {10, 10}}, {1, {20, 20}}});
    runner.touchesEnded({{1, {21, 22}}});
    // A cancelled finger is not an ended one, so finger 0 adds no second entry and the record
    // stays at two.
    runner.touchCancelled(0, {0, 0});
    runner.backKey();
    runner.enterBackground();
    runner.enterForeground();

    ASSERT_EQ(app.layer->ended.size(), 2u);
    EXPECT_EQ(app.layer->ended[0], std::make_pair(0, Vec2(100, 50)));
    EXPECT_EQ(app.layer->ended[1], std::make_pair(1, Vec2(21, 22)));
    EXPECT_EQ(app.layer->backs, 1);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    EXPECT_EQ(extraBackground, 1);
    EXPECT_EQ(runner.frame(), 3u);
    EXPECT_TRUE(runner.log().contains("stub launched"));
}

TEST(HeadlessRunner, RunUntilStopsOnTheConditionOrAtTheLimit) {
    HeadlessRunner runner(quiet());
    StubApp app;
    runner.launch(app);
    bool fired = false;
    app.layer->runAction(Sequence::create({Delay::create(0.5f), CallFunc::create([&] { fired = true; })}));
    EXPECT_TRUE(runner.runUntil([&] { return fired; }, 100));
    // A frame is a sixtieth of a second, so the 0.5 s delay takes 30. The next call gives up after
    // 10, and the counter runs on to 40.
    EXPECT_EQ(runner.frame(), 30u);
    EXPECT_FALSE(runner.runUntil([] { return false; }, 10));
    EXPECT_EQ(runner.frame(), 40u);
}

TEST(HeadlessRunner, TheSeedMakesRunsRepeatable) {
    auto draws = [](uint64_t seed) {
        HeadlessRunner runner(quiet(seed));
        // A braced list is evaluated left to right, so the order of the two draws is fixed.
        return std::vector<uint32_t>{Random::shared().nextU32(), Random::shared().nextU32()};
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(HeadlessRunner, EqualRunsGiveEqualSceneHashesAndInputChangesThem) {
    auto run = [](bool extraTap) {
        HeadlessRunner runner(quiet(3));
        StubApp app;
        runner.launch(app);
        struct Mover : Layer {
            void onTouchesEnded(const std::vector<Touch*>& ts) override {
                getChildByTag(1)->runAction(MoveTo::create(0.3f, ts.front()->getLocation()));
            }
        };
        auto* mover = new Mover;
        mover->init();
        mover->autorelease();
        mover->setTouchEnabled(true);
        Node* thing = Node::create();
        // The start comes from the shared generator, so two runs begin alike only because each
        // runner seeds it with 3.
        thing->setPosition(static_cast<float>(Random::shared().range(0, 100)), 10);
        mover->addChild(thing, 0, 1);
        Director::shared().getRunningScene()->addChild(mover, 1);
        runner.tap({200, 100});
        if (extraTap) runner.tap({50, 60});
        // 30 frames outlast the 0.3 s move (18 frames), so the hash is taken with the node at rest
        // on the last tapped point.
        runner.runFrames(30);
        return runner.sceneHash();
    };
    EXPECT_EQ(run(false), run(false));
    EXPECT_NE(run(false), run(true));
}

}  // namespace
}  // namespace wisp::test
