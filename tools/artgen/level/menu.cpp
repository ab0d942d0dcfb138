// The level's on-screen controls: menu faces, pause, zoom and close buttons,
// pointers, the menu icons and captions, the top light and the aim markers.
#include "common/manifest.h"
#include "common/output.h"
#include "level/paint.h"
#include "screens/map_frames.h"

using namespace lvl;

namespace {

// Draws the level's menu controls with cairo calls on small canvases and hands the results to
// art::Output. paintMenuSheet collects numbered animation frames into one art::Sheet and passes
// that sheet on once the last frame is in. paintMenuImages writes separate PNGs instead: icons,
// captions in five languages, the screen light and the aim markers. A frame number is first turned
// into a 0..1 progress value, which then drives size, alpha or position. The two ART_PAINTER
// entries at the end are the way in, and they share no data beyond the constants and helpers here.
const Rgba kBrown = Rgba::hex(0x6a3c1e);

std::string name(const char* pattern, int a) { return art::formatFrame(pattern, a); }

// A round button with a soft rim; `shine` (0..1) moves the gloss around.
void roundButton(Canvas& c, double cx, double cy, double r, const Rgba& base, const Rgba& rim, double shine) {
    cairo_t* cr = c.cr();
    // The layers go back to front: shadow, rim disc, face, gloss, outline. The shadow reaches r +
    // 4 to the right of the centre and r + 6 below it, so callers must leave that much canvas.
    c.fillEllipse(cx + 2, cy + 4, r + 2, r + 2, Rgba::hex(0x000000, 0.22));
    c.fillEllipse(cx, cy, r, r, rim);
    // The gradient spans the full radius while the face covers only 0.86 of it, so the face shows
    // the range from 7% to 93% and never quite reaches either end colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
    Rgba top = base.lighter(0.35), bot = base.darker(0.12);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bot.r, bot.g, bot.b);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this drops the one from creation. Without it a
    // pattern would leak for each button drawn.
    cairo_pattern_destroy(p);
    // Gloss arc on the upper rim.
    double a = -kPi * (0.8 - 0.35 * shine);
    // Y grows downwards, so negative angles lie on the upper half. The arc is 63 degrees long and
    // starts at -144 degrees for shine 0 and at -81 for shine 1, which slides the gloss from upper
    // left to upper right.
    cairo_new_path(cr);
    // Radius 0.93 is midway between the face edge at 0.86 and the rim edge at 1, and the 0.07 line
    // width keeps the gloss inside that band.
    cairo_arc(cr, cx, cy, r * 0.93, a, a + kPi * 0.35);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.65);
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    c.strokeEllipse(cx, cy, r, r, rim.darker(0.4), 2.5);
}

// Frames 1 to 5 give 0, 0.59, 0.95, 0.95 and 0.59. Zero would come back only at a frame 6, so the
// last frame is still slightly swollen.
double pulse(int f) { return std::sin(kPi * (f - 1) / 5.0); }  // 0 at frame 1, peak at 3..4

// The lens centre is 4 up and left of the button centre. Its ring crosses the diagonal at about
// +6.6, where the handle starts at +7. The bars are centred on the lens, not on the button, so
// move them together with it.
void magnifier(Canvas& c, double cx, double cy, bool plus, double shine) {
    roundButton(c, cx, cy, 38, Rgba::hex(0x52c0d8), Rgba::hex(0xf7f1e2), shine);
    c.strokeEllipse(cx - 4, cy - 4, 15, 15, Rgba::hex(0xffffff), 5);
    c.line(cx + 7, cy + 7, cx + 18, cy + 18, Rgba::hex(0xffffff), 7);
    c.line(cx - 11, cy - 4, cx + 3, cy - 4, Rgba::hex(0xffffff), 4);
    if (plus) c.line(cx - 4, cy - 11, cx - 4, cy + 3, Rgba::hex(0xffffff), 4);
}

