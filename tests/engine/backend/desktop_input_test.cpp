/*
 * Feeds hand-made desktop events to DesktopInput and checks what reaches the application, the
 * scene and the settings file. Window events go through AppLifecycle to the App's background and
 * foreground calls, while pointer, key and wheel events reach the Recorder layer of the running
 * scene as touches and key callbacks. What the window itself must do comes back as a
 * DesktopAction. The director, the audio service and the settings store are shared by the whole
 * process, so the fixture sets them up before each test and restores them afterwards.
 */
#include "backend/desktop_input.h"

#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "temp_dir.h"
#include "touch_recorder.h"

#include <gtest/gtest.h>

namespace wisp::test {
namespace {

using T = DesktopEvent::Type;

DesktopEvent ev(T type) {
    DesktopEvent e;
    e.type = type;
    return e;
}
DesktopEvent key(DesktopKey k) {
    DesktopEvent e = ev(T::KeyDown);
    e.key = k;
    return e;
}
// `pixel` is in window pixels from the top left; the recorder's lines show design points, whose y
// grows upwards.
DesktopEvent finger(T type, int64_t id, Vec2 pixel) {
    DesktopEvent e = ev(type);
    e.finger = id;
    e.pixel = pixel;
    return e;
}
DesktopEvent mouse(T type, MouseButton b, Vec2 pixel) {
    DesktopEvent e = ev(type);
    e.button = b;
    e.pixel = pixel;
    return e;
}

// Counts the key callbacks and exits beside the touch lines of its base. onExit() still calls the
// Layer version, so the layer is taken down as usual.
struct Recorder : TouchRecorder {
    int backs = 0, pauses = 0, exits = 0;
    void onBackKey() override { ++backs; }
    void onPauseKey() override { ++pauses; }
    void onExit() override {
        ++exits;
        Layer::onExit();
    }
};

// Pauses and resumes the audio itself and restarts its music when it finds none playing on
// return, as the game does; `passive` does nothing.
struct App : Application {
    bool passive = false;
    std::vector<std::string> calls;
    bool launch() override { return true; }
    void enteredBackground() override {
        calls.push_back("background");
        if (passive) return;
        audio().pauseBackgroundMusic();
        audio().pauseAllEffects();
    }
    void willEnterForeground() override {
        calls.push_back("foreground");
        if (passive) return;
        audio().resumeBackgroundMusic();
        audio().resumeAllEffects();
        // Has to come after the resume: music that was only paused is playing again by now and is
        // left alone, while music that was stopped before leaving is still silent and starts
        // afresh.
        if (!audio().isBackgroundMusicPlaying()) audio().playBackgroundMusic("Media/mp3/scene1.mp3");
    }
};

// A running scene with a recording layer, a recording audio service and settings in a temporary file.
class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        previousAudio_ = setAudioService(std::make_unique<RecordingAudio>());
        SettingsStore::shared().setPath(dir_.file("settings.txt"));
        Scene* scene = Scene::create();
        // The pool takes over the creating reference, and recorder_ holds one of its own, so its
        // counters can still be read once the scene is gone.
        recorder_ = new Recorder;
        recorder_->init();
        recorder_->autorelease();
        recorder_->setTouchEnabled(true);
        recorder_->setKeypadEnabled(true);
        scene->addChild(recorder_);
        Director::shared().runWithScene(scene);
    }
    // The scene goes first, while the recording audio and the temporary settings path are still in
    // place. The flush must come before the path changes, or settings still waiting could end up
    // in the default file.
    void TearDown() override {
        Director::shared().reset();
        recorder_ = nullptr;
        SettingsStore::shared().flush();
        SettingsStore::shared().setPath(SettingsStore::defaultPath());
        setAudioService(std::move(previousAudio_));
    }
    // The cast is unchecked, so it holds only while the installed service is a RecordingAudio. A
    // test that replaces the service must install another of that type.
    RecordingAudio& rec() { return static_cast<RecordingAudio&>(audio()); }
    int musicStarts() {
        int n = 0;
        // starts_with gives a bool, which adds 1 for a matching line and 0 otherwise. The prefix
        // does not match pauseBackgroundMusic or the other music calls.
        for (const std::string& c : rec().calls()) n += c.starts_with("playBackgroundMusic");
        return n;
    }

