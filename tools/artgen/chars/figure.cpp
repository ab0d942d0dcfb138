/*
 * Paints cartoon characters, a winged bug and small effects such as shadows, stars and ripples
 * with cairo, and stores finished frames in a sheet. A facing word becomes a yaw angle, where 0
 * looks at the viewer, a quarter turn looks right and a half turn looks away. Cairo has no depth
 * test, so the big drawing functions project the body axes onto the screen, work out which parts
 * are farther away, and paint those first. Small helpers share the context's current path: one
 * call builds a shape, and the next fills and strokes it, leaving the path empty again. A piece
 * that forgets to consume its path would leak into the next shape.
 */
#include "chars/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chars {

// Order matters: index i stands for a yaw of i * 45 degrees, from 0 for "down" to 180 for "up",
// matching yawFor. The angry list keeps the same order, so one index picks the same facing in
// both. Left-hand facings have no entry here.
const char* const kWords[5] = {"down", "down_right", "right", "up_right", "up"};
const char* const kAngryWords[5] = {"angry_down", "angry_down_right", "angry_right", "angry_up_right",
                                    "angry_up"};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// An S-curve with zero slope at both ends, so motion eases in and out. For example 0.25 gives
// 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5. Input outside 0..1 is clamped first, because the cubic
// would turn back there.
double smooth(double v) {
    v = clamp01(v);
    return v * v * (3 - 2 * v);
}
// t is not clamped, so values outside 0..1 run past a or b. Callers that need to stay between the
// ends must limit t first, for instance with clamp01.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Strips a leading "angry_" so both word lists map to the same angles: "angry_up_right" becomes
// "up_right" and returns 135 degrees in radians. A word that matches none of the tests falls
// through to 0, the same as "down".
double yawFor(const std::string& word) {
    std::string w = word.rfind("angry_", 0) == 0 ? word.substr(6) : word;
    if (w == "down_right") return M_PI / 4;
    if (w == "right") return M_PI / 2;
    if (w == "up_right") return 3 * M_PI / 4;
    if (w == "up") return M_PI;
    return 0;
}

// The pattern is a printf format and must take a string first and an int second, since the
// compiler can't check it here. Names longer than 159 characters are cut to fit the buffer.
std::string frameName(const char* pattern, const std::string& word, int n) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, word.c_str(), n);
    return buf;
}

// Variant for patterns with a single int conversion. A pattern that also holds %s must go to the
// other overload, or snprintf would read the int as a string pointer.
std::string frameName(const char* pattern, int n) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// The callback runs to its end before the canvas goes to the sheet, so it may safely capture the
// caller's locals by reference, and what it paints is what gets stored.
void addFrame(art::Sheet& sheet, const std::string& name, int w, int h,
              const std::function<void(art::Canvas&)>& paint) {
    art::Canvas c(w, h);
    paint(c);
    sheet.add(name, c);
}

