// Whether a level map is fair to a player's own route, not only to its solution:
// every cell of a jump area comes down on ground at the longest pull the aim
// allows, whatever its drift; no enemy meant to cross a trap slips past the
// trap's corner out of its pen; no plate lies where the natural way presses it
// early (near the hero's start, or on a shortest way between the start and the
// stars), unless the map marks it ("early" = "intended"); nothing the player must
// see starts under the pause or zoom button. The game itself keeps
// the hero's taps off armed traps and every character from squeezing between
// two blocked corners, so those need no rule here.
#pragma once

#include "level_check.h"

#include "tmx/tmx_map.h"

#include <vector>

namespace levels {

/// The fairness findings for a loaded map (warnings, which fail `levelcheck --strict`).
std::vector<Finding> checkFairness(const wisp::tmx::TileMap& map);

}  // namespace levels
