// What every level builder shares: the blank sprites objects are dressed in,
// their bodies and fixtures, frame animations by name, and the tile-map
// look-ups. Used only by the builder sources.
#pragma once

#include "base/geometry.h"
#include "objects/game_object.h"
#include "objects/simple_anim_object.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "scenes/level/placement.h"
#include "tmx/tile_map_node.h"

#include <box2d/box2d.h>

#include <string>
#include <vector>

namespace build {

/// Map pixels per point, as the builders divide.
inline constexpr float kScale = 2.0f;
/// The transparent image every object's visual root and children start from.
inline constexpr const char* kBlankImage = "Images/blank_transparent.png";

/// A sprite of `image` at `scale`; an empty sprite when the image is missing, so building goes on.
wisp::Sprite* imageSprite(const char* image, float scale = 1.0f);
/// Adds a child of `image` (blank by default) at `position` and returns it.
wisp::Sprite* addChildSprite(wisp::Node* parent, int z, int tag, wisp::Vec2 position,
                             const char* image = kBlankImage);
/// A blank root at scale 1 with one blank animated child (z 0, tag 0) at `childOffset`.
wisp::Sprite* blankRoot(wisp::Vec2 childOffset = {});

/// Fills in the body definition (user data = the object) and creates the body at `position` metres.
b2Body* makeBody(b2World* world, GameObject* o, b2BodyType type, wisp::Vec2 position);
/// The area box's polygon, centred on the body, with the object's fixture definition.
void addBoxFixture(GameObject* o, wisp::Vec2 size);
/// A polygon from the body's origin to `extent` (metres), with the object's fixture definition.
void addCornerFixture(GameObject* o, wisp::Vec2 extent);
/// A circle of `radius` metres at the body's origin, with the object's fixture definition.
void addCircleFixture(GameObject* o, float radius);
/// Sets the filter, sensor flag and the material of a fixture definition.
void setFixture(GameObject* o, bool sensor, uint16_t category, uint16_t mask, float friction,
                float restitution, float density);

/// A one-frame animation of `name`.
wisp::Animation* oneFrame(const std::string& name, float delay);
/// Plays `a` once on `s` (it stays on its last frame); nothing when either is empty.
void playOnce(wisp::Sprite* s, wisp::Animation* a);
/// Plays `a` on `s` until stopped; nothing when either is empty.
void playForever(wisp::Sprite* s, wisp::Animation* a);

/// An off-screen indicator of the enemy or trap `tag`: the pulsing pointer, transparent, unturned.
SimpleAnimObject* makeIndicator(int tag);
/// The kind badge shown with an indicator: `frame` held, transparent, at scale 0.
SimpleAnimObject* makeBadge(int tag, const char* frame, int kind);

/// The objects of `group`, or none when the group is missing.
const std::vector<wisp::tmx::TmxObject>& objectsOf(const wisp::TileMapNode* map, const char* group);

/// `printf(pattern, i)`.
std::string indexedName(const char* pattern, int i);

}  // namespace build