    TempDir dir_;
    std::unique_ptr<AudioService> previousAudio_;
    RefPtr<Recorder> recorder_;  // held: one test outlives the scene
    // These three must stay in this order: lifecycle_ is built from app_ and input_ from
    // lifecycle_, and members are built in the order they are declared.
    App app_;
    AppLifecycle lifecycle_{app_};
    DesktopInput input_{lifecycle_};
};

TEST_F(DesktopInputTest, WindowStateMovesTheApplicationBetweenBackgroundAndForeground) {
    struct Case {
        const char* what;
        std::vector<T> events;
        std::vector<std::string> calls;
    };
    // The first sign of leaving sends the application to the background, and it returns only when
    // every cause has cleared. After FocusLost, Minimized, Restored the focus is still missing, so
    // only "background" is expected; a following FocusGained adds "foreground".
    const Case cases[] = {
        {"minimise and restore", {T::Minimized, T::Restored}, {"background", "foreground"}},
        {"focus away and back", {T::FocusLost, T::FocusGained}, {"background", "foreground"}},
        {"hidden and shown", {T::Hidden, T::Shown}, {"background", "foreground"}},
        {"minimising also takes the focus: one background",
         {T::FocusLost, T::Minimized, T::Restored, T::FocusGained},
         {"background", "foreground"}},
        {"restored but not focused yet stays away",
         {T::FocusLost, T::Minimized, T::Restored},
         {"background"}},
        {"repeated events",
         {T::Minimized, T::Minimized, T::Restored, T::Restored},
         {"background", "foreground"}},
        {"coming back without having left", {T::Restored, T::FocusGained, T::Shown}, {}},
    };
    for (const Case& c : cases) {
        // A new application and lifecycle for each case, so that one which ends in the background
        // does not affect the next.
        App app;
        app.passive = true;
        AppLifecycle lifecycle(app);
        DesktopInput input(lifecycle);
        for (T t : c.events) EXPECT_EQ(input.handle(ev(t)), DesktopAction::None);
        EXPECT_EQ(app.calls, c.calls) << c.what;
    }
}

TEST_F(DesktopInputTest, AudioIsLeftToTheApplication) {
    struct Case {
        const char* what;
        bool passive;
        const char* before;  // what happens to the music before leaving
        bool silentAway, playingAfter;
        int starts;  // playBackgroundMusic calls in all
    };
    const Case cases[] = {
        {"game: paused music is resumed, not restarted", false, "", true, true, 1},
        {"game: music it stopped is restarted by the game", false, "stop", true, true, 2},
        {"plain app: the engine touches nothing", true, "", false, true, 1},
    };
    for (const Case& c : cases) {
        // A new service empties the call list, so musicStarts() counts this case only.
        setAudioService(std::make_unique<RecordingAudio>());
        App app;
        app.passive = c.passive;
        AppLifecycle lifecycle(app);
        audio().playBackgroundMusic("Media/mp3/scene1.mp3");
        if (std::string(c.before) == "stop") audio().stopBackgroundMusic();
        // Taken just before leaving, so that any audio call made on the way to the background
        // shows as a longer list.
        size_t before = rec().calls().size();
        lifecycle.enterBackground();
        EXPECT_EQ(!audio().isBackgroundMusicPlaying(), c.silentAway) << c.what;
        if (c.passive) {
            EXPECT_EQ(rec().calls().size(), before) << c.what;
        }
        lifecycle.enterForeground();
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), c.playingAfter) << c.what;
        // In the "stop" case the first start is the one above; the foreground call then finds no
        // music and makes the second. Paused music keeps the count at 1.
        EXPECT_EQ(musicStarts(), c.starts) << c.what;
    }
}

TEST_F(DesktopInputTest, SettingsReachTheDiskOnLeavingAndOnExit) {
    std::string file = dir_.file("settings.txt");
    SettingsStore::shared().setBool("skipPlayLogo", true);
    input_.handle(ev(T::FocusLost));
    EXPECT_FALSE(SettingsStore::shared().pending());
    // A second store built on the same path reads the file itself, so the value cannot come from
    // the shared store's memory.
    EXPECT_TRUE(SettingsStore(file).getBool("skipPlayLogo"));

    SettingsStore::shared().setInt("lastStage", 3);
    input_.handle(ev(T::Quit));
    EXPECT_FALSE(Director::shared().hasEnded()) << "the end comes with the next frame";
    // Quit only asks for the end, and this frame carries it out: the scene gets its onExit() here,
    // not inside handle().
    Director::shared().mainLoop(1.0f / 60);
    EXPECT_TRUE(Director::shared().hasEnded());
    EXPECT_EQ(recorder_->exits, 1) << "the scene is taken down cleanly";
    // Nothing has flushed since lastStage was set, so the checks below rely on the quit and this
    // call to put it on disk and to end the audio.
    lifecycle_.shutDown();
    EXPECT_EQ(SettingsStore(file).getInt("lastStage"), 3);
    EXPECT_TRUE(rec().calls().back() == "end");
}

