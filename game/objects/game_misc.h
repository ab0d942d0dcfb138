// GameMisc: a static level object with no behaviour of its own (walls,
// boxes, polygons, sea, power and jump areas).
#pragma once

#include "objects/game_object.h"

#include <string>

class GameMisc : public GameObject {
public:
    static GameMisc* create();

    /// A jump area's direction word (its map property "type"); empty otherwise.
    std::string directionName;

protected:
    GameMisc() = default;
};
