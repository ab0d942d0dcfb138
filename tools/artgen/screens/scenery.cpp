/*
 * Paints trees, plants, buildings, sweets, a cloud and a balloon from a few flat shapes, with
 * sizes given as fractions of s or r so that a piece scales as a whole. Pieces standing on the
 * ground mostly begin with a soft shadow at the foot and are then layered from back to front, so
 * the order of calls decides what hides what. Outlines come from a darker, larger shape beneath or
 * from a stroke under the fill. The balloon also borrows the hero from the character code and
 * relies on clips to keep him and the envelope's shading in bounds.
 */
#include "screens/scenery.h"

#include <cmath>

namespace screens {

void drawTree(Canvas& c, double x, double y, double s, const Rgba& leaves) {
    softShadow(c, x + s * 0.1, y, s * 0.5, s * 0.2, 0.35);
    c.fillRoundRect(x - s * 0.08, y - s * 0.45, s * 0.16, s * 0.47, s * 0.05, Rgba::hex(0x7a4e2c));
    // A narrower, lighter strip over the left of the trunk makes it look lit from that side.
    c.fillRoundRect(x - s * 0.08, y - s * 0.45, s * 0.06, s * 0.47, s * 0.03, Rgba::hex(0x9a6a40));
    // Each entry is an x offset, a y offset and a radius, in multiples of s from the foot;
    // negative y is up.
    const double blobs[][3] = {{-0.22, -0.62, 0.3}, {0.22, -0.62, 0.3}, {0, -0.8, 0.34}, {0, -0.55, 0.3}};
    // The dark copies are all painted before the light ones. Done blob by blob, a later dark
    // ellipse would draw its rim across leaves already painted, instead of the rim following the
    // crown as a whole.
    for (const auto& b : blobs)
        c.fillEllipse(x + b[0] * s, y + b[1] * s, b[2] * s * 1.08, b[2] * s, leaves.darker(0.35));
    // The light copies are flatter and slightly raised, so more dark shows below than above. For s
    // = 100 the blob of radius 34 leaves about 4.7 pixels at the bottom and 0.7 at the top.
    for (const auto& b : blobs)
        c.fillEllipse(x + b[0] * s, y + b[1] * s - s * 0.02, b[2] * s, b[2] * s * 0.92, leaves);
    c.fillEllipse(x - s * 0.1, y - s * 0.9, s * 0.18, s * 0.12, leaves.lighter(0.3));
    c.fillEllipse(x + s * 0.18, y - s * 0.72, s * 0.1, s * 0.07, leaves.lighter(0.22));
}

void drawPine(Canvas& c, double x, double y, double s, bool snow) {
    cairo_t* cr = c.cr();
    softShadow(c, x + s * 0.1, y, s * 0.38, s * 0.15, 0.35);
    c.fillRoundRect(x - s * 0.06, y - s * 0.22, s * 0.12, s * 0.24, s * 0.03, Rgba::hex(0x6a4428));
    Rgba g = Rgba::hex(0x2f7a4a);
    for (int i = 0; i < 3; ++i) {
        // Tiers shrink as they rise and overlap the one beneath. For s = 100 the bases are 18, 40
        // and 62 above the foot, the half widths 38, 29 and 20, and the tips 56, 78 and 100, so s
        // is the full height of the tree.
        double base = y - s * (0.18 + i * 0.22), half = s * (0.38 - i * 0.09), top = base - s * 0.38;
        cairo_move_to(cr, x - half, base);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + half, base);
        cairo_close_path(cr);
        c.setColor(g.darker(0.3));
        cairo_set_line_width(cr, s * 0.05);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke goes under the fill, which covers its inner half; preserving the path lets
        // one triangle serve both.
        cairo_stroke_preserve(cr);
        c.setColor(g.lighter(i * 0.08));
        cairo_fill(cr);
        if (snow) {
            // The cap's corners lie 45 percent of the way down with 45 percent of the half width,
            // which puts them exactly on the tier's slopes. The curve below dips on the right and
            // rises on the left for an uneven snow line.
            cairo_move_to(cr, x - half * 0.45, top + (base - top) * 0.45);
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + half * 0.45, top + (base - top) * 0.45);
            cairo_curve_to(cr, x + half * 0.2, top + (base - top) * 0.55, x - half * 0.2,
                           top + (base - top) * 0.35, x - half * 0.45, top + (base - top) * 0.45);
            c.setColor(Rgba::hex(0xf4f8ff));
            cairo_fill(cr);
        }
    }
}

