// Level objects: the ball, gates and bridges with their plates, fast ways,
// stars, area decorations and traps.
#include "level/objects.h"
#include "common/manifest.h"
#include "common/output.h"
#include "level/paint.h"
#include "screens/map_frames.h"

#include <cstdio>

using namespace lvl;

namespace lvl::obj {

// Paints the animated level objects: ball, gates and bridges with their plates, portals, stars,
// area signs and traps. Small functions draw one object on a Canvas for a given frame or progress
// value, and the paint functions loop over the frames, name them and add them to a sheet that goes
// to art::Output last. The drawing functions share the cairo state of the canvas, so a transform,
// clip or group has to be undone before the next shape relies on it. Frame counts in the loops and
// divisors in the drawing functions belong together and must be changed as a pair.
const Rgba kInk = Rgba::hex(0x3a2a2c);

std::string name(const char* pattern, int a) { return art::formatFrame(pattern, a); }
// The pattern must hold exactly two int fields in the order of the arguments:
// "gateDoor_c%02d_%05d.png" with 2 and 7 gives gateDoor_c02_00007.png. snprintf cuts names that
// would not fit in 128 bytes, terminator included.
std::string name2(const char* pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// ---------------------------------------------------------------- ball

// The ball: coral with a cream band and a star spot, so rolling reads clearly.
void ball(Canvas& c, double cx, double cy, double r, double rot, double sx, double sy, double alpha) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // All layers go into a group that is painted once with `alpha`. Fading the layers one by one
    // would let the coral show through the band and the star.
    cairo_push_group(cr);
    cairo_translate(cr, cx, cy);
    // Scaling after the move to the centre squashes the ball about its own middle, so callers must
    // shift cy themselves to keep it on the ground.
    cairo_scale(cr, sx, sy);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    // This inner save covers the clip and the rotation. Its restore leaves the lighting upright
    // while the pattern turns, and lets the outline extend past the circle instead of being cut in
    // half.
    cairo_save(cr);
    cairo_clip(cr);
    c.setColor(Rgba::hex(0xf2584a));
    cairo_paint(cr);
    cairo_rotate(cr, rot);
    // A band across the ball, curved like a seam seen on a sphere.
    cairo_new_path(cr);
    // The band runs to 1.2 r on both sides, past the edge of the ball. The clip trims it, so no
    // blunt ends show at any rotation.
    cairo_move_to(cr, -r * 1.2, -r * 0.25);
    cairo_curve_to(cr, -r * 0.4, -r * 0.55, r * 0.4, -r * 0.55, r * 1.2, -r * 0.25);
    cairo_line_to(cr, r * 1.2, r * 0.15);
    cairo_curve_to(cr, r * 0.4, -r * 0.15, -r * 0.4, -r * 0.15, -r * 1.2, r * 0.15);
    cairo_close_path(cr);
    c.setColor(Rgba::hex(0xfff2d6));
    cairo_fill(cr);
    starPath(cr, r * 0.15, r * 0.5, r * 0.3, r * 0.13);
    c.setColor(Rgba::hex(0xffd23c));
    cairo_fill(cr);
    cairo_restore(cr);
    // Fixed lighting on top of the turning pattern.
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.35, -r * 0.4, r * 0.05, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0, 0.1, 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    // The circle is kept for the outline stroke below. That stroke is made under the squash, so
    // the line gets thinner and thicker with the shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.setColor(Rgba::hex(0x8a2a2a));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Popping the group also undoes the translate and scale made since the push, so the finished
    // picture is painted back in canvas coordinates.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void sparkle(Canvas& c, double x, double y, double r, const Rgba& col) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    starPath(cr, x, y, r, r * 0.3, 4, 0);
    c.setColor(col);
    cairo_fill(cr);
}

void paintBall(art::Output& out) {
    art::Sheet sheet("SpriteSheet/ball_spritesheet.plist");
    const int W = 96;
    const double cx = 48, cy = 48, r = 21;
    // Nine frames turn the pattern by 40 degrees each. Frame 8 is at 320, so frame 0 follows on
    // smoothly and no position is shown twice.
    for (int i = 0; i <= 8; ++i) {
        Canvas c(W, W);
        shadow(c, cx + 3, cy + r * 0.8, r * 0.9, r * 0.4);
        ball(c, cx, cy, r, i * 2 * kPi / 9, 1, 1, 1);
        // Little motion marks behind the rolling ball.
        c.line(cx - r - 10, cy - 6 + (i % 3) * 3, cx - r - 3, cy - 6 + (i % 3) * 3, Rgba::hex(0xffffff, 0.7),
               2.5);
        // The marks trail on the left, for a ball heading right. The upper one cycles through
        // three heights and this one through two, so a pair of heights repeats only after six
        // frames.
        c.line(cx - r - 14, cy + 5 - (i % 2) * 3, cx - r - 5, cy + 5 - (i % 2) * 3, Rgba::hex(0xffffff, 0.5),
               2);
        sheet.add(name("Ball_%05d.png", i), c);
    }
    for (int i = 0; i <= 13; ++i) {  // last bounces before it rests
        Canvas c(W, W);
        // Damping falls from 1 at frame 0 to about 0.02 at frame 13. Squash follows the cosine and
        // lift the sine, so the ball is flattest when it is lowest: frame 0 has squash 0.22 and
        // lift 0.
        double damp = std::exp(-i / 3.5);
        double squash = 0.22 * damp * std::fabs(std::cos(i * 1.3));
        double lift = 10 * damp * std::fabs(std::sin(i * 1.3));
        shadow(c, cx + 3, cy + r * 0.8, r * (0.9 - lift * 0.02), r * 0.4);
        // The dust has alpha 0 at frame 6, so dropping it from frame 7 on causes no jump.
        if (i < 7) {
            double t = i / 6.0;
            for (int k = 0; k < 5; ++k) {
                double a = kPi * (0.15 + 0.175 * k);
                c.fillEllipse(cx + std::cos(a) * (r + 6 + t * 16), cy + r * 0.7 + std::sin(a) * 4,
                              5 * (1 - t) + 2, 4 * (1 - t) + 1.5, Rgba::hex(0xe8dcc0, 0.8 * (1 - t)));
            }
        }
        // A ball squashed to r * (1 - squash) is lowered by r * squash, which keeps its underside
        // at cy + r whenever lift is 0.
        ball(c, cx, cy - lift + r * squash, r, 0.7 * (1 - damp), 1 + squash * 0.6, 1 - squash, 1);
        sheet.add(name("Ball_falling_%05d.png", i), c);
    }
    for (int i = 0; i <= 18; ++i) {  // life runs out: melts into a puddle
        Canvas c(W, W);
        double t = i / 18.0;
        // Full strength up to 0.6 of the sequence, then a straight fade to 0. Frame 11 is the
        // first below 1. All the shapes in this loop are multiplied by it, so frame 18 comes out
        // empty.
        double fade = t < 0.6 ? 1 : 1 - (t - 0.6) / 0.4;
        c.fillEllipse(cx, cy + r * 0.75, r * (0.6 + 1.1 * t), r * (0.25 + 0.3 * t),
                      Rgba::hex(0xd8463c, 0.75 * fade));
        c.fillEllipse(cx - r * 0.3 * t, cy + r * 0.7, r * 0.4 * t, r * 0.12 * t,
                      Rgba::hex(0xffffff, 0.4 * fade));
        double sy = 1 - 0.85 * t, sx = 1 + 0.5 * t;
        // The centre sinks as the ball flattens. At the end it is 0.68 r lower and only 0.15 r
        // high, so it lies in the puddle instead of shrinking in mid-air.
        ball(c, cx, cy + r * (1 - sy) * 0.8, r, 0, sx, sy, fade);
        for (int k = 0; k < 3; ++k) {  // steam
            // Each puff rises three times, a third of a cycle apart. Dropping the whole part sends
            // it back to the bottom, and since it is transparent at the top the jump is not seen.
            double ph = t * 3 + k * 0.33;
            ph -= std::floor(ph);
            c.fillEllipse(cx - 12 + k * 12, cy - 6 - ph * 30, 3 + ph * 4, 3 + ph * 4,
                          Rgba::hex(0xffffff, 0.45 * (1 - ph) * fade));
        }
        sheet.add(name("Ball_melt_%05d.png", i), c);
    }
    for (int i = 0; i <= 5; ++i) {  // bounced off the boss: dented, dazed, shrinking
        Canvas c(W, W);
        double t = i / 5.0;
        // The dent is over once t reaches 0.625. Without the min the sine would turn negative
        // after that and stretch the ball sideways.
        double sq = 0.35 * std::sin(kPi * std::min(1.0, t * 1.6));
        ball(c, cx, cy, r * (1 - 0.3 * t), 0.3, 1 - sq, 1 + sq * 0.4, 1 - 0.35 * t);
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * kPi / 5 + t * 2.5;
            sparkle(c, cx + std::cos(a) * (r + 6 + 10 * t), cy - r * 0.8 + std::sin(a) * 6, 5,
                    Rgba::hex(0xffe060, 1 - 0.5 * t));
        }
        sheet.add(name("boss_hit_ball_%05d.png", i), c);
    }
    for (int i = 0; i <= 10; ++i) {  // a good hit: the ball bursts into sparks
        Canvas c(W, W);
        double t = i / 10.0;
        // Ball and burst overlap in one frame. The burst value is still 0 at frame 5 and 0.2 at
        // frame 6, the last one with the ball, so the sparks seem to come out of it.
        if (i <= 6) {
            double glow = i / 6.0;
            ball(c, cx, cy, r * (1 + 0.15 * glow), 0, 1, 1, 1);
            c.fillEllipse(cx, cy, r * (1 + 0.15 * glow), r * (1 + 0.15 * glow),
                          Rgba::hex(0xfff6c0, 0.7 * glow));
        }
        double burst = std::max(0.0, (t - 0.5) / 0.5);
        if (burst > 0) {
            for (int k = 0; k < 10; ++k) {
                double a = k * 2 * kPi / 10;
                double d = 8 + burst * 36;
                sparkle(c, cx + std::cos(a) * d, cy + std::sin(a) * d, 7 * (1 - burst) + 2,
                        (k % 2 ? Rgba::hex(0xffd23c) : Rgba::hex(0xff7a5a)).withAlpha(1 - 0.8 * burst));
            }
            c.fillEllipse(cx, cy, r * (1 - burst), r * (1 - burst), Rgba::hex(0xffffff, 0.8 * (1 - burst)));
        }
        sheet.add(name("boss_melt_ball_%05d.png", i), c);
    }
    out.sheet(sheet);
}

