/*
 * Drives each frame and keeps the view mapping that drawing and visibility queries share. Scene
 * requests are parked in one pending slot, which the next frame empties before the scheduler and
 * drawing run, so a scene is not swapped in the middle of an update. Window size, design size and
 * safe area feed one derived scale, which must be recomputed after any of them changes, because
 * the rectangles and transforms are worked out from it on demand. Input passes the observer, then
 * a filter where one applies, then the dispatcher.
 */
#include "core/director.h"

#include "base/log.h"
#include "core/graphics_device.h"
#include "core/node.h"
#include "core/scene.h"
#include "core/transition.h"

#include <algorithm>
#include <cmath>

namespace wisp {

Director& Director::shared() {
    static Director d;
    return d;
}

Director::Director() { updateViewScale(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logLine("Director::runWithScene: null scene");
        return;
    }
    // With a scene already running, the request waits for the next frame like any other
    // replacement; only the first scene enters inside this call.
    if (running_) return replaceScene(scene);
    pending_ = scene;
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logLine("Director::replaceScene: null scene");
        return;
    }
    // There is one slot, so when two replacements are asked for within a frame the later one wins
    // and the earlier scene never enters.
    pending_ = scene;
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // The local references keep both scenes alive while running_ is reassigned and their exit and
    // enter hooks run.
    RefPtr<Scene> next = std::move(pending_);
    RefPtr<Scene> old = running_;
    // Touches in flight belong to the outgoing scene, so they are forgotten before the next one
    // can receive input.
    touches_.reset();
    if (auto* fade = dynamic_cast<TransitionFade*>(old.get())) {
        // A fade that ended (or is cut short) leaves its incoming scene running.
        RefPtr<Scene> incoming = fade->finish();
        fade->onExit();
        fade->cleanup();
        old = incoming;
        running_ = old;
    }
    // Asking for the scene that already runs, or the one a fade was bringing in, must not make it
    // exit and enter again.
    if (next == old) return;
    if (auto* fade = dynamic_cast<TransitionFade*>(next.get())) {
        running_ = next;
        // The outgoing scene is handed over without onExit or cleanup here, since the fade takes
        // charge of it; it is null when nothing ran before.
        fade->begin(old);
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_ = next;
    next->onEnter();
}

void Director::tearDownScenes() {
    // A scene still waiting is dropped without ever entering.
    pending_ = nullptr;
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        old->onExit();
        old->cleanup();
    }
    touches_.reset();
}

void Director::setWindowSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // Only a real change is reported, and this comparison needs the old size, so it comes before
    // the assignment.
    if (observer_ && (pixels.width != windowSize_.width || pixels.height != windowSize_.height))
        observer_->windowSize(pixels);
    windowSize_ = pixels;
    updateViewScale();
}

void Director::setDesignResolution(Size points, ResolutionPolicy) {
    if (points.width <= 0 || points.height <= 0) return;
    designSize_ = points;
    updateViewScale();
}

void Director::setSafeArea(Rect points) {
    safeArea_ = points;
    updateViewScale();
}

// No border: the larger of the two axis scales, so the design area covers the window; no larger
// than lets the safe area fit, so a window of another shape crops nothing that must be seen.
void Director::updateViewScale() {
    // A 1280 x 640 window over 480 x 320 points gives max(2.67, 2) = 2.67, which leaves 240 of the
    // 320 points of height visible.
    viewScale_ = std::max(windowSize_.width / designSize_.width, windowSize_.height / designSize_.height);
    float x0 = std::max(0.0f, safeArea_.minX()), x1 = std::min(designSize_.width, safeArea_.maxX());
    float y0 = std::max(0.0f, safeArea_.minY()), y1 = std::min(designSize_.height, safeArea_.maxY());
    // An empty safe area, or one wholly outside the design area, keeps the covering scale. Past
    // this point the larger half on each axis is above zero, so the divisions below hold.
    if (!(x1 > x0 && y1 > y0)) return;
    // The design area stays centred: the safe edge farther from the centre decides.
    float halfWidth = std::max(designSize_.width * 0.5f - x0, x1 - designSize_.width * 0.5f);
    float halfHeight = std::max(designSize_.height * 0.5f - y0, y1 - designSize_.height * 0.5f);
    // With a safe area of x 40..440 and y 20..300 the halves are 200 and 140. A 1280 x 640 window
    // then allows min(3.2, 2.29) = 2.29 instead of 2.67, which leaves bars about 91 pixels wide on
    // the left and right.
    float fit = std::min(windowSize_.width / (2 * halfWidth), windowSize_.height / (2 * halfHeight));
    viewScale_ = std::min(viewScale_, fit);
}

Rect Director::getVisibleRect() const {
    // The cap matters when bars show: the window then spans more points than the design area has.
    float w = std::min(designSize_.width, windowSize_.width / viewScale_);
    float h = std::min(designSize_.height, windowSize_.height / viewScale_);
    return {(designSize_.width - w) * 0.5f, (designSize_.height - h) * 0.5f, w, h};
}

Rect Director::getDesignRectInWindow() const {
    float w = designSize_.width * viewScale_, h = designSize_.height * viewScale_;
    // The origin turns negative on an axis that is cropped and positive on one that has bars.
    return {(windowSize_.width - w) * 0.5f, (windowSize_.height - h) * 0.5f, w, h};
}

