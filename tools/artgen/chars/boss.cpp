// The boss, a sea giant that watches the hero, its wounds and its striking hand.
//
// boss_set1 idle, set2 watching (facing down), set3 watching (down-right),
// set4 shocks and wounds, set5 the strike, set6 the hand at its four reaches.
#include "chars/figure.h"
#include "common/output.h"

#include <cmath>

using namespace chars;

namespace {

// The body sprite is 30 points above the boss's root and its wounds sit 40 to
// 66 points below the body's middle, up to 84 points to either side: the
// lower body is wide and the wounds land on its belly.
constexpr int kBossW = 460, kBossH = 420;
// The middle of the waterline in canvas pixels. drawBoss makes it the origin of the body, and its
// scaling about the canvas middle then puts the base at 210 + 142 * 0.8 = 323.6.
constexpr double kCX = 230, kBaseY = 352;

// One frame's worth of settings for drawBoss. Only eyeOpen and mouth are clamped there; the other
// values are used as given, so the pose code has to keep them in range.
struct BossPose {
    double rise = 0;  // stretches up, 0..1
    // Below 1 the body gets shorter and wider by 1 / sqrt(squash): 0.88 gives 0.88 of the height
    // and about 1.07 of the width.
    double squash = 1;
    double breathe = 0;    // -1..1
    double eyeOpen = 0.6;  // 0 shut .. 1 wide
    // Shares of the pupil's travel, 16 px sideways and 14 px down for a value of 1.
    double lookX = 0, lookY = 0.3;
    double glow = 0;    // red glare of watching eyes
    // Nothing is rotated: turning slides the features sideways by different amounts, from 20 px
    // for the spots to 38 px for the eyes.
    double turn = 0;    // 0 faces down, 1 down-right
    double mouth = 0;   // 0 closed .. 1 roaring
    // Shows only while the mouth counts as closed, since the open mouth is a separate shape.
    double grin = 0;    // smirk
    double flash = 0;   // hurt flash
    double wobble = 0;  // sideways shake (px)
    double wave = 0;    // water phase 0..1
    bool angry = false;
    // Replaces the pupil, glow and lid, so eyeOpen, lookX, lookY and glow have no effect while it
    // is set.
    bool squeezed = false;  // eyes squeezed shut (hit)
    bool sweat = false;
};

void set(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Paints one half of the sea. drawBoss calls it before the body for the far half and after it for
// the near half, so that the boss stands in the water. A non-zero front picks angles 0 to pi,
// which lie lower on the canvas because y grows downwards.
void waterRing(cairo_t* cr, double phase, double front) {
    // Sea around the base: dark water and foam rings moving outwards.
    cairo_save(cr);
    cairo_translate(cr, kCX, kBaseY);
    // Flattens the circles into ellipses: the 205 radius becomes 61.5 px high. The foam strokes
    // are drawn under this scale too, so they thin out at the near and far edges.
    cairo_scale(cr, 1, 0.3);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 60, 0, 0, 205);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.33, 0.5, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0.2, 0.5, 0.68, 0.6);
    // Alpha reaches 0 at the same radius as the arc below, so the sea has no hard outer edge.
    cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.6, 0.78, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 205, front ? 0 : M_PI, front ? M_PI : 2 * M_PI);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int k = 0; k < 3; ++k) {
        // The three rings stay a third of a cycle apart, and a phase of 1 gives the same set as 0.
        // At phase 0.5 the last ring has ph 0.167, radius 185.3 and alpha 0.58.
        double ph = std::fmod(phase + k / 3.0, 1.0);
        double r = 182 + ph * 20;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, front ? 0.1 : M_PI + 0.1, front ? M_PI - 0.1 : 2 * M_PI - 0.1);
        cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.7 * (1 - ph));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Paints back to front: far water, fins, flippers, body, belly, spots, eyes, mouth, near water.
