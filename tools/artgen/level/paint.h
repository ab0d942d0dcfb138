// Drawing helpers shared by the level painters: the colour keys of gates and
// bridges, their symbols, soft shadows and small figures for the tutorial
// pictures. Everything here is stateless so painters can run in parallel.
#pragma once

#include "common/canvas.h"

#include <cmath>
#include <string>

namespace lvl {

using art::Canvas;
using art::Rgba;

inline constexpr double kPi = 3.14159265358979323846;

/// Colour keys for plates and what they open. The symbol lets players who
/// cannot tell the colours apart still pair a plate with its gate.
struct ColourKey {
    uint32_t rgb;
    int symbol;  // see symbolPath
};
inline constexpr int kColourKeys = 6;
inline constexpr ColourKey kKeys[kColourKeys] = {
    {0xe0483e, 0},  // red circle
    {0x3f86e0, 1},  // blue square
    {0xf0c028, 2},  // yellow triangle
    {0x45b54a, 3},  // green star
    {0xa45ad8, 4},  // purple diamond
    {0x26bfb0, 5},  // teal cross
};

inline Rgba keyColour(int c) { return Rgba::hex(kKeys[c % kColourKeys].rgb); }

/// Five- or n-pointed star outline.
void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points = 5, double rot = 0);
/// Outline of symbol 0..5 (circle, square, triangle, star, diamond, cross) of radius r.
void symbolPath(cairo_t* cr, int symbol, double cx, double cy, double r);
/// A symbol filled white with a dark rim so it reads on any colour.
void drawSymbol(Canvas& c, int symbol, double cx, double cy, double r,
                const Rgba& fill = Rgba::hex(0xffffff));
/// Fills the current path, then strokes it with `line`; the path is consumed.
void fillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width);
/// Soft elliptical ground shadow.
inline void shadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha = 0.28) {
    art::radialShadow(c, cx, cy, rx, ry, alpha);
}
/// Ball lit from the upper left, with a rim.
void shadedBall(Canvas& c, double cx, double cy, double r, const Rgba& base);
/// Arrow head + shaft pointing along angle `a` (radians, 0 = right, y down).
void arrow(Canvas& c, double x0, double y0, double x1, double y1, const Rgba& col, double width);

// Small figures for tutorial pictures and trap animations.
/// The hero standing and facing the viewer, as in the levels: head centred on (cx, cy), size s = 1
/// for a 24 px head radius, his body below. Unhappy, he is caught: arms up, no shadow.
void miniHero(Canvas& c, double cx, double cy, double s, bool happy = true);
/// Enemy of kind 1..4 (normal, fast, flying, blinking).
void miniEnemy(Canvas& c, int kind, double cx, double cy, double s);
/// Pointing finger; tip at (x, y), pointing along `angle` (radians, y down; pi/2 = down).
void finger(Canvas& c, double x, double y, double angle, double s);
/// A collectable star.
void miniStar(Canvas& c, double cx, double cy, double r, double rot = 0);
/// Outlined caption centred on (cx, cy), shrunk to fit `maxWidth`; `cjk` picks the CJK font.
void label(Canvas& c, const std::string& utf8, double cx, double cy, double size, double maxWidth,
           const Rgba& fill, const Rgba& outline, bool cjk = false);
/// Body colour of enemy kinds 1..4.
Rgba enemyColour(int kind);

}  // namespace lvl
