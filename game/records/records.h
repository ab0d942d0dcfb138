// Small reference-counted records that level objects and the level scene
// keep in engine lists: route points, point and vector holders, and actions
// queued for after the physics step.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "core/action.h"
#include "core/node.h"

/// One point of a character's route.
class GameWaypoint : public wisp::Ref {
public:
    static GameWaypoint* create();
    static GameWaypoint* create(wisp::Vec2 position, float speedFactor);

    wisp::Vec2 position;              // level points
    float speedFactor = 1.0f;         // multiplies the character's speed towards this point
    float lastDistance = 1000000.0f;  // smallest distance measured so far
};

/// Holds one point.
class ObjectValue : public wisp::Ref {
public:
    static ObjectValue* create();
    static ObjectValue* create(wisp::Vec2 point);
    wisp::Vec2 point;
};

/// Holds three floats (tile-map object centres, polygon vertices).
class Vector3D : public wisp::Ref {
public:
    static Vector3D* create();
    static Vector3D* create(float x, float y, float z);
    float x = 0, y = 0, z = 0;
};

/// An action to run on a node once the current physics step is over.
class QueuedAction : public wisp::Ref {
public:
    static QueuedAction* create();
    static QueuedAction* create(wisp::Node* target, wisp::Action* action);
    wisp::RefPtr<wisp::Node> target;
    wisp::RefPtr<wisp::Action> action;
};
