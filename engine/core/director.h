// Director: runs the frame loop and the scene being shown.
//
// There is one director per process (`Director::shared()`). It owns the
// scheduler, the touch dispatcher and the view settings:
//
//   - design resolution (480 x 320 points by default) under the no-border
//     policy: the design area is scaled uniformly until it covers the whole
//     window; what overflows on one axis is cropped, centred. A safe area
//     holds the crop back: where covering the window would cut into it, the
//     scale shrinks until it fits, and the window shows bars of the clear
//     colour beside the design area (nothing is drawn there);
//   - content scale factor (2 by default): images are authored at twice the
//     design size, so a texture of W x H pixels is a sprite of W/2 x H/2 points;
//   - window size in pixels, animation interval, clear colour.
//
// One frame (`mainLoop(dt)`), in this order: a pending scene change takes
// effect; the scheduler advances by dt unless the director is paused; the
// running scene is drawn (when a device is attached); the autorelease pool is
// drained. `replaceScene` therefore takes effect at the start of the next
// frame. During a fade (TransitionFade) the running scene is the transition
// itself, which has no children; afterwards the incoming scene is running.
// `end()` takes effect at the next frame: the scene exits, is cleaned up and
// released, and `hasEnded()` turns true so the host can stop its loop.
//
// The overlay is a node of the host's own, drawn over whatever scene runs
// (also during a fade) and kept across scene changes: a desktop movie card or
// a short notice line lives there, never in a game screen. An input filter
// may take a touch or back-key press before the running scene sees it (a
// card that a tap skips).
#pragma once

#include "base/geometry.h"
#include "core/input_observer.h"
#include "core/render_queue.h"
#include "core/scheduler.h"
#include "core/touch_dispatcher.h"

#include <functional>

namespace wisp {

class GraphicsDevice;
class Node;
class Scene;

enum class ResolutionPolicy { NoBorder };

class Director {
public:
    /// The one director.
    static Director& shared();

    /// The clock of every node.
    Scheduler& scheduler() { return scheduler_; }

    // --- scenes ----------------------------------------------------------
    /// Shows `scene` at once (it enters now); use replaceScene once something runs.
    void runWithScene(Scene* scene);
    /// Shows `scene` from the next frame on (a TransitionFade fades over to its scene).
    void replaceScene(Scene* scene);
    /// The scene shown now (a TransitionFade while a fade runs), or null.
    Scene* getRunningScene() const { return running_; }

    // --- view ------------------------------------------------------------
    /// The device frames are drawn on (null: frames run without drawing).
    void setDevice(GraphicsDevice* device) { device_ = device; }
    /// The device frames are drawn on, or null.
    GraphicsDevice* device() const { return device_; }
    /// Whether frames are drawn (on by default); off, textures still load through the device and
    /// play is the same, only no frame is drawn (fast replays).
    void setDrawing(bool on) { drawing_ = on; }
    bool isDrawing() const { return drawing_; }
    /// The window's size in pixels.
    void setWindowSize(Size pixels);
    /// The window size in pixels.
    Size getWindowSize() const { return windowSize_; }
    /// The area game code lays out in, in points, and how it is fitted to the window.
    void setDesignResolution(Size points, ResolutionPolicy policy);
    /// The part of the design area (design points) that must stay on screen at every window
    /// shape; an empty rectangle (the default) lets the no-border policy crop anything, and one
    /// reaching past the design area counts only its part inside.
    void setSafeArea(Rect points);
    /// The safe area set last.
    Rect getSafeArea() const { return safeArea_; }
    /// The design area in points (480 x 320): what game code calls the window size.
    Size getWinSize() const { return designSize_; }
    /// Window pixels per design point.
    float getViewScale() const { return viewScale_; }
    /// The part of the design area that is on screen, in design points.
    Rect getVisibleRect() const;
    /// The design area in window pixels (origin top left, y down); it may reach past the window.
    Rect getDesignRectInWindow() const;
    /// Whether design point `p` is on screen: on the design area and not cropped (not in a bar).
    bool showsDesignPoint(Vec2 p) const { return getVisibleRect().containsPoint(p); }
    /// A window pixel position (origin top left, y down) as design points.
    Vec2 windowToDesign(Vec2 pixel) const;
    /// A design point as a window pixel position.
    Vec2 designToWindow(Vec2 point) const;
    /// The design-points-to-window-pixels transform every frame is drawn through.
    AffineTransform designToWindowTransform() const;
    /// Texture pixels per point (0 or less counts as 1).
    void setContentScaleFactor(float factor) { contentScale_ = factor > 0 ? factor : 1; }
    /// Texture pixels per point.
    float getContentScaleFactor() const { return contentScale_; }
    /// Seconds per frame the host should aim for.
    void setAnimationInterval(double seconds) { interval_ = seconds > 0 ? seconds : 1.0 / 60; }
    /// Seconds per frame the host aims for.
    double getAnimationInterval() const { return interval_; }
    /// The colour each frame starts from.
    void setClearColor(Color4B c) { clearColor_ = c; }

