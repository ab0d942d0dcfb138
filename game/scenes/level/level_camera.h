// LevelCamera: the level's view of its world node, as two springs. The node's
// scale is the zoom and its anchor point is the game point shown at the screen
// centre; each frame `step` moves both towards their targets with one shared
// stiffness (`springStep`) and one damping. What the camera should look at is
// the level's choice (GameArea2D::cameraFollowActor); this class only moves.
#pragma once

#include "base/geometry.h"
#include "core/node.h"

class LevelCamera {
public:
    /// Zoom of the overview the level starts in, and of the close view.
    static constexpr float kOverviewZoom = 0.53f;
    static constexpr float kCloseZoom = 1.0f;

    /// Moves the node `worldNode` refers to (the level's world node, null until built).
    explicit LevelCamera(wisp::Node* const& worldNode) : node_(worldNode) {}

    /// The zoom rule: never below the overview, anything above 0.99 is the close view, NaN the overview.
    static float normalisedZoom(float zoom);
    /// The box the camera centre stays in whatever the map's size.
    static wisp::Vec2 clampToPanBounds(wisp::Vec2 p);

    /// Sets and applies the zoom at once (through the zoom rule).
    void setZoom(float zoom);
    /// The game point shown at the screen centre.
    wisp::Vec2 centre() const;
    /// A screen point (design points) as a game point, and back.
    wisp::Vec2 screenToGame(wisp::Vec2 screen) const;
    wisp::Vec2 gameToScreen(wisp::Vec2 game) const;
    /// Shows game point `p` at the screen centre (nothing without a map).
    void centreOn(wisp::Vec2 p);
    /// Starts a zoom change to `zoom` (through the zoom rule) with stiffness `step`, looking at `lookAt`:
    /// both springs start at rest, with the zoom damping.
    void startZoom(float zoom, float step, wisp::Vec2 lookAt);
    /// Whether the latest zoom change has arrived.
    bool zoomArrived() const { return zoom == zoomTarget; }
    /// One frame of the zoom and pan springs.
    void step();

    float zoom = kOverviewZoom;
    float zoomTarget = kOverviewZoom;
    float zoomVelocity = 0.0f;
    float springStep = 0.03f;
    wisp::Vec2 target;
    wisp::Vec2 velocity;
    float damping = 0.58f;

private:
    wisp::Node* const& node_;
};
