// [SECTION] enemy perception: sight lines, hearing, suspicion, discovery and
// chase, once per frame while play runs.
#include "scenes/level/game_area_2d.h"

void GameArea2D::worldLineOfSightNSoundListener(float dt) {}