    // --- frame loop ------------------------------------------------------
    /// Runs one frame of `dt` seconds (see the order above).
    void mainLoop(float dt);
    /// Stops the scheduler (drawing goes on) until resume.
    void pause() { paused_ = true; }
    /// Lets the scheduler run again.
    void resume() { paused_ = false; }
    /// Whether pause() is in force.
    bool isPaused() const { return paused_; }
    /// Asks the loop to stop after tearing the scene down at the next frame.
    void end() { endRequested_ = true; }
    /// Whether end() has taken effect (the host should stop its loop).
    bool hasEnded() const { return ended_; }
    /// Whether end() was asked for and the next frame will tear the scene down.
    bool isEnding() const { return endRequested_ && !ended_; }
    /// Frames run since the last reset.
    uint64_t getFrameCount() const { return frames_; }
    /// Draw calls and texture switches of the last drawn frame.
    const FrameStats& getFrameStats() const { return queue_.stats(); }

    // --- input -----------------------------------------------------------
    /// Hands a touch event (design points) to the running scene's layers. Coordinates are clamped
    /// to +-kMaxTouchPoints; a touch with a NaN or infinite one is dropped when it begins or
    /// moves, and ends where it last was.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchInput>& touches);
    /// Far beyond any screen, well inside what the game's numbers hold.
    static constexpr float kMaxTouchPoints = 1e5f;
    /// Hands a back-key press to the running scene's keypad-enabled layers.
    void dispatchBackKey();
    /// Hands a pause-key press to the running scene's keypad-enabled layers (no filter takes it).
    void dispatchPauseKey();
    /// The dispatcher (tests inspect touches in flight).
    TouchDispatcher& touchDispatcher() { return touches_; }
    /// Sees every touch, back key and window size handed over from now on (null: none; not owned).
    /// reset() leaves it in place: a journal spans the host's own reset.
    void setInputObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* inputObserver() const { return observer_; }
    /// Returns true when it took the touch event; the running scene then never sees it.
    using TouchFilter = std::function<bool(TouchPhase, const std::vector<TouchInput>&)>;
    /// Returns true when it took the back-key press.
    using BackKeyFilter = std::function<bool()>;
    /// Installs (or, with an empty function, removes) the filter that sees touches first.
    void setTouchFilter(TouchFilter filter) { touchFilter_ = std::move(filter); }
    /// Installs (or removes) the filter that sees the back key first.
    void setBackKeyFilter(BackKeyFilter filter) { backKeyFilter_ = std::move(filter); }

    // --- overlay ---------------------------------------------------------
    /// The host's node drawn over the running scene in design points, running its actions
    /// with the scheduler; created on first use and kept across scene changes until reset.
    Node* overlay();
    /// Whether the overlay exists and has children (nothing to draw otherwise).
    bool hasOverlayContent() const;

    /// Tears down any scene and returns every setting to its default (hosts and tests start here).
    void reset();

private:
    Director();
    void applyPendingScene();
    void tearDownScenes();
    void removeOverlay();
    void updateViewScale();
    void drawFrame();

    Scheduler scheduler_;
    TouchDispatcher touches_;
    RenderQueue queue_;
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    RefPtr<Node> overlay_;
    TouchFilter touchFilter_;
    BackKeyFilter backKeyFilter_;
    GraphicsDevice* device_ = nullptr;
    Size windowSize_{960, 640};
    Size designSize_{480, 320};
    Rect safeArea_;
    float viewScale_ = 2;
    float contentScale_ = 2;
    double interval_ = 1.0 / 60;
    Color4B clearColor_{0, 0, 0, 255};
    bool paused_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    uint64_t frames_ = 0;
    InputObserver* observer_ = nullptr;
    bool drawing_ = true;
};

}  // namespace wisp
