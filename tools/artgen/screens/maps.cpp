// The five stage maps: backgrounds with the path through every stand, the stands
// themselves and the balloon of stages 3 and 4.
#include "screens/scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace screens {
namespace {

// Where the stands sit on screen (points, y up), in path order. The game places the stands
// there; the path drawn on the map must pass under each of them.
using Route = std::vector<std::pair<double, double>>;
// Points are joined in this order, so moving or swapping an entry reshapes the road as well as the
// clearance that scatter keeps around it. Stages 3, 4 and 5 also start a side road from one end of
// their route and repeat that point's numbers, so both places must change together.
const Route kRoute1 = {{110, 220}, {135, 185}, {115, 175}, {95, 160}, {80, 140}, {80, 123},
                       {105, 107}, {135, 98},  {154, 85},  {167, 70}, {194, 78}, {225, 83},
                       {257, 61},  {280, 45},  {311, 59},  {328, 71}, {345, 95}, {363, 106},
                       {365, 131}, {368, 157}, {395, 194}, {393, 184}};
const Route kRoute2 = {{96, 200},  {124, 166}, {153, 175}, {170, 183}, {198, 183}, {223, 175}, {224, 151},
                       {210, 132}, {189, 118}, {170, 92},  {180, 67},  {200, 60},  {240, 61},  {270, 75},
                       {284, 97},  {296, 119}, {305, 138}, {331, 148}, {362, 146}, {377, 128}, {386, 88}};
const Route kRoute3 = {{85, 162},  {95, 117},  {108, 91},  {127, 78},  {165, 83},  {188, 79},
                       {205, 104}, {218, 129}, {208, 153}, {199, 178}, {202, 188}, {235, 185},
                       {263, 170}, {284, 148}, {300, 126}, {316, 98},  {328, 78},  {336, 52},
                       {366, 48},  {390, 69},  {387, 86},  {362, 132}};
const Route kRoute4 = {{116, 108}, {119, 82},  {142, 59},  {155, 57},  {195, 56},  {223, 56},
                       {252, 70},  {268, 88},  {259, 116}, {256, 143}, {237, 170}, {236, 197},
                       {252, 221}, {271, 224}, {302, 217}, {324, 199}, {347, 175}, {354, 148},
                       {368, 126}, {389, 106}, {415, 119}, {413, 149}, {410, 175}, {407, 196}};
const Route kRoute5 = {{386, 158}, {329, 156}, {274, 157}, {233, 157}, {197, 158}, {206, 188},
                       {223, 218}, {170, 218}, {119, 220}, {108, 197}, {95, 166}};

// The background is shown at scale 0.85 centred on the screen.
constexpr int kBgW = 1130, kBgH = 754;
// 1130 x 754 pixels shown at 0.85 cover about 960 x 641, which is why positions are divided by
// this factor before they are drawn.
constexpr double kBgScale = 0.85;

// Turns a screen point into a background pixel. The screen centre (240, 160) lands on the image
// centre (565, 377). Dividing by kBgScale cancels the shrinking at display time, and y is
// subtracted because it grows upwards on screen but downwards in cairo.
std::pair<double, double> toBg(double x, double y) {
    return {kBgW / 2.0 + (x - 240) * kScale / kBgScale, kBgH / 2.0 - (y - 160) * kScale / kBgScale};
}

Route toBg(const Route& r) {
    Route out;
    for (auto [x, y] : r) out.push_back(toBg(x, y));
    return out;
}

// Projects the point onto the segment's line and clamps the position t to 0..1, so beyond an end
// the distance is to that end. For a = (0, 0), b = (10, 0) and the point (13, 4), t is 1.3,
// clamped to 1, and the result is 5.
double distToSegment(double px, double py, std::pair<double, double> a, std::pair<double, double> b) {
    double dx = b.first - a.first, dy = b.second - a.second;
    double len2 = dx * dx + dy * dy;
    // Two equal points give len2 = 0; t = 0 then avoids the division and measures to a.
    double t = len2 > 0 ? std::clamp(((px - a.first) * dx + (py - a.second) * dy) / len2, 0.0, 1.0) : 0.0;
    double qx = a.first + t * dx - px, qy = a.second + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// Takes the nearest of the straight segments. An empty route returns 1e9, so everything counts as
// far away, and a single point has no segment and is measured directly.
double distToRoute(double x, double y, const Route& r) {
    double best = 1e9;
    for (size_t i = 0; i + 1 < r.size(); ++i) best = std::min(best, distToSegment(x, y, r[i], r[i + 1]));
    if (r.size() == 1) best = std::hypot(x - r[0].first, y - r[0].second);
    return best;
}

struct Theme {
    Rgba groundLight, groundDark;  // ground gradient, top to bottom
    Rgba pathEdge, pathFill, pathLight;
    Rgba speckle;  // small ground marks
};

// Covers the whole canvas, so it has to run before anything else is drawn. Patches alternate
// between a lighter top colour and a darker bottom colour, faint enough for the gradient to show
// through.
void paintGround(Canvas& c, const Theme& t, art::Rng& rng) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kBgH);
    cairo_pattern_add_color_stop_rgb(g, 0, t.groundLight.r, t.groundLight.g, t.groundLight.b);
    cairo_pattern_add_color_stop_rgb(g, 1, t.groundDark.r, t.groundDark.g, t.groundDark.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Soft patches break up the flat ground.
    for (int i = 0; i < 40; ++i) {
        double x = rng.uniform(0, kBgW), y = rng.uniform(0, kBgH), r = rng.uniform(40, 120);
        c.fillEllipse(x, y, r, r * 0.55,
                      (i % 2 ? t.groundLight.lighter(0.12) : t.groundDark.darker(0.08)).withAlpha(0.25));
    }
    for (int i = 0; i < 500; ++i) {
        double x = rng.uniform(0, kBgW), y = rng.uniform(0, kBgH);
        c.fillEllipse(x, y, 2.5, 1.5, t.speckle.withAlpha(0.45));
    }
}

// Strokes the same curve four times, each narrower than the one before: shadow 40, edge 38, fill
// 30, light 14. That leaves 4 pixels of edge and 8 of fill showing on each side. Ground details
// belong before this call and props after it, so that the road covers the first and is not painted
// over the second.
void paintPath(Canvas& c, const Theme& t, const Route& px, art::Rng& rng) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The shift of (4, 6) is for the shadow alone; without the restore the road itself would move
    // off the stands.
    cairo_save(cr);
    cairo_translate(cr, 4, 6);
    smoothPath(cr, px);
    cairo_set_source_rgba(cr, 0.1, 0.06, 0.02, 0.22);
    cairo_set_line_width(cr, 40);
    cairo_stroke(cr);
    cairo_restore(cr);
    // cairo_stroke clears the path, so the curve is traced anew for every layer.
    smoothPath(cr, px);
    c.setColor(t.pathEdge);
    cairo_set_line_width(cr, 38);
    cairo_stroke(cr);
    smoothPath(cr, px);
    c.setColor(t.pathFill);
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
    smoothPath(cr, px);
    c.setColor(t.pathLight);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    // Pebbles along the way.
    for (size_t i = 0; i + 1 < px.size(); ++i) {
        auto a = px[i], b = px[i + 1];
        double len = std::hypot(b.first - a.first, b.second - a.second);
        // Pebbles start 10 pixels in and follow every 18: a 50 pixel segment gets three, at 10, 28
        // and 46. A segment of 10 pixels or less gets none, so len is never zero in the division
        // below.
        for (double d = 10; d < len; d += 18) {
            double f = d / len, ox = rng.uniform(-10, 10), oy = rng.uniform(-8, 8);
            c.fillEllipse(a.first + (b.first - a.first) * f + ox, a.second + (b.second - a.second) * f + oy,
                          2.6, 1.8, t.pathEdge.withAlpha(0.55));
        }
    }
}

