/*
 * Runs the game in an SDL window, from SDL start-up to teardown. Each pass of the loop drains the
 * SDL queue through translate() and DesktopInput, adds the elapsed real time to a debt, pays it
 * off in fixed 1/60 s steps and sleeps for what is left. A feed, if given, is asked before each
 * step and can deliver life-cycle moves or end the session. Setup and teardown order matter,
 * because textures, text and audio depend on the device or on SDL.
 */
#include "backend/desktop_loop.h"

#include "audio/audio_service.h"
#include "backend/desktop_input.h"
#include "backend/mixer/mixer_audio.h"
#include "backend/sdl_device.h"
#include "backend/sdl_text.h"
#include "base/log.h"
#include "base/random.h"
#include "core/director.h"
#include "io/asset_locator.h"
#include "io/settings_store.h"
#include "render/sprite_frame.h"
#include "render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace wisp {

namespace {

// Mouse positions are in window units; the renderer may have more pixels (high-DPI).
Vec2 toPixels(SdlDevice& device, int x, int y) {
    // Starting at 1 and clamping below keep the division defined without a window or with a zero
    // size. In a 960-wide window with 1920 pixels of output, x = 100 becomes 200.
    int ww = 1, wh = 1;
    if (device.window()) SDL_GetWindowSize(device.window(), &ww, &wh);
    Size out = device.outputSize();
    return {static_cast<float>(x) * out.width / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(y) * out.height / static_cast<float>(std::max(wh, 1))};
}

MouseButton button(Uint8 b) {
    return b == SDL_BUTTON_LEFT    ? MouseButton::Left
           : b == SDL_BUTTON_RIGHT ? MouseButton::Right
                                   : MouseButton::Other;
}

// The SDL event as the input mapping sees it; false for events that mean nothing here (key
// repeats, the mouse events SDL makes up from touches, the touches it makes up from the mouse).
bool translate(const SDL_Event& e, SdlDevice& device, DesktopEvent& out) {
    using T = DesktopEvent::Type;
    // Fills only the fields that belong to the event's type, and leaves `out` untouched whenever
    // it returns false.
    switch (e.type) {
        case SDL_QUIT:
            out.type = T::Quit;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.type = T::Resized;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.type = T::Minimized;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    out.type = T::Restored;
                    return true;
                case SDL_WINDOWEVENT_HIDDEN:
                    out.type = T::Hidden;
                    return true;
                case SDL_WINDOWEVENT_SHOWN:
                    out.type = T::Shown;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.type = T::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.type = T::FocusGained;
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
            // Without this, holding F11 would keep flipping fullscreen.
            if (e.key.repeat) return false;
            out.type = T::KeyDown;
            out.key = e.key.keysym.sym == SDLK_ESCAPE                                ? DesktopKey::Escape
                      : e.key.keysym.sym == SDLK_AC_BACK                             ? DesktopKey::Back
                      : e.key.keysym.sym == SDLK_F11                                 ? DesktopKey::F11
                      : e.key.keysym.sym == SDLK_p || e.key.keysym.sym == SDLK_PAUSE ? DesktopKey::Pause
                                                                                     : DesktopKey::Other;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            out.button = button(e.button.button);
            // SDL's button event carries no modifier keys, so Ctrl is read from the current
            // keyboard state.
            out.ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
            out.pixel = toPixels(device, e.button.x, e.button.y);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.type = T::MouseMove;
            out.pixel = toPixels(device, e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            out.type = T::Wheel;
            // With flipped ("natural") scrolling SDL reports the opposite sign; negating it keeps
            // positive steps meaning away from the user.
            out.wheelSteps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            int x = 0, y = 0;
            // The pointer is looked up separately because the pinch is centred on it.
            SDL_GetMouseState(&x, &y);
            out.pixel = toPixels(device, x, y);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            out.type = e.type == SDL_FINGERDOWN ? T::FingerDown
                       : e.type == SDL_FINGERUP ? T::FingerUp
                                                : T::FingerMove;
            out.finger = static_cast<int64_t>(e.tfinger.fingerId);
            // Finger positions come as 0..1 of the window.
            Size size = device.outputSize();
            // Scaled by the output size directly, so toPixels() is not needed: 0.5 across 1920
            // pixels gives 960.
            out.pixel = {e.tfinger.x * size.width, e.tfinger.y * size.height};
            return true;
        }
        default:
            return false;
    }
}

// Life-cycle moves a feed delivers take the host's own path.
class LifecycleRelay : public LifecycleSink {
public:
    // Shares the AppLifecycle that DesktopInput uses, so both see one background flag and a
    // repeated move from either does nothing.
    explicit LifecycleRelay(AppLifecycle& lifecycle) : lifecycle_(lifecycle) {}
    void enterBackground() override { lifecycle_.enterBackground(); }
    void enterForeground() override { lifecycle_.enterForeground(); }

private:
    AppLifecycle& lifecycle_;
};

// While watching a replay only these window events act; the rest would be a second source of input.
bool actsWhileWatching(const DesktopEvent& e) {
    using T = DesktopEvent::Type;
    // Focus and minimise events are left out too: a replay's background moves come from its feed,
    // and the viewer's own would add to them.
    return e.type == T::Quit || e.type == T::Resized || (e.type == T::KeyDown && e.key == DesktopKey::F11);
}

}  // namespace