// ---------------------------------------------------------------- gates and bridges

void stonePost(Canvas& c, double x, double top, double w, double bottom, int key) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // `x` is the middle of the post, `top` and `bottom` are edges. The cap is centred on `top`
    // with radius 0.62 w, so it sticks out above and on both sides.
    cairo_rectangle(cr, x - w / 2, top, w, bottom - top);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.66, 0.64, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.48, 0.46, 0.46);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.setColor(kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Cap in the key colour carries the symbol as well.
    cairo_new_path(cr);
    cairo_arc(cr, x, top, w * 0.62, 0, 2 * kPi);
    fillStroke(cr, keyColour(key), kInk, 2);
    // `key` indexes kKeys directly with no range check. The callers here keep it below
    // kColourKeys.
    drawSymbol(c, kKeys[key].symbol, x, top, w * 0.34);
}

void gateDoor(Canvas& c, int key, int frame) {
    cairo_t* cr = c.cr();
    const double ground = 92, left = 16, right = 112;
    double open = frame / 9.0;
    // The bars drop quickly and then slow down: frame 3 is a third of the time but already 40 of
    // 72. 72 is the bar height, from y = 20 to the ground at 92, so change them together. At frame
    // 9 just the tops of the knobs remain.
    double sink = 72 * (1 - (1 - open) * (1 - open));
    shadow(c, 64, ground, 54, 8);
    // Slot in the ground the bars sink into.
    c.fillRoundRect(left + 6, ground - 5, right - left - 12, 9, 4, Rgba::hex(0x3a3036, 0.8));
    cairo_save(cr);
    // The clip is set before the translate, so it stays at ground level while the bars move down
    // through it. In the other order it would sink with them and hide nothing.
    cairo_rectangle(cr, 0, 0, 128, ground);
    cairo_clip(cr);
    cairo_translate(cr, 0, sink);
    Rgba col = keyColour(key);
    for (int b = 0; b < 6; ++b) {
        double x = left + 12 + b * 14.5;
        cairo_new_path(cr);
        cairo_rectangle(cr, x - 3.5, 20, 7, ground - 20);
        fillStroke(cr, col, col.darker(0.5), 1.6);
        c.fillEllipse(x, 20, 4.5, 4.5, col.lighter(0.3));
    }
    c.fillRoundRect(left + 4, 36, right - left - 8, 8, 3, col.darker(0.25));
    c.fillRoundRect(left + 4, 70, right - left - 8, 8, 3, col.darker(0.25));
    cairo_new_path(cr);
    cairo_arc(cr, 64, 50, 15, 0, 2 * kPi);
    fillStroke(cr, Rgba::hex(0xfdf4e0), kInk, 2.2);
    drawSymbol(c, kKeys[key].symbol, 64, 50, 10, col);
    cairo_restore(cr);
    // Frames 0 and 9 are the resting states and get no dust. In between the sine makes it
    // strongest halfway.
    if (frame > 0 && frame < 9) {  // dust as the bars grind down
        for (int k = 0; k < 6; ++k) {
            double x = left + 10 + k * 18, a = 0.6 * std::sin(kPi * open);
            c.fillEllipse(x, ground - 4 - 4 * open, 6 + 4 * open, 4 + 2 * open, Rgba::hex(0xd8ccb4, a));
        }
    }
    // The posts come last and outside the clip. They cover the ends of the rails, which run from
    // 20 to 108 while the posts take 8 to 24 and 104 to 120.
    stonePost(c, left, 30, 16, ground + 2, key);
    stonePost(c, right, 30, 16, ground + 2, key);
}

