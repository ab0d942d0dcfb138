// What level objects share on top of the engine's pattern animations
// (wisp::Animation::createFromPattern): a frame repeated, playing once, the
// animated child of a visual root, and tearing a root down. A name the cache
// does not know is logged by the cache and skipped, so a missing sheet shows
// nothing instead of crashing.
#pragma once

#include "core/node.h"
#include "render/animation.h"
#include "render/sprite.h"

namespace object_anim {

/// Appends the cached frame `name` `times` times.
void appendFrame(wisp::Animation* animation, const std::string& name, int times = 1);

/// Runs `animation` once on `sprite`; nothing (and null) when either is missing or it has no frames.
wisp::Action* play(wisp::Sprite* sprite, wisp::Animation* animation);

/// The animated child (tag 0) of a visual root, or null when there is none or it is no sprite.
wisp::Sprite* animatedChild(wisp::Node* root);
/// The animated child of `sprite`, remembering `sprite` in `held` first: objects whose animations
/// call back into them keep their root, so their destructor can still stop those actions after
/// the level has cleared `sprite`.
wisp::Sprite* heldChild(wisp::Node* sprite, wisp::RefPtr<wisp::Node>& held);
/// The remainder of a random signed 32-bit draw divided by 2: 0 half the time, else -1 or +1.
int randomRemainder();

/// Stops everything on a root and its animated child and empties both (their children go).
void tearDown(wisp::Node* root);

}  // namespace object_anim