void drawPalm(Canvas& c, double x, double y, double s, double lean) {
    cairo_t* cr = c.cr();
    softShadow(c, x + s * 0.2, y, s * 0.45, s * 0.16, 0.3);
    // Lean moves the crown sideways by 0.3 s per unit, to the left when negative, while the foot
    // stays at x.
    double tx = x + lean * s * 0.3, ty = y - s * 0.85;
    cairo_move_to(cr, x, y);
    // One handle is straight above the foot and the other straight below the crown, so the trunk
    // is upright at both ends and bends between them.
    cairo_curve_to(cr, x, y - s * 0.4, tx, ty + s * 0.3, tx, ty);
    c.setColor(Rgba::hex(0x8a5a30));
    cairo_set_line_width(cr, s * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // Six leaves spread evenly around straight up. The outer ones are 2.5 * 0.62 = 1.55
        // radians away, almost level to left and right.
        double a = -M_PI / 2 + (i - 2.5) * 0.62;
        // The vertical reach is smaller than the horizontal, and the tip is lowered by 0.12 s,
        // which makes the leaves droop.
        double ex = tx + std::cos(a) * s * 0.5, ey = ty + std::sin(a) * s * 0.35 + s * 0.12;
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + std::cos(a) * s * 0.25, ty + std::sin(a) * s * 0.3 - s * 0.1, ex,
                       ey - s * 0.05, ex, ey);
        // Returns to the crown along a lower curve, so the two curves enclose a leaf that can be
        // filled.
        cairo_curve_to(cr, ex - std::cos(a) * s * 0.1, ey + s * 0.03, tx + std::cos(a) * s * 0.2,
                       ty + s * 0.05, tx, ty);
        c.setColor(i % 2 ? Rgba::hex(0x3a9a40) : Rgba::hex(0x2e8a3a));
        cairo_fill(cr);
    }
    // Painted after the leaves so that the two discs cover the place where they meet.
    c.fillEllipse(tx - s * 0.04, ty + s * 0.04, s * 0.05, s * 0.05, Rgba::hex(0x6a3a1a));
    c.fillEllipse(tx + s * 0.05, ty + s * 0.05, s * 0.05, s * 0.05, Rgba::hex(0x7a4a20));
}

void drawBush(Canvas& c, double x, double y, double s, const Rgba& leaves) {
    softShadow(c, x + s * 0.05, y, s * 0.5, s * 0.16, 0.3);
    // The same offset and radius layout as the tree's crown, again with the dark copies first so
    // the rim surrounds the whole bush. The lower blobs reach 0.03 s below the foot, so no trunk
    // is needed.
    const double blobs[][3] = {{-0.25, -0.22, 0.25}, {0.25, -0.22, 0.25}, {0, -0.32, 0.3}};
    for (const auto& b : blobs)
        c.fillEllipse(x + b[0] * s, y + b[1] * s, b[2] * s * 1.1, b[2] * s, leaves.darker(0.35));
    for (const auto& b : blobs)
        c.fillEllipse(x + b[0] * s, y + b[1] * s - s * 0.02, b[2] * s, b[2] * s * 0.9, leaves);
    c.fillEllipse(x - s * 0.08, y - s * 0.45, s * 0.14, s * 0.08, leaves.lighter(0.3));
}