void plate(Canvas& c, int key, int frame, bool bridgePlate) {
    cairo_t* cr = c.cr();
    const double cx = 36, cy = 36;
    double press = frame / 5.0;
    shadow(c, cx, cy + 6, 26, 16);
    // This builds a path and draws nothing. Glow, base and button all use it, so they keep the
    // same shape, and `grow` widens it by that many units on each side.
    auto outline = [&](double grow) {
        cairo_new_path(cr);
        if (bridgePlate) {
            double h = 22 + grow;
            cairo_new_sub_path(cr);
            double rr = 7;
            // Four quarter circles are enough for the rounded box, since cairo joins the end of
            // one arc to the start of the next with a straight line.
            cairo_arc(cr, cx + h - rr, cy - h * 0.75 + rr, rr, -kPi / 2, 0);
            cairo_arc(cr, cx + h - rr, cy + h * 0.75 - rr, rr, 0, kPi / 2);
            cairo_arc(cr, cx - h + rr, cy + h * 0.75 - rr, rr, kPi / 2, kPi);
            cairo_arc(cr, cx - h + rr, cy - h * 0.75 + rr, rr, kPi, 1.5 * kPi);
            cairo_close_path(cr);
        } else {
            // The restore undoes the flattening but leaves the path as it is, so a later stroke
            // has an even width all round.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, 1, 0.75);
            cairo_arc(cr, 0, 0, 24 + grow, 0, 2 * kPi);
            cairo_restore(cr);
        }
    };
    if (press > 0) {  // glow ring once pressed
        // The ring is 5.2 outside the plate at frame 1 and 10 at frame 5. It is drawn before the
        // base, so only the part beyond the base edge can be seen.
        outline(4 + 6 * press);
        c.setColor(keyColour(key).lighter(0.4).withAlpha(0.55 * press));
        cairo_fill(cr);
    }
    outline(0);
    fillStroke(cr, bridgePlate ? Rgba::hex(0xa4784c) : Rgba::hex(0x9c9894), kInk, 2);
    // Raised button that sinks when pressed.
    double lift = 5 * (1 - press);
    cairo_save(cr);
    // At rest the button is 4 above the base, fully pressed 1 below. This shift is applied outside
    // the 0.72 scale, so it keeps its full length, and the symbol at the end uses the same offset.
    cairo_translate(cr, 0, -lift + 1);
    // Moving to the centre, scaling and moving back shrinks the outline in place. Scaling alone
    // would pull it towards the canvas corner.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.72, 0.72);
    cairo_translate(cr, -cx, -cy);
    outline(0);
    Rgba col = keyColour(key).darker(0.25 * press);
    fillStroke(cr, col, col.darker(0.5), 2.4);
    cairo_restore(cr);
    drawSymbol(c, kKeys[key].symbol, cx, cy - lift + 1, 9);
}

