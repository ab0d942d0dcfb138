/*
 * Builds the small records the level code queues and stores. Each factory allocates its record,
 * fills in any values given, and returns it autoreleased, so a caller that keeps one must retain
 * it or put it in a container that does.
 */
#include "records/records.h"

namespace {
template <class T>
T* autoreleased(T* p) {
    p->autorelease();
    return p;
}
}  // namespace

GameWaypoint* GameWaypoint::create() { return autoreleased(new GameWaypoint()); }

GameWaypoint* GameWaypoint::create(wisp::Vec2 position, float speedFactor) {
    auto* w = new GameWaypoint();
    w->position = position;
    w->speedFactor = speedFactor;
    return autoreleased(w);
}

ObjectValue* ObjectValue::create() { return autoreleased(new ObjectValue()); }

ObjectValue* ObjectValue::create(wisp::Vec2 point) {
    auto* v = new ObjectValue();
    v->point = point;
    return autoreleased(v);
}

Vector3D* Vector3D::create() { return autoreleased(new Vector3D()); }

Vector3D* Vector3D::create(float x, float y, float z) {
    auto* v = new Vector3D();
    v->x = x;
    v->y = y;
    v->z = z;
    return autoreleased(v);
}

QueuedAction* QueuedAction::create() { return autoreleased(new QueuedAction()); }

// Both arguments go into RefPtr members, so the node and the action stay referenced for as long as
// the record lives.
QueuedAction* QueuedAction::create(wisp::Node* target, wisp::Action* action) {
    auto* q = new QueuedAction();
    q->target = target;
    q->action = action;
    return autoreleased(q);
}
