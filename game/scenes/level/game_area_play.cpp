// [SECTION] play steps run by the frame while play is not halted: walking,
// collision processing and enemy perception, and the drawing layer's hook.
#include "scenes/level/game_area_2d.h"

// Play time counts only frames in which play runs.
void GameArea2D::worldWalkingVelocity(float dt) { playTime += dt; }

void GameArea2D::worldCollision() {}

void GameArea2D::worldLineOfSightNSoundListener(float dt) {}

void GameArea2D::drawLayer(wisp::RenderQueue& queue) {}