// A decoration placed by the scatter pass.
struct Prop {
    double x, y;
    std::function<void(Canvas&, double, double)> draw;
};

// Scatters props over the map away from the path, the stands and the `keepClear` circles
// (x, y, radius in pixels), then draws them from back (top) to front (bottom).
void scatter(Canvas& c, art::Rng& rng, const Route& px, int count, double margin,
             const std::vector<std::array<double, 3>>& keepClear,
             const std::vector<std::function<void(Canvas&, double, double, art::Rng&)>>& kinds,
             std::vector<Prop>* props, const std::function<bool(double, double)>& allowed = {}) {
    // Works in two passes: first it chooses all places, then it sorts and draws. Props already in
    // the list count as obstacles and are drawn again with the new ones, so callers hand in an
    // empty list. kinds must not be empty, since its size is a divisor.
    int placed = 0;
    // The limit on tries ends the loop on a crowded map: for count = 46 it gives up after 1840
    // tries, and the map then has fewer props.
    for (int tries = 0; placed < count && tries < count * 40; ++tries) {
        double x = rng.uniform(-20, kBgW + 20), y = rng.uniform(10, kBgH + 40);
        // Tall props rise above their foot: keep their crown off the path too.
        if (distToRoute(x, y, px) < margin || distToRoute(x, y - 45, px) < margin * 0.8 ||
            distToRoute(x, y - 85, px) < margin * 0.7)
            continue;
        if (allowed && !allowed(x, y)) continue;
        bool clear = true;
        for (const auto& k : keepClear)
            if (std::hypot(x - k[0], y - k[1]) < k[2]) clear = false;
        for (const auto& p : *props)
            if (std::hypot(x - p.x, y - p.y) < margin * 0.6) clear = false;
        if (!clear) continue;
        size_t kind = rng.next() % kinds.size();
        // Each prop gets a seed of its own, so its size and colour do not depend on when it is
        // drawn after sorting, and the shared generator moves on by the same two calls whatever
        // the kind uses.
        auto seed = rng.next();
        auto fn = kinds[kind];
        // fn is copied into the closure because the call happens later, after this loop step has
        // ended. A kind that draws nothing at its spot still counts as placed.
        props->push_back({x, y, [fn, seed](Canvas& cv, double px0, double py0) {
                              art::Rng local(seed);
                              fn(cv, px0, py0, local);
                          }});
        ++placed;
    }
    // A smaller y is further back and goes first, so nearer props overlap farther ones; equal y
    // keeps the order of placing.
    std::stable_sort(props->begin(), props->end(), [](const Prop& a, const Prop& b) { return a.y < b.y; });
    for (auto& p : *props) p.draw(c, p.x, p.y);
}