// Returns 1 if SDL, the window or the application fails to start, otherwise 0. The first two
// failures return early; a failed launch still goes through the full teardown.
int runDesktop(Application& app, const DesktopOptions& options) {
    // Fingers come as finger events only: no made-up mouse clicks, no touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        logLine("Desktop: cannot start SDL video: %s", SDL_GetError());
        return 1;
    }
    std::string error;
    auto device = SdlDevice::createWindow(options.title, options.width, options.height, true, &error);
    if (!device) {
        logLine("Desktop: %s", error.c_str());
        SDL_Quit();
        return 1;
    }
    if (options.fullscreen) device->toggleFullscreen();
    // Making the window shows, hides and shows it again; those are not the user leaving and
    // coming back, and must not reach the application as background and foreground.
    SDL_PumpEvents();
    // Flushing removes only events already queued, hence the pump before it. A size change lost
    // here does no harm, as the output size is read directly below.
    SDL_FlushEvent(SDL_WINDOWEVENT);

    Director& d = Director::shared();
    d.reset();
    // Seeded before launch(), so random draws made while the application starts repeat as well.
    Random::shared().seed(options.seed);
    d.setDevice(device.get());
    d.setWindowSize(device->outputSize());
    auto text = std::make_unique<SdlTextRenderer>();
    setTextRenderer(text.get());
    // Images resolve through the asset locator like every other asset.
    if (!options.assetRoot.empty()) AssetLocator::shared().setRoot(options.assetRoot);

    // The service installed before is kept and put back at the end.
    auto previousAudio = setAudioService(std::make_unique<MixerAudio>());
    AppLifecycle lifecycle(app);
    int code = 0;
    if (!app.launch()) {
        logLine("Desktop: the application did not start");
        code = 1;
    } else {
        DesktopInput input(lifecycle);
        LifecycleRelay sink(lifecycle);
        // A copy, because options is const and the callback is cleared after its one call.
        std::function<void()> onEnding = options.onEnding;
        const double step = 1.0 / 60.0;
        constexpr int kMostStepsPerPass = 6;  // beyond this the backlog is dropped, not caught up
        double owed = step;                   // the first frame runs at once
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        while (!d.hasEnded()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                DesktopEvent event;
                if (!translate(e, *device, event)) continue;
                if (!options.liveInput && !actsWhileWatching(event)) continue;
                DesktopAction action = input.handle(event);
                if (action == DesktopAction::ToggleFullscreen) device->toggleFullscreen();
                if (action == DesktopAction::WindowResized) d.setWindowSize(device->outputSize());
            }
            Uint64 now = SDL_GetPerformanceCounter();
            // Time left over from the last pass carries on: a 50 ms pass adds three steps' worth.
            owed += static_cast<double>(now - last) / static_cast<double>(freq);
            last = now;
            int steps = 0;
            while (owed >= step && !d.hasEnded()) {
                // Asked before each step rather than each pass, so input lands on the same frame
                // number however steps are grouped. Once the director is ending, the feed is not
                // asked again.
                if (options.feed && !d.isEnding() && !options.feed->feed(d.getFrameCount(), sink)) d.end();
                // Checked after the feed and before mainLoop(), so a closed window and a finished
                // feed both reach the callback while the scene still exists.
                if (d.isEnding() && onEnding) {
                    onEnding();
                    onEnding = nullptr;
                }
                d.mainLoop(static_cast<float>(step));
                SettingsStore::shared().endFrame();
                owed -= step;
                // After a one-second stall about 60 steps are owed: six run and the rest are
                // forgotten. Zeroing the debt also ends the inner loop.
                if (++steps == kMostStepsPerPass) owed = 0;
            }
            double wait = step - owed;
            // With 6.7 ms owed, the wait is about 10 ms. The cast rounds down, so the loop may
            // wake a little early; it then runs no step and waits again.
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    // Settings are flushed and audio ended while the director, device and SDL are all still up.
    lifecycle.shutDown();
    // The scene, the caches and the autorelease pool let go of their objects before the device is
    // destroyed, since textures among them belong to it.
    d.reset();
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    AutoreleasePool::current().drain();
    d.setDevice(nullptr);
    device.reset();
    // Unregistered before it is destroyed, so the global pointer does not dangle.
    setTextRenderer(nullptr);
    text.reset();
    setAudioService(std::move(previousAudio));
    SDL_Quit();
    return code;
}

}  // namespace wisp
