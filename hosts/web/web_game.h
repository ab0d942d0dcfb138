// WebGame: the whole game in a browser page.
//
// The page's canvas holds a WebGL 1 context (WebGL 1 is OpenGL ES 2), which the
// phone's ES 2 device draws into. The browser's frame callback drives a fixed
// 1/60 s step: each callback runs as many steps as the time since the last one
// holds (at most four, so a stalled tab does not race), and none while the page
// is hidden. Mouse and touch events become fingers (the left button is finger 0;
// each touch keeps the browser's identifier), in canvas pixels at the device
// pixel ratio. A hidden page sends the game to the background (a level pauses
// with its menu open) and a shown one brings it back. Escape is the back key
// with the desktop's confirm line; a page cannot quit, so the second Escape saves
// and goes back to the title. A lost WebGL context stops the drawing (play goes
// on); when the browser restores it the device makes its programs again and
// every texture is made again through the texture cache, as on a phone.
//
// No worker threads: the page is not served cross-origin isolated (a plain static
// server cannot be assumed to send those headers), so the texture cache decodes
// what a level reads ahead on the main thread, in the frames under its black
// cover; the cover and the game's time are the same as with workers.
#pragma once

#include "backend/finger_gate.h"
#include "core/touch_dispatcher.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameApplication;

namespace platform {
class DesktopHost;
class MovieCard;
class QuitGuard;
class ScopedHost;
}  // namespace platform

namespace wisp {
class AppLifecycle;
class Node;
class GlesDevice;
class SdlTextRenderer;
}  // namespace wisp

namespace web {

/// Notes the running level's outcome for the page's tests (web_test_hooks.cpp).
void noteOutcome();

struct WebTouch {
    int id = 0;
    float x = 0, y = 0;  ///< canvas pixels, top left origin
};

class WebGame {
public:
    static WebGame& shared();

    /// Starts on the WebGL context current now; false (logged) when it cannot draw.
    bool start(int width, int height, const std::string& assetRoot, const std::string& dataDir,
               const std::string& locale);
    bool started() const { return app_ != nullptr; }
    /// One browser frame: `now` in milliseconds (the frame callback's time).
    void frame(double now);
    void resize(int width, int height);
    void touches(wisp::TouchPhase phase, const std::vector<WebTouch>& touches);
    void backKey();
    void visibility(bool visible);
    void contextLost();
    void contextRestored();
    /// The back key's confirm line while it shows, else null.
    const wisp::Node* quitLine() const;
    /// Frames stepped since the start.
    unsigned long long steps() const { return steps_; }
    /// Milliseconds a frame took on average (update and drawing) since the last call.
    double takeFrameMilliseconds() {
        const double ms = timedSteps_ ? busyMs_ / static_cast<double>(timedSteps_) : 0;
        busyMs_ = 0;
        timedSteps_ = 0;
        return ms;
    }
    /// For the page's tests: the random seed at the start (0: from the clock).
    void setSeed(uint64_t seed) { seed_ = seed; }
    /// For the page's tests: frames run `fast` a browser frame until `holdAt` frames have run,
    /// then none (0: in time, as a player's).
    void setHold(long long holdAt, int fast) {
        holdAt_ = holdAt;
        fast_ = std::max(1, fast);
    }

    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kMostStepsPerFrame = 4;

private:
    WebGame();
    ~WebGame();

    std::unique_ptr<wisp::GlesDevice> device_;
    std::unique_ptr<wisp::SdlTextRenderer> text_;
    std::unique_ptr<platform::DesktopHost> host_;
    std::unique_ptr<platform::ScopedHost> installed_;
    std::unique_ptr<platform::QuitGuard> quitGuard_;
    std::unique_ptr<platform::MovieCard> movieCard_;
    std::unique_ptr<GameApplication> app_;
    std::unique_ptr<wisp::AppLifecycle> lifecycle_;
    wisp::FingerGate fingers_;
    double last_ = -1, owed_ = 0;
    unsigned long long steps_ = 0;
    double busyMs_ = 0;
    unsigned long long timedSteps_ = 0;
    uint64_t seed_ = 0;
    long long holdAt_ = 0;
    int fast_ = 1;
    bool hidden_ = false;
    bool lost_ = false;
};

}  // namespace web