Rgba pick(art::Rng& rng, std::initializer_list<uint32_t> colours) {
    std::vector<uint32_t> v(colours);
    return Rgba::hex(v[rng.next() % v.size()]);
}

// Little things on the ground that may sit close to the path (drawn before it).
void groundDetails(Canvas& c, art::Rng& rng, const Route& px, int count,
                   const std::function<void(Canvas&, double, double, art::Rng&)>& fn) {
    // count is the number of tries: a spot near the road is dropped without a replacement, so
    // fewer details may appear.
    for (int i = 0; i < count; ++i) {
        double x = rng.uniform(0, kBgW), y = rng.uniform(0, kBgH);
        // The road's edge reaches 19 pixels from its middle line, so 26 leaves a small gap up to
        // the foot of a detail.
        if (distToRoute(x, y, px) < 26) continue;
        fn(c, x, y, rng);
    }
}

void water(Canvas& c, const std::vector<std::pair<double, double>>& outline, const Rgba& deep,
           const Rgba& shore, art::Rng& rng) {
    cairo_t* cr = c.cr();
    auto trace = [&]() {
        smoothPath(cr, outline);
        cairo_close_path(cr);
    };
    trace();
    c.setColor(shore);
    // Half of the 34 pixel stroke falls inside and is covered by the fill, which leaves a bank 17
    // pixels wide outside the outline.
    cairo_set_line_width(cr, 34);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    c.setColor(deep);
    cairo_fill(cr);
    cairo_save(cr);
    trace();
    cairo_clip(cr);
    // Ripples are tried over the whole canvas and the clip keeps the ones on the water, so a small
    // pond shows few of the 60 while the generator moves on by the same amount for any outline.
    for (int i = 0; i < 60; ++i) {
        double x = rng.uniform(0, kBgW), y = rng.uniform(0, kBgH), w = rng.uniform(14, 34);
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w / 2, y - 6, x + w / 2, y - 6, x + w, y);
        c.setColor(Rgba{1, 1, 1, 0.35});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    trace();
    c.setColor(Rgba{1, 1, 1, 0.5});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void finish(Canvas& c) {
    // A gentle vignette keeps the eye on the path and the corners calm under the buttons.
    cairo_t* cr = c.cr();
    // Fully clear within 264 pixels of the centre. The outer circle of 734 pixels lies beyond the
    // corners, which are 679 away, so they reach about 0.25 of darkness and not the full 0.28. It
    // is painted over everything, so it has to be the last step.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(kBgW / 2.0, kBgH / 2.0, kBgH * 0.35, kBgW / 2.0, kBgH / 2.0, kBgW * 0.65);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.05, 0, 0.28);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// The way to the bonus stage, open: the gate of the closed picture ("-no-Bonus", laid over
// it until the bonus is unlocked) with its leaves swung back and a star on its sign, so the
// open gate needs no words. Drawn in that picture's own pixels around its centre (cx, cy).
void openBonusGate(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    const double s = 0.5 * kScale / kBgScale;  // the closed picture's pixels are half points
    cairo_scale(cr, s, s);
    // Moves the middle of the 150 x 130 picture to the origin, so the numbers below match those of
    // the closed gate in paintStageDecorations. Posts, caps and sign must stay equal in both, or
    // the gate would jump when one picture gives way to the other.
    cairo_translate(cr, -75, -65);
    softShadow(c, 78, 116, 66, 12, 0.35);
    c.fillRoundRect(30, 70, 90, 46, 10, Rgba::hex(0xe8c27a));  // the path runs on through it
    // The posts stand at 23 and 127; side turns the leaf outwards, to 3 on the left and 147 on the
    // right.
    for (int side = -1; side <= 1; side += 2) {
        // A leaf swung back against its post.
        const double x = 75 + side * 52;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 56);
        cairo_line_to(cr, x + side * 20, 48);
        cairo_line_to(cr, x + side * 20, 104);
        cairo_line_to(cr, x, 112);
        cairo_close_path(cr);
        c.setColor(Rgba::hex(0xc8844a));
        cairo_fill(cr);
        for (int k = 1; k <= 2; ++k)
            c.line(x + side * 7 * k, 56 - 3 * k, x + side * 7 * k, 110 - 3 * k, Rgba::hex(0x8a5a2a), 2);
        c.fillRoundRect(x - 7, 30, 14, 88, 4, Rgba::hex(0x6a4422));
        c.fillEllipse(x, 30, 9, 9, Rgba::hex(0xff6a9a));
    }
    c.fillRoundRect(30, 4, 90, 32, 8, Rgba::hex(0x8a4a6a));
    c.fillRoundRect(33, 7, 84, 26, 6, Rgba::hex(0xffb8d8));
    cairo_new_path(cr);
    starPath(cr, 75, 20, 11, 5);
    c.setColor(Rgba::hex(0xffc830));
    cairo_fill_preserve(cr);
    c.setColor(Rgba::hex(0x8a2a5a));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

ART_PAINTER(paintStageMap1) {
    Canvas c(kBgW, kBgH);
    // The fixed seed gives the same map on each run. The steps below share this one generator, so
    // adding, removing or reordering a random call changes what follows.
    art::Rng rng(101);
    Theme t{Rgba::hex(0x9ed65a), Rgba::hex(0x6fb548), Rgba::hex(0x9a6a3a),
            Rgba::hex(0xe8c27a), Rgba::hex(0xf4d898), Rgba::hex(0x4e9a3a)};
    Route px = toBg(kRoute1);
    paintGround(c, t, rng);
    // A pond in the lower left, away from the path.
    auto pc = toBg(40, 40);
    water(c,
          {{pc.first - 60, pc.second - 70},
           {pc.first + 90, pc.second - 60},
           {pc.first + 120, pc.second + 40},
           {pc.first + 20, pc.second + 90},
           {pc.first - 80, pc.second + 40}},
          Rgba::hex(0x4aa8d8), Rgba::hex(0xd8c890), rng);
    groundDetails(c, rng, px, 120, [](Canvas& cv, double x, double y, art::Rng& r) {
        if (r.next() % 3 == 0)
            drawFlower(cv, x, y, r.uniform(10, 16), pick(r, {0xff6a8a, 0xffffff, 0xc88aff, 0xffa040}));
        else
            drawTuft(cv, x, y, r.uniform(10, 18), Rgba::hex(0x4e9a3a));
    });
    paintPath(c, t, px, rng);
    std::vector<Prop> props;
    auto gate = toBg(60, 230);
    auto exitForest = toBg(420, 215);
    // The pond's outline runs from -80 to 120 across and -70 to 90 down around pc, so its middle
    // is at (20, 10), where the 130 pixel circle is centred. The other circle holds props off the
    // bonus gate.
    scatter(c, rng, px, 46, 62, {{gate.first, gate.second, 90}, {pc.first + 20, pc.second + 10, 130}},
            {[](Canvas& cv, double x, double y, art::Rng& r) {
                 drawTree(cv, x, y, r.uniform(70, 100), pick(r, {0x4caf50, 0x5cbf4a, 0x3f9f4a}));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 drawBush(cv, x, y, r.uniform(40, 60), pick(r, {0x58b848, 0x4aa848}));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 drawRock(cv, x, y, r.uniform(26, 40), Rgba::hex(0xb0a898));
             }},
            &props);
    (void)exitForest;
    // Comes after the props so that no crown covers the gate, which has to line up with the closed
    // picture.
    openBonusGate(c, gate.first, gate.second);
    finish(c);
    out.image("Images/levelScene/levelSceneBg_1.png", c);
}

ART_PAINTER(paintStageMap2) {
    Canvas c(kBgW, kBgH);
    art::Rng rng(202);
    Theme t{Rgba::hex(0x7cbf5a), Rgba::hex(0x4f9a48), Rgba::hex(0x7a3a2a),
            Rgba::hex(0xc8684a), Rgba::hex(0xe08a62), Rgba::hex(0x3a7a3a)};
    Route px = toBg(kRoute2);
    paintGround(c, t, rng);
    groundDetails(c, rng, px, 90, [](Canvas& cv, double x, double y, art::Rng& r) {
        drawTuft(cv, x, y, r.uniform(10, 16), Rgba::hex(0x3a8a3a));
    });
    // Red brick road: bricks drawn over the path colour.
    paintPath(c, t, px, rng);
    cairo_t* cr = c.cr();
    smoothPath(cr, px);
    double dash[] = {10, 6};
    cairo_set_dash(cr, dash, 2, 0);
    c.setColor(Rgba::hex(0xa84a32));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The dash stays set on the context, and without this the outlines drawn later would be broken
    // up as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    std::vector<Prop> props;
    scatter(
        c, rng, px, 40, 64, {},
        {[](Canvas& cv, double x, double y, art::Rng& r) {
             drawHouse(cv, x, y, r.uniform(80, 100), pick(r, {0xc85a42, 0xb84a3a, 0xd86a4a}),
                       pick(r, {0x6a4a8a, 0x3a5a8a, 0x8a3a2a}));
         },
         [](Canvas& cv, double x, double y, art::Rng& r) {
             drawTree(cv, x, y, r.uniform(70, 95), pick(r, {0x3f8f40, 0x4a9f3a}));
         },
         [](Canvas& cv, double x, double y, art::Rng& r) { drawPine(cv, x, y, r.uniform(70, 95), false); },
         [](Canvas& cv, double x, double y, art::Rng& r) {
             drawBush(cv, x, y, r.uniform(36, 52), Rgba::hex(0x4a9a40));
         }},
        &props);
    finish(c);
    out.image("Images/levelScene/levelSceneBg_2.png", c);
}

ART_PAINTER(paintStageMap3) {
    Canvas c(kBgW, kBgH);
    art::Rng rng(303);
    Theme t{Rgba::hex(0x6cc060), Rgba::hex(0x3f9a50), Rgba::hex(0x8a6a3a),
            Rgba::hex(0xe8d08a), Rgba::hex(0xf6e4aa), Rgba::hex(0x2f7a3a)};
    Route px = toBg(kRoute3);
    paintGround(c, t, rng);
    // Sea and beach along the top edge; the balloon waits on the shore.
    cairo_t* cr = c.cr();
    std::vector<std::pair<double, double>> shore;
    for (int i = 0; i <= 12; ++i) {
        double x = -60 + i * (kBgW + 120) / 12.0;
        shore.push_back({x, 110 + 18 * std::sin(i * 1.3)});
    }
    cairo_move_to(cr, -60, -60);
    for (auto [x, y] : shore) cairo_line_to(cr, x, y + 40);
    cairo_line_to(cr, kBgW + 60, -60);
    cairo_close_path(cr);
    c.setColor(Rgba::hex(0xf0dc9a));
    cairo_fill(cr);
    // The outline starts and ends above the canvas and beyond its sides, which keeps the bank
    // drawn along those edges out of the picture.
    std::vector<std::pair<double, double>> sea = {{-60, -80}};
    for (auto p : shore) sea.push_back(p);
    sea.push_back({kBgW + 60, -80});
    water(c, sea, Rgba::hex(0x3aa8d0), Rgba::hex(0xfff0c0), rng);
    groundDetails(c, rng, px, 90, [](Canvas& cv, double x, double y, art::Rng& r) {
        // The beach reaches down to 168 at the lowest, so this keeps tufts off the sand.
        if (y > 170) drawTuft(cv, x, y, r.uniform(12, 20), Rgba::hex(0x2f8a3a));
    });
    // The walk from the exit stand up to the balloon's basket.
    paintPath(c, t, toBg(Route{{362, 132}, {380, 158}, {397, 180}}), rng);
    // Comes second so that the main road covers the rounded start of the walk where both meet at
    // (362, 132).
    paintPath(c, t, px, rng);
    auto balloon = toBg(397, 190);
    std::vector<Prop> props;
    // scatter knows the main route alone; the 120 pixel circle around the balloon is what holds
    // props off the upper end of the walk.
    scatter(c, rng, px, 44, 60, {{balloon.first, balloon.second, 120}},
            {[](Canvas& cv, double x, double y, art::Rng& r) {
                 // A spot at y = 190 or less stays bare, which keeps props off sea and beach, yet
                 // it counts towards the 44.
                 if (y > 190) drawPalm(cv, x, y, r.uniform(80, 110), r.uniform(-0.6, 0.6));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 if (y > 190) drawBush(cv, x, y, r.uniform(40, 60), pick(r, {0x2f9a40, 0x3aaa4a}));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 if (y > 190) drawTree(cv, x, y, r.uniform(70, 100), pick(r, {0x2f8f3a, 0x3a9f3a}));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 if (y > 190) drawFlower(cv, x, y, r.uniform(16, 22), pick(r, {0xff5a7a, 0xffa030}));
             }},
            &props);
    finish(c);
    out.image("Images/levelScene/levelSceneBg_3.png", c);
}

ART_PAINTER(paintStageMap4) {
    Canvas c(kBgW, kBgH);
    art::Rng rng(404);
    Theme t{Rgba::hex(0xdfe8f0), Rgba::hex(0xa8b8c8), Rgba::hex(0x6a5040),
            Rgba::hex(0xc8a880), Rgba::hex(0xdcc4a0), Rgba::hex(0x8898a8)};
    Route px = toBg(kRoute4);
    Route spur = toBg(Route{{116, 108}, {108, 135}, {103, 162}});
    // A rocky snow island in a cold sea.
    cairo_t* cr = c.cr();
    // The whole canvas becomes sea here and the island is laid on top, so this map does without
    // paintGround.
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.72);
    cairo_paint(cr);
    for (int i = 0; i < 80; ++i) {
        double x = rng.uniform(0, kBgW), y = rng.uniform(0, kBgH), w = rng.uniform(12, 30);
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w / 2, y - 6, x + w / 2, y - 6, x + w, y);
        c.setColor(Rgba{1, 1, 1, 0.3});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    std::vector<std::pair<double, double>> island;
    for (int i = 0; i < 16; ++i) {
        double a = i * 2 * M_PI / 16;
        // The outline is an ellipse around (565, 387) whose radii, 531 and 339, vary by up to 20
        // at each of the 16 points for a rough coast.
        double rx = kBgW * 0.47 + rng.uniform(-20, 20), ry = kBgH * 0.45 + rng.uniform(-20, 20);
        island.push_back({kBgW / 2.0 + std::cos(a) * rx, kBgH / 2.0 + 10 + std::sin(a) * ry});
    }
    smoothPath(cr, island);
    cairo_close_path(cr);
    c.setColor(Rgba::hex(0x6a6a78));
    // The inner half of this stroke vanishes under the fill below, leaving a rim 20 pixels wide.
    cairo_set_line_width(cr, 40);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kBgH);
    cairo_pattern_add_color_stop_rgb(g, 0, t.groundLight.r, t.groundLight.g, t.groundLight.b);
    cairo_pattern_add_color_stop_rgb(g, 1, t.groundDark.r, t.groundDark.g, t.groundDark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    groundDetails(c, rng, px, 40, [](Canvas& cv, double x, double y, art::Rng& r) {
        drawRock(cv, x, y, r.uniform(14, 22), Rgba::hex(0x9a9aa8));
    });
    paintPath(c, t, spur, rng);
    paintPath(c, t, px, rng);
    // The fortress waits behind the boss stand.
    auto boss = toBg(407, 196);
    drawTower(c, boss.first - 80, boss.second - 40, 120, Rgba::hex(0x8a8a98), Rgba::hex(0x5a3a6a));
    drawTower(c, boss.first + 80, boss.second - 40, 120, Rgba::hex(0x8a8a98), Rgba::hex(0x5a3a6a));
    c.fillRoundRect(boss.first - 60, boss.second - 110, 120, 60, 6, Rgba::hex(0x6a6a78));
    c.fillRoundRect(boss.first - 56, boss.second - 106, 112, 54, 5, Rgba::hex(0x9a9aa8));
    // Five battlements, 16 wide and 24 apart, span -56 to 56 around the boss, exactly the width of
    // the wall's face, and end at its top edge.
    for (int i = 0; i < 5; ++i)
        c.fillRoundRect(boss.first - 56 + i * 24, boss.second - 122, 16, 16, 3, Rgba::hex(0x9a9aa8));
    c.fillRoundRect(boss.first - 20, boss.second - 92, 40, 42, 18, Rgba::hex(0x2a2030));
    auto balloon = toBg(103, 180);
    std::vector<Prop> props;
    // Props stay on the island, well inside its rocky rim.
    cairo_new_path(cr);
    std::vector<std::pair<double, double>> inner;
    // Pulls each point towards the island's centre (565, 387): one at x = 1096 moves to about
    // 1032.
    for (auto [x, y] : island)
        inner.push_back(
            {kBgW / 2.0 + (x - kBgW / 2.0) * 0.88, kBgH / 2.0 + 10 + (y - kBgH / 2.0 - 10) * 0.86});
    smoothPath(cr, inner);
    cairo_close_path(cr);
    // Asks cairo about the path currently on the context, so nothing may draw on this canvas
    // between here and the test. scatter fits that, as it chooses all places before it draws the
    // first prop.
    auto onIsland = [cr](double x, double y) { return cairo_in_fill(cr, x, y) != 0; };
    scatter(c, rng, px, 36, 60, {{boss.first, boss.second - 60, 150}, {balloon.first, balloon.second, 110}},
            {[](Canvas& cv, double x, double y, art::Rng& r) { drawPine(cv, x, y, r.uniform(70, 95), true); },
             [](Canvas& cv, double x, double y, art::Rng& r) { drawPine(cv, x, y, r.uniform(60, 80), true); },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 drawRock(cv, x, y, r.uniform(30, 50), Rgba::hex(0x8a8a9a));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 if (r.next() % 2)
                     drawTower(cv, x, y, r.uniform(70, 90), Rgba::hex(0x9a9aa8), Rgba::hex(0x3a5a8a));
                 else
                     drawRock(cv, x, y, r.uniform(24, 36), Rgba::hex(0x9a9aa8));
             }},
            &props, onIsland);
    finish(c);
    out.image("Images/levelScene/levelSceneBg_4.png", c);
}