// The default window is 960 x 640 pixels: pixel (x, y) is design point (x / 2, 320 - y / 2).
TEST_F(DesktopInputTest, FingersGetTheLowestFreeTouchIds) {
    const DesktopEvent events[] = {
        finger(T::FingerDown, 7001, {100, 600}),
        finger(T::FingerDown, 7002, {200, 600}),
        finger(T::FingerMove, 7002, {220, 580}),
        finger(T::FingerUp, 7001, {100, 600}),
        finger(T::FingerDown, 7003, {400, 40}),  // takes the freed id 0
        finger(T::FingerMove, 9999, {0, 0}),     // never went down: ignored
        finger(T::FingerUp, 9999, {0, 0}),
        finger(T::FingerDown, 7003, {0, 0}),  // already down: ignored
        finger(T::FingerUp, 7003, {400, 40}),
    };
    for (const DesktopEvent& e : events) input_.handle(e);
    // 7001 takes id 0 and 7002 takes id 1. Lifting 7001 frees 0 for 7003, whose pixel (400, 40)
    // gives design (200, 320 - 20) = (200, 300). The second press of 7003 and all events of 9999
    // leave no line.
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"began 0@50,20", "began 1@100,20", "moved 1@110,30", "ended 0@50,20",
                                        "began 0@200,300", "ended 0@200,300"}));
    EXPECT_EQ(input_.fingersDown(), 1u) << "7002 is still down";

    recorder_->events.clear();
    input_.handle(mouse(T::MouseDown, MouseButton::Left, {500, 300}));
    input_.handle(finger(T::FingerDown, 7005, {10, 10}));
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"began 0@250,170", "began 2@5,315"}))
        << "0 is the mouse's and 1 finger 7002's: the new finger gets 2";
}

TEST_F(DesktopInputTest, LeavingTheWindowCancelsHeldFingersSoNoneIsLeftStuck) {
    input_.handle(mouse(T::MouseDown, MouseButton::Left, {100, 600}));
    input_.handle(mouse(T::MouseMove, MouseButton::Left, {120, 600}));
    input_.handle(finger(T::FingerDown, 42, {400, 40}));
    input_.handle(ev(T::FocusLost));  // the button goes up in another window
    input_.handle(ev(T::Minimized));
    input_.handle(ev(T::Restored));
    input_.handle(ev(T::FocusGained));
    input_.handle(finger(T::FingerUp, 42, {400, 40}));  // too late: already cancelled
    input_.handle(mouse(T::MouseDown, MouseButton::Left, {300, 300}));
    // The losing of focus cancels both touches at their last known points, so the mouse ends at
    // 60,20, where it moved, and not at 50,20. Minimising afterwards cancels nothing more. The
    // late lift of finger 42 is dropped, and the new press gets id 0 because the cancel freed it.
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"began 0@50,20", "moved 0@60,20", "began 1@200,300",
                                        "cancelled 0@60,20", "cancelled 1@200,300", "began 0@150,170"}));
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(DesktopInputTest, AfterAResizeAPressLandsUnderThePointerAndOneInABarIsNoTouch) {
    struct Case {
        Size window;
        Vec2 bar;  // a window pixel beside the design area; (-1, -1): the window has no bar
    };
    const Case cases[] = {
        {{1200, 600}, {60, 300}}, {{2000, 600}, {1990, 20}}, {{700, 700}, {350, 40}},
        {{960, 640}, {-1, -1}},   {{1000, 660}, {-1, -1}},
    };
    Director& d = Director::shared();
    // The safe area takes part in fitting the design area to the window, so it is set before any
    // window size is tried.
    d.setSafeArea({16, 4, 448, 312});
    const Vec2 spot(100.5f, 170.5f);  // design points
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        d.setWindowSize(c.window);  // as the loop does on a resize
        recorder_->events.clear();
        // Worked out anew for each window, since the same design point lies under a different
        // pixel after a resize. Both mouse and finger must bring it back to the same spot.
        const Vec2 px = d.designToWindow(spot);
        input_.handle(mouse(T::MouseDown, MouseButton::Left, px));
        input_.handle(mouse(T::MouseUp, MouseButton::Left, px));
        input_.handle(finger(T::FingerDown, 7, px));
        input_.handle(finger(T::FingerUp, 7, px));
        EXPECT_EQ(recorder_->events, (std::vector<std::string>{"began 0@100,170", "ended 0@100,170",
                                                               "began 0@100,170", "ended 0@100,170"}));
        if (c.bar.x < 0) continue;
        recorder_->events.clear();
        // A press that starts in a bar is ignored until it lifts. The move and the lift are on the
        // design area at `px`, yet they must not begin a touch halfway through the gesture.
        input_.handle(mouse(T::MouseDown, MouseButton::Left, c.bar));
        input_.handle(mouse(T::MouseMove, MouseButton::Left, px));
        input_.handle(mouse(T::MouseUp, MouseButton::Left, px));
        input_.handle(finger(T::FingerDown, 8, c.bar));
        input_.handle(finger(T::FingerMove, 8, px));
        input_.handle(finger(T::FingerUp, 8, px));
        EXPECT_TRUE(recorder_->events.empty()) << recorder_->events.front();
    }
}