void drawFlower(Canvas& c, double x, double y, double s, const Rgba& petals) {
    c.line(x, y, x, y - s * 0.5, Rgba::hex(0x3a8a3a), s * 0.12);
    for (int i = 0; i < 5; ++i) {
        // Petals are 72 degrees apart, starting at the right. The ring is 0.22 s wide but only
        // 0.18 s high to suit the tilted view.
        double a = i * 2 * M_PI / 5;
        c.fillEllipse(x + std::cos(a) * s * 0.22, y - s * 0.6 + std::sin(a) * s * 0.18, s * 0.17, s * 0.15,
                      petals);
    }
    // The centre comes last because it covers the inner ends of the petals.
    c.fillEllipse(x, y - s * 0.6, s * 0.12, s * 0.11, Rgba::hex(0xffd23a));
}

void drawTuft(Canvas& c, double x, double y, double s, const Rgba& grass) {
    // Five blades spread from 0.12 s apart at the ground to 0.22 s at the tips. The middle one is
    // 0.55 s tall and the outermost 0.55 - 2 * 0.1 = 0.35 s.
    for (int i = -2; i <= 2; ++i)
        c.line(x + i * s * 0.12, y, x + i * s * 0.22, y - s * (0.55 - std::abs(i) * 0.1), grass, s * 0.09);
}

void drawRock(Canvas& c, double x, double y, double s, const Rgba& stone) {
    softShadow(c, x + s * 0.05, y, s * 0.5, s * 0.15, 0.3);
    c.fillEllipse(x, y - s * 0.2, s * 0.48, s * 0.3, stone.darker(0.4));
    // The lighter stone is smaller and raised, leaving 0.07 s of dark edge at the bottom but only
    // 0.01 s at the top, so the rock looks heavy on the ground.
    c.fillEllipse(x, y - s * 0.23, s * 0.44, s * 0.26, stone);
    c.fillEllipse(x - s * 0.12, y - s * 0.33, s * 0.2, s * 0.1, stone.lighter(0.3));
}

void drawHouse(Canvas& c, double x, double y, double s, const Rgba& walls, const Rgba& roof) {
    cairo_t* cr = c.cr();
    softShadow(c, x + s * 0.1, y, s * 0.62, s * 0.18, 0.35);
    // The walls take up 0.45 s of the height and the roof adds 0.38 s, so the house is about 0.83
    // s tall.
    double w = s * 0.9, h = s * 0.45;
    c.fillRoundRect(x - w / 2, y - h, w, h, s * 0.04, walls.darker(0.35));
    c.fillRoundRect(x - w / 2 + s * 0.03, y - h + s * 0.02, w - s * 0.06, h - s * 0.05, s * 0.03, walls);
    // Brick lines.
    for (int row = 1; row < 4; ++row)
        c.line(x - w / 2 + s * 0.04, y - h + row * h / 4, x + w / 2 - s * 0.04, y - h + row * h / 4,
               walls.darker(0.2), s * 0.015);
    // The door and windows are painted after the brick lines, which would otherwise run across
    // them.
    c.fillRoundRect(x - s * 0.09, y - s * 0.26, s * 0.18, s * 0.26, s * 0.05, Rgba::hex(0x6a3a1a));
    c.fillRoundRect(x - w / 2 + s * 0.08, y - s * 0.36, s * 0.14, s * 0.12, s * 0.02, Rgba::hex(0xfff0a0));
    c.fillRoundRect(x + w / 2 - s * 0.22, y - s * 0.36, s * 0.14, s * 0.12, s * 0.02, Rgba::hex(0xfff0a0));
    // The roof is a trapezoid with eaves 0.08 s past the walls and a ridge set in by 0.12 s. It
    // starts slightly below the top of the walls and is painted after them, so it hides their
    // upper edge.
    cairo_move_to(cr, x - w / 2 - s * 0.08, y - h + s * 0.02);
    cairo_line_to(cr, x - w / 2 + s * 0.12, y - h - s * 0.38);
    cairo_line_to(cr, x + w / 2 - s * 0.12, y - h - s * 0.38);
    cairo_line_to(cr, x + w / 2 + s * 0.08, y - h + s * 0.02);
    cairo_close_path(cr);
    c.setColor(roof.darker(0.35));
    cairo_set_line_width(cr, s * 0.04);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    c.setColor(roof);
    cairo_fill(cr);
    c.line(x - w / 2 + s * 0.12, y - h - s * 0.36, x + w / 2 - s * 0.12, y - h - s * 0.36, roof.lighter(0.35),
           s * 0.04);
}