void paintMenuSheet(art::Output& out) {
    art::Sheet sheet("SpriteSheet/game_menu.plist");
    // One pass paints frame f of six strips. The gloss value (f - 1) / 4.0 runs 0, 0.25, 0.5,
    // 0.75, 1, so changing the frame count means changing this divisor and the one in pulse too.
    for (int f = 1; f <= 5; ++f) {
        double p = pulse(f);
        {
            Canvas c(132, 132);
            // The centre sits 2 above the middle of the canvas to make room for the shadow. At the
            // largest radius, about 55.4, the shadow ends near 125.4 of 132.
            roundButton(c, 66, 64, 54 + 1.5 * p, Rgba::hex(0xfff4dc), Rgba::hex(0xf29a3a), (f - 1) / 4.0);
            sheet.add(name("levelBtn%04d.png", f), c);
        }
        {
            Canvas c(96, 96);
            roundButton(c, 48, 46, 34 + 1.5 * p, Rgba::hex(0xe8504a), Rgba::hex(0xfff4dc), (f - 1) / 4.0);
            c.line(36, 34, 60, 58, Rgba::hex(0xffffff), 7);
            c.line(60, 34, 36, 58, Rgba::hex(0xffffff), 7);
            sheet.add(name("levelCloseBtn%04d.png", f), c);
        }
        {
            Canvas c(96, 96);
            roundButton(c, 48, 46, 36 + 1.2 * p, Rgba::hex(0xf2a640), Rgba::hex(0xfff4dc), (f - 1) / 4.0);
            c.fillRoundRect(34, 30, 10, 32, 3, Rgba::hex(0xffffff));
            c.fillRoundRect(52, 30, 10, 32, 3, Rgba::hex(0xffffff));
            sheet.add(name("levelPauseBtn%04d.png", f), c);
        }
        // `plus` picks both the vertical stroke and the file name, so drawing and name cannot
        // drift apart. These buttons ignore the pulse: the radius is fixed in magnifier and only
        // the gloss moves.
        for (int plus = 0; plus <= 1; ++plus) {
            Canvas c(96, 96);
            magnifier(c, 48, 46, plus == 1, (f - 1) / 4.0);
            sheet.add(name(plus ? "levelZoomBtn_in%04d.png" : "levelZoomBtn_out%04d.png", f), c);
        }
        {
            // Off-screen pointer: a bubble for the kind badge with a tip that points down at
            // rotation 0; the camera turns it towards what it tracks.
            Canvas c(128, 128);
            cairo_t* cr = c.cr();
            double glow = 0.3 + 0.5 * p;
            c.fillEllipse(64, 62, 46, 46, Rgba::hex(0xffd060, glow * 0.6));
            cairo_new_path(cr);
            // Straight down is pi/2, so the arc starts 0.42 rad past the bottom and runs round to
            // 0.42 rad before it. The gap it leaves is closed by the two straight edges that meet
            // at the tip, (64, 122).
            cairo_arc(cr, 64, 60, 38, kPi * 0.5 + 0.42, kPi * 0.5 - 0.42 + 2 * kPi);
            cairo_line_to(cr, 64, 122);
            cairo_close_path(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            fillStroke(cr, Rgba::hex(0xfffaf0), Rgba::hex(0xe8702a), 5);
            sheet.add(name("levelIndicator%04d.png", f), c);
        }
    }
    // Tap marker: a ring spreading out from the tapped spot.
    for (int f = 1; f <= 10; ++f) {
        Canvas c(80, 80);
        // Progress runs from 0 to 1 over ten frames. The yellow ring is fully gone at the end, but
        // the outer ring keeps alpha 0.15 and the dot 0.3, so the last frame is not empty. The
        // factor 0.62 flattens the circles to look as if they lie on the ground.
        double t = (f - 1) / 9.0;
        c.fillEllipse(40, 40, 10 + 26 * t, (10 + 26 * t) * 0.62, Rgba::hex(0xffffff, 0.25 * (1 - t)));
        c.strokeEllipse(40, 40, 8 + 28 * t, (8 + 28 * t) * 0.62, Rgba::hex(0xffffff, 1 - 0.85 * t),
                        4 * (1 - t) + 1.5);
        c.strokeEllipse(40, 40, 4 + 14 * t, (4 + 14 * t) * 0.62, Rgba::hex(0xffd23c, 1 - t), 3);
        c.fillEllipse(40, 40, 4, 2.6, Rgba::hex(0xf08a2a, 1 - 0.7 * t));
        sheet.add(name("char_pointer%04d.png", f), c);
    }
    // Tutorial hint arrow: bounces down onto the spot, which then rings. The tip rests on the
    // canvas centre, which is where the game places the arrow.
    for (int f = 1; f <= 17; ++f) {
        Canvas c(120, 240);
        // The sine is 0 at frames 1 and 17 and 1 at frame 9. Squaring it for the lift makes the
        // arrow start and land softly: 15 up at frame 5, 30 at frame 9.
        double s = std::sin(kPi * (f - 1) / 16.0);
        double lift = 30 * s * s;
        // -1 means no ring. From frame 13 the value goes 0 to 1 in quarter steps, starting while
        // the arrow is still 15 above the spot.
        double ring = f >= 13 ? (f - 13) / 4.0 : -1;
        // The shadow shrinks from 20 by 8 to 14 by 6 as the arrow rises, which makes the height
        // readable.
        c.fillEllipse(60, 124, 20 - 6 * s, 8 - 2 * s, Rgba::hex(0x000000, 0.2));
        if (ring >= 0)
            c.strokeEllipse(60, 124, 12 + 20 * ring, (12 + 20 * ring) * 0.45,
                            Rgba::hex(0xfff0a0, 1 - 0.7 * ring), 3);
        double tip = 120 - lift;
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 60, tip);
        cairo_line_to(cr, 96, tip - 40);
        cairo_line_to(cr, 74, tip - 40);
        cairo_line_to(cr, 74, tip - 108);
        cairo_line_to(cr, 46, tip - 108);
        cairo_line_to(cr, 46, tip - 40);
        cairo_line_to(cr, 24, tip - 40);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillStroke(cr, Rgba::hex(0xffd23c), Rgba::hex(0xb0541c), 5);
        c.fillRoundRect(52, tip - 100, 8, 52, 4, Rgba::hex(0xfff4b0, 0.8));
        sheet.add(name("hintsArrow_%04d.png", f), c);
    }
    screens::addStageMapButtonFrames(sheet);  // the stage map loads only this menu sheet
    // Hand the sheet over last, after the stage map's frames have been added to it as well.
    out.sheet(sheet);
}

