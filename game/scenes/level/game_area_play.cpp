// [SECTION] play steps run by the frame while play is not halted: collision
// processing and enemy perception (walking is in game_area_walk.cpp), and the
// drawing layer's hook.
#include "scenes/level/game_area_2d.h"

void GameArea2D::worldCollision() {}

void GameArea2D::worldLineOfSightNSoundListener(float dt) {}

void GameArea2D::drawLayer(wisp::RenderQueue& queue) {}