void bridge(Canvas& c, int key, int frame) {
    cairo_t* cr = c.cr();
    // Vertical deck: 12 planks laid from both banks towards the middle.
    const double x0 = 20, x1 = 76, top = 18, bottom = 142;
    // Integer division gives 0 planks at frame 0 and frame + 1 after that: (12 + 10) / 11 = 2 at
    // frame 1, (132 + 10) / 11 = 12 at frame 11.
    int planks = frame == 0 ? 0 : (frame * 12 + 10) / 11;
    Rgba col = keyColour(key);
    for (int k = 0; k < 12; ++k) {
        // Even numbers count down from the top bank and odd ones up from the bottom, so planks 5
        // and 6 in the middle come last. With 4 planks laid, k = 0, 1, 10 and 11 are drawn.
        int order = k < 6 ? k * 2 : (11 - k) * 2 + 1;  // 0 top, 1 bottom, 2 second from top...
        if (order >= planks) continue;
        // Planks are 9 high at a pitch of 10.3, which leaves a gap of 1.3. The rope lengths below
        // use the same pitch.
        double y = top + 2 + k * 10.3;
        cairo_new_path(cr);
        cairo_rectangle(cr, x0 - 2, y, x1 - x0 + 4, 9);
        Rgba wood = (k % 2) ? Rgba::hex(0xc08a52) : Rgba::hex(0xb47c46);
        fillStroke(cr, wood, Rgba::hex(0x5a3a22), 1.6);
        c.line(x0 + 8, y + 4.5, x0 + 20, y + 4.5, Rgba::hex(0x8a5a32, 0.6), 1.2);
    }
    // Side ropes in the key colour, drawn as far as the planks reach.
    if (planks > 0) {
        // The top bank gets the odd plank. With 5 laid it has 3 and the bottom 2, so the ropes
        // reach down to 50.9 and up to 119.4.
        int topN = (planks + 1) / 2, botN = planks / 2;
        double yTop = std::min(bottom, top + 2 + topN * 10.3), yBot = std::max(top, bottom - 2 - botN * 10.3);
        for (double x : {x0 - 4, x1 + 4}) {
            if (planks >= 12)
                c.line(x, top, x, bottom, col, 4);
            else {
                c.line(x, top, x, yTop, col, 4);
                c.line(x, bottom, x, yBot, col, 4);
            }
        }
    }
    // The anchor posts do not depend on the plank count, so frame 0 shows where an unbuilt bridge
    // will be. Being drawn after the ropes, they cover the rope ends.
    for (double y : {top, bottom})
        for (double x : {x0 - 4, x1 + 4}) {
            shadow(c, x + 2, y + 6, 9, 4);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 8, 0, 2 * kPi);
            fillStroke(cr, Rgba::hex(0x9a6a3e), Rgba::hex(0x4a2e1c), 2);
            cairo_new_path(cr);
            cairo_arc(cr, x, y - 2, 6, 0, 2 * kPi);
            fillStroke(cr, col, col.darker(0.5), 1.5);
        }
    // One symbol plate at each bank.
    for (double y : {top - 4, bottom + 4})
        drawSymbol(c, kKeys[key].symbol, (x0 + x1) / 2, y, 7, col.lighter(0.2));
}

void paintGates(art::Output& out) {
    art::Sheet sheet("SpriteSheet/gate_spritesheet.plist");
    // Each key colour adds 34 frames: 10 for the door, 6 for each of the two plates and 12 for the
    // bridge. The loop limits 9, 5 and 11 are the values at which the drawing functions reach
    // their end state.
    for (int k = 0; k < kColourKeys; ++k) {
        for (int f = 0; f <= 9; ++f) {
            Canvas c(128, 112);
            gateDoor(c, k, f);
            sheet.add(name2("gateDoor_c%02d_%05d.png", k, f), c);
        }
        for (int f = 0; f <= 5; ++f) {
            Canvas c(72, 72);
            plate(c, k, f, false);
            sheet.add(name2("gatePress_c%02d_%05d.png", k, f), c);
            Canvas b(72, 72);
            plate(b, k, f, true);
            sheet.add(name2("bridgePress_c%02d_%05d.png", k, f), b);
        }
        for (int f = 0; f <= 11; ++f) {
            Canvas c(96, 160);
            bridge(c, k, f);
            sheet.add(name2("bridge_c%02d_%05d.png", k, f), c);
        }
    }
    out.sheet(sheet);
}

// ---------------------------------------------------------------- fast ways, stars, decorations

constexpr int kFastWays = 6;
// Both ends of a pair use the entry with their number, so they match in colour. Raising kFastWays
// without adding colours here would leave the new entries at 0.
const uint32_t kPortal[kFastWays] = {0x36c4f0, 0xff6fb4, 0x86d94a, 0xffa43a, 0xae7cff, 0xf2dc40};

void pips(Canvas& c, int n, double cx, double cy, double rx, double ry, const Rgba& col) {
    // n + 1 dots along the front rim number the pair.
    int count = n + 1;
    for (int i = 0; i < count; ++i) {
        // pi/2 is the front of the rim because y grows downwards. Subtracting half the span
        // centres the row: three dots sit at -0.32, 0 and +0.32 rad from the front.
        double a = kPi / 2 + (i - (count - 1) / 2.0) * 0.32;
        double x = cx + std::cos(a) * rx, y = cy + std::sin(a) * ry;
        c.fillEllipse(x, y, 4, 4, Rgba::hex(0xffffff));
        c.strokeEllipse(x, y, 4, 4, col.darker(0.5), 1.5);
    }
}

void fastWayIn(Canvas& c, int n, double phase, double flash, double grow) {
    cairo_t* cr = c.cr();
    const double cx = 44, cy = 44;
    Rgba col = Rgba::hex(kPortal[n]);
    double rx = 34 * grow, ry = 24 * grow;
    shadow(c, cx, cy + 4, rx + 4, ry + 4, 0.3);
    c.fillEllipse(cx, cy, rx + 3, ry + 3, Rgba::hex(0x6e6a70));
    c.fillEllipse(cx, cy, rx, ry, col.darker(0.55));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The arms are computed on a circle of radius rx, and this scale presses them into the oval.
    // The stroke is pressed as well, which suits a surface seen at a slant.
    cairo_scale(cr, 1, ry / rx);
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int s = 0; s <= 30; ++s) {
            double t = s / 30.0;
            // Three arms start 120 degrees apart at the rim and turn by 3.2 rad while the radius
            // shrinks to 0, which gives the whirl. Adding to `phase` spins all of them together.
            double a = phase + arm * 2 * kPi / 3 + t * 3.2;
            double r = rx * (1 - t) * 0.95;
            if (s == 0)
                cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
            else
                cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
        Rgba arc = col.lighter(0.3 + 0.5 * flash);
        cairo_set_source_rgba(cr, arc.r, arc.g, arc.b, 0.95);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    c.fillEllipse(cx, cy, 6 + 10 * flash, 4 + 7 * flash, Rgba::hex(0xffffff, 0.6 + 0.4 * flash));
    c.strokeEllipse(cx, cy, rx, ry, col.lighter(0.2), 3);
    pips(c, n, cx, cy, rx + 1, ry + 1, col);
}