ART_PAINTER(paintStageMap5) {
    Canvas c(kBgW, kBgH);
    art::Rng rng(505);
    Theme t{Rgba::hex(0xffd6ea), Rgba::hex(0xf0a8c8), Rgba::hex(0x8a4a2a),
            Rgba::hex(0xc8844a), Rgba::hex(0xe0a060), Rgba::hex(0xffffff)};
    Route px = toBg(kRoute5);
    paintGround(c, t, rng);
    groundDetails(c, rng, px, 160, [](Canvas& cv, double x, double y, art::Rng& r) {
        // Sprinkles.
        double a = r.uniform(0, M_PI);
        cv.line(x, y, x + std::cos(a) * 8, y + std::sin(a) * 8,
                pick(r, {0xff5a7a, 0x5ac8ff, 0xffe04a, 0x8aff8a}), 3.5);
    });
    // A chocolate road with a light cream centre.
    paintPath(c, t, toBg(Route{{95, 166}, {72, 168}, {50, 172}}), rng);
    paintPath(c, t, px, rng);
    // Home sweet home at the end of the bonus road.
    auto home = toBg(45, 178);
    drawHouse(c, home.first, home.second, 120, Rgba::hex(0xfff0d8), Rgba::hex(0xe84a6a));
    std::vector<Prop> props;
    // The circle is centred 40 pixels above the point where the house is placed, so it reaches 150
    // pixels up and 70 down from there.
    scatter(c, rng, px, 46, 58, {{home.first, home.second - 40, 110}},
            {[](Canvas& cv, double x, double y, art::Rng& r) {
                 drawLollipop(cv, x, y, r.uniform(60, 80), pick(r, {0xff5a8a, 0x5ab8ff, 0xffb030, 0x9a6aff}));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 drawCupcake(cv, x, y, r.uniform(50, 66), pick(r, {0xfff0f8, 0xffb0d0, 0xb0f0ff}));
             },
             [](Canvas& cv, double x, double y, art::Rng& r) {
                 drawBush(cv, x, y, r.uniform(40, 56), pick(r, {0xff9ac8, 0xa8e8a0}));
             }},
            &props);
    finish(c);
    out.image("Images/levelScene/levelSceneBg_5.png", c);
}

