// HeadlessRunner: the game with no window, one fixed step at a time.
//
// Tests, tools and the desktop program's --headless mode drive the engine
// through this class. It resets the director, draws into an off-screen
// surface of the chosen size, seeds the shared random source, and advances
// by a fixed step (1/60 s), so that the same input gives the same frames on
// every run. Each frame ends with the settings store's coalesced write, as
// on the desktop. Input is injected in design points with touch ids;
// life-cycle moves go to a launched application the way the desktop loop
// sends them (app_lifecycle.h: the application pauses and resumes its own
// audio; the settings are flushed) and then to any extra hooks. A fresh recording audio
// service is installed for the runner's lifetime, so tests read what was
// played. Every log line written while the runner lives is kept for
// inspection.
//
// One runner at a time: it owns the director for its lifetime and, when it
// goes, tears down the scene, empties the texture and sprite-frame caches
// and releases the device.
#pragma once

#include "base/log.h"
#include "core/application.h"
#include "core/graphics_device.h"
#include "core/touch_dispatcher.h"
#include "replay/input_feed.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wisp {

class AppLifecycle;
class RecordingAudio;
class SdlDevice;
class SdlTextRenderer;
class AudioService;

struct HeadlessOptions {
    int width = 960;  ///< window pixels
    int height = 640;
    uint64_t seed = 1;
    float step = 1.0f / 60.0f;
    /// The asset root while the runner lives; empty: the locator's own choice ($WOBBET_ASSETS, ...).
    std::string assetRoot;
    /// Keep log lines off stderr (they are still captured).
    bool quiet = false;
    /// Draw every frame; off: frames only update and image files are only measured, not decoded
    /// (sizes, and so play, are the same; screenshots show nothing).
    bool render = true;
    /// Draw through SDL's accelerated renderer, on a hidden window of SDL's off-screen video
    /// driver, as a real window draws; where the system has no accelerated renderer, SDL's
    /// software renderer on that window (`drawsAccelerated` tells which).
    bool accelerated = false;
};

class HeadlessRunner {
public:
    /// Resets the director and attaches an off-screen device of the chosen size.
    explicit HeadlessRunner(HeadlessOptions options = {});
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    /// Whether the off-screen device could be made (if not, frames run without drawing).
    bool hasDevice() const { return device_ != nullptr; }
    /// Whether frames are drawn by an accelerated renderer.
    bool drawsAccelerated() const;
    /// Why the device or the last screenshot failed.
    const std::string& error() const { return error_; }

    /// Starts `app` (its launch runs now) and routes background/foreground to it.
    bool launch(Application& app);
    /// Flushes the settings and ends the audio, as a host does on exit.
    void shutDown();
    /// Adds hooks called on enterBackground / enterForeground (either may be empty).
    void addLifecycleHooks(std::function<void()> onBackground, std::function<void()> onForeground);

    /// Runs `n` frames of the fixed step.
    void runFrames(int n);
    /// Runs frames until `condition` holds (checked before the first frame and after each);
    /// false if it still does not hold after `maxFrames`.
    bool runUntil(const std::function<bool()>& condition, int maxFrames);
    /// Runs frames, each after `feed` delivered what is due before it, until the feed is over, the
    /// director is ending (the game quit) or `maxFrames` frames ran; returns the frames run.
    uint64_t play(InputFeed& feed, uint64_t maxFrames);
    /// Frames run so far.
    uint64_t frame() const { return frames_; }
    /// Seconds per frame.
    float step() const { return options_.step; }

    // --- input (design points) ------------------------------------------
    /// Fingers going down (design points), delivered now.
    void touchesBegan(const std::vector<TouchInput>& touches);
    /// Fingers moving.
    void touchesMoved(const std::vector<TouchInput>& touches);
    /// Fingers lifting.
    void touchesEnded(const std::vector<TouchInput>& touches);
    /// Fingers taken away by the system.
    void touchesCancelled(const std::vector<TouchInput>& touches);
    /// One finger down.
    void touchBegan(int id, Vec2 p) { touchesBegan({{id, p}}); }
    /// One finger moving.
    void touchMoved(int id, Vec2 p) { touchesMoved({{id, p}}); }
    /// One finger up.
    void touchEnded(int id, Vec2 p) { touchesEnded({{id, p}}); }
    /// One finger cancelled.
    void touchCancelled(int id, Vec2 p) { touchesCancelled({{id, p}}); }
    /// Finger 0 down at `p`, `holdFrames` frames, then up at `p`.
    void tap(Vec2 p, int holdFrames = 1);
    /// Presses the back key.
    void backKey();
    /// Calls every background hook.
    void enterBackground();
    /// Calls every foreground hook.
    void enterForeground();

    // --- output ----------------------------------------------------------
    /// The last drawn frame.
    Image capture();
    /// The last frame's colour at a design point.
    Color4B pixelAt(Vec2 designPoint);
    /// Writes the last frame as a PNG; false (and error()) on failure.
    bool screenshot(const std::string& path);
    /// A hash of the running scene's visible state (every node's place, size, scale, rotation,
    /// opacity, colour, visibility, tag and z-order, in drawing order): equal runs give equal hashes.
    uint64_t sceneHash() const;
    /// The text renderer labels use while the runner lives (map font names here).
    SdlTextRenderer& text() { return *text_; }
    /// The audio service installed for the runner (null if the game installed another since).
    RecordingAudio* recordedAudio();
    /// Every log line since the runner started.
    const std::vector<std::string>& logLines() const { return log_.lines(); }
    /// The capture, for contains()/count() checks.
    const LogCapture& log() const { return log_; }

private:
    HeadlessOptions options_;
    LogCapture log_;
    std::unique_ptr<SdlDevice> device_;
    std::unique_ptr<SdlTextRenderer> text_;
    std::unique_ptr<AudioService> previousAudio_;
    std::string previousAssetRoot_;
    RecordingAudio* audio_ = nullptr;
    std::unique_ptr<AppLifecycle> lifecycle_;
    std::string error_;
    uint64_t frames_ = 0;
    std::vector<std::function<void()>> background_, foreground_;
    class Lifecycle;
};

}  // namespace wisp