// Later shapes cover the roots of earlier ones, so moving a block changes what hides what.
void drawBoss(art::Canvas& c, const BossPose& p) {
    cairo_t* cr = c.cr();
    // Drawn at 0.8 about the sprite's middle so twenty frames fit one texture.
    cairo_save(cr);
    cairo_translate(cr, kBossW / 2.0, kBossH / 2.0);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, -kBossW / 2.0, -kBossH / 2.0);
    waterRing(cr, p.wave, false);
    cairo_save(cr);
    // The wobble is applied inside its own save, after the far water is drawn, so the body shakes
    // while the sea stays still.
    cairo_translate(cr, kCX + p.wobble, kBaseY);
    double sy = p.squash * (1 + 0.02 * p.breathe) * (1 + 0.1 * p.rise);
    double sx = (1 / std::sqrt(p.squash)) * (1 - 0.01 * p.breathe);
    cairo_scale(cr, sx, sy);
    // Local coordinates: x about the middle, y up is negative, base at 0.
    const double top = -300;
    Rgba skin = Rgba::hex(0x3f93ad), belly = Rgba::hex(0xa9dccf), fin = Rgba::hex(0xf07a5a);
    // The hurt flash goes into the base colours before anything is drawn, so shades derived from
    // skin brighten with it. The fins keep their colour.
    if (p.flash > 0) {
        skin = skin.lighter(0.5 * p.flash);
        belly = belly.lighter(0.5 * p.flash);
    }
    // Crest fins.
    for (int k = -1; k <= 1; ++k) {
        // The middle fin starts at -272 and the outer two 22 lower, at -250, following the fall of
        // the dome. Their lower edges end inside the body, which is painted over them.
        double x = k * 62 + p.turn * 30, base = top + 28 + std::abs(k) * 22;
        cairo_move_to(cr, x - 30, base + 20);
        cairo_curve_to(cr, x - 24, base - 40, x + 6, base - 70 + std::abs(k) * 14, x + 14 + k * 10,
                       base - 78 + std::abs(k) * 18);
        cairo_curve_to(cr, x + 18, base - 40, x + 30, base - 10, x + 30, base + 20);
        cairo_close_path(cr);
        set(cr, fin);
        cairo_fill_preserve(cr);
        set(cr, fin.darker(0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Side flippers, waving.
    for (int s = -1; s <= 1; s += 2) {
        // Adding s puts the two flippers out of step with each other. The swing of up to 10
        // becomes about 0.17 radians either side of the 0.5 rest angle.
        double wav = std::sin(p.wave * 2 * M_PI + s) * 10;
        cairo_save(cr);
        cairo_translate(cr, s * 170, -90);
        cairo_rotate(cr, s * (0.5 + wav / 60));
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, s * 30, 0, 45, 0, 2 * M_PI);
        // Restoring before the stroke keeps the path squashed but returns the pen to the body's
        // scale. Otherwise the 0.55 would thin the outline too. The eyes, shadow and fist use the
        // same order.
        cairo_restore(cr);
        set(cr, skin.darker(0.12));
        cairo_fill_preserve(cr);
        set(cr, skin.darker(0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Body: a wide dome rising out of the water, with a scalloped hem.
    cairo_move_to(cr, -195, 0);
    cairo_curve_to(cr, -215, -120, -150, top, 0, top);
    cairo_curve_to(cr, 150, top, 215, -120, 195, 0);
    // Counts down because the outline has just arrived at the right edge, x 195, and has to go
    // back to -195 where it began. Odd points hang 8 px lower to make the scallops, and the sine
    // ripples them with the water.
    for (int k = 8; k >= 0; --k) {
        double x = -195 + k * 390 / 8.0;
        double y = 6 + ((k & 1) ? 8 : 0) + std::sin(p.wave * 2 * M_PI + k) * 3;
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(-60 + p.turn * 40, top + 70, 20, 0, -130, 260);
    Rgba hi = skin.lighter(0.35), lo = skin.darker(0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, skin.r, skin.g, skin.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    // Keeps the path so that the same outline can be stroked afterwards; a plain fill would
    // discard it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, skin.darker(0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Belly, where the wounds show.
    cairo_save(cr);
    cairo_translate(cr, p.turn * 30, -62);
    // Makes the circle of radius 160 only 80 high, so the belly reaches from 142 above the base to
    // 18 below it.
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, 160, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, belly);
    cairo_fill(cr);
    // Spots on the dome.
    const double spots[6][3] = {{-120, -190, 12}, {-90, -235, 8},  {110, -200, 11},
                                {140, -150, 7},   {-150, -130, 9}, {80, -250, 7}};
    for (auto& s : spots) {
        cairo_arc(cr, s[0] + p.turn * 20, s[1], s[2], 0, 2 * M_PI);
        set(cr, skin.darker(0.2));
        cairo_fill(cr);
    }

    // Eyes.
    double ex0 = p.turn * 38;
    for (int s = -1; s <= 1; s += 2) {
        // With turn 1 the eyes land at x -20 and 96 instead of -64 and 64, 12 px closer together,
        // and the left one narrows from 40 to 32.
        double ex = ex0 + s * 64 - p.turn * s * 6, ey = -200;
        double rx = 40 - (s < 0 ? p.turn * 8 : 0), ry = 44;
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        set(cr, Rgba::hex(0xfffdf5));
        cairo_fill_preserve(cr);
        set(cr, skin.darker(0.6));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        if (p.squeezed) {
            // > < eyes.
            cairo_move_to(cr, ex + s * 22, ey - 18);
            cairo_line_to(cr, ex - s * 14, ey);
            cairo_line_to(cr, ex + s * 22, ey + 18);
            set(cr, Rgba::hex(0x20242a));
            cairo_set_line_width(cr, 7);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        } else {
            // The iris stays in the white: 16 + 19 = 35 of 40 sideways and 14 + 19 = 33 of 44
            // downwards. With turn 1 and lookX 0.7 it needs 30.2 of the left eye's 32.
            double px = ex + p.lookX * 16, py = ey + p.lookY * 14;
            if (p.glow > 0) {
                // The halo is centred on the pupil and is not clipped, so at a radius of 34 it can
                // spill past the edge of the eye.
                cairo_pattern_t* gg = cairo_pattern_create_radial(px, py, 2, px, py, 34);
                cairo_pattern_add_color_stop_rgba(gg, 0, 1, 0.25, 0.15, 0.9 * p.glow);
                cairo_pattern_add_color_stop_rgba(gg, 1, 1, 0.3, 0.1, 0);
                cairo_set_source(cr, gg);
                cairo_arc(cr, px, py, 34, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(gg);
            }
            cairo_arc(cr, px, py, 19, 0, 2 * M_PI);
            Rgba iris = Rgba::hex(0xf2b33d);
            if (p.glow > 0)
                iris =
                    Rgba{lerp(iris.r, 0.9, p.glow), lerp(iris.g, 0.15, p.glow), lerp(iris.b, 0.1, p.glow), 1};
            set(cr, iris);
            cairo_fill(cr);
            // The pupil shrinks from 9 to 6 px as the glare reaches full strength.
            cairo_arc(cr, px, py, 9 - 3 * p.glow, 0, 2 * M_PI);
            set(cr, Rgba::hex(0x15171c));
            cairo_fill(cr);
            cairo_arc(cr, px - 6, py - 7, 4.5, 0, 2 * M_PI);
            set(cr, Rgba::hex(0xffffff, 0.9));
            cairo_fill(cr);
            // Upper lid closes down over the eye.
            double lid = 1 - clamp01(p.eyeOpen);
            // Skips the lid on a wide open eye, which would otherwise show a stray lid line along
            // its top.
            if (lid > 0.01) {
                cairo_save(cr);
                cairo_translate(cr, ex, ey);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1.02, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_save(cr);
                // Limits the lid rectangle to the eye's ellipse, which is slightly enlarged to
                // cover the outline's inner edge. The restore after the lid line lifts the clip;
                // without it the rest of the boss would be cut to this eye.
                cairo_clip(cr);
                // The lid comes down from the top by its share of 96 px: eyeOpen 0.45 leaves a lid
                // of 0.55, or 52.8 px.
                cairo_rectangle(cr, ex - rx - 4, ey - ry - 4, 2 * rx + 8, (2 * ry + 8) * lid);
                set(cr, skin.darker(0.1));
                cairo_fill(cr);
                cairo_move_to(cr, ex - rx, ey - ry - 4 + (2 * ry + 8) * lid);
                cairo_line_to(cr, ex + rx, ey - ry - 4 + (2 * ry + 8) * lid);
                set(cr, skin.darker(0.6));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
        }
        if (p.angry) {
            cairo_move_to(cr, ex - s * 44, ey - 58);
            cairo_line_to(cr, ex + s * 30, ey - 36);
            set(cr, skin.darker(0.65));
            cairo_set_line_width(cr, 11);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    // Mouth.
    double mx = p.turn * 34, my = -128;
    double open = clamp01(p.mouth);
    // Below this the mouth is a single curved line, as an open shape this thin would be little
    // more than its outline.
    if (open > 0.05) {
        cairo_move_to(cr, mx - 80, my);
        // The curve reaches three quarters of the way to its control points, so a fully open mouth
        // is 60 px deep, not 80.
        cairo_curve_to(cr, mx - 60, my + 70 * open + 10, mx + 60, my + 70 * open + 10, mx + 80, my);
        cairo_curve_to(cr, mx + 40, my - 10 * open, mx - 40, my - 10 * open, mx - 80, my);
        cairo_close_path(cr);
        set(cr, Rgba::hex(0x4a1420));
        cairo_fill_preserve(cr);
        set(cr, skin.darker(0.6));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Seven teeth hang from the upper lip, 20 px apart. They lengthen with the opening, the
        // middle one from about 5 px to 22.
        for (int k = -3; k <= 3; ++k) {
            double tx = mx + k * 20;
            cairo_move_to(cr, tx - 7, my - 4 * open + std::abs(k) * 1.5);
            cairo_line_to(cr, tx, my + 14 * open + 4);
            cairo_line_to(cr, tx + 7, my - 4 * open + std::abs(k) * 1.5);
            cairo_close_path(cr);
            set(cr, Rgba::hex(0xfdf7e6));
            cairo_fill(cr);
        }
    } else {
        double curve = 14 + p.grin * 16;
        // A full grin lifts the left corner by 10 px and the right one by 14, which makes it
        // lopsided.
        cairo_move_to(cr, mx - 70 - p.grin * 10, my - p.grin * 10);
        cairo_curve_to(cr, mx - 30, my + curve, mx + 30, my + curve, mx + 70 + p.grin * 10, my - p.grin * 14);
        set(cr, skin.darker(0.65));
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The near half of the sea goes over the body's hem. It is outside the body's transform, so
    // squash and wobble leave it alone.
    waterRing(cr, p.wave, true);
    cairo_restore(cr);
    // Drawn after the 0.8 scale is undone, so its position is in plain canvas pixels, like that of
    // the effects putBoss adds.
    if (p.sweat) drawSweat(c, kCX + 120, 130, p.wave, 1);
}

// Dividing by 20 makes frame 20 equal frame 0, so frames 0 to 19 loop without showing one pose
// twice.
BossPose idlePose(int n) {
    BossPose p;
    double t = n / 20.0;
    p.breathe = std::sin(t * 2 * M_PI);
    p.wave = t;
    p.eyeOpen = 0.45 + 0.05 * std::sin(t * 2 * M_PI);
    p.lookX = std::sin(t * 2 * M_PI) * 0.8;
    p.lookY = 0.2;
    // Has to follow the breathing formula for eyeOpen, which it overrides on these two frames.
    if (n == 12 || n == 13) p.eyeOpen = 0.05;  // a slow blink
    return p;
}

// Watching: frames 0-9 wake and rise, 10-19 a glaring stare that is played back
// and forth.
BossPose watchPose(int n, double turn) {
    BossPose p;
    double t = n / 19.0;
    double wake = smooth(std::min(1.0, n / 9.0));
    p.turn = turn;
    p.rise = wake * 0.5;
    p.eyeOpen = lerp(0.45, 1.0, wake);
    p.lookX = turn * 0.7;
    p.lookY = lerp(0.2, 0.8, wake);
    // Both parts give 0.5 where they meet, at frames 9 and 10, so the glare doesn't jump when the
    // stare begins. It reaches 1 at frame 19.
    p.glow = n < 10 ? wake * 0.5 : 0.5 + 0.5 * (n - 10) / 9.0;
    p.angry = n >= 6;
    p.wave = t;
    p.breathe = std::sin(t * 4 * M_PI) * 0.5;
    return p;
}

// The over painter runs after the boss, in unscaled canvas coordinates. The lambda holds
// references to the arguments, so it has to run before putBoss returns.
void putBoss(art::Sheet& s, const std::string& name, const BossPose& p,
             const std::function<void(art::Canvas&)>& over = nullptr) {
    addFrame(s, name, kBossW, kBossH, [&](art::Canvas& c) {
        drawBoss(c, p);
        if (over) over(c);
    });
}

// Hand frames: the arm leaves the water at the hand's pivot and reaches along
// +x to the fist. The level sets each reach's sprite (tag 0 of the hand's root)
// at (215, 12), (165, 12), (115, 12) or (65, 12) points from the hand's body,
// far to near, and turns the root so +x points at the hero: so the pivot lies
// that far left of the frame's middle and 12 points below it. The frames are
// as wide as that needs (trimming drops the empty parts), with room beyond
// the fist for the slam's dust.
constexpr double kReachX[4] = {215, 165, 115, 65};  // points, as the level places the reaches
constexpr int kHandH = 320;
constexpr double kPivotX = 200, kPivotY = kHandH / 2.0 + 24;  // pixels from the frame's left and top

int handWidth(int type) { return static_cast<int>(2 * (kPivotX + 2 * kReachX[type])); }

// Draws one step of the strike. n indexes tables of six, so it must be 0 to 5, and reach is the
// distance in pixels from the pivot to the end of the arm at full stretch.
void drawHand(art::Canvas& c, double reach, int n) {
    cairo_t* cr = c.cr();
    const double t = n / 5.0;
    // 0 emerging, 1-2 stretching out, 3 raised, 4 slam, 5 resting on the ground.
    const double extend[6] = {0.2, 0.55, 0.85, 1.0, 1.0, 1.0};
    const double height[6] = {10, 30, 55, 70, 0, 0};
    // For a reach of 760, frame 1 gives 40 + 720 * 0.55 = 436. An extension of 1 gives the reach
    // itself, so the slam lands exactly there.
    double fx = kPivotX + 40 + (reach - 40) * extend[n];
    double h = height[n];
    // The raised fist swells to 54 px, as if it had come nearer to the viewer.
    double fist = 44 + (n == 3 ? 10 : 0);
    Rgba skin = Rgba::hex(0x3f93ad);
    // Shadow of the fist and the arm.
    cairo_save(cr);
    cairo_translate(cr, fx, kPivotY);
    cairo_scale(cr, 1, 0.45);
    // The shadow stays on the ground line while the fist rises, and shrinks with height: 54 * (1 -
    // 70 / 200) = 35.1 when raised, 44 on landing.
    cairo_arc(cr, 0, 0, fist * (1 - h / 200), 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.05, 0.1, 0.15, 0.3);
    cairo_fill(cr);
    // Burst and dust of the slam, under the fist.
    if (n >= 4) {
        drawImpact(c, fx + 10, kPivotY, n == 4 ? 80 : 60, n == 4 ? 0.95 : 0.5);
        for (int k = 0; k < 6; ++k) {
            // Six puffs 60 degrees apart. They move out from 70 to 100 px between frames 4 and 5
            // while fading, with little vertical spread so that they lie flat on the ground.
            double a = k * M_PI / 3 + 0.3;
            c.fillEllipse(fx + 10 + std::cos(a) * (70 + (n - 4) * 30), kPivotY + std::sin(a) * 30, 10, 6,
                          Rgba::hex(0xd9c9a3, n == 4 ? 0.8 : 0.5));
        }
    }
    // The arm, a thick tapering curve with suckers.
    cairo_move_to(cr, kPivotX, kPivotY - 26);
    // The upper edge runs out to the fist and the lower edge comes back, narrowing the arm from 52
    // px at the pivot to 36 at the fist.
    cairo_curve_to(cr, kPivotX + (fx - kPivotX) * 0.35, kPivotY - 40 - h * 0.8,
                   kPivotX + (fx - kPivotX) * 0.7, kPivotY - 20 - h, fx, kPivotY - h - 18);
    cairo_line_to(cr, fx, kPivotY - h + 18);
    cairo_curve_to(cr, kPivotX + (fx - kPivotX) * 0.7, kPivotY + 14 - h, kPivotX + (fx - kPivotX) * 0.35,
                   kPivotY + 16 - h * 0.8, kPivotX, kPivotY + 26);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kPivotY - h - 30, 0, kPivotY - h + 30);
    Rgba hi = skin.lighter(0.3), lo = skin.darker(0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, skin.darker(0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    int suckers = static_cast<int>((fx - kPivotX) / 60);
    // One sucker per 60 px of arm, leaving out both ends. An arm of 184 px gives 3 and draws 2;
    // the shortest, 92 px, gives 1 and draws none.
    for (int k = 1; k < suckers; ++k) {
        double u = k / static_cast<double>(suckers);
        double x = kPivotX + (fx - kPivotX) * u;
        double y = kPivotY - h * std::min(1.0, u * 1.2) + 8;
        cairo_arc(cr, x, y, 7 * (1 - u * 0.3), 0, 2 * M_PI);
        set(cr, Rgba::hex(0xa9dccf));
        cairo_fill(cr);
    }
    // Splash where the arm leaves the water.
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, kPivotX + 10, kPivotY);
        cairo_scale(cr, 1, 0.4);
        // Only the right half of each ring is drawn, because the pivot lies on the canvas's left
        // edge.
        cairo_arc(cr, 0, 0, 30 + k * 16 + t * 20, -M_PI / 2, M_PI / 2);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.7 - k * 0.2);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // The fist.
    cairo_save(cr);
    // The fist's centre is 10 px beyond the arm's end, so the ball covers the blunt cut.
    cairo_translate(cr, fx + 10, kPivotY - h);
    cairo_scale(cr, 1, 0.9);
    cairo_arc(cr, 0, 0, fist, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* fg =
        cairo_pattern_create_radial(fx, kPivotY - h - 20, 5, fx + 10, kPivotY - h, fist * 1.2);
    cairo_pattern_add_color_stop_rgb(fg, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(fg, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, fg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fg);
    set(cr, skin.darker(0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Knuckles.
    for (int k = -1; k <= 2; ++k) {
        // The offsets come to -0.48, -0.16, 0.16 and 0.48 of the fist, so the four knuckles sit
        // evenly about its middle and grow with it.
        cairo_arc(cr, fx + 10 + fist * 0.72, kPivotY - h + k * fist * 0.32 - fist * 0.16, fist * 0.2, 0,
                  2 * M_PI);
        set(cr, skin.lighter(0.1));
        cairo_fill_preserve(cr);
        set(cr, skin.darker(0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

}  // namespace

// Each sheet has its own block, so the first is handed over and destroyed before the second is
// painted.
ART_PAINTER(paintBossIdleAndWatch) {
    {
        art::Sheet s("SpriteSheet/boss_set1_spritesheet.plist");
        for (int n = 0; n <= 19; ++n) putBoss(s, frameName("boss_steady_%05d.png", n), idlePose(n));
        out.sheet(s);
    }
    {
        art::Sheet s("SpriteSheet/boss_set2_spritesheet.plist");
        for (int n = 0; n <= 19; ++n)
            putBoss(s, frameName("boss_discover_down_%05d.png", n), watchPose(n, 0));
        out.sheet(s);
    }
}

ART_PAINTER(paintBossWatchSide) {
    art::Sheet s("SpriteSheet/boss_set3_spritesheet.plist");
    for (int n = 0; n <= 19; ++n)
        putBoss(s, frameName("boss_discover_down_right_%05d.png", n), watchPose(n, 1));
    out.sheet(s);
}

ART_PAINTER(paintBossShocks) {
    art::Sheet s("SpriteSheet/boss_set4_spritesheet.plist");
    // Shock: a powered ball lands; 0-5 also play back and forth as the dying loop.
    for (int n = 0; n <= 8; ++n) {
        BossPose p;
        // The strength e climbs along a quarter sine to 1 at frame 5, then drops by a quarter a
        // frame: 0.75, 0.5, 0.25. Everything else in the shock follows it.
        double e = std::sin(std::min(1.0, n / 5.0) * M_PI / 2) * (n <= 5 ? 1 : 1 - (n - 5) / 4.0);
        p.squash = 1 - 0.12 * e;
        p.wobble = (n % 2 ? 1 : -1) * 8 * e;
        p.flash = 0.7 * e;
        // True for frames 1 to 7, so the eyeOpen set below is seen only on frames 0 and 8.
        p.squeezed = e > 0.3;
        p.eyeOpen = 0.9;
        p.mouth = 0.5 * e;
        p.sweat = e > 0.5;
        p.wave = n / 9.0;
        putBoss(s, frameName("boss_shock_%05d.png", n), p, [&](art::Canvas& c) {
            if (e > 0.2) drawImpact(c, kCX, 310, 30 + 40 * e, e);
            if (e > 0.4) drawDizzyStars(c, kCX, 40, 70, n * 0.8, e);
        });
    }
    // Shock fail: the ball bounces off and the boss smirks.
    for (int n = 0; n <= 8; ++n) {
        BossPose p;
        // e is 0 on the first and last frames, so grin, shake and breathing start and end at rest.
        double t = n / 8.0, e = std::sin(t * M_PI);
        p.grin = e;
        p.eyeOpen = 0.55 - 0.25 * e;
        p.lookY = 0.6;
        p.breathe = std::sin(t * 4 * M_PI) * e;
        p.wobble = std::sin(t * 6 * M_PI) * 4 * e;
        p.wave = t;
        putBoss(s, frameName("boss_shock_fail_%05d.png", n), p, [&](art::Canvas& c) {
            // Fades 1, 0.75, 0.5, 0.25 over the first four frames; the guard ends it before alpha
            // would reach 0.
            if (n < 4) drawSparkles(c, kCX, 300, 40, n, Rgba::hex(0xffffff), 1 - n / 4.0);
        });
    }
    // Wounds: a sore that pulses (frames 0 to 5 growing in glow).
    for (int n = 0; n <= 5; ++n) {
        // Wounds go straight to addFrame, since they are small sprites of their own without the
        // boss's body under them.
        addFrame(s, frameName("boss_hurt_%05d.png", n), 72, 72, [&](art::Canvas& c) {
            cairo_t* cr = c.cr();
            double k = n / 5.0;
            cairo_pattern_t* g = cairo_pattern_create_radial(36, 36, 2, 36, 36, 30);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.4, 0.35, 0.5 + 0.4 * k);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.2, 0.3, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, 36, 36, 30, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // A crack with a bandage cross over it.
            cairo_move_to(cr, 20, 24);
            cairo_line_to(cr, 32, 34);
            cairo_line_to(cr, 28, 40);
            cairo_line_to(cr, 44, 50);
            cairo_set_source_rgba(cr, 0.45, 0.08, 0.12, 0.9);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
            for (int r = 0; r < 2; ++r) {
                cairo_save(cr);
                cairo_translate(cr, 36, 36);
                cairo_rotate(cr, r ? M_PI / 4 : -M_PI / 4);
                // Drawn about the origin and then turned 45 degrees either way. The strip grows
                // from 36 to 40 px as the sore pulses.
                cairo_rectangle(cr, -18 - k * 2, -5, 36 + k * 4, 10);
                cairo_restore(cr);
                cairo_set_source_rgba(cr, 0.98, 0.93, 0.82, 0.95);
                cairo_fill_preserve(cr);
                cairo_set_source_rgba(cr, 0.6, 0.5, 0.4, 1);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        });
    }
    out.sheet(s);
}

ART_PAINTER(paintBossStrike) {
    art::Sheet s("SpriteSheet/boss_set5_spritesheet.plist");
    // Rears up roaring (0-9); 10-12 a roaring laugh played back and forth.
    for (int n = 0; n <= 12; ++n) {
        BossPose p;
        double t = std::min(1.0, n / 9.0);
        p.rise = smooth(t);
        p.angry = true;
        p.eyeOpen = 1;
        p.glow = 1;
        p.lookY = 0.9;
        // The roar is fully open at frame 9, then the laugh steps through 0.75, 0.87 and 0.99
        // while the wobble goes -5, 0, 5.
        p.mouth = n < 10 ? smooth(t) : 0.75 + 0.12 * (n - 10);
        p.wobble = n >= 10 ? (n - 11) * 5.0 : 0;
        p.wave = n / 13.0;
        putBoss(s, frameName("boss_hit_char_down_%05d.png", n), p);
    }
    out.sheet(s);
}

ART_PAINTER(paintBossHand) {
    art::Sheet s("SpriteSheet/boss_set6_spritesheet.plist");
    // Where each reach's fist comes down (type 0 far to 3 near), in pixels from the pivot: the
    // hand is drawn 1.15 times the art, so each fist lands just past the farthest hero its reach
    // is chosen for (9, 7 and 5 m from the hand).
    const double reach[4] = {900, 650, 470, 320};
    const char* pat[4] = {"boss_hand_%05d.png", "boss_hand_s1_%05d.png", "boss_hand_s2_%05d.png",
                          "boss_hand_s3_%05d.png"};
    for (int type = 0; type < 4; ++type)
        for (int n = 0; n <= 5; ++n)
            addFrame(s, frameName(pat[type], n), handWidth(type), kHandH,
                     [&](art::Canvas& c) { drawHand(c, reach[type], n); });
    out.sheet(s);
}