// Stand images: a round platform on which the hero stands. Locked stands are grey stone,
// open ones golden, three-star ones carry a star, the stage ends carry an arrow sign.
constexpr int kStandW = 84, kStandH = 72;

// Ellipses stacked from bottom to top: the two rim layers, 6 and 3 pixels down, show below the top
// face and give the disc its thickness. The centre is at 60% of the height, a factor that
// paintStands repeats for its ring.
void standDisc(Canvas& c, const Rgba& top, const Rgba& rim) {
    double cx = kStandW / 2.0, cy = kStandH * 0.6;
    softShadow(c, cx + 3, cy + 10, 40, 16, 0.4);
    c.fillEllipse(cx, cy + 6, 38, 20, rim.darker(0.35));
    c.fillEllipse(cx, cy + 3, 38, 20, rim);
    c.fillEllipse(cx, cy - 1, 34, 17, top);
    c.fillEllipse(cx - 8, cy - 6, 14, 6, top.lighter(0.35));
}

// The stage ends carry a big arrow painted flat on the disc, so the game may mirror them
// either way (stage 4 shows its entry mirrored both ways) and they still read.
void endDisc(Canvas& c, const Rgba& top, const Rgba& rim, const Rgba& arrowColour, bool pointsLeft,
             bool arrow) {
    cairo_t* cr = c.cr();
    // Centred in the image, unlike standDisc, so that mirroring leaves the disc in place.
    double cx = kStandW / 2.0, cy = kStandH / 2.0;
    softShadow(c, cx, cy + 4, 41, 22, 0.35);
    c.fillEllipse(cx, cy + 2, 39, 21, rim.darker(0.3));
    c.fillEllipse(cx, cy, 37, 19, rim);
    c.fillEllipse(cx, cy, 33, 16, top);
    if (!arrow) {
        // The first stand of all: a plain home ring.
        c.strokeEllipse(cx, cy, 20, 9, arrowColour, 5);
        c.fillEllipse(cx, cy, 7, 3.5, arrowColour);
        return;
    }
    // pointsLeft matters for arrows alone. With cx = 42 the tip lands at 68 for the right and at
    // 16 for the left, and the tail at 18 or 66.
    double dir = pointsLeft ? -1 : 1;
    auto shape = [&]() {
        cairo_move_to(cr, cx - dir * 24, cy - 5);
        cairo_line_to(cr, cx + dir * 4, cy - 5);
        cairo_line_to(cr, cx + dir * 4, cy - 12);
        cairo_line_to(cr, cx + dir * 26, cy);
        cairo_line_to(cr, cx + dir * 4, cy + 12);
        cairo_line_to(cr, cx + dir * 4, cy + 5);
        cairo_line_to(cr, cx - dir * 24, cy + 5);
        cairo_close_path(cr);
    };
    shape();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.setColor(arrowColour.darker(0.45));
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    c.setColor(arrowColour);
    cairo_fill(cr);
}

