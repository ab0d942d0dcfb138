// [SECTION] outcome: losing and winning, the score, the level record and
// what a win unlocks.
#include "scenes/level/game_area_2d.h"

void GameArea2D::gameOver() {}

void GameArea2D::gameWin() {}

void GameArea2D::gameBossWin() {}
