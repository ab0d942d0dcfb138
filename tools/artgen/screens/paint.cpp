/*
 * Paints captions, glossy buttons, the cat, ball and padlock with Cairo, and encodes a finished
 * canvas as a JPEG. Captions are measured and drawn with one shared font choice, so a size worked
 * out by fitSize holds when caption draws it. The path helpers only build the context's current
 * path and leave painting to their caller. Cairo's fill and stroke use that path up, which is why
 * shapes needed twice are built twice or painted with the preserve variants. Where a clip confines
 * a highlight or band, a save and restore pair around it keeps the clip from reaching later
 * drawing.
 */
#include "screens/paint.h"

#include <jpeglib.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace screens {

// In UTF-8 a character past ASCII consists of bytes from 0x80 up, so looking at bytes is enough
// and nothing needs decoding. Accented Latin letters therefore count too, and empty text gives
// false.
bool needsCjkFont(const std::string& utf8) {
    // The byte has to be unsigned: where plain char is signed, a comparison with 0x80 could not
    // succeed.
    for (unsigned char ch : utf8)
        if (ch >= 0x80) return true;
    return false;
}

namespace {

// Chooses one face for the whole string, so ASCII letters in a mixed caption also come from the
// CJK font. It changes the context's font, so callers wrap it in cairo_save and cairo_restore.
void selectFont(cairo_t* cr, const std::string& utf8, double size) {
    // DejaVu Sans Bold is also the font the game's labels use, so captions match them.
    if (needsCjkFont(utf8))
        cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    else
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

}  // namespace

// Returns the advance width, the same measure caption centres by, rather than the width of the
// inked pixels. An outline is not included, so a caller with a thick one must allow for it in the
// limit it passes on.
double captionWidth(Canvas& c, const std::string& utf8, double size) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    selectFont(cr, utf8, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

// Measures once and scales down in proportion, taking width to grow linearly with size. A caption
// 300 wide at size 40 with a limit of 240 gets 40 * 240 / 300 = 32. Text that already fits,
// including empty text, keeps its size and skips the division.
double fitSize(Canvas& c, const std::string& utf8, double size, double maxWidth) {
    double w = captionWidth(c, utf8, size);
    return w > maxWidth ? size * maxWidth / w : size;
}

void caption(Canvas& c, const std::string& utf8, double cx, double cy, double size, const Rgba& fill,
             const Rgba& outline, double outlineWidth) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    selectFont(cr, utf8, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    // Centre on the ink box horizontally, on the font's cap height vertically so that
    // captions of one size line up whatever their letters.
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // y grows downwards, so the baseline lies below cy. With an ascent of 38 and a descent of 10
    // it is 14 * 0.9 = 12.6 pixels lower.
    double baseline = cy + (fe.ascent - fe.descent) / 2 * 0.9;
    cairo_move_to(cr, cx - ext.x_advance / 2, baseline);
    // The text becomes a path instead of being shown directly, so that the same glyph shapes can
    // be stroked and then filled.
    cairo_text_path(cr, utf8.c_str());
    if (outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A stroke is centred on its path, so half of it falls inside the letters, where the fill
        // then paints over it. Doubling the width leaves outlineWidth pixels outside: 3 gives a
        // stroke of 6 with 3 beyond the glyph edge.
        cairo_set_line_width(cr, outlineWidth * 2);
        c.setColor(outline);
        // Preserving keeps the path for the fill below; a plain stroke would clear it and leave
        // the letters empty.
        cairo_stroke_preserve(cr);
    }
    c.setColor(fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Appends a closed ten-corner outline to the current path, with outer and inner corners
// alternating.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and moves on 36 degrees per corner: with no rotation, corner 0 is an
        // outer tip at -90 degrees and corner 1 an inner notch at -54.
        double a = -M_PI / 2 + rotation + i * M_PI / 5;
        double r = (i % 2) ? inner : outer;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap: a 100 by 40
    // box asked for radius 30 gets 20 and becomes a pill.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    // cairo_arc joins the current point to the start of its arc with a line, so four quarter arcs
    // in clockwise order also produce the straight sides. The new subpath above prevents a stray
    // line from whatever was drawn before.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path with a vertical gradient, lighter at top and darker at bottom, and uses
// the path up. The two y values may lie outside the path, which then shows only the middle part of
// the gradient.
static void glossFill(Canvas& c, double top, double bottom, const Rgba& body) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    Rgba hi = body.lighter(0.25), lo = body.darker(0.12);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so dropping ours here is fine and
    // avoids a leak.
    cairo_pattern_destroy(g);
}

void roundButton(Canvas& c, double cx, double cy, double r, const Rgba& body) {
    cairo_t* cr = c.cr();
    softShadow(c, cx, cy + r * 0.12, r * 1.08, r * 1.08, 0.35);
    // Rim, face, a highlight crescent: reads as a raised button at any size.
    c.fillEllipse(cx, cy, r, r, body.darker(0.45));
    // The face is smaller than the rim and sits slightly high, leaving 0.07 r of rim above and
    // 0.17 r below, which gives the button its thickness.
    cairo_arc(cr, cx, cy - r * 0.05, r * 0.88, 0, 2 * M_PI);
    glossFill(c, cy - r, cy + r, body);
    cairo_save(cr);
    // glossFill used up the face path, so it is built again as a clip; the highlight's upper
    // shoulders would otherwise spill onto the rim.
    cairo_arc(cr, cx, cy - r * 0.05, r * 0.88, 0, 2 * M_PI);
    cairo_clip(cr);
    c.fillEllipse(cx, cy - r * 0.55, r * 0.7, r * 0.35, Rgba{1, 1, 1, 0.28});
    cairo_restore(cr);
}

void pillButton(Canvas& c, double x, double y, double w, double h, const Rgba& body) {
    cairo_t* cr = c.cr();
    softShadow(c, x + w / 2, y + h / 2 + h * 0.1, w / 2 + h * 0.1, h / 2 + h * 0.1, 0.3);
    c.fillRoundRect(x, y, w, h, h / 2, body.darker(0.45));
    // The face is inset by a tenth of the height at the sides but less at the top. For h = 50 that
    // is 5 pixels at the sides, 3 above and 7 below, so the lower rim looks thicker.
    double in = h * 0.1;
    roundRectPath(cr, x + in, y + in * 0.6, w - 2 * in, h - 2 * in, (h - 2 * in) / 2);
    glossFill(c, y, y + h, body);
    cairo_save(cr);
    roundRectPath(cr, x + in, y + in * 0.6, w - 2 * in, h - 2 * in, (h - 2 * in) / 2);
    cairo_clip(cr);
    c.fillRoundRect(x + h * 0.35, y + in * 1.2, w - h * 0.7, h * 0.3, h * 0.15, Rgba{1, 1, 1, 0.3});
    cairo_restore(cr);
}

// Turns each pair of neighbouring points into one Bezier segment and leaves the path for the
// caller to paint. No points add nothing, and a single point only moves the current point.
void smoothPath(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
    if (pts.empty()) return;
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // The end segments lack an outer neighbour, so the end point itself stands in for it,
        // which also keeps the indices in range.
        auto p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1];
        auto p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
        // The handles are a sixth of the distance between the neighbours on either side, so the
        // curve keeps its direction through a point. For x values 0, 30, 60, 90 the middle segment
        // gets handles at 30 + 60 / 6 = 40 and 60 - 60 / 6 = 50.
        double c1x = p1.first + (p2.first - p0.first) / 6, c1y = p1.second + (p2.second - p0.second) / 6;
        double c2x = p2.first - (p3.first - p1.first) / 6, c2y = p2.second - (p3.second - p1.second) / 6;
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, p2.first, p2.second);
    }
}