void drawLollipop(Canvas& c, double x, double y, double s, const Rgba& candy) {
    cairo_t* cr = c.cr();
    softShadow(c, x + s * 0.1, y, s * 0.3, s * 0.1, 0.3);
    c.line(x, y, x, y - s * 0.6, Rgba::hex(0xf8f0e8), s * 0.08);
    double cy = y - s * 0.8;
    c.fillEllipse(x, cy, s * 0.3, s * 0.3, candy.darker(0.3));
    c.fillEllipse(x, cy, s * 0.27, s * 0.27, candy);
    cairo_save(cr);
    cairo_translate(cr, x, cy);
    // The spiral makes two turns while its radius grows in step with the angle: 0.135 s after the
    // first turn and almost the candy's 0.27 s at the end. Steps of 0.15 radians are short enough
    // for straight lines to look curved.
    for (double t = 0; t < 4 * M_PI; t += 0.15) {
        double r = s * 0.27 * t / (4 * M_PI);
        // t starts at exactly 0, so the equality test reliably picks the first point.
        if (t == 0)
            cairo_move_to(cr, 0, 0);
        else
            cairo_line_to(cr, std::cos(t) * r, std::sin(t) * r);
    }
    // Cairo stores path points already transformed, so undoing the translation here does not move
    // the spiral. The path itself is not part of the saved state and survives the restore for the
    // stroke below.
    cairo_restore(cr);
    c.setColor(Rgba{1, 1, 1, 0.85});
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}

void drawCupcake(Canvas& c, double x, double y, double s, const Rgba& icing) {
    cairo_t* cr = c.cr();
    softShadow(c, x + s * 0.08, y, s * 0.5, s * 0.15, 0.3);
    cairo_move_to(cr, x - s * 0.4, y - s * 0.45);
    cairo_line_to(cr, x + s * 0.4, y - s * 0.45);
    cairo_line_to(cr, x + s * 0.3, y);
    cairo_line_to(cr, x - s * 0.3, y);
    cairo_close_path(cr);
    c.setColor(Rgba::hex(0xd88a50));
    cairo_fill(cr);
    // The pleats are 0.14 s apart at the top and 0.1 s at the bottom, following the taper of the
    // case.
    for (int i = -2; i <= 2; ++i)
        c.line(x + i * s * 0.14, y - s * 0.43, x + i * s * 0.1, y - s * 0.02, Rgba::hex(0xb86a38), s * 0.03);
    // The icing is stacked from the bottom up in narrowing layers, each overlapping the one
    // before. The lowest reaches down to 0.35 s above the foot and so hides the top edge of the
    // case at 0.45 s.
    c.fillEllipse(x, y - s * 0.55, s * 0.46, s * 0.2, icing.darker(0.2));
    c.fillEllipse(x, y - s * 0.68, s * 0.36, s * 0.2, icing);
    c.fillEllipse(x, y - s * 0.82, s * 0.2, s * 0.13, icing.lighter(0.2));
    c.fillEllipse(x, y - s * 0.95, s * 0.08, s * 0.08, Rgba::hex(0xe02a3a));
}

