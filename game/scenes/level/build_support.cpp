/*
 * Helpers for assembling level objects: sprites, Box2D bodies and fixtures, short animations, and
 * access to the map's object groups. For a physical object, makeBody must come before any fixture
 * helper, which uses the body, and setFixture must come before the fixture it is meant to affect.
 */
#include "scenes/level/build_support.h"

#include "render/sprite_frame.h"

#include <cstdio>

namespace build {

namespace {
// Box2D cannot make a polygon of a point or a line (its hull check fails), and point objects
// and zero-size rectangles are easy to draw in Tiled: such boxes get the smallest side it takes.
constexpr float kMinSide = 2 * b2_linearSlop;
float side(float metres) { return metres > kMinSide ? metres : kMinSide; }
}  // namespace

// An image that cannot be loaded gives an empty sprite, so callers can go on to position and
// attach the result.
wisp::Sprite* imageSprite(const char* image, float scale) {
    wisp::Sprite* s = wisp::Sprite::create(image);
    if (!s) s = wisp::Sprite::create();
    s->setScale(scale);
    return s;
}

wisp::Sprite* addChildSprite(wisp::Node* parent, int z, int tag, wisp::Vec2 position, const char* image) {
    wisp::Sprite* child = imageSprite(image);
    child->setPosition(position);
    parent->addChild(child, z, tag);
    return child;
}

wisp::Sprite* blankRoot(wisp::Vec2 childOffset) {
    wisp::Sprite* root = imageSprite(kBlankImage);
    addChildSprite(root, 0, 0, childOffset);
    return root;
}

// The body carries the object's address as user data, so the object must stay at that address
// while the body can still be asked for it. Position is in metres; the sprite gets it converted to
// points.
b2Body* makeBody(b2World* world, GameObject* o, b2BodyType type, wisp::Vec2 position) {
    o->bodyDef.type = type;
    o->bodyDef.position.Set(position.x, position.y);
    o->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(o);
    o->body = world->CreateBody(&o->bodyDef);
    if (o->sprite) o->sprite->setPosition(position * kPointsPerMetre);
    return o->body;
}

// Centres the box on the body's origin: a size of 2 by 1 gives corners at ±1 and ±0.5. Box2D
// clones the shape in CreateFixture, so deleting the previous one does not disturb fixtures
// already made.
void addBoxFixture(GameObject* o, wisp::Vec2 size) {
    delete o->polygonShape;
    o->polygonShape = new b2PolygonShape();
    float w = side(size.x) / 2, h = side(size.y) / 2;
    b2Vec2 corners[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    o->polygonShape->Set(corners, 4);
    o->fixtureDef.shape = o->polygonShape;
    o->body->CreateFixture(&o->fixtureDef);
}

// Unlike addBoxFixture, the origin is the box's lower-left corner, and the extent is the full
// width and height.
void addCornerFixture(GameObject* o, wisp::Vec2 extent) {
    delete o->polygonShape;
    o->polygonShape = new b2PolygonShape();
    float w = side(extent.x), h = side(extent.y);
    b2Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    o->polygonShape->Set(corners, 4);
    o->fixtureDef.shape = o->polygonShape;
    o->body->CreateFixture(&o->fixtureDef);
}

void addCircleFixture(GameObject* o, float radius) {
    delete o->circleShape;
    o->circleShape = new b2CircleShape();
    o->circleShape->m_radius = radius;
    o->fixtureDef.shape = o->circleShape;
    o->body->CreateFixture(&o->fixtureDef);
}

// Only fills in the definition; fixtures that already exist keep their old values.
void setFixture(GameObject* o, bool sensor, uint16_t category, uint16_t mask, float friction,
                float restitution, float density) {
    o->fixtureDef.isSensor = sensor;
    o->fixtureDef.filter.categoryBits = category;
    o->fixtureDef.filter.maskBits = mask;
    o->fixtureDef.friction = friction;
    o->fixtureDef.restitution = restitution;
    o->fixtureDef.density = density;
}

// The pattern must hold a single int conversion: "a%04d.png" with 3 gives "a0003.png". Results
// beyond 95 characters are cut off.
std::string indexedName(const char* pattern, int i) {
    char buf[96];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buf, sizeof buf, pattern, i);
#pragma GCC diagnostic pop
    return buf;
}

wisp::Animation* oneFrame(const std::string& name, float delay) {
    wisp::Animation* a = wisp::Animation::create();
    a->addSpriteFrameWithName(name);
    a->setDelayPerUnit(delay);
    return a;
}

void playOnce(wisp::Sprite* s, wisp::Animation* a) {
    if (!s) return;
    if (wisp::Animate* play = wisp::Animate::create(a)) s->runAction(play);
}

void playForever(wisp::Sprite* s, wisp::Animation* a) {
    if (!s) return;
    if (wisp::Animate* play = wisp::Animate::create(a)) s->runAction(wisp::RepeatForever::create(play));
}

// The animation loops from the start, but the indicator stays invisible until its opacity is
// raised.
SimpleAnimObject* makeIndicator(int tag) {
    SimpleAnimObject* indicator = SimpleAnimObject::create();
    playForever(indicator, wisp::Animation::createFromPattern("levelIndicator%04d.png", 1, 5, 0.04f));
    indicator->setTag(tag);
    indicator->setOpacity(0);
    indicator->setRotation(0);
    return indicator;
}

// Starts with both opacity and scale at zero, so both must be raised before it shows.
SimpleAnimObject* makeBadge(int tag, const char* frame, int kind) {
    SimpleAnimObject* badge = SimpleAnimObject::create();
    playOnce(badge, oneFrame(frame, 0.04f));
    badge->indicatorKind = kind;
    badge->setTag(tag);
    badge->setOpacity(0);
    badge->setScale(0);
    return badge;
}

// A null map or a missing group gives a shared empty list, so callers can loop without checks.
// Otherwise the reference points into the map's own data and must not outlive it.
const std::vector<wisp::tmx::TmxObject>& objectsOf(const wisp::TileMapNode* map, const char* group) {
    static const std::vector<wisp::tmx::TmxObject> none;
    const wisp::tmx::ObjectGroup* g = map ? map->objectGroupNamed(group) : nullptr;
    return g ? g->objects : none;
}

}  // namespace build