void fastWayOut(Canvas& c, int n, double burst) {
    const double cx = 44, cy = 44;
    Rgba col = Rgba::hex(kPortal[n]);
    shadow(c, cx, cy + 4, 38, 26, 0.3);
    c.fillEllipse(cx, cy, 35, 25, Rgba::hex(0x8a8690));
    c.fillEllipse(cx, cy, 28, 19, col.lighter(0.45));
    c.fillEllipse(cx, cy, 20, 13, col.lighter(0.75));
    // Four chevrons pointing outwards: things come out here.
    for (int k = 0; k < 4; ++k) {
        // The chevrons point right, down, left and up. Vertical parts are shortened by 0.7 so that
        // they lie in the same slanted plane as the oval.
        double a = k * kPi / 2;
        double x = cx + std::cos(a) * 12, y = cy + std::sin(a) * 8;
        double ux = std::cos(a), uy = std::sin(a) * 0.7;
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, x + ux * 6 - uy * 5, y + uy * 6 + ux * 5 * 0.7);
        cairo_line_to(cr, x + ux * 11, y + uy * 11);
        cairo_line_to(cr, x + ux * 6 + uy * 5, y + uy * 6 - ux * 5 * 0.7);
        c.setColor(col.darker(0.3));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    c.strokeEllipse(cx, cy, 35, 25, col.darker(0.2), 3);
    // 0 is the idle state without ring or flash. As burst goes to 1 the ring widens from about 20
    // to 42 while ring and flash fade to nothing, so the end of the burst looks like the idle
    // frame.
    if (burst > 0) {
        double r = 20 + 22 * burst;
        c.strokeEllipse(cx, cy, r, r * 0.7, Rgba::hex(0xffffff, 1 - burst), 5 * (1 - burst) + 1);
        c.fillEllipse(cx, cy, 20, 13, Rgba::hex(0xffffff, 0.8 * (1 - burst)));
    }
    pips(c, n, cx, cy, 36, 26, col);
}

void starFrame(Canvas& c, double cx, double cy, double r, double rot, double alpha, double twinkle) {
    cairo_t* cr = c.cr();
    // The star and its face are faded as one picture, as in ball, so the star does not shine
    // through the eyes. `rot` goes to the star alone, so the face stays upright while the star
    // spins.
    cairo_push_group(cr);
    miniStar(c, cx, cy, r, rot);
    // A cute face makes the star read as a pick-up.
    c.fillEllipse(cx - r * 0.2, cy - r * 0.02, r * 0.07, r * 0.11, kInk);
    c.fillEllipse(cx + r * 0.2, cy - r * 0.02, r * 0.07, r * 0.11, kInk);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.12, r * 0.12, 0.15 * kPi, 0.85 * kPi);
    c.setColor(kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    sparkle(c, cx + r * 0.55, cy - r * 0.55, 4 + 3 * twinkle, Rgba::hex(0xffffff, 0.9));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void powerObj(Canvas& c, bool typeB, int f) {
    cairo_t* cr = c.cr();
    const double cx = 56, cy = 64;
    // There are six frames, so frame 6 would equal frame 0 and the loop closes without a repeated
    // picture.
    double ph = f / 6.0;
    Rgba col = typeB ? Rgba::hex(0x5ac8ff) : Rgba::hex(0xffb43a);
    double pulse = 0.5 + 0.5 * std::cos(2 * kPi * ph);
    c.fillEllipse(cx, cy, 44, 26, col.withAlpha(0.18 + 0.1 * pulse));
    c.strokeEllipse(cx, cy, 44, 26, col.withAlpha(0.8), 3);
    c.strokeEllipse(cx, cy, 34, 20, col.lighter(0.4).withAlpha(0.7), 2);
    // Runes (type A) or sparks (type B) going round the ring.
    for (int k = 0; k < 6; ++k) {
        // Over one loop the marks move by 60 degrees, which is exactly their spacing. Each ends
        // where its neighbour began, so 10 degrees per frame is enough for an endless turn.
        double a = k * 2 * kPi / 6 + ph * 2 * kPi / 6;
        double x = cx + std::cos(a) * 39, y = cy + std::sin(a) * 23;
        if (typeB) {
            cairo_new_path(cr);
            cairo_move_to(cr, x - 3, y - 6);
            cairo_line_to(cr, x + 2, y - 1);
            cairo_line_to(cr, x - 2, y + 1);
            cairo_line_to(cr, x + 3, y + 6);
            c.setColor(Rgba::hex(0xffffff));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        } else {
            c.fillEllipse(x, y, 4, 3, Rgba::hex(0xfff4c0));
        }
    }
    // Rising motes.
    for (int k = 0; k < 5; ++k) {
        // The motes are spread over the cycle by fifths. A mote is transparent when it wraps from
        // the top back to the ring, which hides the jump.
        double t = ph + k / 5.0;
        t -= std::floor(t);
        double x = cx - 28 + k * 14, y = cy - t * 48;
        sparkle(c, x, y, 5 * (1 - t) + 2, col.lighter(0.5).withAlpha(1 - t));
    }
}

void wave(Canvas& c, bool second, int f) {
    cairo_t* cr = c.cr();
    // One full period over the 51 frames, 0 to 50, so the last frame leads straight into the
    // first.
    double ph = 2 * kPi * f / 51.0;
    int rows = second ? 2 : 1;
    for (int row = 0; row < rows; ++row) {
        double base = second ? 24 + row * 20 : 32;
        double amp = second ? 5 : 7;
        double shift = row * 1.7;
        cairo_new_path(cr);
        for (int x = 8; x <= 152; x += 2) {
            // The envelope is 0 at x = 8 and x = 152 and 1 in the middle. It pins both ends of the
            // line, so the wave never touches the canvas sides.
            double env = std::sin(kPi * (x - 8) / 144.0);
            double y = base + amp * env * std::sin(x * 0.07 + ph + shift) - 4 * env * std::sin(ph + shift);
            if (x == 8)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 4);
        // The path is kept so that the same line can get a wide, half transparent blue stroke over
        // the narrow white one.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 0.7, 0.92, 1, 0.5);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {  // foam bubbles drifting along the crest
            // In one loop a bubble moves by three of the six slots, half the width. It lands where
            // another bubble started, so the loop closes. Size and alpha drop at both ends, where
            // bubbles wrap.
            double t = (k + f / 51.0 * 3) / 6.0;
            t -= std::floor(t);
            double x = 14 + t * 132, env = std::sin(kPi * t);
            double y = base + 8 + amp * env * std::sin(x * 0.07 + ph + shift);
            c.fillEllipse(x, y, 2.5 * env + 0.5, 2.5 * env + 0.5, Rgba::hex(0xffffff, 0.8 * env));
        }
    }
}

