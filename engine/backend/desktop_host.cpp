/*
 * Runs an application in an SDL window. Setup creates the device and text renderer and hands them
 * to the shared director and text system; then each turn of the loop drains the waiting events
 * through the input mapper, advances the director by the measured time and sleeps off the rest of
 * the frame. The loop leaves when the director has ended, and the same teardown runs whether or
 * not the application launched.
 */
#include "backend/desktop_host.h"

#include "backend/mouse_touches.h"
#include "backend/sdl_device.h"
#include "backend/sdl_text.h"
#include "base/log.h"
#include "core/director.h"
#include "render/sprite_frame.h"
#include "render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace wisp {

namespace {

// Routes each SDL event to the director, the application, the device or the mouse-to-touch
// converter, with mouse positions scaled to renderer pixels first.
class InputMapper {
public:
    explicit InputMapper(SdlDevice& device) : device_(device) {}

    void handle(const SDL_Event& e, Application& app) {
        Director& d = Director::shared();
        switch (e.type) {
            case SDL_QUIT:
                d.end();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) d.setWindowSize(device_.outputSize());
                // The flag pairs the two calls: a second minimise, or a restore with no minimise
                // before it, does not reach the application.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background_) {
                    background_ = true;
                    app.enteredBackground();
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED && background_) {
                    background_ = false;
                    app.willEnterForeground();
                }
                break;
            case SDL_KEYDOWN:
                // A held key keeps sending repeats; without this, holding F11 would flip
                // fullscreen back and forth.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) d.dispatchBackKey();
                if (e.key.keysym.sym == SDLK_F11) device_.toggleFullscreen();
                break;
            case SDL_MOUSEBUTTONDOWN:
                mouse_.press(button(e.button.button), toPixels(e.button.x, e.button.y),
                             (SDL_GetModState() & KMOD_CTRL) != 0);
                break;
            case SDL_MOUSEMOTION:
                mouse_.move(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                mouse_.release(button(e.button.button), toPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL:
                mouse_.wheel(e.wheel.y);
                break;
            default:
                break;
        }
    }

private:
    // Mouse positions are in window units; the renderer may have more pixels (high-DPI).
    Vec2 toPixels(int x, int y) const {
        // The defaults of 1 and the std::max calls below keep the divisors above zero without a
        // window or with an empty one. With a window 960 wide and an output of 1920, x = 100
        // becomes 200.
        int ww = 1, wh = 1;
        if (device_.window()) SDL_GetWindowSize(device_.window(), &ww, &wh);
        Size out = device_.outputSize();
        return {static_cast<float>(x) * out.width / static_cast<float>(std::max(ww, 1)),
                static_cast<float>(y) * out.height / static_cast<float>(std::max(wh, 1))};
    }

    static MouseButton button(Uint8 b) {
        return b == SDL_BUTTON_LEFT    ? MouseButton::Left
               : b == SDL_BUTTON_RIGHT ? MouseButton::Right
                                       : MouseButton::Other;
    }

    SdlDevice& device_;
    MouseTouches mouse_;
    bool background_ = false;
};

}  // namespace

int runDesktop(Application& app, const DesktopOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        logLine("Desktop: cannot start SDL video: %s", SDL_GetError());
        return 1;
    }
    std::string error;
    auto device = SdlDevice::createWindow(options.title, options.width, options.height, true, &error);
    if (!device) {
        logLine("Desktop: %s", error.c_str());
        // SDL_Init has succeeded by here, so this early return must undo it.
        SDL_Quit();
        return 1;
    }
    if (options.fullscreen) device->toggleFullscreen();

    Director& d = Director::shared();
    d.reset();
    d.setDevice(device.get());
    d.setWindowSize(device->outputSize());
    auto text = std::make_unique<SdlTextRenderer>();
    // Only a raw pointer is handed over; this function keeps ownership and must unset it before
    // the renderer goes.
    setTextRenderer(text.get());
    std::string root = options.assetRoot;
    // The option wins over the environment variable; with neither set, no resolver is installed.
    if (root.empty()) {
        if (const char* env = std::getenv("WOBBET_ASSETS")) root = env;
    }
    if (!root.empty())
        TextureCache::shared().setResolver([root](const std::string& n) { return root + "/" + n; });

    int code = 0;
    if (!app.launch()) {
        logLine("Desktop: the application did not start");
        code = 1;
    } else {
        InputMapper input(*device);
        Uint64 freq = SDL_GetPerformanceFrequency();
        // Read after launch(), so the time spent launching is not counted in the first step.
        Uint64 last = SDL_GetPerformanceCounter();
        while (!d.hasEnded()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) input.handle(e, app);
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - last) / static_cast<double>(freq);
            last = now;
            // A long stall (a dragged window, a debugger) must not become one giant step.
            d.mainLoop(static_cast<float>(std::min(dt, 0.1)));
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            // Only the time since `now` is subtracted. With an interval of 1/60 s and 6 ms spent,
            // about 10.67 ms remain and SDL_Delay gets 10, as the cast drops the fraction; waits
            // of 1 ms or less are skipped.
            double wait = d.getAnimationInterval() - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    // Order matters from here on: the caches are emptied and the pool drained while the device
    // still exists, because textures belong to it. The director then lets go of the device before
    // it is destroyed, and SDL_Quit comes last.
    d.reset();
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    AutoreleasePool::current().drain();
    d.setDevice(nullptr);
    device.reset();
    setTextRenderer(nullptr);
    text.reset();
    SDL_Quit();
    return code;
}

}  // namespace wisp