void drawTower(Canvas& c, double x, double y, double s, const Rgba& stone, const Rgba& roof) {
    cairo_t* cr = c.cr();
    softShadow(c, x + s * 0.1, y, s * 0.45, s * 0.14, 0.35);
    double w = s * 0.5, h = s * 0.75;
    c.fillRoundRect(x - w / 2, y - h, w, h, s * 0.03, stone.darker(0.35));
    c.fillRoundRect(x - w / 2 + s * 0.03, y - h, w - s * 0.06, h - s * 0.03, s * 0.03, stone);
    for (int row = 1; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            double bx = x - w / 2 + s * 0.05 + col * w / 3 + (row % 2) * s * 0.05;
            c.line(bx, y - h + row * h / 5, bx + w / 3 - s * 0.06, y - h + row * h / 5, stone.darker(0.18),
                   s * 0.015);
        }
    // The corner radius is half the width, so the opening is fully rounded at both ends.
    c.fillRoundRect(x - s * 0.06, y - h * 0.55, s * 0.12, s * 0.16, s * 0.06, Rgba::hex(0x2a2030));
    // The roof overhangs the walls by 0.08 s on both sides and covers their top edge, so it has to
    // follow them.
    cairo_move_to(cr, x - w / 2 - s * 0.08, y - h);
    cairo_line_to(cr, x, y - h - s * 0.45);
    cairo_line_to(cr, x + w / 2 + s * 0.08, y - h);
    cairo_close_path(cr);
    c.setColor(roof.darker(0.3));
    cairo_set_line_width(cr, s * 0.04);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    c.setColor(roof);
    cairo_fill(cr);
    c.line(x, y - h - s * 0.45, x, y - h - s * 0.62, Rgba::hex(0x5a4a3a), s * 0.03);
    // The flag needs no closing line, because cairo_fill closes an open path itself. It hangs from
    // the top of the pole, which makes the tower 0.75 + 0.62 = 1.37 s tall in all.
    cairo_move_to(cr, x, y - h - s * 0.62);
    cairo_line_to(cr, x + s * 0.18, y - h - s * 0.56);
    cairo_line_to(cr, x, y - h - s * 0.5);
    c.setColor(Rgba::hex(0xe84040));
    cairo_fill(cr);
}

// Unlike the pieces on the ground, a cloud has no shadow beneath it, and (x, y) is near its
// middle, not at a foot.
void drawCloud(Canvas& c, double x, double y, double s, double alpha) {
    // The blue-grey copies lie 0.05 s lower and are painted first, so they show as shading along
    // the underside. With alpha below 1 overlapping blobs add up: two white layers at 0.5 cover
    // 0.75.
    const double blobs[][3] = {{-0.35, 0, 0.25}, {0, -0.1, 0.33}, {0.35, 0, 0.25}, {0.1, 0.06, 0.25}};
    for (const auto& b : blobs)
        c.fillEllipse(x + b[0] * s, y + b[1] * s + s * 0.05, b[2] * s, b[2] * s * 0.8,
                      Rgba{0.7, 0.78, 0.9, alpha * 0.6});
    for (const auto& b : blobs)
        c.fillEllipse(x + b[0] * s, y + b[1] * s, b[2] * s, b[2] * s * 0.8, Rgba{1, 1, 1, alpha});
}