void jumpSign(Canvas& c, double angle) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    // The chevrons are drawn pointing right, and the canvas is turned about its centre. Negative
    // angles point up because y grows downwards.
    cairo_rotate(cr, angle);
    for (int k = 0; k < 2; ++k) {
        double x = -10 + k * 14;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 8, -14);
        cairo_line_to(cr, x + 6, 0);
        cairo_line_to(cr, x - 8, 14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.55, 0.35, 0.05, 0.55);
        cairo_set_line_width(cr, 11);
        // The wide dark stroke goes first and keeps the path, so the narrower yellow one on top is
        // left with a 2.5 wide border.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 0.9, 0.35, 0.95);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void paintFastWayStars(art::Output& out) {
    art::Sheet sheet("SpriteSheet/fastway_star_spritesheet.plist");
    for (int n = 0; n < kFastWays; ++n) {
        for (int f = 0; f <= 10; ++f) {
            Canvas c(88, 88);
            double flash = f == 0 ? 0 : std::sin(kPi * f / 10.0);
            // Ten steps of 0.62 make 6.2 rad, nearly a full turn, and the flash is back at 0 at
            // frame 10, so the portal ends close to how it began. At the peak it is 12% larger.
            fastWayIn(c, n, f * 0.62, flash, 1 + 0.12 * flash);
            sheet.add(name2("fast_way_%02d_%05d.png", n, f), c);
            Canvas e(88, 88);
            // The product is 0 at frame 0, the idle picture, and then rises from 0.1 to 1 as the
            // burst runs.
            fastWayOut(e, n, f / 10.0 * (f > 0));
            sheet.add(name2("fast_way_%02d_endpt_%05d.png", n, f), e);
        }
    }
    // Stars on a canvas tall enough for the collect flight.
    const int SW = 96, SH = 128;
    const double sx = 48, sy = 64, sr = 21;
    for (int f = 0; f <= 20; ++f) {
        Canvas c(SW, SH);
        // Frames 0 and 1 are the waiting star, with a bob of 1 and a larger twinkle. The collect
        // flight starts at frame 2.
        if (f <= 1) {
            shadow(c, sx, sy + sr * 0.9, sr * 0.8, sr * 0.3);
            starFrame(c, sx, sy - f, sr, 0, 1, f);
        } else {
            double t = (f - 2) / 18.0;
            // The star stays solid until t passes 0.55, which is first the case at frame 12, and
            // then fades to 0 at frame 20.
            double alpha = t < 0.55 ? 1 : 1 - (t - 0.55) / 0.45;
            shadow(c, sx, sy + sr * 0.9, sr * 0.8 * (1 - t), sr * 0.3 * (1 - t), 0.28 * (1 - t));
            for (int k = 0; k < 6; ++k) {
                double a = k * kPi / 3 + t;
                double d = 10 + 30 * t;
                sparkle(c, sx + std::cos(a) * d, sy - 24 * t + std::sin(a) * d * 0.8, 6 * (1 - t) + 1,
                        Rgba::hex(0xfff2a0, 1 - t));
            }
            // The rise reaches its full 34 at t = 0.625, and the min holds it there. The star then
            // hovers while it fades and finishes one whole turn.
            starFrame(c, sx, sy - 34 * std::sin(kPi / 2 * std::min(1.0, t * 1.6)),
                      sr * (1 + 0.35 * std::sin(kPi * t)), t * 2 * kPi, alpha, t);
        }
        sheet.add(name("stars_%05d.png", f), c);
    }
    screens::addEmptyStarFrame(sheet, SW, SH);  // the stage map's unearned star, same canvas
    for (int f = 0; f <= 5; ++f) {              // broken: greyed shards fall apart
        Canvas c(SW, SH);
        cairo_t* cr = c.cr();
        double t = f / 5.0;
        for (int k = 0; k < 3; ++k) {
            // Each shard is the same whole star seen through its own 120 degree wedge, so at frame
            // 0 the three fit together without gaps. The save and restore keep one wedge's clip
            // from cutting the next.
            cairo_save(cr);
            double a = -kPi / 2 + k * 2 * kPi / 3;
            // The shards spread evenly with t but drop with its square, like something falling.
            // The clip is set after this move, so wedge and star travel together.
            cairo_translate(cr, sx + std::cos(a) * 14 * t, sy + std::sin(a) * 6 * t + 18 * t * t);
            cairo_rotate(cr, (k - 1) * 0.6 * t);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, sr * 1.3, a - kPi / 3, a + kPi / 3);
            cairo_close_path(cr);
            cairo_clip(cr);
            cairo_new_path(cr);
            starPath(cr, 0, 0, sr, sr * 0.48);
            fillStroke(cr, Rgba::hex(0xb8b0a0, 1 - 0.7 * t), Rgba::hex(0x605850, 1 - 0.7 * t), 2);
            cairo_restore(cr);
        }
        // The dust alpha is 0.8, 0.5 and 0.2 for frames 0 to 2. At frame 3 the formula would go
        // below 0, so the dust stops here.
        if (f < 3) {
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * kPi / 5;
                c.fillEllipse(sx + std::cos(a) * (sr + 8 * t), sy + std::sin(a) * (sr + 8 * t), 2.5, 2.5,
                              Rgba::hex(0x9a9080, 0.8 - 0.3 * f));
            }
        }
        sheet.add(name("stars_broken_%05d.png", f), c);
    }
    const struct {
        const char* word;
        double angle;
    } dirs[] = {
        {"right", 0}, {"up_right", -kPi / 4}, {"up", -kPi / 2}, {"down_right", kPi / 4}, {"down", kPi / 2}};
    for (const auto& d : dirs) {
        Canvas c(64, 64);
        jumpSign(c, d.angle);
        sheet.add(std::string("senseArea_jump_") + d.word + ".png", c);
    }
    for (int f = 0; f <= 5; ++f) {
        Canvas a(112, 112);
        powerObj(a, false, f);
        sheet.add(name("senseArea_power_typeA_%05d.png", f), a);
        Canvas b(112, 112);
        powerObj(b, true, f);
        sheet.add(name("senseArea_power_typeB_%05d.png", f), b);
    }
    // These 51 frames are one period of wave, which divides by 51.0. A different count here would
    // make the loop jump.
    for (int f = 0; f <= 50; ++f) {
        Canvas a(160, 64);
        wave(a, false, f);
        sheet.add(name("wave5_%05d.png", f), a);
        Canvas b(160, 64);
        wave(b, true, f);
        sheet.add(name("wave6_%05d.png", f), b);
    }
    out.sheet(sheet);
}

