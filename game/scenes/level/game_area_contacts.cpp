// [SECTION] collision processing: what the contacts recorded during the world
// step do to the level, once per frame while play runs.
#include "scenes/level/game_area_2d.h"

void GameArea2D::worldCollision() {}
