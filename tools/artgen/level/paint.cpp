/*
 * Builds the outlines and small figures shared by the level and tutorial pictures, drawing them
 * with cairo on the caller's canvas. The path functions only append to the current path;
 * fillStroke then paints that path and empties it, which is how many of the shapes are finished.
 * Cairo keeps the current path outside cairo_save and cairo_restore, so a path left over by a
 * caller is painted along with the next shape unless the function clears it first. Between calls
 * nothing is kept except what stays set in the cairo context.
 */
#include "level/paint.h"

#include "chars/hero.h"

namespace lvl {

// Corners alternate between rOut and rIn at steps of kPi / points, and the - kPi / 2 puts the
// first one straight up, since y grows downwards. Five points give ten corners 36 degrees apart.
void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? rOut : rIn;
        double a = rot - kPi / 2 + i * kPi / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void symbolPath(cairo_t* cr, int symbol, double cx, double cy, double r) {
    // Without a new sub-path, cairo_arc in case 0 would join the circle by a straight line to any
    // point already in the path.
    cairo_new_sub_path(cr);
    // The remainder wraps numbers past 5, so 7 draws the square. A number such as -1 keeps its
    // sign and ends in the default cross.
    switch (symbol % kColourKeys) {
        case 0:
            cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * kPi);
            break;
        case 1:
            cairo_rectangle(cr, cx - r * 0.75, cy - r * 0.75, r * 1.5, r * 1.5);
            break;
        case 2:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.95, cy + r * 0.7);
            cairo_line_to(cr, cx - r * 0.95, cy + r * 0.7);
            cairo_close_path(cr);
            break;
        case 3:
            // A five-pointed star reaches r above its centre but only about 0.81 r below it;
            // moving it down by 0.08 r brings its box close to centred.
            starPath(cr, cx, cy + r * 0.08, r, r * 0.45);
            break;
        case 4:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.75, cy);
            cairo_line_to(cr, cx, cy + r);
            cairo_line_to(cr, cx - r * 0.75, cy);
            cairo_close_path(cr);
            break;
        default: {
            // Half the width of an arm; the twelve corners then run clockwise from the left end of
            // the upper arm.
            double t = r * 0.32;
            cairo_move_to(cr, cx - t, cy - r);
            cairo_line_to(cr, cx + t, cy - r);
            cairo_line_to(cr, cx + t, cy - t);
            cairo_line_to(cr, cx + r, cy - t);
            cairo_line_to(cr, cx + r, cy + t);
            cairo_line_to(cr, cx + t, cy + t);
            cairo_line_to(cr, cx + t, cy + r);
            cairo_line_to(cr, cx - t, cy + r);
            cairo_line_to(cr, cx - t, cy + t);
            cairo_line_to(cr, cx - r, cy + t);
            cairo_line_to(cr, cx - r, cy - t);
            cairo_line_to(cr, cx - t, cy - t);
            cairo_close_path(cr);
        }
    }
}

void drawSymbol(Canvas& c, int symbol, double cx, double cy, double r, const Rgba& fill) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    symbolPath(cr, symbol, cx, cy, r);
    // The rim is at least 1.5 wide: radius 10 gives 2.2, while radius 5 would give 1.1 and is
    // raised to 1.5.
    fillStroke(cr, fill, Rgba::hex(0x2a2230, 0.85), std::max(1.5, r * 0.22));
    cairo_restore(cr);
}