ART_PAINTER(paintStands) {
    const Rgba stone = Rgba::hex(0xb8b4b0), stoneRim = Rgba::hex(0x8a8480);
    const Rgba gold = Rgba::hex(0xffd860), goldRim = Rgba::hex(0xd89a30);
    {
        Canvas c(kStandW, kStandH);
        standDisc(c, stone, stoneRim);
        drawPadlock(c, kStandW / 2.0, kStandH * 0.55, 26);
        out.image("Images/levelScene/levelStand.png", c);
    }
    {
        Canvas c(kStandW, kStandH);
        standDisc(c, gold, goldRim);
        c.strokeEllipse(kStandW / 2.0, kStandH * 0.6 - 1, 24, 11, Rgba::hex(0xfff4c0, 0.8), 3);
        out.image("Images/levelScene/levelStand_unlocked.png", c);
    }
    {
        Canvas c(kStandW, kStandH);
        standDisc(c, gold, goldRim);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, kStandW / 2.0, kStandH * 0.58);
        // Squashes the star so that it seems to lie flat on the disc. The outline is stroked under
        // the same scale and gets thinner vertically too, 2.4 in place of 4.
        cairo_scale(cr, 1, 0.6);
        starPath(cr, 0, 0, 20, 9);
        c.setColor(Rgba::hex(0xc86a10));
        cairo_set_line_width(cr, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        c.setColor(Rgba::hex(0xfff070));
        cairo_fill(cr);
        cairo_restore(cr);
        out.image("Images/levelScene/levelStand_star.png", c);
    }
    // The stage ends: a sign post on a disc in the colour of the stage it leads to.
    struct End {
        const char* name;
        Rgba disc, rim, board;
        bool left, arrow;
    };
    const End ends[] = {
        {"Images/levelScene/levelStandNext.png", Rgba::hex(0x9fe070), Rgba::hex(0x5a9a3a),
         Rgba::hex(0xfff4c0), false, true},
        {"Images/levelScene/levelStandNext_noArrow.png", Rgba::hex(0x9fe070), Rgba::hex(0x5a9a3a),
         Rgba::hex(0xfff4c0), false, false},
        {"Images/levelScene/levelStandNext_level2.png", Rgba::hex(0xe88a6a), Rgba::hex(0x9a4a32),
         Rgba::hex(0xfff0d0), false, true},
        {"Images/levelScene/levelStandNext_level2_prev.png", Rgba::hex(0xe88a6a), Rgba::hex(0x9a4a32),
         Rgba::hex(0xfff0d0), true, true},
        {"Images/levelScene/levelStandNext_level3.png", Rgba::hex(0x8ad0f0), Rgba::hex(0x3a8ab8),
         Rgba::hex(0xfff4c0), false, true},
        {"Images/levelScene/levelStandNext_level3_prev.png", Rgba::hex(0x8ad0f0), Rgba::hex(0x3a8ab8),
         Rgba::hex(0xfff4c0), true, true},
    };
    for (const auto& e : ends) {
        Canvas c(kStandW, kStandH);
        endDisc(c, e.disc, e.rim, e.board, e.left, e.arrow);
        out.image(e.name, c);
    }
}

