/*
 * Checks timers and per-frame updates as nodes use them through schedule, scheduleOnce and
 * scheduleUpdate. The tests run a known number of frames at 60 per second and count the callbacks.
 * Since time left over in one frame carries into the next, totals can be worked out from elapsed
 * time alone. Other tests cover changes made from inside a callback, the order of work within a
 * frame, pausing, and the removal of idle entries.
 */
#include "core/scheduler.h"

#include "core/action.h"
#include "core_fixture.h"

namespace wisp::test {
namespace {

using SchedulerTest = CoreTest;

TEST_F(SchedulerTest, AFrameThatSpansSeveralIntervalsFiresOncePerInterval) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<float> calls;
    n->schedule([&](float dt) { calls.push_back(dt); }, "fast", 0.005f);
    frames(1);  // 1/60 s holds three whole 5 ms intervals
    ASSERT_EQ(calls.size(), 3u);
    // The callback receives the timer's interval, not the length of the frame.
    EXPECT_FLOAT_EQ(calls[0], 0.005f);
    frames(59);  // one second: 200 calls, the remainder carried from frame to frame
    EXPECT_EQ(calls.size(), 200u);

    std::vector<float> slow;
    n->schedule([&](float dt) { slow.push_back(dt); }, "slow", 0.05f);
    frames(3);
    EXPECT_EQ(slow.size(), 1u);
    Director::shared().mainLoop(0.2f);  // one long frame
    // The first three frames gave one call, and the long frame's 0.2 s holds four more intervals
    // of 0.05 s.
    EXPECT_EQ(slow.size(), 5u);
}

TEST_F(SchedulerTest, ATimerCanUnscheduleItselfAndOthersFromItsCallback) {
    Node* n = Node::create();
    scene()->addChild(n);
    int selfCalls = 0, otherCalls = 0;
    // An interval of 0 means one call per frame.
    n->schedule([&](float) { ++otherCalls; }, "other", 0);
    n->schedule(
        [&](float) {
            // The third call removes its own timer while the scheduler is still working through
            // it, and another timer of the same node along with it.
            if (++selfCalls == 3) {
                n->unschedule("fade");
                n->unschedule("other");
            }
        },
        "fade", 0.005f);
    frames(1);  // the third of this frame's three calls unschedules
    EXPECT_EQ(selfCalls, 3);
    frames(5);
    EXPECT_EQ(selfCalls, 3);
    EXPECT_FALSE(n->isScheduled("fade"));
    EXPECT_FALSE(n->isScheduled("other"));
    // Allows either order of the two timers: "other" may run once before it is removed, or not at
    // all.
    EXPECT_LE(otherCalls, 1);
}

TEST_F(SchedulerTest, RescheduleReplacesRepeatAndDelayCountAndOnceFiresOnce) {
    Node* n = Node::create();
    scene()->addChild(n);
    int a = 0, b = 0, once = 0, limited = 0;
    n->schedule([&](float) { ++a; }, "k", 0.1f);
    n->schedule([&](float) { ++b; }, "k", 0.1f);  // same key replaces
    n->scheduleOnce([&](float) { ++once; }, "once", 0.5f);
    // The repeat count of 2 comes on top of the first call, which gives three calls in all.
    n->schedule([&](float) { ++limited; }, "limited", 0.1f, 2, 0.3f);  // first at 0.3 s, then two more
    frames(29);
    // 29 frames are about 0.483 s, just short of the 0.5 s delay.
    EXPECT_EQ(once, 0);
    frames(1);
    EXPECT_EQ(once, 1);
    frames(60);
    EXPECT_EQ(a, 0);
    // 90 frames are 1.5 s, or 15 intervals of 0.1 s; the replaced callback never ran.
    EXPECT_EQ(b, 15);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(limited, 3);
    EXPECT_FALSE(n->isScheduled("limited"));
}

TEST_F(SchedulerTest, UpdatesRunInScheduleOrderAfterActionsAndOnlyWhileRunning) {
    std::vector<std::string> order;
    struct Updater : Node {
        std::vector<std::string>* log;
        std::string name;
        void update(float) override { log->push_back(name); }
    };
    auto make = [&](std::string name) {
        auto* u = new Updater;
        u->autorelease();
        u->log = &order;
        u->name = std::move(name);
        return u;
    };
    RefPtr<Updater> second = make("second");
    RefPtr<Updater> first = make("first");
    // The nodes are created and added to the scene in the opposite order, so only the order of
    // these two calls can explain the expected result.
    first->scheduleUpdate();
    second->scheduleUpdate();
    second->runAction(CallFunc::create([&] { order.push_back("action"); }));
    frames(1);
    EXPECT_TRUE(order.empty()) << "nodes outside the running scene do not update";
    scene()->addChild(second);
    scene()->addChild(first);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "first", "second"}));
    Director::shared().pause();
    frames(3);
    EXPECT_EQ(order.size(), 3u);
    Director::shared().resume();
    frames(1);
    // The paused frames add nothing; this one adds the two updates but no second "action", as that
    // call has already finished.
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(SchedulerTest, HeldActionsStayPutWhileTheUpdateAndTimersOfTheSameNodeRun) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* n = new Counter;
    n->autorelease();
    scene()->addChild(n);
    n->scheduleUpdate();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick", 0);
    n->setOpacity(0);
    n->runAction(FadeTo::create(1.0f, 255));
    frames(30);
    const uint8_t halfway = n->getOpacity();
    n->pauseActions();
    frames(30);
    EXPECT_EQ(n->getOpacity(), halfway);
    EXPECT_EQ(n->updates, 60);
    // Timer and update ran in all 60 frames, although the fade stood still for the second half.
    EXPECT_EQ(ticks, 60);
    n->onExit();  // leaving and entering again does not release the hold
    n->onEnter();
    frames(1);
    EXPECT_EQ(n->getOpacity(), halfway);
    n->resumeActions();
    frames(30);
    // The hold kept the fade at its midpoint, so 30 more frames complete its 60.
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(SchedulerTest, NodesWithNothingScheduledLeaveNoEntries) {
    std::size_t before = Director::shared().scheduler().targetCount();
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(Delay::create(0.1f));
    n->schedule([](float) {}, "x", 0.1f, 0);
    // The action and the timer share one entry, because they belong to the same node.
    EXPECT_EQ(Director::shared().scheduler().targetCount(), before + 1);
    frames(10);
    // Ten frames outlast both 0.1 s jobs, so the entry goes away without an explicit unschedule.
    EXPECT_EQ(Director::shared().scheduler().targetCount(), before);
}

}  // namespace
}  // namespace wisp::test
