// The hero and the follower as the character sheets draw them. Menus, maps,
// tutorial pictures and traps draw the hero through these too, so the player
// meets one and the same figure everywhere.
#pragma once

#include "chars/figure.h"

namespace chars {

Build heroBuild();
Build followerBuild();

/// Height of a build's head centre above its feet, standing straight (pixels at scale 1).
double headHeight(const Build& b);

/// The hero standing, scaled so that his head has radius `headR` pixels and is centred on
/// (headX, headY). The pose's own scale, lift and offsets still apply on top.
void drawHeroAt(art::Canvas& c, double headX, double headY, double headR, const Pose& p);

/// One of the hero's hands with the end of its sleeve, as when he grips an edge: hand centre
/// (x, y), hand radius `handR`; the sleeve comes from (fromX, fromY).
void drawHeroHand(art::Canvas& c, double x, double y, double handR, double fromX, double fromY);

}  // namespace chars