ART_PAINTER(paintStageDecorations) {
    // Stage 1's closed way to the bonus stage: a little gate with a padlock and a sign, whose
    // word comes in every caption language.
    const char* const kBonusSign[] = {"BONUS", "獎勵關", "奖励关", "보너스", "ボーナス"};
    // The folder index also picks the word, so kBonusSign must follow the order of
    // languageFolders() and have at least as many entries; an extra folder would read past its
    // end.
    for (std::size_t l = 0; l < languageFolders().size(); ++l) {
        Canvas c(150, 130);
        softShadow(c, 78, 116, 66, 12, 0.35);
        for (int side = -1; side <= 1; side += 2) {
            c.fillRoundRect(75 + side * 52 - 7, 30, 14, 88, 4, Rgba::hex(0x6a4422));
            c.fillEllipse(75 + side * 52, 30, 9, 9, Rgba::hex(0xff6a9a));
        }
        // Seven bars, 8 wide and 13 apart, run from 32 to 118, just inside the posts, whose inner
        // edges are at 30 and 120.
        for (int i = 0; i < 7; ++i) c.fillRoundRect(32 + i * 13, 54, 8, 60, 3, Rgba::hex(0xc8844a));
        c.fillRoundRect(26, 62, 98, 8, 3, Rgba::hex(0x8a5a2a));
        c.fillRoundRect(26, 96, 98, 8, 3, Rgba::hex(0x8a5a2a));
        drawPadlock(c, 75, 84, 28);
        c.fillRoundRect(30, 4, 90, 32, 8, Rgba::hex(0x8a4a6a));
        c.fillRoundRect(33, 7, 84, 26, 6, Rgba::hex(0xffb8d8));
        caption(c, kBonusSign[l], 75, 20, fitSize(c, kBonusSign[l], 17, 76), Rgba::hex(0x8a2a5a),
                Rgba::hex(0xffffff), 1.5);
        // The folder goes straight in front of the path, so a folder that is not empty has to
        // bring its own slash.
        out.image(languageFolders()[l] + "Images/levelScene/levelSceneBg_1-no-Bonus.png", c);
    }
    {
        // Both balloon pictures share canvas, centre and size, so one can take the other's place
        // without a shift.
        Canvas c(150, 220);
        drawBalloon(c, 75, 70, 62, false);
        out.image("Images/levelScene/levelSceneBg_3_balloon.png", c);
    }
    {
        Canvas c(150, 220);
        drawBalloon(c, 75, 70, 62, true);
        out.image("Images/levelScene/levelSceneBg_3_balloonActor.png", c);
    }
    {
        Canvas c(60, 24);
        softShadow(c, 30, 12, 28, 10, 0.35);
        out.image("Images/levelScene/levelSceneBg_3_balloon_shadow.png", c);
    }
}

}  // namespace
}  // namespace screens