// The stroke is centred on the outline, so its inner half covers the edge of the fill and its
// outer half makes the shape that much larger. Colour and line width stay changed afterwards;
// callers that mind wrap the call in save and restore.
void fillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width) {
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, line.r, line.g, line.b, line.a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void shadedBall(Canvas& c, double cx, double cy, double r, const Rgba& base) {
    cairo_t* cr = c.cr();
    // The highlight's centre lies about 0.53 r from the ball's centre. With its own radius of 0.1
    // r it stays inside the ball, so the gradient covers the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    Rgba hi = base.lighter(0.55), lo = base.darker(0.25);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.7, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be dropped as soon as
    // the fill is done.
    cairo_pattern_destroy(p);
    Rgba rim = base.darker(0.55);
    cairo_set_source_rgba(cr, rim.r, rim.g, rim.b, 0.8 * base.a);
    cairo_set_line_width(cr, std::max(1.0, r * 0.09));
    cairo_stroke(cr);
}

void arrow(Canvas& c, double x0, double y0, double x1, double y1, const Rgba& col, double width) {
    cairo_t* cr = c.cr();
    double a = std::atan2(y1 - y0, x1 - x0);
    double head = width * 2.6;
    // The shaft stops at the base of the head, so its end cannot show beyond the tip. Width 2
    // makes a head 5.2 long and 3.9 to either side. When both points coincide, atan2 gives 0 and
    // the head points right.
    double bx = x1 - head * std::cos(a), by = y1 - head * std::sin(a);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    c.line(x0, y0, bx, by, col, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, bx + head * 0.75 * std::cos(a + kPi / 2), by + head * 0.75 * std::sin(a + kPi / 2));
    cairo_line_to(cr, bx + head * 0.75 * std::cos(a - kPi / 2), by + head * 0.75 * std::sin(a - kPi / 2));
    cairo_close_path(cr);
    c.setColor(col);
    cairo_fill(cr);
    cairo_restore(cr);
}

void miniHero(Canvas& c, double cx, double cy, double s, bool happy) {
    // The level sprites' own figure, so the pictures show the hero the player steers.
    chars::Pose p;
    if (!happy) {
        // Caught: wide eyes, arms thrown up, no ground under him for a shadow.
        p.eyes = chars::Eyes::Wide;
        p.mouth = chars::Mouth::O;
        p.raiseL = 0.7;
        p.raiseR = 0.9;
        p.armOut = 0.8;
        p.shadow = false;
    }
    // A happy hero keeps the pose's default values; only the caught one changes them above.
    chars::drawHeroAt(c, cx, cy, 24 * s, p);
}

Rgba enemyColour(int kind) {
    switch (kind) {
        case 1:
            return Rgba::hex(0x8e5bc8);
        case 2:
            return Rgba::hex(0x3fb6a0);
        case 3:
            return Rgba::hex(0xf3c53a);
        // Kind 4 and any number outside 1..4 share this blue.
        default:
            return Rgba::hex(0x5a8de8);
    }
}

void miniEnemy(Canvas& c, int kind, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    const Rgba ink = Rgba::hex(0x2c2238);
    Rgba body = enemyColour(kind);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (kind == 3) {  // wings behind the body
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            // The scale turns a unit circle into the wing's ellipse. It is undone before the
            // stroke, because the path survives the restore and the rim then keeps an even width
            // instead of being stretched.
            cairo_save(cr);
            cairo_translate(cr, cx + side * 20 * s, cy - 14 * s);
            cairo_rotate(cr, side * 0.5);
            cairo_scale(cr, 14 * s, 9 * s);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            fillStroke(cr, Rgba::hex(0xe6f6ff, 0.85), ink.withAlpha(0.6), 1.6 * s);
        }
    }
    cairo_new_path(cr);
    if (kind == 2) {  // lean, pointed
        cairo_move_to(cr, cx, cy - 30 * s);
        cairo_curve_to(cr, cx + 22 * s, cy - 16 * s, cx + 20 * s, cy + 22 * s, cx, cy + 24 * s);
        cairo_curve_to(cr, cx - 20 * s, cy + 22 * s, cx - 22 * s, cy - 16 * s, cx, cy - 30 * s);
    } else if (kind == 4) {  // ghostly with a wavy hem
        cairo_move_to(cr, cx - 22 * s, cy + 20 * s);
        cairo_curve_to(cr, cx - 26 * s, cy - 30 * s, cx + 26 * s, cy - 30 * s, cx + 22 * s, cy + 20 * s);
        // Four scallops of 11 units run from right to left, 22 to 11 to 0 to -11 to -22, and so
        // end exactly where the outline began. Changing their number or width means changing both,
        // or the hem no longer meets the left side.
        for (int i = 0; i < 4; ++i) {
            double x0 = cx + 22 * s - i * 11 * s;
            cairo_curve_to(cr, x0 - 3 * s, cy + 27 * s, x0 - 8 * s, cy + 27 * s, x0 - 11 * s, cy + 20 * s);
        }
        cairo_close_path(cr);
    } else {
        cairo_arc(cr, cx, cy, 24 * s, 0, 2 * kPi);
    }
    fillStroke(cr, body, ink, 2.2 * s);
    if (kind == 1) {  // horns
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + side * 10 * s, cy - 21 * s);
            cairo_line_to(cr, cx + side * 19 * s, cy - 34 * s);
            cairo_line_to(cr, cx + side * 19 * s, cy - 16 * s);
            cairo_close_path(cr);
            fillStroke(cr, Rgba::hex(0xfff0d0), ink, 1.8 * s);
        }
    }
    if (kind == 2) {  // speed streaks
        for (int i = 0; i < 3; ++i)
            c.line(cx - 14 * s, cy + (6 + i * 6) * s, cx - 4 * s, cy + (6 + i * 6) * s, body.darker(0.35),
                   2 * s);
    }
    if (kind == 3) {  // bee stripes
        for (int i = 0; i < 2; ++i)
            c.fillRoundRect(cx - 20 * s, cy + (8 + i * 8) * s, 40 * s, 4 * s, 2 * s, ink.withAlpha(0.85));
    }
    // Angry eyes.
    for (int side = -1; side <= 1; side += 2) {
        c.fillEllipse(cx + side * 8 * s, cy - 4 * s, 6 * s, 6.5 * s, Rgba::hex(0xffffff));
        // Pupils sit one unit inwards and one down from the whites. The brow below has its inner
        // end 4 units lower than its outer end, which gives the frown.
        c.fillEllipse(cx + side * 7 * s, cy - 3 * s, 3 * s, 3.5 * s, ink);
        c.line(cx + side * 3 * s, cy - 10 * s, cx + side * 14 * s, cy - 14 * s, ink, 2.4 * s);
    }
    cairo_restore(cr);
}

