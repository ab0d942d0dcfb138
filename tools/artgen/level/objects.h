// Level object drawings, reused by the tutorial pictures. Each draws on its own
// canvas layout (given in points of that canvas); translate and scale to place it.
#pragma once

#include "level/paint.h"

namespace lvl::obj {

/// Ball centred at (cx, cy), radius r, turned by `rot`, squashed by (sx, sy).
void ball(Canvas& c, double cx, double cy, double r, double rot, double sx, double sy, double alpha);
/// Gate of colour key `key` on a 128 x 112 layout; frame 0 closed, 9 fully sunk.
void gateDoor(Canvas& c, int key, int frame);
/// Pressure plate on a 72 x 72 layout, centred at (36, 36); frame 0 up, 5 pressed.
void plate(Canvas& c, int key, int frame, bool bridgePlate);
/// Pond trap on a 160 x 200 layout with the pond at (80, 150).
void pit(Canvas& c);
/// Fly-trap plant on the same layout as the pond, jaws open by `jaw` (0..1).
void flyTrap(Canvas& c, double jaw, double wobble);
/// Fast-way entrance and exit number n on an 88 x 88 layout centred at (44, 44).
void fastWayIn(Canvas& c, int n, double phase, double flash, double grow);
void fastWayOut(Canvas& c, int n, double burst);
/// Power-area ring on a 112 x 112 layout centred at (56, 64).
void powerObj(Canvas& c, bool typeB, int f);
/// Jump-area chevrons on a 64 x 64 layout, pointing along `angle` (y down).
void jumpSign(Canvas& c, double angle);
/// Four-pointed sparkle.
void sparkle(Canvas& c, double x, double y, double r, const Rgba& col);

}  // namespace lvl::obj