TEST_F(DesktopInputTest, KeysWheelAndWindowChanges) {
    // Escape and Back both arrive as the back key, and Other reaches no handler, so three events
    // count two backs. Pause has a callback of its own. F11 and a resize are instead handed back
    // as actions for the caller to carry out.
    EXPECT_EQ(input_.handle(key(DesktopKey::Escape)), DesktopAction::None);
    EXPECT_EQ(input_.handle(key(DesktopKey::Back)), DesktopAction::None);
    EXPECT_EQ(input_.handle(key(DesktopKey::Other)), DesktopAction::None);
    EXPECT_EQ(recorder_->backs, 2);
    EXPECT_EQ(input_.handle(key(DesktopKey::Pause)), DesktopAction::None);
    EXPECT_EQ(recorder_->pauses, 1);
    EXPECT_EQ(recorder_->backs, 2);
    EXPECT_EQ(input_.handle(key(DesktopKey::F11)), DesktopAction::ToggleFullscreen);
    EXPECT_EQ(input_.handle(ev(T::Resized)), DesktopAction::WindowResized);

    DesktopEvent wheel = ev(T::Wheel);
    wheel.wheelSteps = -1;
    wheel.pixel = {200, 240};  // design (100, 200)
    input_.handle(wheel);
    ASSERT_EQ(recorder_->events.size(), 4u);
    // One step of -1 becomes a whole two-finger pinch in four lines. The fingers begin 40 points
    // either side of x = 100 and end 32 either side, so the gap shrinks from 80 to 64 while the
    // middle stays at the pointer.
    EXPECT_EQ(recorder_->events.front(), "began 0@60,200 1@140,200") << "the pinch is about the pointer";
    EXPECT_EQ(recorder_->events.back(), "ended 0@68,200 1@132,200");
}

TEST(HeadlessLifecycle, TheRunnerRecordsAudioWritesSettingsEachFrameAndRelaysLikeTheDesktop) {
    TempDir dir;
    SettingsStore::shared().setPath(dir.file("settings.txt"));
    HeadlessOptions o;
    o.quiet = true;
    {
        HeadlessRunner runner(o);
        ASSERT_NE(runner.recordedAudio(), nullptr);
        App app;
        runner.launch(app);
        audio().playBackgroundMusic("Media/mp3/scene1.mp3");
        runner.enterBackground();
        EXPECT_TRUE(runner.recordedAudio()->isMusicPaused());
        runner.enterForeground();
        EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
        // The front line is the music call, so launching the application must not record any audio
        // call before it.
        EXPECT_EQ(runner.recordedAudio()->calls().front(), "playBackgroundMusic Media/mp3/scene1.mp3 loop=1");

        SettingsStore::shared().setBool("showExtraMenu", true);
        runner.runFrames(1);
        EXPECT_FALSE(SettingsStore::shared().pending()) << "handed to the writer by the frame that set it";
    }
    // A setting that is no longer pending has only been handed over, so flush before reading the
    // file back. The path is restored only after that read.
    SettingsStore::shared().flush();
    EXPECT_TRUE(SettingsStore(dir.file("settings.txt")).getBool("showExtraMenu"));
    SettingsStore::shared().setPath(SettingsStore::defaultPath());
}

}  // namespace
}  // namespace wisp::test
