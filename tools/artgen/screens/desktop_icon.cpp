// The desktop program's icon, at each size a desktop's icon theme asks for: the hero's head on
// the title screen's red badge with one of his balls. Each size is drawn on its own rather than
// scaled down, so the small ones keep clean edges.
#include "screens/paint.h"

#include <cmath>
#include <string>

namespace screens {

namespace {

void drawIcon(Canvas& c) {
    const double s = c.width();
    cairo_t* cr = c.cr();
    // A margin of 1/16, as icon themes expect, and a soft shadow under the badge.
    const double m = s / 16.0, side = s - 2 * m, radius = side * 0.22;
    c.fillRoundRect(m, m + s * 0.02, side, side, radius, Rgba::hex(0x4a2410, 0.35));
    cairo_pattern_t* warm = cairo_pattern_create_linear(0, m, 0, m + side);
    cairo_pattern_add_color_stop_rgb(warm, 0, 1.0, 0.78, 0.36);
    cairo_pattern_add_color_stop_rgb(warm, 1, 0.91, 0.42, 0.16);
    cairo_new_path(cr);
    cairo_arc(cr, m + side - radius, m + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, m + side - radius, m + side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, m + radius, m + side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, m + radius, m + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source(cr, warm);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(warm);
    if (s >= 32) {
        c.setColor(Rgba::hex(0x7a1a10));
        cairo_set_line_width(cr, s / 40.0);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The hero's head fills the badge; at the smallest sizes the ball would only be a speck.
    const bool small = s < 32;
    chars::Pose pose;
    pose.lookX = small ? 0 : 0.35;
    drawHero(c, s * (small ? 0.5 : 0.45), s * 0.47, side * (small ? 0.34 : 0.27), pose);
    if (!small) drawBall(c, s * 0.74, s * 0.74, side * 0.13, Rgba::hex(0xe8402a), 0.4);
}

}  // namespace

}  // namespace screens

ART_PAINTER(paintDesktopIcon) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        screens::Canvas c(size, size);
        screens::drawIcon(c);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        out.image("desktop/icons/hicolor/" + name + "/apps/wobbet.png", c);
    }
}