void drawBalloon(Canvas& c, double cx, double cy, double r, bool passenger) {
    cairo_t* cr = c.cr();
    // The basket hangs from its top edge: for r = 100 it starts 145 below the centre and is 55
    // wide and 42 high.
    double basketY = cy + r * 1.45, bw = r * 0.55, bh = r * 0.42;
    // Ropes.
    for (int side = -1; side <= 1; side += 2)
        c.line(cx + side * r * 0.55, cy + r * 0.75, cx + side * bw * 0.45, basketY, Rgba::hex(0x6a4a2a),
               r * 0.035);
    if (passenger) {
        // Standing in the basket: only his head and shoulders show above its rim.
        cairo_save(cr);
        // The hero's body hangs below his head and would show under the basket. The clip ends
        // halfway down the basket, which is painted over him afterwards and hides the cut: for r =
        // 100 the clip stops at cy + 166 and the basket at cy + 187.
        cairo_rectangle(cr, 0, 0, c.width(), basketY + bh * 0.5);
        cairo_clip(cr);
        chars::Pose p;
        p.headTilt = 0.08;
        p.lookX = 0.3;
        p.lookY = -0.5;
        // He stands in the air here, so his own ground shadow is turned off.
        p.shadow = false;
        // The head's centre is 0.24 r above the rim with a radius of 0.34 r, so its lowest 0.1 r
        // sinks behind the basket.
        drawHero(c, cx, basketY - r * 0.24, r * 0.34, p);
        cairo_restore(cr);
    }
    c.fillRoundRect(cx - bw / 2, basketY, bw, bh, r * 0.06, Rgba::hex(0x6a4220));
    c.fillRoundRect(cx - bw / 2 + r * 0.03, basketY + r * 0.03, bw - r * 0.06, bh - r * 0.06, r * 0.05,
                    Rgba::hex(0xb07a40));
    for (int i = 1; i < 4; ++i)
        c.line(cx - bw / 2 + i * bw / 4, basketY + r * 0.04, cx - bw / 2 + i * bw / 4,
               basketY + bh - r * 0.04, Rgba::hex(0x8a5a2a), r * 0.025);
    c.line(cx - bw / 2, basketY + r * 0.05, cx + bw / 2, basketY + r * 0.05, Rgba::hex(0x5a3a1a), r * 0.06);
    // A wave over the rim.
    if (passenger)
        chars::drawHeroHand(c, cx + bw * 0.85, basketY - r * 0.28, r * 0.077, cx + bw * 0.45,
                            basketY + r * 0.04);
    // Envelope: striped gores, a darker outline and a shine.
    auto envelope = [&]() {
        // Starts at the bottom and goes round by the left side, the top and the right. It only
        // builds the path, because the outline stroke and the clip need it separately and both use
        // it up.
        cairo_move_to(cr, cx, cy + r * 0.95);
        cairo_curve_to(cr, cx - r * 0.4, cy + r * 0.8, cx - r * 1.05, cy + r * 0.3, cx - r, cy - r * 0.1);
        cairo_curve_to(cr, cx - r * 0.95, cy - r * 0.75, cx - r * 0.5, cy - r * 1.05, cx, cy - r * 1.05);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.05, cx + r * 0.95, cy - r * 0.75, cx + r, cy - r * 0.1);
        cairo_curve_to(cr, cx + r * 1.05, cy + r * 0.3, cx + r * 0.4, cy + r * 0.8, cx, cy + r * 0.95);
        cairo_close_path(cr);
    };
    envelope();
    c.setColor(Rgba::hex(0x8a2a1a));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    cairo_save(cr);
    envelope();
    // The stripes and the shading below run past the envelope on purpose and depend on this clip
    // to trim them.
    cairo_clip(cr);
    const Rgba stripes[] = {Rgba::hex(0xf25a3a), Rgba::hex(0xffd24a), Rgba::hex(0xf25a3a),
                            Rgba::hex(0x4ab8e8), Rgba::hex(0xf25a3a), Rgba::hex(0xffd24a),
                            Rgba::hex(0xf25a3a)};
    for (int i = 0; i < 7; ++i) {
        // Stripes are 2 r / 7 wide at the top, so r = 70 gives 20 pixels. They narrow to one point
        // at cy + 1.2 r, below the envelope's end at 0.95 r, so the clip cuts the point off.
        // Neighbours share the same curved edge and leave no gap between them.
        double x0 = cx - r + i * 2 * r / 7;
        cairo_move_to(cr, cx, cy + r * 1.2);
        cairo_curve_to(cr, x0 - r * 0.2, cy + r * 0.5, x0 - r * 0.2, cy - r * 0.7, x0 + r * 0.0,
                       cy - r * 1.3);
        cairo_line_to(cr, x0 + 2 * r / 7, cy - r * 1.3);
        cairo_curve_to(cr, x0 + 2 * r / 7 - r * 0.2, cy - r * 0.7, x0 + 2 * r / 7 - r * 0.2, cy + r * 0.5, cx,
                       cy + r * 1.2);
        c.setColor(stripes[i]);
        cairo_fill(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.5, r * 0.05, cx, cy, r * 1.2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    // The white shine has faded out halfway, and from there a reddish shade builds up towards the
    // edge.
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.1, 0.1, 0.35);
    cairo_set_source(cr, g);
    // cairo_paint covers everything inside the clip; without it the whole canvas would be tinted.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // Painted after the restore because the collar reaches cy + r, past the envelope's lower end,
    // and the clip would cut it short.
    c.fillRoundRect(cx - r * 0.22, cy + r * 0.86, r * 0.44, r * 0.14, r * 0.05, Rgba::hex(0x8a2a1a));
}

}  // namespace screens