void writeJpeg(art::Output& out, const std::string& assetName, Canvas& c, int quality) {
    // Pending drawing must reach the image memory before the pixels are read directly.
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    // Encode beside the other temporary files, then hand it to Output so it is recorded.
    std::filesystem::path tmp =
        std::filesystem::temp_directory_path() /
        ("artgen-" + std::to_string(getpid()) + "-" + std::filesystem::path(assetName).filename().string());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return out.fail("cannot write " + tmp.string());
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(c.width());
    cinfo.image_height = static_cast<JDIMENSION>(c.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes after
    // because this call would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(c.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are found by stride, since Cairo may pad them. Pixels are read as whole 32-bit
        // words with red in bits 16 to 23, so byte order does not matter: 0xff336699 gives 0x33,
        // 0x66, 0x99. The library advances next_scanline with the row written below, which ends
        // the loop.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < c.width(); ++x) {
            // The canvas is opaque, so premultiplied and straight colour agree.
            row[x * 3 + 0] = static_cast<unsigned char>((src[x] >> 16) & 255);
            row[x * 3 + 1] = static_cast<unsigned char>((src[x] >> 8) & 255);
            row[x * 3 + 2] = static_cast<unsigned char>(src[x] & 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing flushes buffered data, so a full disk may show up only here. It must also happen
    // before the file is handed to Output.
    bool ok = std::fclose(f) == 0;
    if (!ok) return out.fail("cannot write " + tmp.string());
    out.file(assetName, tmp);
    std::error_code ec;
    // The error_code form does not throw, so a temporary file that cannot be deleted does not fail
    // the asset.
    std::filesystem::remove(tmp, ec);
}

void drawHero(Canvas& c, double cx, double cy, double r, double blink, double tilt, double lookX,
              double lookY) {
    chars::Pose p;
    // Blink picks one of three eye shapes: up to 0.3 is open, above 0.7 closed, and the range
    // between, such as 0.5, a squint. The remaining pose fields keep their defaults.
    p.eyes = blink > 0.7 ? chars::Eyes::Closed : (blink > 0.3 ? chars::Eyes::Squint : chars::Eyes::Open);
    p.headTilt = tilt;
    p.lookX = lookX;
    p.lookY = lookY;
    drawHero(c, cx, cy, r, p);
}

void drawHero(Canvas& c, double cx, double cy, double r, const chars::Pose& pose) {
    chars::drawHeroAt(c, cx, cy, r, pose);
}

// Paints from back to front: ears first, so that the head covers their bases, then the face on
// top.
void drawCat(Canvas& c, double cx, double cy, double r, const Rgba& fur, double lookX) {
    cairo_t* cr = c.cr();
    const Rgba line = fur.darker(0.55);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * r * 0.95, cy - r * 0.1);
        cairo_line_to(cr, cx + side * r * 0.8, cy - r * 1.15);
        cairo_line_to(cr, cx + side * r * 0.2, cy - r * 0.75);
        cairo_close_path(cr);
        c.setColor(line);
        // Filling and stroking in the same colour with round joins thickens the ear and softens
        // its corners.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, r * 0.1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + side * r * 0.8, cy - r * 0.3);
        cairo_line_to(cr, cx + side * r * 0.74, cy - r * 0.95);
        cairo_line_to(cr, cx + side * r * 0.35, cy - r * 0.7);
        cairo_close_path(cr);
        c.setColor(Rgba::hex(0xf2a0a8));
        cairo_fill(cr);
    }
    // The dark ellipse is 0.08 r larger both ways than the fur one over it, and the part left
    // showing is the outline.
    c.fillEllipse(cx, cy, r * 1.04, r * 0.9, line);
    c.fillEllipse(cx, cy, r * 0.96, r * 0.82, fur);
    c.fillEllipse(cx, cy - r * 0.3, r * 0.6, r * 0.3, fur.lighter(0.18));
    for (int side = -1; side <= 1; side += 2) {
        double ex = cx + side * r * 0.38, ey = cy - r * 0.05;
        c.fillEllipse(ex, ey, r * 0.2, r * 0.16, Rgba::hex(0xf7f39a));
        // A lookX of 1 moves the slit 0.06 r, and its half width of 0.05 r keeps it inside the
        // eye's 0.2 r. Values far beyond -1..1 would push it out.
        c.fillEllipse(ex + lookX * r * 0.06, ey, r * 0.05, r * 0.14, Rgba::hex(0x1f1a12));
        // Frowning brows: the cats are the guards.
        c.line(ex - side * r * 0.22, ey - r * 0.28, ex + side * r * 0.16, ey - r * 0.18, line, r * 0.07);
        // Three whiskers per side fan out, 0.08 r apart at the cheek and 0.16 r apart at the tips.
        for (int w = -1; w <= 1; ++w)
            c.line(cx + side * r * 0.5, cy + r * 0.28 + w * r * 0.08, cx + side * r * 1.15,
                   cy + r * 0.22 + w * r * 0.16, line.withAlpha(0.8), r * 0.03);
    }
    c.fillEllipse(cx, cy + r * 0.2, r * 0.08, r * 0.06, Rgba::hex(0x9a3a4a));
}

