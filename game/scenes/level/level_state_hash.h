// What decides play in a level, added to a state hash: every body, every
// object's kind, tag and state flags, the object lists, the routes, play time,
// the halt flag, the outcome and the camera. Replays compare runs by it.
#pragma once

#include "replay/state_hash.h"

class GameArea2D;

/// Adds `level`'s play state to `hash`.
void addLevelState(wisp::StateHash& hash, const GameArea2D& level);
