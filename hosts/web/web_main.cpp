// The browser program: the page's events to the game (web_game.h).
//
// The canvas is sized to its box on the page at the device pixel ratio, so the
// game draws one pixel per screen pixel; the page (shell.html) has mounted the
// assets at /assets and the progress at /data before main runs.
#include "web_game.h"

#include "backend/mouse_touches.h"
#include "base/log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

namespace {

constexpr const char* kCanvas = "#canvas";

wisp::MouseTouches& mouse() {
    static wisp::MouseTouches touches;
    return touches;
}

double pixelRatio() { return std::max(1.0, emscripten_get_device_pixel_ratio()); }

// The canvas's drawing size for its box on the page.
void fitCanvas(int* width, int* height) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = pixelRatio();
    *width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    *height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(kCanvas, *width, *height);
}

wisp::Vec2 canvasPixel(long targetX, long targetY) {
    const double ratio = pixelRatio();
    return wisp::Vec2(static_cast<float>(targetX * ratio), static_cast<float>(targetY * ratio));
}

wisp::MouseButton buttonOf(unsigned short button) {
    return button == 0   ? wisp::MouseButton::Left
           : button == 2 ? wisp::MouseButton::Right
                         : wisp::MouseButton::Other;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!web::WebGame::shared().started()) return false;
    const wisp::Vec2 at = canvasPixel(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            mouse().press(buttonOf(e->button), at, e->ctrlKey);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            mouse().move(at);
            return false;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            mouse().release(buttonOf(e->button), at);
            return true;
        default:
            return false;
    }
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void*) {
    if (!web::WebGame::shared().started() || e->deltaY == 0) return false;
    // One notch a step, whatever unit the browser reports in.
    mouse().wheel(e->deltaY < 0 ? 1 : -1, canvasPixel(e->mouse.targetX, e->mouse.targetY));
    return true;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    std::vector<web::WebTouch> changed;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const wisp::Vec2 at = canvasPixel(t.targetX, t.targetY);
        changed.push_back({static_cast<int>(t.identifier), at.x, at.y});
    }
    const wisp::TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? wisp::TouchPhase::Began
                                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? wisp::TouchPhase::Moved
                                   : type == EMSCRIPTEN_EVENT_TOUCHEND  ? wisp::TouchPhase::Ended
                                                                        : wisp::TouchPhase::Cancelled;
    web::WebGame::shared().touches(phase, changed);
    return EM_TRUE;  // no mouse events made up from the same fingers
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (std::string(e->key) != "Escape" || e->repeat) return false;
    web::WebGame::shared().backKey();
    return true;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    int width = 0, height = 0;
    fitCanvas(&width, &height);
    web::WebGame::shared().resize(width, height);
    return false;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) mouse().cancelAll();  // a release while hidden never comes
    web::WebGame::shared().visibility(!e->hidden);
    return false;
}

EM_BOOL onContextLost(int, const void*, void*) {
    web::WebGame::shared().contextLost();
    return true;  // asks the browser to restore it
}

EM_BOOL onContextRestored(int, const void*, void*) {
    web::WebGame::shared().contextRestored();
    return true;
}

EM_BOOL onFrame(double now, void*) {
    web::WebGame::shared().frame(now);
    return true;
}

}  // namespace

// The page's locale ("en-US" becomes "en_US", as the game's language code reads it).
EM_JS(char*, wobbet_page_locale, (), {
    var text = (navigator.language || "en").replace("-", "_");
    var bytes = lengthBytesUTF8(text) + 1;
    var out = _malloc(bytes);
    stringToUTF8(text, out, bytes);
    return out;
});

int main() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 1;  // WebGL 1 is OpenGL ES 2
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.preserveDrawingBuffer = true;  // the page's tests read frames back between callbacks
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        wisp::logLine("wobbet: this browser gives no WebGL context; the game cannot start");
        EM_ASM({ Module.wobbetFailed("This browser cannot draw the game (no WebGL)."); });
        return 1;
    }
    int width = 0, height = 0;
    fitCanvas(&width, &height);
    // The page's tests start with a fixed seed and frames on hold (index.html reads them).
    web::WebGame::shared().setSeed(
        static_cast<uint64_t>(EM_ASM_DOUBLE({ return Module.wobbetOptions.seed || 0; })));
    web::WebGame::shared().setHold(
        static_cast<long long>(EM_ASM_DOUBLE({ return Module.wobbetOptions.hold || 0; })),
        EM_ASM_INT({ return Module.wobbetOptions.fast || 1; }));
    char* locale = wobbet_page_locale();
    const bool started = web::WebGame::shared().start(width, height, "/assets", "/data", locale);
    std::free(locale);
    if (!started) {
        EM_ASM({ Module.wobbetFailed("The game could not start (see the console)."); });
        return 1;
    }
    emscripten_set_mousedown_callback(kCanvas, nullptr, true, onMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, true, onWheel);
    emscripten_set_touchstart_callback(kCanvas, nullptr, true, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, true, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, true, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, true, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onResize);
    emscripten_set_visibilitychange_callback(nullptr, true, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, true, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, true, onContextRestored);
    EM_ASM({ Module.wobbetStarted(); });
    emscripten_request_animation_frame_loop(onFrame, nullptr);
    return 0;
}
