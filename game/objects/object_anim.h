// Frame animations of level objects, built the one way every object needs:
// frame names from a printf pattern and a zero-padded number, a fixed delay
// per frame and a loop count, frames looked up in the sprite-frame cache.
// A name the cache does not know is logged by the cache and skipped, so a
// missing sheet shows nothing instead of crashing.
#pragma once

#include "core/node.h"
#include "render/animation.h"
#include "render/sprite.h"

namespace object_anim {

/// The frame name `pattern` (one integer conversion) gives for `number`.
std::string frameName(const char* pattern, int number);
/// Appends the cached frames `pattern` first..last (inclusive) to `animation`.
void appendFrames(wisp::Animation* animation, const char* pattern, int first, int last);
/// Appends the cached frame `name` `times` times.
void appendFrame(wisp::Animation* animation, const std::string& name, int times = 1);
/// A new animation of frames `pattern` first..last, `delay` s each, played `loops` times.
wisp::Animation* frames(const char* pattern, int first, int last, float delay, unsigned loops = 1);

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
