/*
 * Draws small cairo pictures for the stage map and hands each finished canvas to a sheet the
 * caller owns. Both buttons are built alike: a new canvas per frame, a round face, a white symbol,
 * then the light sweep on top, so the symbol shines along with the face. The frame number feeds
 * both the sweep and the file name. The empty star is a single frame sized by the caller.
 */
#include "screens/map_frames.h"

#include "screens/paint.h"

#include <cmath>
#include <cstdio>

namespace screens {

namespace {

// A light sweep across the face: frame 1 has none, 2 to 5 move it from left to right.
void glimmer(Canvas& c, double cx, double cy, double r, int frame) {
    if (frame == 1) return;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The circle sits a little high and is smaller than the button, so the sweep stays off its
    // outer edge: for r = 44 the clip radius is about 37.8.
    cairo_arc(cr, cx, cy - r * 0.05, r * 0.86, 0, 2 * M_PI);
    cairo_clip(cr);
    double x = cx - r + (frame - 1) * r * 0.42;
    cairo_move_to(cr, x - r * 0.2, cy + r);
    cairo_line_to(cr, x + r * 0.1, cy + r);
    cairo_line_to(cr, x + r * 0.5, cy - r);
    cairo_line_to(cr, x + r * 0.2, cy - r);
    cairo_close_path(cr);
    c.setColor(Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void addStageMapButtonFrames(art::Sheet& sheet) {
    char name[64];
    for (int f = 1; f <= 5; ++f) {
        Canvas c(112, 112);
        cairo_t* cr = c.cr();
        roundButton(c, 56, 56, 44, Rgba::hex(0xff9a2a));
        // A bent "go back" arrow.
        cairo_new_path(cr);
        // The right half of a circle, from (58, 42) round to (58, 78); the two lines below
        // continue from those ends.
        cairo_arc(cr, 58, 60, 18, -M_PI / 2, M_PI / 2);
        c.setColor(Rgba::hex(0xffffff));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        c.line(58, 78, 44, 78, Rgba::hex(0xffffff), 9);
        cairo_move_to(cr, 32, 42);
        cairo_line_to(cr, 50, 28);
        cairo_line_to(cr, 50, 56);
        cairo_close_path(cr);
        cairo_fill(cr);
        c.line(50, 42, 58, 42, Rgba::hex(0xffffff), 9);
        glimmer(c, 56, 56, 44, f);
        std::snprintf(name, sizeof name, "levelBackBtn%04d.png", f);
        sheet.add(name, c);
    }
    for (int f = 1; f <= 5; ++f) {
        Canvas c(112, 112);
        cairo_t* cr = c.cr();
        roundButton(c, 56, 56, 44, Rgba::hex(0x4cc83a));
        cairo_move_to(cr, 44, 34);
        cairo_line_to(cr, 44, 76);
        cairo_line_to(cr, 78, 55);
        cairo_close_path(cr);
        c.setColor(Rgba::hex(0xffffff));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        glimmer(c, 56, 56, 44, f);
        std::snprintf(name, sizeof name, "levelPlayBtn%04d.png", f);
        sheet.add(name, c);
    }
}

void addEmptyStarFrame(art::Sheet& sheet, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    double r = std::min(w, h) * 0.45;
    starPath(cr, w / 2.0, h / 2.0 + r * 0.05, r, r * 0.48);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.setColor(Rgba::hex(0x5a4a3a, 0.55));
    cairo_fill_preserve(cr);
    c.setColor(Rgba::hex(0xfff4d0, 0.9));
    // The lower limit of 2 pixels keeps the outline visible when the star is small.
    cairo_set_line_width(cr, std::max(2.0, r * 0.12));
    cairo_stroke(cr);
    sheet.add("stars_empty.png", c);
}

}  // namespace screens