void finger(Canvas& c, double x, double y, double angle, double s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // An angle of kPi / 2 therefore means no turn, and 0 turns the downward finger to the right.
    cairo_rotate(cr, angle - kPi / 2);  // drawn pointing down (+y)
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgba skin = Rgba::hex(0xffe2c8), ink = Rgba::hex(0x5a3e36);
    cairo_new_path(cr);
    // Index finger from the tip up into a fist.
    cairo_move_to(cr, -7 * s, -4 * s);
    // Going the negative way from kPi to 0 passes through kPi / 2, so the arc bulges downwards and
    // rounds the fingertip.
    cairo_arc_negative(cr, 0, -4 * s, 7 * s, kPi, 0);
    cairo_line_to(cr, 7 * s, -30 * s);
    cairo_curve_to(cr, 20 * s, -32 * s, 24 * s, -40 * s, 22 * s, -62 * s);
    cairo_line_to(cr, -16 * s, -62 * s);
    cairo_curve_to(cr, -22 * s, -48 * s, -18 * s, -34 * s, -7 * s, -30 * s);
    cairo_close_path(cr);
    fillStroke(cr, skin, ink, 2.2 * s);
    // The cuff spans y from -70 to -58 and hides the straight cut of the fist at -62, reaching 3
    // units past it on both sides.
    c.fillRoundRect(-19 * s, -70 * s, 44 * s, 12 * s, 4 * s, Rgba::hex(0x6aa8e8));
    cairo_restore(cr);
}

void miniStar(Canvas& c, double cx, double cy, double r, double rot) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    starPath(cr, cx, cy, r, r * 0.48, 5, rot);
    // The gradient is set in canvas directions and ignores `rot`, so a turning star stays lightest
    // at the top.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.93, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.98, 0.66, 0.1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.6, 0.35, 0.05, 1);
    cairo_set_line_width(cr, std::max(1.5, r * 0.1));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void label(Canvas& c, const std::string& utf8, double cx, double cy, double size, double maxWidth,
           const Rgba& fill, const Rgba& outline, bool cjk) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_select_font_face(cr, cjk ? "WenQuanYi Micro Hei" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    // Width grows about in step with size, so one correction is enough: 200 wide at size 40 with a
    // limit of 100 becomes size 20. The text is measured again because the centring below needs
    // the new extents.
    if (ext.width > maxWidth) {
        size *= maxWidth / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, utf8.c_str(), &ext);
    }
    cairo_new_path(cr);
    // Cairo places text by its pen position on the baseline, so the bearings are taken off to
    // centre the visible ink itself.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, utf8.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a);
    cairo_set_line_width(cr, std::max(2.0, size * 0.18));
    // The outline goes down first and the fill covers its inner half. At size 40 the line is 7.2
    // wide and 3.6 of it shows, which `maxWidth` does not count.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace lvl