void drawBall(Canvas& c, double cx, double cy, double r, const Rgba& colour, double spin) {
    cairo_t* cr = c.cr();
    c.fillEllipse(cx, cy, r, r, colour.darker(0.5));
    cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
    // The inner circle is offset up and to the left, so the light seems to come from there.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    Rgba hi = colour.lighter(0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, colour.darker(0.15).r, colour.darker(0.15).g,
                                     colour.darker(0.15).b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A cream band shows the spin.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
    // The clip is set before the rotation and trims the band's ends to the face, leaving the dark
    // rim whole. The band passes through the centre, so half a turn of spin looks the same as
    // none.
    cairo_clip(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, spin);
    c.fillRoundRect(-r, -r * 0.16, 2 * r, r * 0.32, r * 0.1, Rgba::hex(0xfff3dc, 0.9));
    cairo_restore(cr);
    // Drawn after the restore, so the shine stays put while the band turns.
    c.fillEllipse(cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.14, Rgba{1, 1, 1, 0.7});
}

void drawPadlock(Canvas& c, double cx, double cy, double h) {
    cairo_t* cr = c.cr();
    double w = h * 0.8;
    // With y downwards, angles from pi to 2 pi are the upper half circle. It is stroked wide and
    // dark, then rebuilt and stroked at half the width in a light colour, which leaves a dark edge
    // on both sides.
    cairo_arc(cr, cx, cy - h * 0.1, w * 0.3, M_PI, 2 * M_PI);
    c.setColor(Rgba::hex(0x5a5a66));
    cairo_set_line_width(cr, h * 0.12);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy - h * 0.1, w * 0.3, M_PI, 2 * M_PI);
    c.setColor(Rgba::hex(0xb8b8c8));
    cairo_set_line_width(cr, h * 0.06);
    cairo_stroke(cr);
    // The body starts just above the shackle's ends and hides them: for h = 100 the ends are at cy
    // - 10 and the body begins at cy - 12.
    c.fillRoundRect(cx - w / 2, cy - h * 0.12, w, h * 0.6, h * 0.1, Rgba::hex(0x8a5a10));
    c.fillRoundRect(cx - w / 2 + h * 0.05, cy - h * 0.08, w - h * 0.1, h * 0.52, h * 0.08,
                    Rgba::hex(0xf0b830));
    c.fillEllipse(cx, cy + h * 0.12, h * 0.07, h * 0.07, Rgba::hex(0x5a3a08));
    c.fillRoundRect(cx - h * 0.025, cy + h * 0.12, h * 0.05, h * 0.16, h * 0.02, Rgba::hex(0x5a3a08));
}

}  // namespace screens
