// GameObject: a scene-graph node that carries a level object's Box2D body.
//
// The creator fills `bodyDef` and `fixtureDef`, makes the body in the level's
// world, and adds `sprite` (the visual root) to the tile map. The body's user
// data points back at the object; nothing else links the two. The level syncs
// the sprite to the body every frame and destroys bodies only between world
// steps (`bodyDestroyed`, then `body` and `sprite` cleared).
#pragma once

#include "core/node.h"
#include "objects/object_kind.h"

#include <box2d/box2d.h>

class GameArea2D;

/// Points per physics metre, everywhere in the game.
inline constexpr float kPointsPerMetre = 42.0f;

class GameObject : public wisp::Node {
public:
    static GameObject* create();
    ~GameObject() override;

    /// Clears the body, shape and user-data links (the constructor calls it).
    void initBox2D();

    /// Applies a role's filter, sensor flag and body type to bodyDef/fixtureDef.
    void applyFilter(const ObjectFilter& f);

    GameArea2D* gameArea = nullptr;
    b2Body* body = nullptr;
    b2BodyDef bodyDef;
    b2FixtureDef fixtureDef;
    b2PolygonShape* polygonShape = nullptr;
    b2CircleShape* circleShape = nullptr;
    wisp::Node* sprite = nullptr;
    int typeTag = None;
    bool bodyDestroyed = false;

protected:
    GameObject();
};

/// The object a body belongs to, or null.
GameObject* objectOfBody(b2Body* body);