// ---------------------------------------------------------------- traps

// Trap canvases: 160 x 200 with the pit at (80, 150), 25 points below the centre.
constexpr int TW = 160, TH = 200;
constexpr double PX = 80, PY = 150;

void pit(Canvas& c) {
    cairo_t* cr = c.cr();
    shadow(c, PX, PY + 6, 50, 30, 0.25);
    // Grassy rim, then the dark water inside.
    for (int k = 0; k < 14; ++k) {
        double a = k * 2 * kPi / 14;
        // The tufts are centred on the edge of the brown oval drawn next. It hides their inner
        // halves and leaves a ragged grass rim.
        c.fillEllipse(PX + std::cos(a) * 42, PY + std::sin(a) * 27, 9, 7,
                      Rgba::hex(k % 2 ? 0x6cbc4a : 0x5aa83e));
    }
    c.fillEllipse(PX, PY, 42, 27, Rgba::hex(0x8a6a44));
    cairo_pattern_t* p = cairo_pattern_create_radial(PX, PY + 6, 4, PX, PY, 38);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.12, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.42, 0.62);
    cairo_new_path(cr);
    // Only the path is flattened. The source is set after the restore, so the gradient keeps its
    // round shape in plain canvas coordinates.
    cairo_save(cr);
    cairo_translate(cr, PX, PY + 2);
    cairo_scale(cr, 1, 0.62);
    cairo_arc(cr, 0, 0, 36, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    c.strokeEllipse(PX - 8, PY + 2, 12, 4, Rgba::hex(0xbfe6ff, 0.6), 1.6);
    c.strokeEllipse(PX + 12, PY + 8, 8, 3, Rgba::hex(0xbfe6ff, 0.45), 1.4);
    // Reeds at the back so it reads as a pond trap.
    for (int k = 0; k < 3; ++k) {
        double x = PX + 26 + k * 6;
        c.line(x, PY - 18, x + 2, PY - 40 - k * 4, Rgba::hex(0x3f7a30), 2.5);
        c.fillEllipse(x + 2, PY - 40 - k * 4, 2.5, 6, Rgba::hex(0x7a4a28));
    }
}

// What sinks is hidden below the pond's middle line, as if under the water.
void clipAboveWater(Canvas& c) {
    // The clip stays active after this returns. Callers must save the cairo state before and
    // restore it after, or everything drawn later on this canvas ends at y = 154.
    cairo_new_path(c.cr());
    cairo_rectangle(c.cr(), 0, 0, TW, PY + 4);
    cairo_clip(c.cr());
}

void splash(Canvas& c, double t) {
    for (int k = 0; k < 7; ++k) {
        // The angles run from pi to 2 pi, the upper half, so drops leave the water upwards. The 30
        // * t * t term then pulls them back down.
        double a = kPi + k * kPi / 6;
        double d = 10 + 30 * t;
        c.fillEllipse(PX + std::cos(a) * d, PY - 4 + std::sin(a) * d * 0.9 + 30 * t * t, 4 * (1 - t) + 1.5,
                      5 * (1 - t) + 1.5, Rgba::hex(0xcdeeff, 0.9 * (1 - t)));
    }
}