AffineTransform Director::designToWindowTransform() const {
    float offX = (windowSize_.width - designSize_.width * viewScale_) * 0.5f;
    float offY = (windowSize_.height - designSize_.height * viewScale_) * 0.5f;
    AffineTransform t;
    t.a = viewScale_;
    t.d = -viewScale_;  // window rows grow downwards
    t.tx = offX;
    // Design y = 0 lands on the bottom edge of the area: with the defaults (0, 0) maps to pixel
    // (0, 640) and (480, 320) to (960, 0).
    t.ty = windowSize_.height - offY;
    return t;
}

Vec2 Director::windowToDesign(Vec2 pixel) const { return designToWindowTransform().inverted().apply(pixel); }

Vec2 Director::designToWindow(Vec2 point) const { return designToWindowTransform().apply(point); }

void Director::mainLoop(float dt) {
    if (ended_) return;
    if (endRequested_) {
        tearDownScenes();
        // Teardown can leave autoreleased objects behind, and no later frame would drain them.
        AutoreleasePool::current().drain();
        ended_ = true;
        return;
    }
    applyPendingScene();
    // A negative step counts as zero, so the clock does not run backwards; with 0.0f as the first
    // argument, a NaN becomes zero too.
    if (!paused_) scheduler_.update(std::max(0.0f, dt));
    drawFrame();
    AutoreleasePool::current().drain();
    ++frames_;
}

void Director::drawFrame() {
    if (!device_ || !drawing_) return;
    device_->beginFrame(clearColor_);
    queue_.begin(device_, viewScale_);
    // Beside a design area that does not cover the window the bars keep the clear colour.
    Rect area = getDesignRectInWindow();
    // Half a pixel of tolerance keeps rounding in the scale from being taken for a bar.
    bool bars = area.minX() > 0.5f || area.minY() > 0.5f;
    if (bars) {
        // The area may still overflow the window on the other axis, so the clip is cut to the
        // window.
        float x0 = std::max(0.0f, area.minX()), y0 = std::max(0.0f, area.minY());
        float x1 = std::min(windowSize_.width, area.maxX()), y1 = std::min(windowSize_.height, area.maxY());
        queue_.pushClip({x0, y0, x1 - x0, y1 - y0});
    }
    if (running_) running_->visit(queue_, designToWindowTransform(), 255, {255, 255, 255});
    // Drawn after the scene and inside the same clip, so the overlay lies on top but stays out of
    // the bars.
    if (hasOverlayContent()) overlay_->visit(queue_, designToWindowTransform(), 255, {255, 255, 255});
    if (bars) queue_.popClip();
    queue_.end();
    device_->endFrame();
}

void Director::dispatchTouches(TouchPhase phase, const std::vector<TouchInput>& given) {
    // Hosts hand over whatever their platform gives: a NaN or a coordinate of 1e38 must not reach
    // the game's searches and conversions. Such a finger does not go down or move; it still lifts.
    std::vector<TouchInput> touches;
    touches.reserve(given.size());
    for (TouchInput t : given) {
        if (!std::isfinite(t.location.x) || !std::isfinite(t.location.y)) {
            if (phase == TouchPhase::Began || phase == TouchPhase::Moved) continue;
            // The finger's last known position stands in, so the layer tracking it still gets its
            // end or cancel.
            t.location = touches_.location(t.id);
        }
        t.location.x = std::clamp(t.location.x, -kMaxTouchPoints, kMaxTouchPoints);
        t.location.y = std::clamp(t.location.y, -kMaxTouchPoints, kMaxTouchPoints);
        touches.push_back(t);
    }
    if (touches.empty()) return;
    // The observer gets the cleaned touches before the filter runs, so it also sees those the
    // filter takes.
    if (observer_) observer_->touches(phase, touches);
    if (touchFilter_ && touchFilter_(phase, touches)) return;
    touches_.dispatch(running_, phase, touches);
}

void Director::dispatchPauseKey() {
    if (observer_) observer_->pauseKey();
    touches_.dispatchPauseKey(running_);
}

void Director::dispatchBackKey() {
    if (observer_) observer_->backKey();
    if (backKeyFilter_ && backKeyFilter_()) return;
    touches_.dispatchBackKey(running_);
}

Node* Director::overlay() {
    // Created only when asked for; hasOverlayContent reads the pointer directly, so drawing a
    // frame does not create one.
    if (!overlay_) {
        overlay_ = Node::create();
        overlay_->onEnter();  // its actions run like a scene's
    }
    return overlay_.get();
}

bool Director::hasOverlayContent() const { return overlay_ && overlay_->getChildrenCount() > 0; }

void Director::removeOverlay() {
    if (!overlay_) return;
    RefPtr<Node> old = std::move(overlay_);
    old->onExit();
    old->cleanup();
}

void Director::reset() {
    tearDownScenes();
    removeOverlay();
    touchFilter_ = {};
    backKeyFilter_ = {};
    // Drained after scenes, overlay and filters are gone, so what they autoreleased is freed
    // before the settings return to their defaults.
    AutoreleasePool::current().drain();
    paused_ = false;
    drawing_ = true;
    endRequested_ = false;
    ended_ = false;
    frames_ = 0;
    windowSize_ = {960, 640};
    designSize_ = {480, 320};
    safeArea_ = {};
    contentScale_ = 2;
    interval_ = 1.0 / 60;
    clearColor_ = {0, 0, 0, 255};
    // Must follow the sizes and safe area above; the defaults give a scale of 2 again.
    updateViewScale();
}

}  // namespace wisp
