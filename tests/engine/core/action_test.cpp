/*
 * Checks actions by running them on nodes in the live scene, one fixed frame at a time. The tests
 * turn durations into frame counts at 60 frames per second and look at the node before, during and
 * after the action. They cover the frame on which a callback fires, exact end values, repeating,
 * pausing, changes made from inside a callback, and refused input.
 */
#include "core/action.h"

#include "base/log.h"

#include "core_fixture.h"

namespace wisp::test {
namespace {

using ActionTest = CoreTest;

TEST_F(ActionTest, SequenceFiresItsCallOnTheExactFrameWithTheFinalOpacity) {
    Node* n = Node::create();
    scene()->addChild(n);
    int callFrame = -1;
    int opacityAtCall = -1;
    int frame = 0;
    // The lambda captures by reference, so it reads the loop's current frame number and the
    // opacity as they are when it fires.
    n->runAction(Sequence::create({Delay::create(0.5f), FadeTo::create(0.25f, 128), CallFunc::create([&] {
                                       callFrame = frame;
                                       opacityAtCall = n->getOpacity();
                                   })}));
    for (frame = 1; frame <= 60; ++frame) {
        Director::shared().mainLoop(kFrame);
        if (frame == 30) {
            EXPECT_EQ(n->getOpacity(), 255) << "the fade must not start during the delay";
        }
        // Frame 38 is about 0.63 s, roughly 0.13 s into the 0.25 s fade, so the opacity must lie
        // strictly between its two ends.
        if (frame == 38) {
            EXPECT_GT(n->getOpacity(), 128);
            EXPECT_LT(n->getOpacity(), 255);
        }
    }
    EXPECT_EQ(callFrame, 45);  // 0.75 s at 60 frames per second
    EXPECT_EQ(opacityAtCall, 128);
    EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, IntervalActionsEndExactlyOnTheirTargets) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->setPosition(10, 10);
    n->runAction(ScaleTo::create(0.1f, 3.0f, 0.5f));
    n->runAction(
        Sequence::create({MoveTo::create(0.2f, {100, 40}), MoveBy::create(0.1f, {-10, 5}), Hide::create()}));
    // Three frames are 0.05 s, half of the scale's 0.1 s.
    frames(3);
    EXPECT_GT(n->getScaleX(), 1.0f);
    EXPECT_LT(n->getScaleX(), 3.0f);
    frames(27);
    EXPECT_FLOAT_EQ(n->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
    // MoveBy starts from where MoveTo ended: (100, 40) + (-10, 5) = (90, 45).
    EXPECT_EQ(n->getPosition(), Vec2(90, 45));
    EXPECT_FALSE(n->isVisible());
    n->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, RepeatForeverRunsUntilStoppedAndRepeatCountsPasses) {
    Node* n = Node::create();
    scene()->addChild(n);
    int forever = 0, counted = 0;
    Action* loop =
        RepeatForever::create(Sequence::create({Delay::create(0.1f), CallFunc::create([&] { ++forever; })}));
    loop->setTag(7);
    n->runAction(loop);
    n->runAction(
        Repeat::create(Sequence::create({Delay::create(0.05f), CallFunc::create([&] { ++counted; })}), 3));
    frames(60);
    // One second holds ten passes of 0.1 s, while the counted loop stops by itself after three.
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(n->getActionByTag(7), loop);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    frames(60);
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    Node* n = Node::create();
    scene()->addChild(n);
    int calls = 0;
    // An instant takes no time, so an endless repeat of it must give way after each pass or the
    // frame would never finish.
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, PauseHoldsActionsAndTimersAndResumeContinuesWhereTheyWere) {
    Node* n = Node::create();
    scene()->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick", 0.1f);
    n->setOpacity(0);
    n->runAction(FadeTo::create(1.0f, 200));
    frames(30);
    uint8_t half = n->getOpacity();
    EXPECT_EQ(ticks, 5);
    n->pause();
    // Two seconds pass here, more than the whole fade, so any progress during the pause would show
    // in the opacity.
    frames(120);
    EXPECT_EQ(n->getOpacity(), half);
    EXPECT_EQ(ticks, 5);
    n->resume();
    frames(30);
    // The 30 frames before the pause and these 30 make up the full second: the fade ends at 200
    // and the 0.1 s timer reaches ten ticks.
    EXPECT_EQ(n->getOpacity(), 200);
    EXPECT_EQ(ticks, 10);
}

TEST_F(ActionTest, ACallMayStopItsOwnNodeOrRemoveItSafely) {
    Node* n = Node::create();
    scene()->addChild(n);
    int after = 0;
    // The first call stops the very sequence that is running it, so the second call must not
    // happen.
    n->runAction(Sequence::create(
        {CallFunc::create([n] { n->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
    Node* gone = Node::create();
    scene()->addChild(gone);
    gone->runAction(
        Sequence::create({Delay::create(0.1f), CallFunc::create([gone] { gone->removeFromParent(); }),
                          FadeTo::create(0.1f, 0)}));
    // Counted while the second node, its sequence and the actions inside it are still alive, for
    // the comparison at the end.
    long live = Ref::liveCount();
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_LT(Ref::liveCount(), live);  // the removed node and its actions are gone
}

TEST_F(ActionTest, ActionsStartedInsideAFrameFirstAdvanceInTheNext) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(CallFunc::create([n] { n->runAction(MoveBy::create(kFrame * 2, {10, 0})); }));
    // The call runs in this frame and starts a move two frames long; the move covers 5 points in
    // each of the next two frames.
    frames(1);
    EXPECT_EQ(n->getPosition().x, 0);
    frames(1);
    EXPECT_NEAR(n->getPosition().x, 5, 1e-3);
    frames(1);
    EXPECT_EQ(n->getPosition().x, 10);
}

TEST_F(ActionTest, BadInputGivesNullAndALogLine) {
    LogCapture log;
    EXPECT_EQ(Sequence::create({}), nullptr);
    EXPECT_EQ(Sequence::create({Delay::create(1), nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(Delay::create(1), 0), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    Node* n = Node::create();
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    Action* a = Delay::create(1);
    n->runAction(a);
    EXPECT_EQ(Node::create()->runAction(a), nullptr);  // already running elsewhere
    // Each of the six refusals above logs exactly one line.
    EXPECT_EQ(log.lines().size(), 6u);
}

}  // namespace
}  // namespace wisp::test