// ---------------------------------------------------------------- images

void speaker(Canvas& c, bool on) {
    // The coordinates are absolute and symmetric about y = 40, so this needs the 80 by 80 canvas
    // that icon creates.
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 32);
    cairo_line_to(cr, 28, 32);
    cairo_line_to(cr, 42, 19);
    cairo_line_to(cr, 42, 61);
    cairo_line_to(cr, 28, 48);
    cairo_line_to(cr, 16, 48);
    cairo_close_path(cr);
    c.setColor(kBrown);
    cairo_fill(cr);
    if (on) {
        // Two sound waves of radius 10 and 19 open to the right. The muted cross below uses the
        // same area, so both states have about the same width.
        for (int k = 0; k < 2; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, 44, 40, 10 + k * 9, -0.9, 0.9);
            c.setColor(kBrown);
            cairo_set_line_width(cr, 4.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    } else {
        c.line(50, 31, 66, 49, Rgba::hex(0xd8402c), 5.5);
        c.line(66, 31, 50, 49, Rgba::hex(0xd8402c), 5.5);
    }
}

// `which` selects the drawing and also becomes part of the file name. A name that matches no test
// lands in the last branch, so a misspelt one would give a door under the wrong name.
void icon(art::Output& out, const std::string& which) {
    Canvas c(80, 80);
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (which == "resume") {
        cairo_move_to(cr, 28, 18);
        cairo_line_to(cr, 60, 40);
        cairo_line_to(cr, 28, 62);
        cairo_close_path(cr);
        fillStroke(cr, Rgba::hex(0x4bb35a), kBrown, 4);
    } else if (which == "restart") {
        cairo_new_path(cr);
        // The arc covers 324 degrees and leaves a gap at the top. The triangle drawn next covers
        // the arc's start near (49, 25), turning the ring into an arrow.
        cairo_arc(cr, 40, 42, 19, -kPi * 0.35, kPi * 1.45);
        c.setColor(kBrown);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // cairo_stroke has cleared the path, so this begins a new shape without an extra
        // cairo_new_path.
        cairo_move_to(cr, 58, 12);
        cairo_line_to(cr, 62, 34);
        cairo_line_to(cr, 41, 28);
        cairo_close_path(cr);
        c.setColor(kBrown);
        cairo_fill(cr);
    } else if (which == "soundOn" || which == "soundOff") {
        speaker(c, which == "soundOn");
    } else if (which == "hints") {
        cairo_new_path(cr);
        cairo_arc(cr, 40, 32, 17, kPi * 0.8, kPi * 2.2);
        cairo_line_to(cr, 48, 54);
        cairo_line_to(cr, 32, 54);
        cairo_close_path(cr);
        fillStroke(cr, Rgba::hex(0xffe066), kBrown, 4);
        c.fillRoundRect(31, 57, 18, 5, 2, kBrown);
        c.fillRoundRect(33, 64, 14, 5, 2, kBrown);
        c.line(34, 28, 38, 22, Rgba::hex(0xffffff), 3);
    } else {  // quit: a door with an arrow leaving it
        c.fillRoundRect(18, 14, 30, 52, 4, kBrown);
        c.fillRoundRect(22, 18, 22, 44, 3, Rgba::hex(0xc88a4a));
        c.fillEllipse(39, 42, 2.5, 2.5, kBrown);
        arrow(c, 40, 40, 68, 40, Rgba::hex(0xd8402c), 6);
    }
    out.image("Images/levels/levelBtn/levelBtn_" + which + "_img.png", c);
}

