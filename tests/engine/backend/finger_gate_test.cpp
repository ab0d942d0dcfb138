/*
 * Runs finger gestures from a host through a FingerGate and compares the touches that reach a
 * layer, and the refusals the gate reports, with what is expected. Each case gives a window size
 * and a list of steps, each with one phase and the fingers it carries. Fingers keep the host's own
 * ids, which the recorded lines show.
 */
#include "backend/finger_gate.h"

#include "core_fixture.h"
#include "touch_recorder.h"

namespace wisp::test {
namespace {

using Recorder = TouchRecorder;

struct Step {
    TouchPhase phase;
    std::vector<HostFinger> fingers;
};

struct Case {
    const char* name;
    Size window;
    std::vector<Step> steps;
    std::vector<std::string> events;
    std::vector<std::string> refusals;
};

using P = TouchPhase;

// In a 960 x 640 window pixel (x, y) is design point (x / 2, 320 - y / 2); a 1200 x 600 one shows the
// whole safe area with bars at its sides.
TEST_F(CoreTest, OnlyWholeGesturesOnTheDesignAreaPassTheFingerGate) {
    // In the second case, finger 42 is refused in the same call that ends finger 5, so one bad
    // finger does not hold up the others. In the third, finger 8 lands in a bar, and its move and
    // lift over the design area give neither a touch nor a refusal; only its next press counts.
    const Case cases[] = {
        {"a gesture of two fingers",
         {960, 640},
         {{P::Began, {{3, {100, 600}}, {4, {200, 600}}}},
          {P::Moved, {{3, {120, 600}}}},
          {P::Ended, {{3, {120, 600}}}},
          {P::Cancelled, {{4, {200, 600}}}}},
         {"began 3@50,20 4@100,20", "moved 3@60,20", "ended 3@60,20", "cancelled 4@100,20"},
         {}},
        {"an id pressed twice, and moves and lifts of ids not down",
         {960, 640},
         {{P::Began, {{5, {100, 600}}}},
          {P::Began, {{5, {100, 600}}}},
          {P::Moved, {{43, {10, 10}}}},
          {P::Ended, {{42, {10, 10}}, {5, {100, 600}}}},
          {P::Ended, {{5, {100, 600}}}}},
         {"began 5@50,20", "ended 5@50,20"},
         {"5 already down", "43 not down", "42 not down", "5 not down"}},
        {"a finger that came down in a bar touches nothing until it lifts",
         {1200, 600},
         {{P::Began, {{8, {60, 300}}}},
          {P::Moved, {{8, {600, 300}}}},
          {P::Ended, {{8, {600, 300}}}},
          {P::Began, {{8, {600, 299}}}},
          {P::Ended, {{8, {600, 299}}}}},
         {"began 8@240,160", "ended 8@240,160"},
         {}},
    };
    Director::shared().setSafeArea({16, 4, 448, 312});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::shared().setWindowSize(c.window);
        auto* recorder = new Recorder;
        recorder->init();
        recorder->autorelease();
        recorder->setTouchEnabled(true);
        scene()->addChild(recorder);
        // The gate remembers which fingers are down, so each case starts with a new one.
        FingerGate gate;
        std::vector<std::string> refusals;
        for (const Step& s : c.steps)
            gate.dispatch(s.phase, s.fingers, [&refusals](int id, FingerGate::Refusal why) {
                refusals.push_back(std::to_string(id) +
                                   (why == FingerGate::Refusal::AlreadyDown ? " already down" : " not down"));
            });
        EXPECT_EQ(recorder->events, c.events);
        EXPECT_EQ(refusals, c.refusals);
        // Without this the recorder would stay in the shared scene and could receive the next
        // case's touches.
        recorder->removeFromParent();
    }
}

}  // namespace
}  // namespace wisp::test