namespace {

// A screen vector: y grows downwards, so raising something means subtracting from y.
struct V {
    double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator*(V a, double k) { return {a.x * k, a.y * k}; }

// Screen directions of a character's forward and sideways axes: the ground is
// seen from above at an angle, so depth is squeezed.
V forwardOf(double yaw) { return {std::sin(yaw), std::cos(yaw) * 0.45}; }
// The forward axis turned a quarter, with the same 0.45 squeeze. At yaw 0 it is (1, 0); at yaw 90
// degrees it is (0, -0.45), so the +1 side of a character facing right lies farther up the screen,
// away from the viewer. The depth sorting below relies on this sign.
V lateralOf(double yaw) { return {std::cos(yaw), -std::sin(yaw) * 0.45}; }

// Adds an ellipse to the current path without painting it. The radii are kept at 0.05 or more
// because a zero scale can't be inverted and would put the cairo context into an error state. The
// transform is restored before anyone strokes, so the outline keeps an even width; the path itself
// survives the restore.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.05), std::max(ry, 0.05));
    // Starts a separate subpath, otherwise the arc would be joined by a line to any earlier point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void set(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Fill the current path with a soft top-left light and a darker outline.
void shade(cairo_t* cr, const Rgba& c, double cx, double cy, double r, double lineW = 1.6) {
    // The inner circle sits up and to the left of the centre, which places the highlight there.
    // Here cx, cy and r size only the gradient; the shape is whatever path the caller has built,
    // so r may differ from the shape's real size.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.45, r * 0.1, cx, cy, r * 1.25);
    Rgba hi = c.lighter(0.28), lo = c.darker(0.22);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, c.a);
    cairo_set_source(cr, g);
    // Keeps the path so that the stroke below can outline the same shape; the stroke then clears
    // it for the next piece.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so ours can be dropped at once.
    cairo_pattern_destroy(g);
    Rgba o = c.darker(0.55);
    set(cr, o.withAlpha(0.9 * c.a));
    cairo_set_line_width(cr, lineW);
    cairo_stroke(cr);
}

// Same path contract and outline colour as shade, but with one even fill, for small parts.
void flatFill(cairo_t* cr, const Rgba& c, double lineW = 1.4) {
    set(cr, c);
    cairo_fill_preserve(cr);
    set(cr, c.darker(0.55).withAlpha(0.9 * c.a));
    cairo_set_line_width(cr, lineW);
    cairo_stroke(cr);
}

// Glow adds a mild lightening of at most 0.12 per unit, then flash lightens the result by its full
// value. Zero or negative values leave the colour alone.
Rgba tint(const Rgba& c, const Pose& p) {
    Rgba r = c;
    if (p.glow > 0) r = r.lighter(0.12 * p.glow);
    if (p.flash > 0) r = r.lighter(p.flash);
    return r;
}

// Draws one eye centred on x, y. er is the base radius, and squeeze narrows only the horizontal
// extent, so an eye near the edge of the head looks foreshortened. side is -1 or 1 and decides
// which end of the brow is the inner one. Closed, Happy and Dizzy return early and therefore get
// no white, pupil or brow, even when the pose is angry.
void drawEye(cairo_t* cr, double x, double y, double er, double squeeze, const Build& b, const Pose& p,
             int side) {
    double w = er * squeeze;
    switch (p.eyes) {
        case Eyes::Closed:
            cairo_move_to(cr, x - w, y);
            cairo_curve_to(cr, x - w * 0.5, y + er * 0.6, x + w * 0.5, y + er * 0.6, x + w, y);
            set(cr, b.eye);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            return;
        case Eyes::Happy:
            cairo_move_to(cr, x - w, y + er * 0.3);
            cairo_curve_to(cr, x - w * 0.5, y - er * 0.7, x + w * 0.5, y - er * 0.7, x + w, y + er * 0.3);
            set(cr, b.eye);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            return;
        case Eyes::Dizzy: {
            set(cr, b.eye);
            cairo_set_line_width(cr, 1.3);
            // A spiral of 14 points, 0.9 radians apart, so it makes nearly two turns (13 * 0.9 =
            // 11.7 radians) while growing from 0 to about er. Adding side to the angle starts the
            // two eyes at different rotations.
            for (int k = 0; k < 14; ++k) {
                double a = k * 0.9 + side, rr = er * 1.1 * k / 14.0;
                double px = x + std::cos(a) * rr * squeeze, py = y + std::sin(a) * rr;
                if (k == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            cairo_stroke(cr);
            return;
        }
        default:
            break;
    }
    // From here on rx and ry belong to the white of the eye, and the pupil offset and brow height
    // follow from them. Wide ends at a ry of 1.5 * er, Squint and Glare at 0.72 * er.
    double ry = er * 1.2, rx = w;
    if (p.eyes == Eyes::Wide) {
        ry *= 1.25;
        rx *= 1.15;
    }
    if (p.eyes == Eyes::Squint || p.eyes == Eyes::Glare) ry *= 0.6;
    ellipse(cr, x, y, rx, ry);
    set(cr, Rgba::hex(0xffffff));
    cairo_fill_preserve(cr);
    set(cr, b.eye.withAlpha(0.6));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    double pr = er * (p.eyes == Eyes::Wide ? 0.5 : 0.78);
    // The look offset is a fraction of the white's own radii: lookX = 1 moves the pupil by 35% of
    // rx. A narrowed eye thus also shifts its pupil less.
    double px = x + p.lookX * rx * 0.35, py = y + p.lookY * ry * 0.3 + er * 0.1;
    ellipse(cr, px, py, pr * squeeze, pr * (p.eyes == Eyes::Squint || p.eyes == Eyes::Glare ? 0.7 : 1.0));
    set(cr, p.angry && p.eyes == Eyes::Glare ? Rgba::hex(0x8a1010) : b.eye);
    cairo_fill(cr);
    // The glint sits up and left of the pupil's centre and moves with it, so it must come after
    // the pupil fill.
    ellipse(cr, px - pr * 0.3, py - pr * 0.35, pr * 0.35, pr * 0.35);
    set(cr, Rgba::hex(0xffffff, 0.9));
    cairo_fill(cr);
    // Brows: angry slopes down to the middle, sad up.
    if (p.angry || p.eyes == Eyes::Angry || p.eyes == Eyes::Glare || p.eyes == Eyes::Sad) {
        // Positive y is down, so with 1 the inner end sits 2.2 below the base line and the outer
        // end 1.5 above it; -1 flips both. The choice looks at the eyes alone, so Sad eyes keep
        // their raised inner ends in an angry pose too.
        double inner = p.eyes == Eyes::Sad ? -1 : 1;
        double yi = y - ry - 1.5 + inner * 2.2, yo = y - ry - 1.5 - inner * 1.5;
        // side -1 is the character's screen-left eye: its inner end is on the right.
        double xi = x + (side < 0 ? rx : -rx), xo = x + (side < 0 ? -rx : rx);
        cairo_move_to(cr, xo, yo);
        cairo_line_to(cr, xi, yi);
        set(cr, b.eye);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// s sets the size and squeeze narrows the width as the head turns. Width, cap and colour are set
// up front for the line mouths; the filled ones switch the colour to fill and then go back to ink
// for the outline.
void drawMouth(cairo_t* cr, double x, double y, double s, double squeeze, const Pose& p, const Rgba& ink) {
    double w = s * squeeze;
    set(cr, ink);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (p.mouth) {
        case Mouth::Smile:
            cairo_move_to(cr, x - w, y - s * 0.2);
            cairo_curve_to(cr, x - w * 0.4, y + s * 0.5, x + w * 0.4, y + s * 0.5, x + w, y - s * 0.2);
            cairo_stroke(cr);
            break;
        case Mouth::Grin:
            cairo_move_to(cr, x - w * 1.2, y - s * 0.3);
            cairo_curve_to(cr, x - w * 0.5, y + s * 0.9, x + w * 0.5, y + s * 0.9, x + w * 1.2, y - s * 0.3);
            // Closing the curve gives a straight upper edge, so the grin can be filled as an area.
            cairo_close_path(cr);
            set(cr, Rgba::hex(0x7a2320));
            cairo_fill_preserve(cr);
            set(cr, ink);
            cairo_stroke(cr);
            break;
        case Mouth::Open:
        case Mouth::O:
            ellipse(cr, x, y + s * 0.15, w * (p.mouth == Mouth::O ? 0.5 : 0.8),
                    s * (p.mouth == Mouth::O ? 0.55 : 0.6));
            set(cr, Rgba::hex(0x6a1f1c));
            cairo_fill_preserve(cr);
            set(cr, ink);
            cairo_stroke(cr);
            break;
        case Mouth::Flat:
            cairo_move_to(cr, x - w * 0.7, y + s * 0.1);
            cairo_line_to(cr, x + w * 0.7, y + s * 0.1);
            cairo_stroke(cr);
            break;
        case Mouth::Frown:
            cairo_move_to(cr, x - w, y + s * 0.4);
            cairo_curve_to(cr, x - w * 0.4, y - s * 0.3, x + w * 0.4, y - s * 0.3, x + w, y + s * 0.4);
            cairo_stroke(cr);
            break;
        case Mouth::Teeth:
            // Enlarges the local copies only. The box then runs from 0.25 * s above y to 0.55 * s
            // below it, the same two heights the dividers use.
            w *= 1.5;
            s *= 1.4;
            cairo_rectangle(cr, x - w, y - s * 0.25, 2 * w, s * 0.8);
            set(cr, Rgba::hex(0xfaf6ee));
            cairo_fill_preserve(cr);
            set(cr, ink);
            cairo_stroke(cr);
            // Three dividers at -w/2, 0 and w/2 split the box into four teeth. All go into one
            // path and are stroked together with a thinner line.
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, x + k * w * 0.5, y - s * 0.25);
                cairo_line_to(cr, x + k * w * 0.5, y + s * 0.55);
            }
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            break;
        case Mouth::Wavy:
            cairo_move_to(cr, x - w, y);
            // Steps of w/2 lead from x - w to x + w in four moves. Odd points drop by 0.35 * s and
            // even ones return to y, which gives a W shape.
            for (int k = 1; k <= 4; ++k) cairo_line_to(cr, x - w + k * w * 0.5, y + ((k & 1) ? s * 0.35 : 0));
            cairo_stroke(cr);
            break;
    }
}

}  // namespace

// A round gradient drawn under a vertical scale of 0.42, so both the disc and its fade flatten
// into a ground ellipse. It reaches zero alpha at rx, so no hard edge shows.
void drawShadow(art::Canvas& c, double x, double y, double rx, double alpha) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.42);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.08, 0.1, 0.38 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.1, 0.08, 0.1, 0.25 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.08, 0.1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Paints a character standing at footX, footY. Inside, the origin is the ground point between the
// feet and up is negative y, in the units of Build. The order is halo, feet, far arms, body, head
// with its extras, near arms; changing it changes what hides what.
void drawFigure(art::Canvas& c, double footX, double footY, const Build& b, const Pose& p) {
    cairo_t* cr = c.cr();
    // Painted before the group and the water clip, so neither affects it, which is why alpha is
    // passed on its own. Lift shrinks it: 20 gives 75% of the radius, and 40 or more stays at
    // half. Once sink reaches 0.6 there is no shadow.
    if (p.shadow && p.sink < 0.6)
        drawShadow(c, footX + p.dx, footY, b.bodyW * 0.7 * p.scale * (1 - std::min(p.lift, 40.0) / 80),
                   p.alpha);

    cairo_save(cr);
    // Sinking: the figure goes down through the water line at its feet.
    double waterY = footY + 1;
    // The clip keeps only what lies above the water line. The figure is later moved down by sink,
    // so its lower part disappears as it passes the line.
    if (p.sink > 0) {
        cairo_rectangle(cr, 0, 0, c.width(), waterY);
        cairo_clip(cr);
    }
    // Everything up to the matching pop is collected in a separate layer and faded once at the
    // end. Fading each part by itself would let the body show through the arms and the head. The
    // transforms below are undone by the pop.
    cairo_push_group(cr);
    // A sink of 1 lowers the figure by legs, body and 2.2 head radii, multiplied by scale because
    // this shift happens before the scaling.
    cairo_translate(cr, footX + p.dx,
                    footY - p.lift + p.sink * (b.legLen + b.bodyH + b.headR * 2.2) * p.scale);
    cairo_scale(cr, p.scale, p.scale);
    double midY = -(b.legLen + b.bodyH * 0.5);
    // Spin turns around the middle of the body, so the origin moves there and back. Lean and
    // squash come after it and work around the ground point instead, so a leaning or squashed
    // figure keeps its feet in place.
    if (p.spin != 0) {
        cairo_translate(cr, 0, midY);
        cairo_rotate(cr, p.spin);
        cairo_translate(cr, 0, -midY);
    }
    cairo_rotate(cr, p.lean);
    cairo_scale(cr, 1, p.squash);

    const double yaw = p.yaw;
    V fwd = forwardOf(yaw), lat = lateralOf(yaw);
    Rgba skin = tint(b.skin, p), outfit = tint(b.outfit, p), accent = tint(b.accent, p),
         hair = tint(b.hair, p);
    Rgba boots = tint(b.outfit.darker(0.35), p);

    // Glow halo of the charged pose.
    if (p.glow > 0) {
        // Painted first, so every body part covers it and it shows as a rim around the figure.
        double gy = midY - b.headR * 0.6;
        cairo_pattern_t* g = cairo_pattern_create_radial(0, gy, 2, 0, gy, b.headR * 2.6);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.5, 0.75 * p.glow);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.8, 0.3, 0.4 * p.glow);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, gy, b.headR * 2.6, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }

    // Feet, farther first.
    struct Foot {
        V pos;
        // Larger means nearer to the viewer.
        double depth;
    } feet[2];
    double spread = b.bodyW * 0.26;
    for (int k = 0; k < 2; ++k) {
        int i = k ? 1 : -1;
        // The two feet are half a cycle apart, so one swings forward while the other goes back.
        double ph = p.phase + (i > 0 ? 0 : M_PI);
        double swing = std::sin(ph) * p.stride * b.legLen * 1.3;
        // The foot rises only while cos(ph) is positive, which is when sin(ph) is growing: with a
        // positive stride it lifts on the way forward and stays on the ground on the way back.
        double up = std::max(0.0, std::cos(ph)) * p.stride * 3.5;
        V pos = lat * (i * spread) + fwd * swing;
        pos.y -= up;
        // The sideways axis decides in side views. Facing straight down or up, lat.y is
        // practically zero, so the small swing term breaks the tie and puts the foot that is lower
        // on the screen in front.
        feet[k] = {pos, lat.y * i + fwd.y * swing * 0.01};
    }
    if (feet[0].depth > feet[1].depth) std::swap(feet[0], feet[1]);
    double hipY = -b.legLen - p.bob;
    V bodyC{0, -b.legLen - b.bodyH * 0.45 - p.bob};
    // Without a robe the legs show from hip to boot. With one, only the boots are drawn, pulled in
    // a little and before the robe, so its hem can hang over them.
    if (!b.robe) {
        for (auto& f : feet) {
            cairo_move_to(cr, f.pos.x * 0.7, hipY);
            cairo_line_to(cr, f.pos.x, f.pos.y - 1.5);
            set(cr, boots.darker(0.1));
            cairo_set_line_width(cr, b.footR * 1.3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            // The boot is pushed 1.5 units towards the facing and gets up to 30% wider in side
            // view, so it reads as pointing that way.
            ellipse(cr, f.pos.x + fwd.x * 1.5, f.pos.y + fwd.y * 1.5,
                    b.footR * (1.0 + std::fabs(fwd.x) * 0.3), b.footR * 0.72);
            flatFill(cr, boots, 1.2);
        }
    } else {
        for (auto& f : feet) {
            ellipse(cr, f.pos.x * 0.8, f.pos.y - 0.5, b.footR * 0.9, b.footR * 0.55);
            flatFill(cr, boots, 1.0);
        }
    }

    // Arms: hand positions.
    struct Arm {
        V shoulder, hand;
        double depth;
        int side;
    } arms[2];
    // The "R" arm is the throwing arm: the one nearer the viewer when the
    // character faces right, so the ball stays in sight.
    const int throwSide = std::sin(yaw) > 0.3 ? -1 : 1;
    for (int k = 0; k < 2; ++k) {
        int i = k ? 1 : -1;
        // raiseR follows the throwing side, not a fixed side of the body. For the three right-hand
        // facings that is i = -1, for "down" and "up" it is i = 1, and raiseL goes to the other
        // arm.
        double raise = i == throwSide ? p.raiseR : p.raiseL;
        // A raise of 0 lets the arm hang, 0.5 makes it level and 1 points it straight up, since
        // cos(a) goes from 1 through 0 to -1 and is added to y.
        double a = raise * M_PI;
        V shoulder = bodyC + lat * (i * b.bodyW * 0.44);
        shoulder.y -= b.bodyH * 0.18;
        V side = lat * (double)i;
        // The level part of the reach is shared out: armOut = 1 sends it all sideways, 0 all along
        // the facing. armBack turns the forward share around, since 1 - 2 * armBack goes from 1
        // through 0 at one half to -1.
        V dir = side * (std::sin(a) * p.armOut) +
                fwd * (std::sin(a) * (1 - p.armOut) * 1.6 * (1 - 2 * p.armBack));
        dir.y -= std::cos(a) * -1.0;  // hanging is +y
        // Offset by half a cycle from the foot on the same side, so arms and legs swing in
        // opposition. The swing dies out as the arm is raised, which keeps a throwing pose steady
        // while walking.
        double swing = std::sin(p.phase + (i > 0 ? M_PI : 0)) * p.armSwing * (1 - raise);
        // The arm stretches by up to 35% when raised. A hanging hand is moved 1.5 units outwards,
        // and that offset fades with raise.
        V hand = shoulder + dir * (b.armLen * (1 + 0.35 * raise)) + fwd * (swing * b.armLen * 0.7) +
                 side * (1.5 * (1 - raise));
        arms[k] = {shoulder, hand,
                   lat.y * i - (raise > 0.3 ? fwd.y * std::sin(a) * (1 - p.armOut) * (1 - 2 * p.armBack) : 0),
                   i};
    }
    auto drawArm = [&](const Arm& a) {
        cairo_move_to(cr, a.shoulder.x, a.shoulder.y);
        cairo_line_to(cr, a.hand.x, a.hand.y);
        set(cr, outfit.darker(0.12));
        cairo_set_line_width(cr, b.handR * 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        ellipse(cr, a.hand.x, a.hand.y, b.handR, b.handR);
        flatFill(cr, skin, 1.2);
        // The ball uses the same context, so it follows the figure's transform and fades with its
        // layer. It is drawn after the hand and covers its upper part.
        if (p.ballInHand && a.side == throwSide)
            drawBall(c, a.hand.x, a.hand.y - b.handR, b.handR * 1.5, p.glow);
    };
    // Arms clearly on the far side go under the body. The loop near the end tests the exact
    // opposite, so each arm is drawn once. With hanging arms, facing right gives depths of -0.45
    // and 0.45, one on each side of the body; facing down gives 0 for both, so both end up in
    // front.
    for (auto& a : arms)
        if (a.depth < -0.15) drawArm(a);

    // Body.
    if (b.robe) {
        // One closed outline: down the left edge, along the hem, then back up the right edge in
        // mirrored curves.
        cairo_move_to(cr, -b.bodyW * 0.36, bodyC.y - b.bodyH * 0.45);
        cairo_curve_to(cr, -b.bodyW * 0.6, bodyC.y + b.bodyH * 0.2, -b.bodyW * 0.75, hipY + b.legLen * 0.6,
                       -b.bodyW * 0.7, hipY + b.legLen * 0.7);
        // Seven hem points run from -0.7 to 0.7 body widths. Odd ones are 2 units higher for a
        // ragged edge, and the phase term makes the hem ripple as the character walks.
        for (int k = 0; k <= 6; ++k) {
            double x = -b.bodyW * 0.7 + k * b.bodyW * 1.4 / 6;
            double wav = std::sin(k * 1.7 + p.phase * 2) * 1.5 + ((k & 1) ? -2.0 : 0.0);
            cairo_line_to(cr, x, hipY + b.legLen * 0.7 + wav);
        }
        cairo_curve_to(cr, b.bodyW * 0.75, hipY + b.legLen * 0.6, b.bodyW * 0.6, bodyC.y + b.bodyH * 0.2,
                       b.bodyW * 0.36, bodyC.y - b.bodyH * 0.45);
        cairo_close_path(cr);
        shade(cr, outfit, bodyC.x, bodyC.y, b.bodyH);
    } else {
        ellipse(cr, bodyC.x, bodyC.y, b.bodyW * 0.5, b.bodyH * 0.55);
        shade(cr, outfit, bodyC.x, bodyC.y, b.bodyH * 0.6);
        // Belt or sash in the accent colour.
        cairo_save(cr);
        // shade has consumed the path, so the same ellipse is built again as a clip. The band is
        // drawn wider than the body and trimmed to its curve; the restore afterwards lifts the
        // clip.
        ellipse(cr, bodyC.x, bodyC.y, b.bodyW * 0.5, b.bodyH * 0.55);
        cairo_clip(cr);
        cairo_rectangle(cr, -b.bodyW, bodyC.y + b.bodyH * 0.12, b.bodyW * 2, b.bodyH * 0.16);
        set(cr, accent.darker(0.15));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // True for "down", "down_right" and "right" (cosines 1, 0.71 and 0), false for "up_right" at
    // -0.71 and "up". The scarf knot uses the same limit.
    if (b.feature == Feature::Horns && std::cos(yaw) > -0.3) {
        // Badge on the guard's chest.
        V bp = bodyC + fwd * (b.bodyW * 0.2);
        // Narrows as the body turns away but keeps at least 30% of its width, so it is still
        // visible in side view.
        ellipse(cr, bp.x + std::sin(yaw) * 3, bp.y - 1, 3.2 * std::max(0.3, std::cos(yaw)), 3.2);
        flatFill(cr, Rgba::hex(0xf2c84b), 1.0);
    }

    // The friends' red scarf: a band at the neck with a knot at the front.
    if (b.feature == Feature::Hero || b.feature == Feature::Follower) {
        double ny = bodyC.y - b.bodyH * 0.42;
        ellipse(cr, 0, ny, b.bodyW * 0.42, 3.4);
        flatFill(cr, accent, 1.2);
        if (std::cos(yaw) > -0.3) {
            V knot = V{0, ny + 2} + fwd * (b.bodyW * 0.35);
            ellipse(cr, knot.x, knot.y, 2.8, 2.4);
            flatFill(cr, accent.darker(0.08), 1.0);
        }
    }

    // Head.
    double hr = b.headR, hry = b.headR * b.headSquash;
    V headC = bodyC;
    headC.y -= b.bodyH * 0.45 + hry * 0.72;
    // Head pieces use this angle so the head can look away from the body; the scarf tail stays
    // with the body's yaw.
    const double hyaw = yaw + p.headTurn;
    cairo_save(cr);
    // Tilts around a point 0.8 of the head's height radius below its centre, close to the neck, so
    // the head nods instead of sliding off. It holds until the restore marked "head tilt" and
    // covers everything drawn in between.
    cairo_translate(cr, headC.x, headC.y + hry * 0.8);
    cairo_rotate(cr, p.headTilt);
    cairo_translate(cr, -headC.x, -headC.y - hry * 0.8);

    // Behind-the-head pieces: hero's scarf tail, ears on the far side.
    if (b.feature == Feature::Hero || b.feature == Feature::Follower) {
        // Scarf tail flutters opposite to the facing.
        V back = forwardOf(yaw) * -1.0;
        // Twice the phase gives two flutters per walking cycle; stride adds a constant shift on
        // top. The tail is drawn before the head, which hides its root.
        double flut = std::sin(p.phase * 2) * 2 + p.stride * 3;
        V root{headC.x - std::sin(yaw) * 2, headC.y + hry * 0.95};
        V tip = root + V{back.x * 10 + lat.x * 3, back.y * 10 + 6 + flut * 0.3};
        cairo_move_to(cr, root.x - 2.5, root.y);
        cairo_curve_to(cr, root.x + back.x * 5, root.y + 2 + flut, tip.x - 2, tip.y - 2, tip.x, tip.y);
        cairo_curve_to(cr, tip.x + 3, tip.y - 2, root.x + back.x * 4 + 3, root.y + flut * 0.5, root.x + 2.5,
                       root.y);
        cairo_close_path(cr);
        flatFill(cr, accent, 1.2);
    }
    // Called twice, with false before the head and true after the face, and each ear is drawn in
    // just one of the two passes. Facing right, the angles are 180 and 0 degrees, so one ear goes
    // behind and one in front. Facing down or up, both depths are about 0, below the 0.05 limit,
    // so both go behind the head.
    auto sideThing = [&](bool front) {
        for (int i = -1; i <= 1; i += 2) {
            double lon = hyaw + i * M_PI / 2;
            double depth = std::cos(lon);
            if ((depth > 0.05) != front) continue;
            double x = headC.x + std::sin(lon) * hr * 0.95;
            if (b.feature == Feature::Follower) {
                // Floppy ears.
                double flop = std::sin(p.phase * 2 + i) * 1.5 * p.stride;
                cairo_save(cr);
                // Hung a little towards the back of the head, clear of the face.
                cairo_translate(cr, x - std::sin(hyaw) * hr * 0.3, headC.y - hry * 0.2);
                // The rotation is around the ear's root, because the ellipse hangs below the
                // translated origin.
                cairo_rotate(cr, std::sin(lon) * 0.4 + flop * 0.05 * i);
                ellipse(cr, 0, hry * 0.45, hr * 0.32, hry * 0.62);
                flatFill(cr, hair, 1.2);
                cairo_restore(cr);
            } else if (b.feature == Feature::PointyEars) {
                double s = std::sin(lon);
                cairo_move_to(cr, x - 3, headC.y - hry * 0.1);
                // The tip reaches 1.55 head radii sideways when the ear is at the edge of the head
                // and moves in to the centre as it turns towards the viewer.
                cairo_line_to(cr, headC.x + s * hr * 1.55, headC.y - hry * 1.05);
                cairo_line_to(cr, x + 3 - s * 4, headC.y - hry * 0.55);
                cairo_close_path(cr);
                flatFill(cr, skin.darker(0.05), 1.2);
            }
        }
    };
    sideThing(false);

    // Head sphere: back of the head in the hair colour, the face turned by yaw.
    ellipse(cr, headC.x, headC.y, hr, hry);
    shade(cr, hair, headC.x, headC.y, hr);
    double faceVis = std::cos(hyaw);
    // 2.05 radians is about 117 degrees, so "right" still shows skin while "up_right" and "up"
    // show hair alone. The test has just an upper limit and relies on angles in the 0 to 180
    // degree range that yawFor returns, apart from small head turns.
    if (hyaw < 2.05) {
        cairo_save(cr);
        // The clip is 0.8 smaller than the head, half the 1.6 outline width, so the skin stops at
        // the inner edge of the outline.
        ellipse(cr, headC.x, headC.y, hr - 0.8, hry - 0.8);
        cairo_clip(cr);
        // The skin patch slides sideways and narrows as the head turns. Facing the viewer it is
        // centred with a half-width of 0.8 * hr; facing right it is centred at 0.55 * hr with 0.42
        // * hr, ending just inside the rim at 0.97 * hr.
        double fx = headC.x + hr * 0.55 * std::sin(hyaw);
        double frx = hr * (0.42 + 0.38 * std::max(0.0, faceVis));
        ellipse(cr, fx, headC.y + hry * 0.2, frx, hry * 0.72);
        cairo_pattern_t* g = cairo_pattern_create_radial(fx - frx * 0.3, headC.y - hry * 0.1, 1, fx,
                                                         headC.y + hry * 0.2, frx * 1.3);
        Rgba hi = skin.lighter(0.25);
        cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, skin.r, skin.g, skin.b, 1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    ellipse(cr, headC.x, headC.y, hr, hry);
    set(cr, hair.darker(0.55).withAlpha(0.9));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);

    // Hair tuft / hat / helmet on top.
    if (b.feature == Feature::Hero) {
        // Shifted against the facing, so the tuft sits slightly to the back of the head.
        double tx = headC.x - std::sin(hyaw) * 2;
        cairo_move_to(cr, tx - 5, headC.y - hry * 0.85);
        cairo_curve_to(cr, tx - 4, headC.y - hry * 1.45, tx + 6, headC.y - hry * 1.5, tx + 3,
                       headC.y - hry * 1.05);
        cairo_curve_to(cr, tx + 7, headC.y - hry * 1.3, tx + 9, headC.y - hry * 0.9, tx + 5,
                       headC.y - hry * 0.75);
        cairo_close_path(cr);
        flatFill(cr, hair, 1.3);
    } else if (b.feature == Feature::Follower) {
        // A sprout on top.
        double tx = headC.x;
        cairo_move_to(cr, tx, headC.y - hry * 0.9);
        cairo_line_to(cr, tx, headC.y - hry * 1.3);
        set(cr, Rgba::hex(0x4f8a2b));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        ellipse(cr, tx + 3.5, headC.y - hry * 1.35, 4, 2.2);
        flatFill(cr, Rgba::hex(0x7cc24a), 1.0);
        ellipse(cr, tx - 3, headC.y - hry * 1.3, 3, 1.8);
        flatFill(cr, Rgba::hex(0x7cc24a), 1.0);
    } else if (b.feature == Feature::Horns) {
        // Helmet band and two horns.
        cairo_save(cr);
        // Clipping to the head makes the larger ellipse below look like a cap that follows the
        // skull; its lower edge ends a little above the centre of the head.
        ellipse(cr, headC.x, headC.y, hr, hry);
        cairo_clip(cr);
        ellipse(cr, headC.x, headC.y - hry * 0.75, hr * 1.2, hry * 0.62);
        shade(cr, tint(Rgba::hex(0x7d8597), p), headC.x, headC.y - hry, hr);
        cairo_restore(cr);
        for (int i = -1; i <= 1; i += 2) {
            // Horns sit about 54 degrees to either side of the facing. One that has turned more
            // than roughly 123 degrees from the viewer is skipped: facing right, the angles are
            // about 144 and 36 degrees, so the near horn alone is drawn.
            double lon = hyaw + i * 0.95;
            if (std::cos(lon) < -0.55) continue;
            double x = headC.x + std::sin(lon) * hr * 0.8, s = std::sin(lon);
            cairo_move_to(cr, x - 3, headC.y - hry * 0.7);
            cairo_curve_to(cr, x + s * 3 - 2, headC.y - hry * 1.2, x + s * 6, headC.y - hry * 1.45, x + s * 7,
                           headC.y - hry * 1.55);
            cairo_curve_to(cr, x + s * 3 + 1, headC.y - hry * 1.1, x + 3, headC.y - hry * 0.9, x + 3,
                           headC.y - hry * 0.7);
            cairo_close_path(cr);
            flatFill(cr, tint(Rgba::hex(0xf1e6c8), p), 1.2);
        }
    } else if (b.feature == Feature::WizardHat) {
        // The cone's tip leans away from the facing by up to 10 units, and wob sways the very tip
        // with the phase. The brim is painted first so the cone stands on it.
        double back = -std::sin(hyaw) * 5;
        double wob = std::sin(p.phase) * 2;
        ellipse(cr, headC.x, headC.y - hry * 0.55, hr * 1.15, hry * 0.32);
        flatFill(cr, accent.darker(0.1), 1.3);
        cairo_move_to(cr, headC.x - hr * 0.8, headC.y - hry * 0.6);
        cairo_curve_to(cr, headC.x - hr * 0.5, headC.y - hry * 1.4, headC.x + back, headC.y - hry * 1.8,
                       headC.x + back * 2 + wob, headC.y - hry * 2.3);
        cairo_curve_to(cr, headC.x + back + 2, headC.y - hry * 1.6, headC.x + hr * 0.6, headC.y - hry * 1.3,
                       headC.x + hr * 0.8, headC.y - hry * 0.6);
        cairo_close_path(cr);
        shade(cr, accent, headC.x, headC.y - hry * 1.3, hr);
        // A star on the hat: the blink enemy's mark.
        double sx = headC.x + std::sin(hyaw) * 3, sy = headC.y - hry * 1.15;
        if (std::cos(hyaw) > -0.2) {
            cairo_move_to(cr, sx, sy - 3.5);
            // Ten steps of 36 degrees alternate between an inner radius of 1.5 and an outer one of
            // 3.5, giving five points. Step 10 lands on the starting point at the top.
            for (int k = 1; k <= 10; ++k) {
                double a = -M_PI / 2 + k * M_PI / 5, r = (k & 1) ? 1.5 : 3.5;
                cairo_line_to(cr, sx + std::cos(a) * r, sy + std::sin(a) * r);
            }
            cairo_close_path(cr);
            set(cr, Rgba::hex(0xfff2a0));
            cairo_fill(cr);
        }
    }

    // Face.
    if (b.feature == Feature::PointyEars && hyaw < 1.9) {
        // The fast enemy's mask band over the eyes.
        cairo_save(cr);
        // The band goes over the skin but before the eyes, which must stay on top. The clip trims
        // the plain rectangle to the curve of the head.
        ellipse(cr, headC.x, headC.y, hr - 0.5, hry - 0.5);
        cairo_clip(cr);
        cairo_rectangle(cr, headC.x - hr, headC.y - hry * 0.18, hr * 2, hry * 0.5);
        set(cr, tint(b.accent, p));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    double er = hr * 0.21;
    for (int i = -1; i <= 1; i += 2) {
        // The eyes sit 0.55 radians to either side of the facing, on a sphere seen from the front.
        double lon = hyaw + i * 0.55;
        double depth = std::cos(lon);
        // Drops an eye that has turned out of sight and also keeps the square root below from
        // getting a negative number. Facing right, the cosines are about -0.52 and 0.52, so one
        // eye remains, squeezed to 0.72 of its width.
        if (depth <= 0.08) continue;
        double ex = headC.x + hr * 0.78 * std::sin(lon);
        double ey = headC.y + hry * 0.1;
        drawEye(cr, ex, ey, er, std::sqrt(depth), b, p, i);
        // Angry cheeks use the stronger red even if blush is set as well. Dizzy eyes get no
        // cheeks.
        if ((p.blush || p.angry) && p.eyes != Eyes::Dizzy) {
            ellipse(cr, ex + (i < 0 ? -1.0 : 1.0) * 1.5 * depth, ey + er * 2.2, er * 1.1 * std::sqrt(depth),
                    er * 0.6);
            set(cr, p.angry ? Rgba::hex(0xe03a2a, 0.45) : Rgba::hex(0xff7a7a, 0.45));
            cairo_fill(cr);
        }
    }
    // The limit lies just under zero, so an exact side view still gets a mouth. Its squeeze is
    // held at sqrt(0.2), about 0.45, or it would shrink to nothing there.
    if (std::cos(hyaw) > -0.05) {
        double mx = headC.x + hr * 0.72 * std::sin(hyaw);
        drawMouth(cr, mx, headC.y + hry * 0.5, hr * 0.16, std::sqrt(std::max(0.2, std::cos(hyaw))), p, b.eye);
    }
    sideThing(true);
    cairo_restore(cr);  // head tilt

    for (auto& a : arms)
        if (a.depth >= -0.15) drawArm(a);

    // Ends the layer from the push above and paints it with the figure's alpha, still inside the
    // water clip. The restore after it removes that clip.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, p.alpha);
    cairo_restore(cr);
}

// Draws a single sleeve and hand without a figure, with the hand at x, y and the sleeve coming
// from fromX, fromY. The colours are used untinted, and scale must not be 0 because it is divided
// by.
void drawHand(art::Canvas& c, const Build& b, double x, double y, double scale, double fromX, double fromY) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Same sleeve and hand as the arms of drawFigure.
    cairo_move_to(cr, (fromX - x) / scale, (fromY - y) / scale);
    // The hand is the local origin. The far end was divided by scale so it still lands on the
    // caller's point: with scale 2, a start 40 pixels to the left becomes -20 here.
    cairo_line_to(cr, 0, 0);
    set(cr, b.outfit.darker(0.12));
    cairo_set_line_width(cr, b.handR * 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    ellipse(cr, 0, 0, b.handR, b.handR);
    flatFill(cr, b.skin, 1.2);
    cairo_restore(cr);
}

// gx, gy is the ground point under the bug; the body floats 24 units above it, plus hover and bob.
// As in drawFigure, the shadow stays outside the layer that is faded as a whole. Yaw decides when
// the wings and the abdomen are painted.
void drawBug(art::Canvas& c, double gx, double gy, const BugPose& p) {
    cairo_t* cr = c.cr();
    drawShadow(c, gx + p.dx, gy, 20 * p.scale * (1 - std::min(p.hover, 40.0) / 90), p.alpha);
    cairo_save(cr);
    cairo_push_group(cr);
    // Drawn small and scaled up so it matches the ground enemies' size.
    cairo_translate(cr, gx + p.dx, gy - p.hover - p.bob - 24);
    // Scaling and rotation both work around the middle of the body, so spin and lean turn the bug
    // in place.
    cairo_scale(cr, p.scale * 1.4, p.scale * 1.4);
    cairo_rotate(cr, p.spin + p.lean);
    V fwd = forwardOf(p.yaw), lat = lateralOf(p.yaw);
    // tint takes a Pose, so a temporary one carries the bug's flash over to it.
    Pose tp;
    tp.flash = p.flash;
    Rgba yellow = tint(Rgba::hex(0xf3c530), tp), dark = tint(Rgba::hex(0x3a2a35), tp);
    Rgba skin = tint(Rgba::hex(0xf7d65a), tp);

    // Wings (behind): two pairs on the back, beating.
    auto wings = [&]() {
        // Each wing points out sideways and up from the back; the beat swings it.
        double beat = std::sin(p.flap);
        for (int i = -1; i <= 1; i += 2) {
            V root = lat * (i * 3.0) + fwd * -4.0;
            root.y -= 7;
            // Runs from 0.1 to 1 with the beat and is pulled towards closed by droop; at a droop
            // of 1 the wings no longer move.
            double open = (0.55 + 0.45 * beat) * (1 - p.droop);
            V d = lat * (i * (0.5 + 0.6 * open)) + fwd * -0.3;
            d.y -= 0.55 + 0.5 * open;
            double len = std::hypot(d.x, d.y);
            // Brought to length 1 so that the distances 10 and 6 below are true lengths, whatever
            // the yaw or the beat.
            d = d * (1 / len);
            double ang = std::atan2(d.y, d.x);
            for (int w = 0; w < 2; ++w) {
                // The first pass is the large wing, the second a smaller one nearer the root,
                // tilted by half a radian in mirrored directions on the two sides.
                double r = w ? 6.5 : 10.5, along = w ? 6 : 10, tilt = w ? 0.5 * i : 0;
                cairo_save(cr);
                cairo_translate(cr, root.x + d.x * along, root.y + d.y * along);
                cairo_rotate(cr, ang + tilt);
                ellipse(cr, 0, 0, r, r * (0.5 - 0.15 * (1 - open)));
                cairo_restore(cr);
                set(cr, Rgba::hex(0xdff3ff, (w ? 0.5 : 0.62) * (1 - 0.3 * p.droop)));
                cairo_fill_preserve(cr);
                set(cr, Rgba::hex(0x6d8fb0, 0.8));
                cairo_set_line_width(cr, 1.1);
                cairo_stroke(cr);
            }
        }
    };
    // True for "down" and "down_right", where the back is hidden and the wings go first. From
    // "right" onwards they are painted last, over the body. Either way the lambda runs once.
    bool wingsBehind = std::cos(p.yaw) > 0.5;
    if (wingsBehind) wings();

    // Abdomen (behind the head when facing down) with stripes and a stinger.
    // Raised a little behind the head, so its stripes show from the front too.
    V abd = fwd * -12.0;
    abd.y -= 4;
    auto abdomen = [&]() {
        V tip = abd + fwd * -10.0;
        // The stinger is painted first so the abdomen covers its base and lets the point stick
        // out.
        cairo_move_to(cr, tip.x + lat.x * 2, tip.y + lat.y * 2);
        cairo_line_to(cr, tip.x + fwd.x * -6, tip.y + fwd.y * -6 + 1);
        cairo_line_to(cr, tip.x - lat.x * 2, tip.y - lat.y * 2);
        cairo_close_path(cr);
        flatFill(cr, dark, 1.0);
        ellipse(cr, abd.x, abd.y, 11 + 2 * std::fabs(std::sin(p.yaw)), 10);
        shade(cr, yellow, abd.x, abd.y, 11);
        cairo_save(cr);
        ellipse(cr, abd.x, abd.y, 11 + 2 * std::fabs(std::sin(p.yaw)), 10);
        cairo_clip(cr);
        // The three stripes are collected in one path, since a restore does not drop it, and are
        // filled together. Each is turned along the sideways axis, so they cross the body whatever
        // its facing; the clip cuts off their ends.
        for (int k = -1; k <= 1; ++k) {
            V s = abd + fwd * (k * 5.0);
            cairo_save(cr);
            cairo_translate(cr, s.x, s.y);
            cairo_rotate(cr, std::atan2(lat.y, lat.x));
            cairo_rectangle(cr, -14, -1.6, 28, 3.2);
            cairo_restore(cr);
        }
        set(cr, dark);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    // When the bug faces the viewer its rear is farther away and goes under the thorax; otherwise
    // it is painted over it. The head comes after both in either case.
    bool abdomenFirst = std::cos(p.yaw) > 0.2;
    if (abdomenFirst) abdomen();

    // Thorax and head.
    V head = fwd * 6.0;
    head.y -= 6;
    ellipse(cr, 0, -2, 8, 7);
    shade(cr, dark.lighter(0.15), 0, -2, 8);
    if (!abdomenFirst) abdomen();
    // Little legs.
    for (int i = -1; i <= 1; i += 2) {
        V l = lat * (i * 6.0);
        cairo_move_to(cr, l.x, l.y + 2);
        // A raise of 1 brings the foot end from 7 units below the body line to 1 above it and 3
        // units forward, so the legs tuck up.
        cairo_line_to(cr, l.x * 1.3 + fwd.x * 3 * p.raise, l.y + 7 - p.raise * 8);
        set(cr, dark);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // Antennae.
    for (int i = -1; i <= 1; i += 2) {
        double lon = p.yaw + i * 0.5;
        double x = head.x + std::sin(lon) * 6;
        // Half the wing frequency, with i as an offset, so the two feelers don't move in step.
        double wig = std::sin(p.flap * 0.5 + i) * 1.5;
        cairo_move_to(cr, x, head.y - 8);
        cairo_curve_to(cr, x + i * 2, head.y - 13, x + i * 4 + wig, head.y - 15, x + i * 5 + wig,
                       head.y - 17);
        set(cr, dark);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        ellipse(cr, x + i * 5 + wig, head.y - 17, 1.8, 1.8);
        set(cr, p.angry ? Rgba::hex(0xe0442a) : dark);
        cairo_fill(cr);
    }
    ellipse(cr, head.x, head.y, 10, 9.5);
    shade(cr, skin, head.x, head.y, 10);
    // The eye and mouth helpers are shared with the figures. They read just the eye colour from
    // Build, and eyes, look, angry and mouth from Pose, so those are the fields filled in. A new
    // field used by these helpers must be copied here too.
    Build face;
    face.eye = Rgba::hex(0x2a1c18);
    Pose fp;
    fp.eyes = p.eyes;
    fp.lookX = p.lookX;
    fp.lookY = p.lookY;
    fp.angry = p.angry;
    fp.mouth = p.mouth;
    for (int i = -1; i <= 1; i += 2) {
        double lon = p.yaw + i * 0.55;
        double depth = std::cos(lon);
        // The same visibility limit as for the figures, which also keeps the square root valid.
        if (depth <= 0.08) continue;
        drawEye(cr, head.x + 8 * std::sin(lon), head.y, 2.6, std::sqrt(depth), face, fp, i);
    }
    if (std::cos(p.yaw) > 0) drawMouth(cr, head.x + 7 * std::sin(p.yaw), head.y + 5, 1.8, 1, fp, face.eye);
    if (!wingsBehind) wings();

    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, p.alpha);
    cairo_restore(cr);
}

// Draws a text mark centred on x, y with a white rim. Fully faded or tiny marks are skipped, so an
// animation may pass 0 for either.
void drawMark(art::Canvas& c, const std::string& mark, double x, double y, double size, double alpha,
              const Rgba& color) {
    if (alpha <= 0 || size <= 0.5) return;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, mark.c_str(), &e);
    // Centres the ink itself, not the pen position. With a width of 10 and a bearing of 1, the pen
    // starts at x - 6 and the ink runs from x - 5 to x + 5.
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, mark.c_str());
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_set_line_width(cr, size * 0.18);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the letter edge and the colour is filled over its inner half, so a
    // rim of 9% of the size stays visible outside.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Three stars circle on a flattened orbit, a third of a turn apart. t is an angle in radians, so a
// seamless loop has to advance it by a multiple of a third of a full turn, as the stars are alike.
void drawDizzyStars(art::Canvas& c, double x, double y, double r, double t, double alpha) {
    cairo_t* cr = c.cr();
    for (int k = 0; k < 3; ++k) {
        double a = t + k * 2 * M_PI / 3;
        double sx = x + std::cos(a) * r, sy = y + std::sin(a) * r * 0.4;
        cairo_move_to(cr, sx, sy - 4);
        for (int j = 1; j <= 10; ++j) {
            double b = -M_PI / 2 + j * M_PI / 5, rr = (j & 1) ? 1.8 : 4.2;
            cairo_line_to(cr, sx + std::cos(b) * rr, sy + std::sin(b) * rr);
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 0.87, 0.25, alpha);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.6, 0.4, 0.05, alpha);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// Five four-pointed glints, 1.256 radians or about a fifth of a turn apart. t drifts their angle
// while each one's distance moves between 0.2 and 1 times r and its size between 1 and 4; the k
// terms keep them out of step.
void drawSparkles(art::Canvas& c, double x, double y, double r, double t, const Rgba& color, double alpha) {
    cairo_t* cr = c.cr();
    for (int k = 0; k < 5; ++k) {
        double a = k * 1.256 + t * 0.7;
        double d = r * (0.6 + 0.4 * std::sin(t * 2 + k));
        double sx = x + std::cos(a) * d, sy = y + std::sin(a) * d * 0.8;
        double s = 2.5 + 1.5 * std::sin(t * 3 + k * 2);
        // Long points at 1.6 * s alternate with notches at 0.4 * s, which gives the thin star
        // shape.
        cairo_move_to(cr, sx, sy - s * 1.6);
        cairo_line_to(cr, sx + s * 0.4, sy - s * 0.4);
        cairo_line_to(cr, sx + s * 1.6, sy);
        cairo_line_to(cr, sx + s * 0.4, sy + s * 0.4);
        cairo_line_to(cr, sx, sy + s * 1.6);
        cairo_line_to(cr, sx - s * 0.4, sy + s * 0.4);
        cairo_line_to(cr, sx - s * 1.6, sy);
        cairo_line_to(cr, sx - s * 0.4, sy - s * 0.4);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
        cairo_fill(cr);
    }
}

void drawRipples(art::Canvas& c, double x, double y, double t, double alpha) {
    cairo_t* cr = c.cr();
    for (int k = 0; k < 3; ++k) {
        // Each ring is a third of a cycle ahead of the one before and starts over at 1, so t = 0
        // and t = 1 look the same. At t = 0.5 the first ring has radius 17 and half the alpha. t
        // should not be negative, because fmod would keep the sign.
        double ph = std::fmod(t + k / 3.0, 1.0);
        double r = 6 + ph * 22;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.42);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        // Restored before the stroke, so the ring is flattened but its line stays 2 wide all
        // round.
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.85, 0.95, 1, alpha * (1 - ph));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void drawStreaks(art::Canvas& c, double x, double y, double yaw, double len, double alpha,
                 const Rgba& color) {
    cairo_t* cr = c.cr();
    V back = forwardOf(yaw) * -1.0, lat = lateralOf(yaw);
    for (int k = -1; k <= 1; ++k) {
        // Each streak starts 10 units behind the point and runs on against the facing. The outer
        // two are shifted to the sides and reach 70% of the middle one's length.
        V s{x + lat.x * k * 7 + back.x * 10, y + lat.y * k * 7 + k * 5 + back.y * 10};
        V e = s + back * (len * (k == 0 ? 1.0 : 0.7));
        cairo_move_to(cr, s.x, s.y);
        cairo_line_to(cr, e.x, e.y);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// A drop with its tip at the top, built from two mirrored curves. t moves it down by 6 units per
// step of 1.
void drawSweat(art::Canvas& c, double x, double y, double t, double alpha) {
    cairo_t* cr = c.cr();
    double yy = y + t * 6;
    cairo_move_to(cr, x, yy - 5);
    cairo_curve_to(cr, x + 3, yy - 1, x + 3, yy + 2, x, yy + 2);
    cairo_curve_to(cr, x - 3, yy + 2, x - 3, yy - 1, x, yy - 5);
    cairo_set_source_rgba(cr, 0.55, 0.8, 1, alpha);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.7, alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawBall(art::Canvas& c, double x, double y, double r, double glow) {
    cairo_t* cr = c.cr();
    // The halo lies under the ball and fades to nothing at 2.4 radii. Without glow it is left out,
    // and the ball keeps its plain colours.
    if (glow > 0) {
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 2.4);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.4, 0.7 * glow);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.2, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r * 2.4, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Coral with a cream band, like the ball of the level and the menus.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    shade(cr, Rgba::hex(0xf2584a).lighter(0.3 * glow), x, y, r, 1.2);
    cairo_save(cr);
    // Smaller than the ball by 0.6, half of its 1.2 outline, so the band does not paint over the
    // outline.
    cairo_arc(cr, x, y, r - 0.6, 0, 2 * M_PI);
    cairo_clip(cr);
    // Both edges of the band bow upwards, which makes the ball look round. They start outside the
    // ball at 1.2 * r, and the clip trims the ends.
    cairo_move_to(cr, x - r * 1.2, y - r * 0.25);
    cairo_curve_to(cr, x - r * 0.4, y - r * 0.55, x + r * 0.4, y - r * 0.55, x + r * 1.2, y - r * 0.25);
    cairo_line_to(cr, x + r * 1.2, y + r * 0.15);
    cairo_curve_to(cr, x + r * 0.4, y - r * 0.15, x - r * 0.4, y - r * 0.15, x - r * 1.2, y + r * 0.15);
    cairo_close_path(cr);
    set(cr, Rgba::hex(0xfff2d6).lighter(0.3 * glow));
    cairo_fill(cr);
    cairo_restore(cr);
    // With y pointing down, 198 to 288 degrees runs from the left side over the top left to just
    // past the top, in line with the highlight from shade.
    cairo_arc(cr, x, y, r * 0.6, M_PI * 1.1, M_PI * 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Draws a burst with eight spikes: sixteen corners 22.5 degrees apart, the odd ones at half the
// radius, and the last one back at the start. Zero or negative size or alpha draws nothing.
void drawImpact(art::Canvas& c, double x, double y, double r, double alpha) {
    if (alpha <= 0 || r <= 0) return;
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x + r, y);
    for (int k = 1; k <= 16; ++k) {
        double a = k * M_PI / 8, rr = (k & 1) ? r * 0.5 : r;
        cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 0.95, 0.55, alpha);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.9, 0.45, 0.1, alpha);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

}  // namespace chars