// One caption in five languages. The order of `text` must match kSuffix, because one index reads
// both.
struct Caption {
    const char* base;
    const char* text[5];  // English, traditional Chinese, simplified Chinese, Korean, Japanese
};
const Caption kCaptions[] = {
    {"levelBtn_resume_txt", {"Resume", "繼續", "继续", "계속", "つづける"}},
    {"levelBtn_restart_txt", {"Restart", "重來", "重来", "재시작", "やりなおす"}},
    {"levelBtn_sound_txt", {"Sound", "聲音", "声音", "소리", "サウンド"}},
    {"levelBtn_hints_txt", {"Hints", "提示", "提示", "힌트", "ヒント"}},
    {"levelBtn_quit_txt", {"Quit", "離開", "离开", "나가기", "やめる"}},
};
const char* const kSuffix[5] = {"", "_tc", "_sc", "_kr", "_jp"};

void paintMenuImages(art::Output& out) {
    for (const char* w : {"resume", "restart", "soundOn", "soundOff", "hints", "quit"}) icon(out, w);
    for (const auto& cap : kCaptions)
        for (int l = 0; l < 5; ++l) {
            Canvas c(150, 44);
            // Index 0 is treated differently from the other four in two arguments, so English has
            // to stay first in the table.
            label(c, cap.text[l], 75, 22, l == 0 ? 26 : 28, 140, Rgba::hex(0xffffff), Rgba::hex(0x8a4a1e),
                  l != 0);
            out.image(std::string("Images/levels/levelBtn/") + cap.base + kSuffix[l] + ".png", c);
        }

    // Warm light from the top of the screen and slightly darker corners.
    Canvas light(960, 640);
    cairo_t* cr = light.cr();
    // The light's centre is 120 above the image, so only its lower part shows: alpha is about 0.48
    // at the middle of the top edge and 0 from y = 520 on. The last stop must be transparent
    // because cairo extends the end colour outwards.
    cairo_pattern_t* p = cairo_pattern_create_radial(480, -120, 60, 480, -120, 640);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.96, 0.78, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.94, 0.75, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.94, 0.75, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Inside radius 330 nothing is darkened, which includes the middle of the top and bottom
    // edges. A corner is about 577 from the centre, giving alpha near 0.30.
    cairo_pattern_t* v = cairo_pattern_create_radial(480, 320, 330, 480, 320, 620);
    cairo_pattern_add_color_stop_rgba(v, 0, 0.1, 0.05, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.1, 0.05, 0.1, 0.35);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    out.image("Images/levels/level_top_light.png", light);

    // Aim markers: a ring where the finger pulls, a cross where the throw lands.
    Canvas point(40, 40);
    point.fillEllipse(20, 20, 13, 13, Rgba::hex(0xffffff, 0.35));
    // The dark ring is 6 wide and the white one 3, so 1.5 of dark edge stays on both sides and the
    // marker reads on light ground.
    point.strokeEllipse(20, 20, 13, 13, Rgba::hex(0x3a2a2c, 0.5), 6);
    point.strokeEllipse(20, 20, 13, 13, Rgba::hex(0xffffff), 3);
    out.image("Images/DrawLine/shoot_point.png", point);
    Canvas cross(56, 56);
    cross.strokeEllipse(28, 28, 20, 14, Rgba::hex(0xffffff, 0.9), 3);
    for (int k = 0; k < 2; ++k) {
        // The sign mirrors the stroke: first (16, 16) to (40, 40), then (16, 40) to (40, 16). The
        // wider dark line under each leaves a 2 wide border.
        double s = k ? -1 : 1;
        cross.line(28 - 12, 28 - 12 * s, 28 + 12, 28 + 12 * s, Rgba::hex(0x3a2a2c, 0.5), 10);
        cross.line(28 - 12, 28 - 12 * s, 28 + 12, 28 + 12 * s, Rgba::hex(0xf0503c), 6);
    }
    out.image("Images/DrawLine/shoot_cross.png", cross);
}

}  // namespace

// The macro supplies the `out` used in the body.
ART_PAINTER(paintLevelMenuSheet) { paintMenuSheet(out); }
ART_PAINTER(paintLevelMenuImages) { paintMenuImages(out); }
