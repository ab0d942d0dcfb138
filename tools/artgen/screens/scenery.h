// Small scenery pieces for the stage maps and concept pages, drawn top-down with a
// three-quarter tilt: (x, y) is the foot of the object in pixels, `s` its size.
#pragma once

#include "screens/paint.h"

namespace screens {

void drawTree(Canvas& c, double x, double y, double s, const Rgba& leaves);
void drawPine(Canvas& c, double x, double y, double s, bool snow);
void drawPalm(Canvas& c, double x, double y, double s, double lean);
void drawBush(Canvas& c, double x, double y, double s, const Rgba& leaves);
void drawFlower(Canvas& c, double x, double y, double s, const Rgba& petals);
void drawTuft(Canvas& c, double x, double y, double s, const Rgba& grass);
void drawRock(Canvas& c, double x, double y, double s, const Rgba& stone);
void drawHouse(Canvas& c, double x, double y, double s, const Rgba& walls, const Rgba& roof);
void drawLollipop(Canvas& c, double x, double y, double s, const Rgba& candy);
void drawCupcake(Canvas& c, double x, double y, double s, const Rgba& icing);
void drawTower(Canvas& c, double x, double y, double s, const Rgba& stone, const Rgba& roof);
void drawCloud(Canvas& c, double x, double y, double s, double alpha);
/// The hot-air balloon: envelope centred at (cx, cy) of radius r with its basket below.
/// `passenger` puts the hero in the basket.
void drawBalloon(Canvas& c, double cx, double cy, double r, bool passenger);

}  // namespace screens
