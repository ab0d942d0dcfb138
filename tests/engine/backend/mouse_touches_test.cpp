/*
 * Feeds mouse events in window pixels to the converter and reads the touches that reach a
 * recording layer, in design points. Buttons act as up to two fingers, and the wheel plays a whole
 * two-finger gesture in one call.
 */
#include "backend/mouse_touches.h"

#include "core_fixture.h"
#include "touch_recorder.h"

namespace wisp::test {
namespace {

using Recorder = TouchRecorder;

class MouseTouchesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        recorder_ = new Recorder;
        recorder_->init();
        recorder_->autorelease();
        recorder_->setTouchEnabled(true);
        scene()->addChild(recorder_);
    }
    Recorder* recorder_ = nullptr;
};

// The default window is 960 x 640 pixels: pixel (x, y) is design point (x / 2, 320 - y / 2).
TEST_F(MouseTouchesTest, ButtonsBecomeFingersZeroAndOne) {
    MouseTouches mouse;
    mouse.press(MouseButton::Left, {100, 600}, false);
    mouse.press(MouseButton::Right, {200, 600}, false);
    // One mouse move carries both held fingers, as two separate events: (300, 500) is 300 / 2 =
    // 150 and 320 - 250 = 70.
    mouse.move({300, 500});
    mouse.release(MouseButton::Left, {300, 500});
    mouse.release(MouseButton::Left, {300, 500});  // already up
    mouse.press(MouseButton::Other, {0, 0}, false);
    mouse.release(MouseButton::Right, {310, 500});
    mouse.press(MouseButton::Left, {40, 40}, true);  // Ctrl: the second finger
    // The release is not told about Ctrl, so the finger chosen at the press has to be remembered.
    mouse.release(MouseButton::Left, {40, 40});
    EXPECT_EQ(
        recorder_->events,
        (std::vector<std::string>{"began 0@50,20", "began 1@100,20", "moved 0@150,70", "moved 1@150,70",
                                  "ended 0@150,70", "ended 1@155,70", "began 1@20,300", "ended 1@20,300"}));
}

TEST_F(MouseTouchesTest, WheelPinchesAboutTheCentreOnlyWhenNoButtonIsDown) {
    MouseTouches mouse;
    mouse.wheel(2);
    ASSERT_EQ(recorder_->events.size(), 4u);
    EXPECT_EQ(recorder_->events.front(), "began 0@200,160 1@280,160");
    // Each finger moves 16 points outward, widening the gap from 80 to 112.
    EXPECT_EQ(recorder_->events.back(), "ended 0@184,160 1@296,160");
    mouse.press(MouseButton::Left, {0, 0}, false);
    mouse.wheel(-1);
    // The fifth event is the button's own press; the wheel added nothing.
    EXPECT_EQ(recorder_->events.size(), 5u);
}

}  // namespace
}  // namespace wisp::test
