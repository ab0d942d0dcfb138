#include "backend/desktop_loop.h"

#include "audio/audio_service.h"
#include "backend/desktop_input.h"
#include "backend/mixer/mixer_audio.h"
#include "backend/sdl_device.h"
#include "backend/sdl_text.h"
#include "base/log.h"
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
            if (e.key.repeat) return false;
            out.type = T::KeyDown;
            out.key = e.key.keysym.sym == SDLK_ESCAPE    ? DesktopKey::Escape
                      : e.key.keysym.sym == SDLK_AC_BACK ? DesktopKey::Back
                      : e.key.keysym.sym == SDLK_F11     ? DesktopKey::F11
                                                         : DesktopKey::Other;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            out.button = button(e.button.button);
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
            out.wheelSteps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            int x = 0, y = 0;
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
            out.pixel = {e.tfinger.x * size.width, e.tfinger.y * size.height};
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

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
    SDL_FlushEvent(SDL_WINDOWEVENT);

    Director& d = Director::shared();
    d.reset();
    d.setDevice(device.get());
    d.setWindowSize(device->outputSize());
    auto text = std::make_unique<SdlTextRenderer>();
    setTextRenderer(text.get());
    // Images resolve through the asset locator like every other asset.
    if (!options.assetRoot.empty()) AssetLocator::shared().setRoot(options.assetRoot);

    auto previousAudio = setAudioService(std::make_unique<MixerAudio>());
    AppLifecycle lifecycle(app);
    int code = 0;
    if (!app.launch()) {
        logLine("Desktop: the application did not start");
        code = 1;
    } else {
        DesktopInput input(lifecycle);
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        while (!d.hasEnded()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                DesktopEvent event;
                if (!translate(e, *device, event)) continue;
                DesktopAction action = input.handle(event);
                if (action == DesktopAction::ToggleFullscreen) device->toggleFullscreen();
                if (action == DesktopAction::WindowResized) d.setWindowSize(device->outputSize());
            }
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - last) / static_cast<double>(freq);
            last = now;
            // A long stall (a dragged window, a debugger) must not become one giant step.
            d.mainLoop(static_cast<float>(std::min(dt, 0.1)));
            SettingsStore::shared().endFrame();
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            double wait = d.getAnimationInterval() - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    lifecycle.shutDown();
    d.reset();
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    AutoreleasePool::current().drain();
    d.setDevice(nullptr);
    device.reset();
    setTextRenderer(nullptr);
    text.reset();
    setAudioService(std::move(previousAudio));
    SDL_Quit();
    return code;
}

}  // namespace wisp
