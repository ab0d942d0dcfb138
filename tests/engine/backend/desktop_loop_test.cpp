// The desktop loop end to end on SDL's dummy video driver: real SDL events in, the
// game-facing effects out.
#include "backend/desktop_loop.h"
#include "audio/recording_audio.h"
#include "backend/mixer/mixer_audio.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "temp_dir.h"
#include "touch_recorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace wisp::test {
namespace {

// Belongs to the application and not to the layer, so the lines can still be read after the loop
// has taken the scene down.
struct Seen {
    std::vector<std::string> events;
    bool mixerInstalled = false;
};

// Writes into a Seen it does not own; `seen` must be set before any event arrives, because the
// handlers use it unchecked.
struct Probe : Layer {
    Seen* seen = nullptr;
    void onTouchesBegan(const std::vector<Touch*>& ts) override {
        seen->events.push_back(touchLine("began", ts));
    }
    void onTouchesEnded(const std::vector<Touch*>& ts) override {
        seen->events.push_back(touchLine("ended", ts));
    }
    void onBackKey() override { seen->events.push_back("back"); }
};

// Takes a copy because SDL_PushEvent wants a pointer to a non-const event. SDL returns 1 when the
// event was queued, 0 when a filter dropped it and a negative number on error. A failed ASSERT
// leaves only this function, so the caller goes on.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event keyDown(SDL_Keycode key, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The finger id
// is fixed, so a down and an up with the same touch id belong to one finger.
SDL_Event fingerEvent(Uint32 type, SDL_TouchID touch, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = 77;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Starts a scene, sets a setting, and queues the events the first frame will read.
struct LoopApp : Application {
    Seen seen;
    bool launch() override {
        // Checked here because the loop's own service is in place only while it runs; afterwards
        // the earlier one is back.
        seen.mixerInstalled = dynamic_cast<MixerAudio*>(&audio()) != nullptr;
        Scene* scene = Scene::create();
        auto* probe = new Probe;
        probe->init();
        probe->autorelease();
        probe->seen = &seen;
        probe->setTouchEnabled(true);
        probe->setKeypadEnabled(true);
        scene->addChild(probe);
        Director::shared().runWithScene(scene);
        SettingsStore::shared().setBool("skipPlayLogo", true);

        // Everything is queued before the first frame, and SDL hands events out in the order they
        // were pushed, which is the order the test expects. The quit goes last, so that the rest
        // is read before the loop is told to end.
        push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        push(keyDown(SDLK_ESCAPE, 0));
        push(keyDown(SDLK_ESCAPE, 1));  // auto-repeat: not a second press
        push(fingerEvent(SDL_FINGERDOWN, 3, 0.25f, 0.75f));
        push(fingerEvent(SDL_FINGERUP, 3, 0.25f, 0.75f));
        // SDL marks touches it makes from the mouse, and mouse events it makes from touches, with
        // these special ids. If either were taken as real input, one press would count twice and
        // an extra "began" line would appear.
        push(fingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.5f, 0.5f));  // made up from the mouse
        SDL_Event fromTouch{};
        fromTouch.type = SDL_MOUSEBUTTONDOWN;
        fromTouch.button.which = SDL_TOUCH_MOUSEID;  // made up from a finger
        fromTouch.button.button = SDL_BUTTON_LEFT;
        push(fromTouch);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        return true;
    }
    void enteredBackground() override { seen.events.push_back("background"); }
    void willEnterForeground() override { seen.events.push_back("foreground"); }
};

TEST(DesktopLoop, TranslatesSdlEventsRunsTheFrameAndShutsDownCleanly) {
    TempDir dir;
    std::string file = dir.file("settings.txt");
    SettingsStore::shared().setPath(file);
    auto before = setAudioService(std::make_unique<RecordingAudio>());
    // Only the address is kept, to show afterwards that the very same object was put back and not
    // another service of the same type.
    AudioService* recording = &audio();

    LoopApp app;
    DesktopOptions options;
    ASSERT_EQ(runDesktop(app, options), 0);

    EXPECT_TRUE(app.seen.mixerInstalled) << "the window plays through SDL2_mixer";
    EXPECT_EQ(&audio(), recording) << "the previous service is back afterwards";
    // Finger at (0.25, 0.75) of the 960 x 640 window: pixel (240, 480), design (120, 80).
    EXPECT_EQ(app.seen.events, (std::vector<std::string>{"background", "foreground", "back", "began 0@120,80",
                                                         "ended 0@120,80"}));
    EXPECT_TRUE(SettingsStore(file).getBool("skipPlayLogo"));
    EXPECT_TRUE(Director::shared().hasEnded() || Director::shared().getRunningScene() == nullptr);

    SettingsStore::shared().setPath(SettingsStore::defaultPath());
    setAudioService(std::move(before));
}

}  // namespace
}  // namespace wisp::test
