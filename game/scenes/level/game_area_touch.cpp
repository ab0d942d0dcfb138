// [SECTION] touch input: walking taps, aiming and throwing, jumps, pinch and
// the drawing layer's aiming guide.
#include "scenes/level/game_area_2d.h"

void GameArea2D::drawLayer(wisp::RenderQueue& queue) {}
