// What the game would skip or complain about in a level map, in plain words.
#pragma once

#include "tmx/tmx_map.h"

#include <string>
#include <vector>

namespace levels {

struct Finding {
    bool error;  // the game would lose an object or log an assertion; otherwise a warning
    std::string text;
};

/// Checks a loaded map against what the level builder reads.
std::vector<Finding> checkMap(const wisp::tmx::TileMap& map);

}  // namespace levels