void flyTrap(Canvas& c, double jaw, double wobble) {
    cairo_t* cr = c.cr();
    shadow(c, PX, PY + 6, 40, 18, 0.3);
    // Leaves at the base, a curved stem and a head whose jaws open by `jaw` (0 shut, 1 open).
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, PX, PY);
        cairo_curve_to(cr, PX + side * 20, PY - 22, PX + side * 44, PY - 10, PX + side * 46, PY + 2);
        cairo_curve_to(cr, PX + side * 34, PY + 10, PX + side * 14, PY + 8, PX, PY);
        fillStroke(cr, Rgba::hex(0x4fa846), Rgba::hex(0x24502a), 2);
    }
    // The wobble moves the head and the upper end of the stem, while the foot stays fixed at the
    // pit.
    double hx = PX + wobble, hy = 82;
    cairo_new_path(cr);
    cairo_move_to(cr, PX, PY);
    cairo_curve_to(cr, PX - 16, PY - 30, hx + 14, hy + 50, hx, hy + 36);
    cairo_set_source_rgba(cr, 0.14, 0.3, 0.16, 1);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.36, 0.68, 0.3, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    double open = 0.15 + 0.85 * jaw;
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        // Head faces up with its hinge at the bottom, so it snaps at what comes from above.
        cairo_translate(cr, hx, hy + 8);
        cairo_rotate(cr, -kPi / 2);
        cairo_translate(cr, -28, 0);
        cairo_rotate(cr, side * open * 0.55);
        cairo_translate(cr, 28, 0);
        cairo_new_path(cr);
        cairo_move_to(cr, -30, 0);
        cairo_curve_to(cr, -30, side * -32, 30, side * -32, 30, 0);
        cairo_close_path(cr);
        fillStroke(cr, Rgba::hex(0x5cbc4c), Rgba::hex(0x24502a), 2.2);
        cairo_new_path(cr);
        cairo_move_to(cr, -24, 0);
        cairo_curve_to(cr, -24, side * -20, 24, side * -20, 24, 0);
        cairo_close_path(cr);
        c.setColor(Rgba::hex(0xe85a7a));
        cairo_fill(cr);
        for (int t = 0; t < 6; ++t) {  // teeth
            double x = -25 + t * 10;
            cairo_new_path(cr);
            cairo_move_to(cr, x - 3, 0);
            cairo_line_to(cr, x, side * 7);
            cairo_line_to(cr, x + 3, 0);
            c.setColor(Rgba::hex(0xfffbe8));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

// The end of every catch: a cloud covers the trap and thins out to nothing.
void poof(Canvas& c, double t) {
    for (int k = 0; k < 9; ++k) {
        double a = k * 2 * kPi / 9 + 0.3;
        double d = 20 + 26 * t;
        // The puffs shrink with t while they drift outwards and 12 up, and their alpha falls at
        // the same time. The cloud is centred at y = 118, above the pit, to cover the body of the
        // trap.
        double r = (30 - 8 * t) * (1 - 0.6 * t * t);
        double x = PX + std::cos(a) * d, y = 118 + std::sin(a) * d * 1.1 - 12 * t;
        c.fillEllipse(x, y, r, r, Rgba::hex(k % 2 ? 0xf4efe6 : 0xe6e0d6, 0.95 * (1 - t)));
    }
    c.fillEllipse(PX, 118, 40 * (1 - t), 44 * (1 - t), Rgba::hex(0xfaf6ee, 0.95 * (1 - t)));
    for (int k = 0; k < 6; ++k) {
        double a = k * kPi / 3 + t * 2;
        double d = 30 + 40 * t;
        sparkle(c, PX + std::cos(a) * d, 118 + std::sin(a) * d, 7 * (1 - t) + 1.5,
                Rgba::hex(0xffe066, 1 - t));
    }
}

void paintTraps(art::Output& out) {
    art::Sheet sheet("SpriteSheet/trap_spritesheet.plist");
    {
        Canvas c(TW, TH);
        pit(c);
        sheet.add("trap_steady.png", c);
        Canvas f(TW, TH);
        flyTrap(f, 1, 0);
        sheet.add("trap_steady_fly.png", f);
        // Nothing is drawn on this canvas on purpose of its name: a blank frame of the same size
        // as the other traps.
        Canvas e(TW, TH);
        sheet.add("trap_transparents.png", e);
    }
    // The hero (or a ground enemy) sinks into the pond.
    auto sinking = [&](Canvas& c, int f, int kind) {
        // The pit is painted before the clip and the splash after the restore, so only the body is
        // cut at the water line. `kind` 0 is the hero, and the other values go to miniEnemy.
        pit(c);
        double t = f / 5.0;
        cairo_save(c.cr());
        clipAboveWater(c);
        double y = 104 + 52 * t;
        if (kind == 0)  // at the size of his level sprite, feet in the pond, sinking out of sight
            miniHero(c, PX, 119 + 56 * t, 15.0 / 24, false);
        else
            miniEnemy(c, kind, PX, y + 8, 0.95);
        cairo_restore(c.cr());
        // The splash starts at frame 2. With 3.5 as divisor it reaches 0.86 at frame 5, so the
        // drops are still faintly visible when the sinking ends.
        if (f >= 2) splash(c, (f - 2) / 3.5);
    };
    // Frames 0 to 5 sink the hero and 6 to 15 show the cloud alone, without the pond. The cloud's
    // progress stops at 9 / 9.5, so the last frame is almost clear.
    for (int f = 0; f <= 15; ++f) {
        Canvas c(TW, TH);
        if (f <= 5)
            sinking(c, f, 0);
        else
            poof(c, (f - 6) / 9.5);
        sheet.add(name("trap_actor_%05d.png", f), c);
    }
    for (int kind = 1; kind <= 4; ++kind) {
        // Enemy frames start at 1, so the first one is already a fifth of the way down. There are
        // no cloud frames in this strip.
        for (int f = 1; f <= 5; ++f) {
            Canvas c(TW, TH);
            if (kind == 3) {  // the flying enemy is snapped up by the plant
                double t = (f - 1) / 4.0;
                // The jaw value goes 1, 0.7, 0.35, 0, 0 over frames 1 to 5. The max is needed for
                // frame 5, where the formula alone gives -0.35.
                double jaw = f <= 2 ? 1.0 - 0.3 * (f - 1) : std::max(0.0, 0.7 - (f - 2) * 0.35);
                flyTrap(c, jaw, f >= 4 ? (f % 2 ? 3 : -3) : 0);
                // The enemy comes down from y = 30 to 54 in the first two frames. From frame 3 on
                // only the wing tip below is drawn.
                if (f <= 2) miniEnemy(c, 3, PX, 30 + 24 * t * 4, 0.8);
                if (f >= 3) {  // a wing tip still sticking out
                    // This repeats the wobble passed to flyTrap, -3 at frame 4 and 3 at frame 5,
                    // so the wing shakes with the head. Keep the two expressions the same.
                    double wx = PX + (f >= 4 ? (f % 2 ? 3 : -3) : 0) + 4;
                    c.fillEllipse(wx, 50, 6, 9, Rgba::hex(0xe6f6ff, 0.9));
                    c.strokeEllipse(wx, 50, 6, 9, kInk.withAlpha(0.5), 1.2);
                }
            } else {
                sinking(c, f, kind);
            }
            sheet.add(name2("trap_enemy%d_%05d.png", kind, f), c);
        }
    }
    // Kind badges shown on the off-screen pointers of traps.
    for (int fly = 0; fly <= 1; ++fly) {
        Canvas c(96, 96);
        c.fillEllipse(48, 48, 40, 40, Rgba::hex(0xfff8ea));
        c.strokeEllipse(48, 48, 40, 40, Rgba::hex(0x4a8a3a), 5);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, 48, 48);
        cairo_scale(cr, 0.42, 0.42);
        // Read from the bottom up: the chosen point of the trap canvas, (80, 112) for the plant or
        // (80, 144) for the pond, moves to the origin, is scaled by 0.42 and lands on the badge
        // centre (48, 48). The trap functions can then draw in their usual coordinates.
        cairo_translate(cr, -PX, -(fly ? 112 : PY - 6));
        if (fly)
            flyTrap(c, 1, 0);
        else
            pit(c);
        cairo_restore(cr);
        sheet.add(fly ? "trap_indicator_steady_fly.png" : "trap_indicator_steady.png", c);
    }
    out.sheet(sheet);
}

}  // namespace lvl::obj

using namespace lvl::obj;

// The entry points stand outside lvl::obj and reach the paint functions through the using
// directive above. Each fills one sheet and needs nothing from the others, so their order does not
// matter.
ART_PAINTER(paintLevelBall) { paintBall(out); }
ART_PAINTER(paintLevelGates) { paintGates(out); }
ART_PAINTER(paintLevelFastWayStars) { paintFastWayStars(out); }
ART_PAINTER(paintLevelTraps) { paintTraps(out); }
