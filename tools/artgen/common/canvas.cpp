/*
 * Draws shapes, lines, captions and soft shadows on a cairo image, then reads them back as pixels
 * or a PNG. A shape call builds its path, sets colour and any line width, and fills or strokes,
 * which also empties the path for the next call. Colour and width persist in the shared context,
 * so each drawing call sets those it uses.
 */
#include "common/canvas.h"

#include <cmath>

namespace art {

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::setColor(const Rgba& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

// Scales a unit circle into the ellipse. The restore happens before the caller strokes, so the
// outline keeps an even width instead of being stretched with the shape.
static void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale would make the matrix singular and put the context into an error state, hence
    // the tiny minimum.
    cairo_scale(cr, rx > 0 ? rx : 0.01, ry > 0 ? ry : 0.01);
    // Without a new sub-path, the arc would be joined by a line to any current point, such as the
    // one text() leaves.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

static void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so corners cannot overlap: 100 x 30 with radius 20
    // gets 15.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, const Rgba& fill) {
    ellipsePath(cr_, cx, cy, rx, ry);
    setColor(fill);
    cairo_fill(cr_);
}

void Canvas::strokeEllipse(double cx, double cy, double rx, double ry, const Rgba& c, double width) {
    ellipsePath(cr_, cx, cy, rx, ry);
    setColor(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, const Rgba& fill) {
    roundRectPath(cr_, x, y, w, h, radius);
    setColor(fill);
    cairo_fill(cr_);
}

void Canvas::strokeRoundRect(double x, double y, double w, double h, double radius, const Rgba& c,
                             double width) {
    roundRectPath(cr_, x, y, w, h, radius);
    setColor(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, const Rgba& c, double width) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    setColor(c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

void Canvas::text(const std::string& utf8, double cx, double cy, double size, const Rgba& c, bool bold) {
    // Cairo's toy text API is enough for captions; fontconfig picks DejaVu Sans
    // (or WenQuanYi for CJK text) from the Debian font packages.
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    // Centres the inked box, not the advance width. With cx 100, width 40 and x_bearing 2 the pen
    // starts at 78, so the ink spans 80 to 120.
    cairo_move_to(cr_, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    setColor(c);
    cairo_show_text(cr_, utf8.c_str());
}

uint32_t Canvas::pixel(int x, int y) const {
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // Rows are found by stride, which may exceed width * 4. The caller must keep x and y inside
    // the image.
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    // Undoes cairo's premultiplied alpha, rounding to nearest: v 64 at a 128 gives 128. The early
    // return above avoids dividing by zero.
    auto un = [a](uint32_t v) { return (v * 255 + a / 2) / a; };
    return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
}

bool Canvas::writePng(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Strength comes from `alpha` alone; tint.a is ignored. Alpha 0.5 gives 0.5 in the middle, 0.35 at
// 60% of the radius and 0 at the rim.
void radialShadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha, const Rgba& tint) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, tint.r, tint.g, tint.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, tint.r, tint.g, tint.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, tint.r, tint.g, tint.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace art
