/*
 * Ties a scene node to its Box2D body, with the body's user data leading back to the node.
 */
#include "objects/game_object.h"

#include "core/create.h"

GameObject::GameObject() { initBox2D(); }

GameObject::~GameObject() {
    delete polygonShape;
    delete circleShape;
}

GameObject* GameObject::create() {
    auto* o = new GameObject();
    return wisp::finishCreate(o, o->init());
}

// Drops the shape pointers without deleting them; the destructor frees whatever they hold, so call
// this before shapes are set.
void GameObject::initBox2D() {
    body = nullptr;
    polygonShape = nullptr;
    circleShape = nullptr;
    bodyDef.userData.pointer = 0;
}

void GameObject::applyFilter(const ObjectFilter& f) {
    bodyDef.type = f.dynamic ? b2_dynamicBody : b2_staticBody;
    fixtureDef.isSensor = f.sensor;
    fixtureDef.filter.categoryBits = f.category;
    fixtureDef.filter.maskBits = f.mask;
}

GameObject* objectOfBody(b2Body* body) {
    if (!body) return nullptr;
    // User data 0 comes back as null.
    return reinterpret_cast<GameObject*>(body->GetUserData().pointer);
}
