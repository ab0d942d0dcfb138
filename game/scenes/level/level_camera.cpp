#include "scenes/level/level_camera.h"

#include "library/game_helper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPanMinX = 242, kPanMaxX = 636, kPanMinY = 140, kPanMaxY = 390;
constexpr float kSpringGain = 3;
constexpr float kZoomDamping = 0.58f;
// The zoom spring closes in geometrically and stalls a few float steps short of
// its target, which would leave a zoom change running for ever; this close, the
// zoom is taken as arrived (a tenth of a point across the map).
constexpr float kZoomArrived = 1e-4f;

}  // namespace

float LevelCamera::normalisedZoom(float z) {
    if (!(z >= kOverviewZoom)) z = kOverviewZoom;
    if (z > 0.99f) z = kCloseZoom;
    return z;
}

wisp::Vec2 LevelCamera::clampToPanBounds(wisp::Vec2 p) {
    return {std::clamp(p.x, kPanMinX, kPanMaxX), std::clamp(p.y, kPanMinY, kPanMaxY)};
}

void LevelCamera::setZoom(float z) {
    zoom = normalisedZoom(z);
    if (node_) node_->setScale(zoom);
}

wisp::Vec2 LevelCamera::centre() const {
    if (!node_) return {};
    wisp::Vec2 a = node_->getAnchorPoint();
    wisp::Size s = node_->getContentSize();
    return {a.x * s.width, a.y * s.height};
}

wisp::Vec2 LevelCamera::screenToGame(wisp::Vec2 screen) const {
    wisp::Size win = GameHelper::getWinSize();
    return centre() + (screen - wisp::Vec2(win.width * 0.5f, win.height * 0.5f)) / zoom;
}

wisp::Vec2 LevelCamera::gameToScreen(wisp::Vec2 game) const {
    wisp::Size win = GameHelper::getWinSize();
    return wisp::Vec2(win.width * 0.5f, win.height * 0.5f) + (game - centre()) * zoom;
}

void LevelCamera::centreOn(wisp::Vec2 p) {
    if (!node_) return;
    wisp::Size s = node_->getContentSize();
    if (s.width <= 0 || s.height <= 0) return;  // no map: nothing to look at
    node_->setAnchorPoint({p.x / s.width, p.y / s.height});
}

void LevelCamera::startZoom(float z, float stiffness, wisp::Vec2 lookAt) {
    springStep = stiffness;
    // A target the zoom rule cannot reach would keep the change running for ever.
    zoomTarget = normalisedZoom(z);
    zoomVelocity = 0;
    velocity = {0, 0};
    target = lookAt;
    damping = kZoomDamping;
}

void LevelCamera::step() {
    if (!node_) return;
    wisp::Vec2 c = centre();

    if (zoom != zoomTarget) {
        float v = ((zoomTarget - zoom) * springStep * kSpringGain + zoomVelocity) * damping;
        zoomVelocity = v;
        float z = std::clamp(zoom + v, kOverviewZoom, kCloseZoom);
        // Above 0.99 is the close view only on the way in: on the way out the first
        // small steps of a gentle spring would be snapped back to 1 for ever.
        if (std::fabs(zoomTarget - z) < kZoomArrived)
            z = zoomTarget;
        else if (zoomTarget >= kCloseZoom && z > 0.99f)
            z = kCloseZoom;
        zoom = z;
        node_->setScale(z);
    }

    if (c.x == target.x && c.y == target.y) return;
    wisp::Vec2 v = ((target - c) * (springStep * kSpringGain) + velocity) * damping;
    velocity = v;
    centreOn(clampToPanBounds(c + v));
}
