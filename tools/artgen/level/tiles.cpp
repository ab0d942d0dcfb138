// Tile sets of the five stages: 40 x 40-pixel tiles of ground, path, water and
// walls (with edges and corners that join), plus decorations. Each set is one
// PNG and a Tiled tileset file naming every tile, so level maps can pick
// tiles by name.
#include "common/output.h"
#include "level/paint.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

using namespace lvl;

namespace {

// One unit is 84 / 40 = 2.1 output pixels. Distances in the painters below, also those their
// comments call pixels, are in these units.
constexpr int T = 40;    // painters draw a tile in these units...
constexpr int kPx = 84;  // ...scaled to this many pixels: one physics metre (42 points) a tile
// Nine rows hold three regions of three rows each, and also the 18 decorations in two columns. It
// is the starting height only: layout adds a row for one stage, so later code asks the grid for
// its size.
constexpr int kCols = 8, kRows = 9;
// All region shapes use the same border distance, which is what lets the edge, corner and inner
// corner tiles meet at their shared sides. Change it and the three shapes move together.
constexpr double kEdge = 10;   // where a region's border lies, from the tile edge
constexpr double kRound = 12;  // outer corner radius
constexpr double kPocket = 6;  // inner corner radius

// ---------------------------------------------------------------- region shapes

enum class Part { Centre, N, S, E, W, NE, NW, SE, SW, InNE, InNW, InSE, InSW };

// The suffix follows the kind's name, as in "water_ne" or "wall_inner_sw", and the centre tile
// keeps the bare kind. Map files look tiles up by these names, so a changed suffix breaks them. A
// new part without a case here would take the last suffix and clash with it.
const char* partSuffix(Part p) {
    switch (p) {
        case Part::Centre:
            return "";
        case Part::N:
            return "_n";
        case Part::S:
            return "_s";
        case Part::E:
            return "_e";
        case Part::W:
            return "_w";
        case Part::NE:
            return "_ne";
        case Part::NW:
            return "_nw";
        case Part::SE:
            return "_se";
        case Part::SW:
            return "_sw";
        case Part::InNE:
            return "_inner_ne";
        case Part::InNW:
            return "_inner_nw";
        case Part::InSE:
            return "_inner_se";
        default:
            return "_inner_sw";
    }
}

// A gentle wobble along borders; zero at the tile edges so neighbours join.
double wob(double t) { return 1.2 * std::sin(2 * kPi * t / T * 2); }

// Is (x, y) inside the region for this part? Coordinates outside the tile are
// clamped: a region that reaches the tile edge goes on in the neighbour.
bool inside(Part p, double x, double y) {
    // Without the clamp, a probe beyond the side of an edge tile would be measured against a
    // border that is not there, and the wobble would run on past the tile.
    x = std::clamp(x, 0.0, T - 1e-6);
    y = std::clamp(y, 0.0, T - 1e-6);
    // A part is named after the side of the region it rims: N has ground along its top 10 units
    // and region below, E has ground along its right side. Inner parts are named after the corner
    // that holds the ground.
    bool east = p == Part::E || p == Part::NE || p == Part::SE || p == Part::InNE || p == Part::InSE;
    bool south = p == Part::S || p == Part::SE || p == Part::SW || p == Part::InSE || p == Part::InSW;
    // Mirror into the north-west orientation.
    double u = east ? T - x : x, v = south ? T - y : y;
    switch (p) {
        case Part::Centre:
            return true;
        case Part::N:
        case Part::S:
            // The border sways by up to 1.2 about the line at 10, so between 8.8 and 11.2. On an S
            // tile v = 40 - y, and the region fills the part above about y = 30.
            return v >= kEdge + wob(x);
        case Part::E:
        case Part::W:
            return u >= kEdge + wob(y);
        case Part::NE:
        case Part::NW:
        case Part::SE:
        case Part::SW: {
            // Both straight borders must be passed first; the rounding then cuts the corner
            // between them. Its circle is centred at c = 22 with radius 12. The point (12, 12)
            // passes both borders but is 14.1 from the centre and so outside, while (14, 14) is
            // 11.3 away and inside.
            if (u < kEdge + wob(v) || v < kEdge + wob(u)) return false;
            double c = kEdge + kRound;
            if (u < c && v < c) return std::hypot(u - c, v - c) <= kRound;
            return true;
        }
        default: {  // inner corner: ground only in a rounded pocket at the corner
            // Here c is 4 and the rounding works on the ground instead of the region. The point
            // (5, 5) lies in the pocket, 1.4 from c. The point (9, 9) is also within both borders
            // but 7.1 from c, more than the radius of 6, so it belongs to the region.
            double c = kEdge - kPocket;
            bool pocket = u < kEdge + wob(v) && v < kEdge + wob(u);
            if (pocket && u > c && v > c) pocket = std::hypot(u - c, v - c) <= kPocket;
            return !pocket;
        }
    }
}

// Antialiased coverage of a predicate over one tile, as an A8 mask.
cairo_surface_t* coverage(const std::function<bool(double, double)>& in) {
    // The caller owns the returned surface and has to destroy it. Its size is fixed to one output
    // tile, one byte per pixel.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, kPx, kPx);
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty after, so that
    // it does not work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const double unit = double(T) / kPx;  // drawing units per output pixel
    for (int y = 0; y < kPx; ++y)
        for (int x = 0; x < kPx; ++x) {
            // Sixteen samples at the centres of a 4 x 4 grid count how much of the pixel is
            // covered: 16 hits give 255 and 8 give 127. That makes 84 x 84 x 16, about 113,000
            // calls of the predicate for each mask, so a costly predicate is felt in every tile.
            int n = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    n += in((x + (sx + 0.5) / 4) * unit, (y + (sy + 0.5) / 4) * unit);
            data[y * stride + x] = static_cast<unsigned char>(n * 255 / 16);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// Paints `draw` through the mask of `in`.
void masked(Canvas& c, const std::function<bool(double, double)>& in, const std::function<void()>& draw) {
    cairo_t* cr = c.cr();
    cairo_surface_t* m = coverage(in);
    // Whatever `draw` paints goes to a temporary group first and becomes the source as one
    // picture, so overlapping strokes are cut by the mask together. The group also undoes changes
    // `draw` makes to line style and matrix.
    cairo_push_group(cr);
    draw();
    cairo_pop_group_to_source(cr);
    // The mask is in output pixels, so it goes on unscaled.
    cairo_save(cr);
    // The source was fixed in place when it was set, so resetting the matrix moves only the mask.
    // The mask lands at device position (0, 0) at 84 x 84, which means this works on a canvas of
    // exactly one tile and not in the middle of a larger sheet.
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, m, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(m);
}

// The colour's own alpha is multiplied by the mask, so a translucent tint keeps its soft edge.
void maskedColour(Canvas& c, const std::function<bool(double, double)>& in, const Rgba& col) {
    masked(c, in, [&] {
        c.setColor(col);
        cairo_paint(c.cr());
    });
}

// Points of the region within `d` pixels of its border.
bool nearBorder(Part p, double x, double y, double d) {
    if (!inside(p, x, y)) return false;
    // Eight probes in a circle of radius d stand in for a true distance. On an N tile with d =
    // 2.2, the point (20, 11) has a probe at y = 8.8, outside, so it counts; from (20, 13) none
    // gets out. Since inside clamps its coordinates, a probe past the tile's side does not count
    // as leaving the region, and no rim is drawn along the seam between two tiles.
    for (int k = 0; k < 8; ++k) {
        double a = k * kPi / 4;
        if (!inside(p, x + d * std::cos(a), y + d * std::sin(a))) return true;
    }
    return false;
}

// ---------------------------------------------------------------- stage looks

enum class Tex {
    Grass,
    Moss,
    Sand,
    Flag,
    Frosting,
    Dirt,
    Leafy,
    Planks,
    Cobble,
    Biscuit,
    Water,
    Hedge,
    Canopy,
    Rock,
    Castle,
    Snow,
    SnowCastle,
    Wafer,
    Bricks,
    BrickWall
};

// Colours are grouped by region, and the texture painters pick from them by role. kStages fills
// this struct by position, so a field added or moved here shifts every later colour in all five
// rows unless they are changed too. Textures may borrow across groups: cobbles, for one, use
// groundLight for some stones.
struct Stage {
    Tex ground, path, wall;
    uint32_t groundCol, groundDark, groundLight;
    uint32_t pathCol, pathDark, pathEdge;
    uint32_t waterCol, waterLight, bank;
    uint32_t wallTop, wallLight, wallFace, wallEdge;
};

// The index is the stage counted from 0, the same one used for kDecor, while file names count from
// 1. Each row gives the three textures, then three ground, three path, three water and four wall
// colours.
const Stage kStages[5] = {
    // Meadow: grass, sandy paths, a blue pond and hedges.
    {Tex::Grass, Tex::Dirt, Tex::Hedge, 0x8fcf5a, 0x6aae40, 0xb2e27a, 0xe4c88e, 0xc8a66a, 0x9c7a48, 0x4aa8e0,
     0xa6dcff, 0xd8c490, 0x4a9a3c, 0x6cbc4e, 0x2e6e2a, 0x1e4a1e},
    // Little red brick town: lawns, red brick lanes, a blue duck pond and red brick garden walls.
    {Tex::Grass, Tex::Bricks, Tex::BrickWall, 0x84b446, 0x64923a, 0xa4cc62, 0xe8c09a, 0xc8966e, 0xa06a48,
     0x3f9ad8, 0xa6d8ff, 0xc8b488, 0xb24a36, 0xd4785c, 0x8a3426, 0x4a1e16},
    // Jungle by the sea: bright tropical grass, sandy tracks, turquoise lagoons with sandy
    // banks, and walls of jungle thicket under the palms.
    {Tex::Grass, Tex::Dirt, Tex::Canopy, 0x6cb446, 0x56983a, 0x8ccc5e, 0xe8d4a0, 0xc8b07a, 0x9c8458, 0x36c0d0,
     0xb4f4f4, 0xf0e0b0, 0x2e8a3c, 0x52b24a, 0x5a3e24, 0x1a4a20},
    // Snowy castle: drifted snow, grey cobbled paths, an icy moat and snow-capped castle walls.
    {Tex::Snow, Tex::Cobble, Tex::SnowCastle, 0xeef3f8, 0xc6d4e2, 0xffffff, 0xa8b0bc, 0x7c8492, 0x5a6270,
     0x3a6aa4, 0xd2eaff, 0xdde6ee, 0xf6f9fc, 0x9ea8b6, 0x6e7886, 0x363e4a},
    // Candy land: frosting, biscuit paths, mint syrup and chocolate-wafer walls.
    {Tex::Frosting, Tex::Biscuit, Tex::Wafer, 0xf8c4da, 0xe8a0c0, 0xffe4f0, 0xe6b06a, 0xc48a44, 0x8a5a2a,
     0x7adcc8, 0xd8fff4, 0xffffff, 0x8a5430, 0xa8704a, 0xf4f0f0, 0x4a2a18},
};

// Centres stay at least r + 1 from each side, so no dot is cut off at a seam. That needs r to stay
// well below half a tile. Each dot takes three random numbers, so changing n also changes whatever
// is drawn later from the same generator.
void speckles(Canvas& c, art::Rng& rng, int n, double r0, double r1, uint32_t col, double alpha) {
    for (int k = 0; k < n; ++k) {
        double r = rng.uniform(r0, r1);
        double x = rng.uniform(r + 1, T - r - 1), y = rng.uniform(r + 1, T - r - 1);
        c.fillEllipse(x, y, r, r * 0.8, Rgba::hex(col, alpha));
    }
}

void blades(Canvas& c, art::Rng& rng, int n, uint32_t col) {
    for (int k = 0; k < n; ++k) {
        // The ranges leave room for the blades, which lean 2 sideways and rise up to 5: the
        // highest tip is at y = 3 and nothing touches a side of the tile.
        double x = rng.uniform(4, T - 4), y = rng.uniform(8, T - 2);
        c.line(x, y, x - 2, y - 5, Rgba::hex(col), 1.4);
        c.line(x, y, x + 2, y - 4.5, Rgba::hex(col), 1.4);
    }
}

// Fills the whole tile with a seamless texture (flat base, details kept off the edges).
void texture(Canvas& c, const Stage& st, Tex t, art::Rng& rng, int variant) {
    cairo_t* cr = c.cr();
    // The base covers the whole tile. When texture runs inside `masked`, the mask cuts it to the
    // region afterwards, so the painters below need not know the region's shape.
    auto base = [&](uint32_t col) {
        c.setColor(Rgba::hex(col));
        cairo_paint(cr);
    };
    switch (t) {
        case Tex::Grass:
            base(st.groundCol);
            // The variant adds detail, from 6 speckles and 6 tufts at variant 0 to 12 and 15 at
            // variant 3.
            speckles(c, rng, 6 + variant * 2, 1.5, 3, st.groundLight, 0.6);
            blades(c, rng, 6 + variant * 3, st.groundDark);
            break;
        case Tex::Moss:
            base(st.groundCol);
            speckles(c, rng, 10, 2, 4, st.groundDark, 0.5);
            for (int k = 0; k < 2 + variant; ++k) {  // fallen leaves
                double x = rng.uniform(6, T - 6), y = rng.uniform(6, T - 6);
                c.fillEllipse(x, y, 3.5, 2, Rgba::hex(k % 2 ? 0xc8803a : 0xd8a040, 0.8));
            }
            blades(c, rng, 4, st.groundLight);
            break;
        case Tex::Sand:
            base(st.groundCol);
            speckles(c, rng, 14 + variant * 4, 0.6, 1.2, st.groundDark, 0.8);
            speckles(c, rng, 6, 0.6, 1.2, st.groundLight, 0.9);
            if (variant >= 2) c.strokeEllipse(20, 20, 9, 3, Rgba::hex(st.groundDark, 0.5), 1.2);
            break;
        case Tex::Flag:  // two by two flagstones per tile
            base(st.groundCol);
            // k % 2 picks the column and k / 2 the row of a 2 x 2 grid, the scheme used by most of
            // the regular patterns below.
            for (int k = 0; k < 4; ++k) {
                double x = (k % 2) * 20, y = (k / 2) * 20;
                c.fillRoundRect(x + 1.5, y + 1.5, 17, 17, 3,
                                Rgba::hex(rng.next() % 2 ? st.groundLight : st.groundCol, 0.7));
            }
            for (double v : {0.0, 20.0, 40.0}) {  // joints on both edges join with the neighbours
                c.line(0, v, T, v, Rgba::hex(st.groundDark), 1.4);
                c.line(v, 0, v, T, Rgba::hex(st.groundDark), 1.4);
            }
            if (variant >= 2) c.line(24, 6, 30, 14, Rgba::hex(st.groundDark), 1.2);
            break;
        case Tex::Frosting:
            base(st.groundCol);
            for (int k = 0; k < 7 + variant * 2; ++k) {  // sprinkles
                double x = rng.uniform(5, T - 5), y = rng.uniform(5, T - 5), a = rng.uniform(0, kPi);
                const uint32_t cols[] = {0xffffff, 0x7ac8f0, 0xfff07a, 0x9ae07a, 0xff7a9a};
                c.line(x - 2.5 * std::cos(a), y - 2.5 * std::sin(a), x + 2.5 * std::cos(a),
                       y + 2.5 * std::sin(a), Rgba::hex(cols[rng.next() % 5]), 2);
            }
            break;
        // The variant is ignored here. The alternative centre tiles still differ, because each
        // tile has its own random seed.
        case Tex::Dirt:
            base(st.pathCol);
            speckles(c, rng, 9, 0.8, 2.2, st.pathDark, 0.7);
            speckles(c, rng, 4, 1, 2, 0xfff4d8, 0.5);
            break;
        case Tex::Leafy:
            base(st.pathCol);
            speckles(c, rng, 8, 1, 2.5, st.pathDark, 0.6);
            for (int k = 0; k < 3; ++k) {
                double x = rng.uniform(6, T - 6), y = rng.uniform(6, T - 6);
                c.fillEllipse(x, y, 3, 1.8, Rgba::hex(0xd88a3a, 0.8));
            }
            break;
        case Tex::Planks:  // boards running east-west, joints off the tile edges
            base(st.pathCol);
            for (int k = 0; k <= 4; ++k) c.line(0, k * 10, T, k * 10, Rgba::hex(st.pathDark), 1.6);
            for (int k = 0; k < 4; ++k) {
                double y = k * 10;
                // The joint's place comes from k and the variant, not from the generator. It stays
                // between 8 and 31, so the nails 3 to either side keep clear of the tile's edges.
                // Variant 0 puts the joints at 8, 21, 10 and 23, so neighbouring boards do not
                // break at the same place.
                double jx = 8 + ((k * 13 + variant * 7) % 24);
                c.line(jx, y + 1, jx, y + 10, Rgba::hex(st.pathDark), 1.2);
                c.fillEllipse(jx - 3, y + 5, 0.9, 0.9, Rgba::hex(st.pathEdge));
                c.fillEllipse(jx + 3, y + 5, 0.9, 0.9, Rgba::hex(st.pathEdge));
            }
            break;
        case Tex::Cobble:
            base(st.pathDark);
            for (int k = 0; k < 16; ++k) {
                // Sixteen stones stand 10 apart with the outer ones 5 from the edge, so the
                // spacing carries on across a seam. About one stone in three takes the light
                // ground colour.
                double x = 5 + (k % 4) * 10, y = 5 + (k / 4) * 10;
                c.fillEllipse(x, y, 4.2, 3.8, Rgba::hex(rng.next() % 3 ? st.pathCol : st.groundLight));
            }
            break;
        case Tex::Biscuit:
            base(st.pathCol);
            for (int k = 0; k < 4; ++k)
                c.fillEllipse(10 + (k % 2) * 20, 10 + (k / 2) * 20, 1.8, 1.8, Rgba::hex(st.pathDark));
            c.strokeRoundRect(2, 2, T - 4, T - 4, 4, Rgba::hex(st.pathDark, 0.45), 1.2);
            break;
        case Tex::Water:
            base(st.waterCol);
            for (int k = 0; k < 2 + variant; ++k) {
                // The ripple is 8 long, so its start is kept to 26 at most and its end to 34.
                double x = rng.uniform(8, T - 14), y = rng.uniform(6, T - 6);
                c.line(x, y, x + 8, y, Rgba::hex(st.waterLight, 0.7), 1.6);
            }
            if (variant)
                c.fillEllipse(rng.uniform(10, 30), rng.uniform(10, 30), 1.5, 1.5, Rgba::hex(0xffffff, 0.9));
            break;
        case Tex::Hedge:
            base(st.wallTop);
            for (int k = 0; k < 9; ++k)
                c.fillEllipse(7 + (k % 3) * 13, 7 + (k / 3) * 13, 5.5, 5,
                              Rgba::hex(rng.next() % 2 ? st.wallLight : st.wallTop));
            speckles(c, rng, 5, 1, 1.6, st.wallEdge, 0.5);
            break;
        case Tex::Canopy:
            base(st.wallTop);
            for (int k = 0; k < 4; ++k)
                c.fillEllipse(10 + (k % 2) * 20, 10 + (k / 2) * 20, 8, 8, Rgba::hex(st.wallLight, 0.8));
            speckles(c, rng, 6, 1.5, 3, st.wallEdge, 0.4);
            break;
        case Tex::Rock:
            base(st.wallTop);
            speckles(c, rng, 6, 2, 4, st.wallLight, 0.7);
            c.line(10, 14, 18, 20, Rgba::hex(st.wallFace), 1.2);
            break;
        case Tex::Snow:  // soft drifts and a few sparkles
            base(st.groundCol);
            for (int k = 0; k < 3 + variant; ++k) {
                double x = rng.uniform(9, T - 9), y = rng.uniform(8, T - 8);
                // Each drift is a faint shade with a lighter ellipse set up and to the left of it,
                // which leaves the shade showing along the lower right.
                c.fillEllipse(x, y, rng.uniform(5, 8), rng.uniform(2, 3), Rgba::hex(st.groundDark, 0.35));
                c.fillEllipse(x - 1, y - 1.5, rng.uniform(4, 6), 1.5, Rgba::hex(st.groundLight, 0.8));
            }
            speckles(c, rng, 5 + variant * 2, 0.5, 1.0, st.groundLight, 1.0);
            speckles(c, rng, 3, 0.5, 0.9, 0x9ab4cc, 0.6);
            break;
        case Tex::SnowCastle:  // castle stones under patches of snow
            // The colours change roles here: wallLight is the stone and wallTop the snow lying on
            // it. The outlines leave gaps of 4 between stones and 2 at each side, so two tiles
            // side by side show the same gap of 4.
            base(st.wallLight);
            for (int k = 0; k < 4; ++k)
                c.strokeRoundRect(2 + (k % 2) * 20, 2 + (k / 2) * 20, 16, 16, 2, Rgba::hex(st.wallFace), 1.8);
            for (int k = 0; k < 3; ++k)
                c.fillEllipse(rng.uniform(8, T - 8), rng.uniform(8, T - 8), rng.uniform(5, 8),
                              rng.uniform(3, 5), Rgba::hex(st.wallTop, 0.95));
            speckles(c, rng, 4, 0.6, 1.1, 0xffffff, 1.0);
            break;
        case Tex::Castle:
            base(st.wallTop);
            for (int k = 0; k < 4; ++k)
                c.strokeRoundRect(2 + (k % 2) * 20, 2 + (k / 2) * 20, 16, 16, 2, Rgba::hex(st.wallLight), 2);
            break;
        case Tex::Bricks:  // paving bricks in courses; no joint on a tile edge, so neighbours join
            base(st.pathCol);
            for (int k = 0; k < 4; ++k) {
                // Joints lie at y = 5, 15, 25 and 35, and every second course is shifted by 10,
                // half a brick.
                double y = 5 + k * 10;
                c.line(0, y, T, y, Rgba::hex(st.pathDark), 1.2);
                // The course below this line; the last one wraps round to the top of the tile.
                double x0 = (k % 2) * 10 + 5;
                for (double x = x0; x < T; x += 20) {
                    if (k < 3) {
                        c.line(x, y, x, y + 10, Rgba::hex(st.pathDark), 1.2);
                    } else {
                        // The last course runs from 35 to 45, past the tile. Its joints are drawn
                        // down to the bottom edge and again over the top 5 units, where the same
                        // tile placed below continues them.
                        c.line(x, y, x, T, Rgba::hex(st.pathDark), 1.2);
                        c.line(x, 0, x, 5, Rgba::hex(st.pathDark), 1.2);
                    }
                }
                // The tinted patch is centred in its brick, 7 from either end and 3 from top and
                // bottom. The last course is left out because its brick is split by the tile's
                // edge and half a patch would show; the test on k comes first, so no random number
                // is used for it.
                if (k < 3 && rng.next() % 3 == 0)
                    c.fillRoundRect(x0 + 7, y + 3, 6, 4, 1, Rgba::hex(st.pathEdge, 0.25));
            }
            break;
        case Tex::BrickWall:  // the top of a garden wall: red courses, joints off the tile edges
            base(st.wallTop);
            for (int k = 0; k < 4; ++k) {
                double y = 5 + k * 10;
                c.line(0, y, T, y, Rgba::hex(st.wallEdge, 0.6), 1.4);
                c.line(0, y + 2, T, y + 2, Rgba::hex(st.wallLight, 0.5), 1);
                for (double x = (k % 2) * 10 + 5; x < T; x += 20) {
                    if (k < 3) {
                        c.line(x, y, x, y + 10, Rgba::hex(st.wallEdge, 0.6), 1.4);
                    } else {
                        c.line(x, y, x, T, Rgba::hex(st.wallEdge, 0.6), 1.4);
                        c.line(x, 0, x, 5, Rgba::hex(st.wallEdge, 0.6), 1.4);
                    }
                }
            }
            break;
        case Tex::Wafer:
            base(st.wallTop);
            // Grooves stay off the edges, where two neighbouring tiles would otherwise each draw
            // one.
            for (double v : {10.0, 20.0, 30.0}) {
                c.line(0, v, T, v, Rgba::hex(st.wallLight), 1.6);
                c.line(v, 0, v, T, Rgba::hex(st.wallLight), 1.6);
            }
            break;
    }
}

// ---------------------------------------------------------------- tiles

enum class Kind { Ground, Path, Water, Wall, Decor, Overlay };

// The same word serves as the start of the region tiles' names and as the "kind" property in the
// tileset file, so changing one here changes both.
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Ground:
            return "ground";
        case Kind::Path:
            return "path";
        case Kind::Water:
            return "water";
        case Kind::Wall:
            return "wall";
        case Kind::Overlay:
            return "overlay";
        default:
            return "decor";
    }
}

void regionTile(Canvas& c, const Stage& st, Kind kind, Part p, art::Rng& rng, int variant) {
    auto in = [p](double x, double y) { return inside(p, x, y); };
    // Ground goes under the entire tile first, since the region's mask leaves part of it showing.
    // Everything here takes from one generator in turn, so the order of the painting steps is part
    // of how a tile looks.
    texture(c, st, st.ground, rng, 0);
    // A point is in shadow when it is outside the wall but the point 6 above it is inside; on an S
    // tile that is the strip from about y = 30 to 36. The last test drops points whose look-up
    // would leave the tile at the top, where inside could only answer for the clamped first row.
    if (kind == Kind::Wall) {  // shadow the wall casts onto the ground below it
        maskedColour(
            c, [p](double x, double y) { return !inside(p, x, y) && inside(p, x, y - 6) && y - 6 >= 0; },
            Rgba::hex(0x000000, 0.22));
    }
    // The bank is a band 3 wide just outside the water. It is painted before the water so that the
    // water's soft edge blends into the bank instead of into the ground.
    if (kind == Kind::Water) {  // bank around the water
        maskedColour(
            c,
            [p](double x, double y) {
                return !inside(p, x, y) && (inside(p, x + 3, y) || inside(p, x - 3, y) ||
                                            inside(p, x, y + 3) || inside(p, x, y - 3));
            },
            Rgba::hex(st.bank));
    }
    // Any kind other than path and water is drawn as a wall, both here and in the switch below, so
    // the function is meant for those three kinds only.
    Tex t = kind == Kind::Path ? st.path : kind == Kind::Water ? Tex::Water : st.wall;
    masked(c, in, [&] { texture(c, st, t, rng, variant); });
    switch (kind) {
        case Kind::Path:
            maskedColour(
                c, [p](double x, double y) { return nearBorder(p, x, y, 2.2); }, Rgba::hex(st.pathEdge, 0.8));
            break;
        case Kind::Water:
            // The light ring lies between 2.5 and 5 units from the shore, and the white foam fills
            // the 2.5 next to it. A centre tile has no border, so neither appears there.
            maskedColour(
                c, [p](double x, double y) { return nearBorder(p, x, y, 5) && !nearBorder(p, x, y, 2.5); },
                Rgba::hex(st.waterLight, 0.55));
            maskedColour(
                c, [p](double x, double y) { return nearBorder(p, x, y, 2.5); }, Rgba::hex(0xffffff, 0.8));
            break;
        default: {
            // Front face: the part of the wall whose point 12 px lower is outside it.
            auto face = [p](double x, double y) { return inside(p, x, y) && !inside(p, x, y + 12); };
            masked(c, face, [&] {
                c.setColor(Rgba::hex(st.wallFace));
                cairo_paint(c.cr());
                for (double y = 3; y < T; y += 6) c.line(0, y, T, y, Rgba::hex(st.wallEdge, 0.35), 1);
                // The stripes climb one tile height over 40 units. They begin at x = -40, outside
                // the tile, so that the upper left half is striped as well, and the face mask
                // trims the rest.
                if (st.wall == Tex::Wafer)  // candy-cane stripes on the candy walls
                    for (double x = -40; x < T; x += 10) c.line(x, T, x + 40, 0, Rgba::hex(0xf04a6a), 3);
            });
            maskedColour(
                c, [p](double x, double y) { return nearBorder(p, x, y, 1.8); }, Rgba::hex(st.wallEdge));
            // Light rim along the top edges.
            maskedColour(
                c,
                [p](double x, double y) {
                    // Leaving out the dark edge line of 1.8 means the light shows just below it.
                    // In the middle of an N tile, with the border at 10, it covers about y = 12 to
                    // 14.
                    return inside(p, x, y) && !inside(p, x, y - 4) && !nearBorder(p, x, y, 1.8);
                },
                Rgba::hex(0xffffff, 0.35));
        }
    }
}

// ---------------------------------------------------------------- decorations

enum class Deco {
    Flower,
    Flowers,
    Stone,
    Pebbles,
    Bush,
    Tuft,
    Mushroom,
    Shell,
    Starfish,
    Barrel,
    Crate,
    Lollipop,
    Gumdrop,
    Cane,
    Cupcake,
    Stump,
    Fern,
    Log,
    Puddle
};

// The name becomes the tile's name in the tileset file, and `what` picks the drawing. `col` is its
// main colour, from which most drawings derive outline and highlights; the stump uses fixed
// colours and ignores it.
struct DecoSpec {
    const char* name;
    Deco what;
    uint32_t col;
};

const Rgba kInk = Rgba::hex(0x3a2a2c, 0.85);

void flower(Canvas& c, double x, double y, double r, uint32_t col) {
    cairo_t* cr = c.cr();
    // Petals of 0.8 r sit at distance r, so the flower reaches 1.8 r from its centre: r = 4.5
    // makes it about 16 across. The yellow centre goes on last to cover where they meet.
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * kPi / 5;
        c.fillEllipse(x + std::cos(a) * r, y + std::sin(a) * r, r * 0.8, r * 0.8, Rgba::hex(col));
    }
    c.fillEllipse(x, y, r * 0.6, r * 0.6, Rgba::hex(0xffd23c));
    (void)cr;
}

// Draws over whatever is already on the tile, in the 40-unit layout. Only the pebbles and the
// gumdrop use the generator; the other shapes are fixed. Some branches leave line joins or caps
// changed, which does no harm as long as every tile has a canvas of its own.
void decoration(Canvas& c, const DecoSpec& d, art::Rng& rng) {
    cairo_t* cr = c.cr();
    Rgba col = Rgba::hex(d.col);
    switch (d.what) {
        case Deco::Flower:
            c.line(20, 30, 20, 22, Rgba::hex(0x3f8a32), 2);
            c.fillEllipse(16, 28, 4, 2, Rgba::hex(0x4fa846));
            flower(c, 20, 18, 4.5, d.col);
            break;
        case Deco::Flowers:
            // The three flowers stand at x = 10, 20 and 30, with the middle one 12 lower.
            for (int k = 0; k < 3; ++k) flower(c, 10 + k * 10, 14 + (k % 2) * 12, 3, d.col);
            break;
        case Deco::Stone:
            shadow(c, 21, 26, 12, 5);
            cairo_new_path(cr);
            cairo_move_to(cr, 8, 26);
            cairo_curve_to(cr, 8, 12, 30, 10, 32, 24);
            // The second curve ends on the starting point, which closes the outline without
            // cairo_close_path.
            cairo_curve_to(cr, 30, 30, 12, 30, 8, 26);
            fillStroke(cr, col, col.darker(0.45), 1.6);
            c.fillEllipse(16, 18, 4, 2, col.lighter(0.4));
            break;
        case Deco::Pebbles:
            for (int k = 0; k < 5; ++k)
                c.fillEllipse(rng.uniform(8, 32), rng.uniform(10, 30), rng.uniform(2, 3.5),
                              rng.uniform(1.5, 2.5), col.darker(rng.uniform(0, 0.3)));
            break;
        case Deco::Bush:
            shadow(c, 20, 30, 15, 5);
            for (int k = 0; k < 5; ++k) {
                // Angles from kPi to 2 * kPi are the upper half of the circle because y grows
                // downwards. The five clumps so form the crown, every second one slightly darker,
                // and the large ellipse after them fills the base.
                double a = kPi + k * kPi / 4;
                c.fillEllipse(20 + std::cos(a) * 9, 24 + std::sin(a) * 8, 8, 7, col.darker(0.1 * (k % 2)));
            }
            c.fillEllipse(20, 24, 11, 7, col);
            c.fillEllipse(16, 16, 3, 2, col.lighter(0.4));
            break;
        case Deco::Tuft:
            for (int k = 0; k < 5; ++k) {
                double x = 12 + k * 4;
                // All five blades start at (20, 30). Their tips are at heights 20, 17, 14, 17 and
                // 20, so the middle blade is the tallest.
                c.line(20, 30, x, 14 + std::fabs(k - 2) * 3, col, 2);
            }
            break;
        case Deco::Mushroom:
            shadow(c, 20, 31, 9, 3);
            c.fillRoundRect(17, 20, 6, 11, 2, Rgba::hex(0xfff4e0));
            cairo_new_path(cr);
            cairo_arc(cr, 20, 21, 10, kPi, 2 * kPi);
            cairo_close_path(cr);
            fillStroke(cr, col, col.darker(0.4), 1.4);
            c.fillEllipse(16, 16, 1.8, 1.5, Rgba::hex(0xffffff));
            c.fillEllipse(23, 15, 1.5, 1.2, Rgba::hex(0xffffff));
            break;
        case Deco::Shell:
            cairo_new_path(cr);
            // The arc is meant to start with a straight line from this point, the hinge at the
            // bottom; closing the path draws the other side back to it. A new sub-path before the
            // arc would lose the lower half of the shell.
            cairo_move_to(cr, 20, 30);
            cairo_arc(cr, 20, 22, 10, kPi * 1.0, 2 * kPi);
            cairo_close_path(cr);
            fillStroke(cr, col, col.darker(0.35), 1.4);
            for (int k = 1; k < 5; ++k)
                c.line(20, 30, 20 + 10 * std::cos(kPi + k * kPi / 5), 22 + 10 * std::sin(kPi + k * kPi / 5),
                       col.darker(0.35), 1);
            break;
        case Deco::Starfish:
            cairo_new_path(cr);
            starPath(cr, 20, 21, 12, 5, 5, 0.2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            fillStroke(cr, col, col.darker(0.35), 1.4);
            c.fillEllipse(20, 21, 1.5, 1.5, col.lighter(0.5));
            break;
        case Deco::Barrel:
            shadow(c, 21, 33, 11, 4);
            c.fillRoundRect(11, 8, 18, 24, 5, col);
            c.strokeRoundRect(11, 8, 18, 24, 5, col.darker(0.5), 1.5);
            c.line(11, 14, 29, 14, Rgba::hex(0x5a5a60), 2);
            c.line(11, 26, 29, 26, Rgba::hex(0x5a5a60), 2);
            c.fillEllipse(20, 9, 8, 2.5, col.lighter(0.2));
            break;
        case Deco::Crate:
            shadow(c, 21, 33, 13, 4);
            c.fillRoundRect(9, 10, 22, 22, 2, col);
            c.strokeRoundRect(9, 10, 22, 22, 2, col.darker(0.5), 1.6);
            c.line(10, 11, 30, 31, col.darker(0.35), 2);
            c.line(30, 11, 10, 31, col.darker(0.35), 2);
            break;
        case Deco::Lollipop:
            c.line(20, 34, 20, 18, Rgba::hex(0xffffff), 2.5);
            c.fillEllipse(20, 14, 9, 9, col);
            c.strokeEllipse(20, 14, 5, 5, Rgba::hex(0xffffff), 2);
            c.strokeEllipse(20, 14, 9, 9, col.darker(0.4), 1.2);
            break;
        case Deco::Gumdrop:
            shadow(c, 20, 31, 10, 3);
            cairo_new_path(cr);
            cairo_move_to(cr, 10, 30);
            cairo_curve_to(cr, 10, 12, 30, 12, 30, 30);
            cairo_close_path(cr);
            fillStroke(cr, col, col.darker(0.35), 1.4);
            speckles(c, rng, 6, 0.6, 1, 0xffffff, 0.8);
            break;
        case Deco::Cane:
            cairo_new_path(cr);
            cairo_move_to(cr, 22, 34);
            cairo_line_to(cr, 22, 14);
            // Running the negative way from 0, the arc passes over the top and ends at (10, 14),
            // which makes the hook. It starts at (22, 14), where the stem ends, so the two join
            // smoothly.
            cairo_arc_negative(cr, 16, 14, 6, 0, kPi);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            c.setColor(Rgba::hex(0xffffff));
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            {
                double dash[] = {3, 3};
                cairo_set_dash(cr, dash, 2, 0);
                c.setColor(col);
                cairo_stroke(cr);
                cairo_set_dash(cr, nullptr, 0, 0);
            }
            break;
        case Deco::Cupcake:
            // The stage map's cupcakes: a striped paper cup, a swirl of frosting, a cherry.
            shadow(c, 20, 33, 11, 3);
            cairo_new_path(cr);
            cairo_move_to(cr, 11, 21);
            cairo_line_to(cr, 29, 21);
            cairo_line_to(cr, 26, 33);
            cairo_line_to(cr, 14, 33);
            cairo_close_path(cr);
            fillStroke(cr, Rgba::hex(0xf4b0c8), Rgba::hex(0xc07890), 1.2);
            // The pleats are 4 apart at the top and 3 at the bottom, which follows the taper of
            // the cup.
            for (int k = 0; k < 4; ++k) c.line(14 + k * 4, 22, 15.5 + k * 3, 32, Rgba::hex(0xc07890), 1);
            c.fillEllipse(20, 20, 11, 5, col);
            c.fillEllipse(20, 15, 8, 4.5, col.lighter(0.15));
            c.fillEllipse(20, 11, 4.5, 3, col.lighter(0.3));
            c.fillEllipse(21, 6.5, 2.6, 2.6, Rgba::hex(0xe0304a));
            c.fillEllipse(20.2, 5.8, 0.8, 0.8, Rgba::hex(0xffffff, 0.8));
            break;
        case Deco::Stump:
            shadow(c, 20, 31, 12, 4);
            c.fillRoundRect(11, 16, 18, 14, 3, Rgba::hex(0x8a5a32));
            c.fillEllipse(20, 16, 9, 4, Rgba::hex(0xd8a868));
            c.strokeEllipse(20, 16, 5, 2, Rgba::hex(0x8a5a32), 1);
            break;
        case Deco::Fern:
            for (int k = -2; k <= 2; ++k) {
                // Five fronds spread from straight up in steps of 0.45 radians, and each carries
                // leaflets at a quarter, half and three quarters of its length.
                double a = -kPi / 2 + k * 0.45;
                double x1 = 20 + std::cos(a) * 15, y1 = 30 + std::sin(a) * 15;
                c.line(20, 30, x1, y1, col, 2);
                for (int j = 1; j < 4; ++j) {
                    double px = 20 + (x1 - 20) * j / 4, py = 30 + (y1 - 30) * j / 4;
                    c.fillEllipse(px, py, 2.5, 1.5, col.lighter(0.15));
                }
            }
            break;
        case Deco::Log:
            shadow(c, 20, 28, 16, 4);
            c.fillRoundRect(5, 17, 30, 10, 5, col);
            c.strokeRoundRect(5, 17, 30, 10, 5, col.darker(0.45), 1.4);
            c.fillEllipse(31, 22, 3.5, 4.5, col.lighter(0.35));
            break;
        case Deco::Puddle:
            c.fillEllipse(20, 22, 13, 7, col);
            c.fillEllipse(16, 20, 4, 1.5, Rgba::hex(0xffffff, 0.6));
            break;
    }
}

// The position in a row fixes the tile's place in the sheet and so its id: entry 12 lands in row
// 3, column 7, id 31. Inserting an entry in the middle moves all the later ones. Each row needs
// all 18 entries, because a missing one would have a null name, which cannot be turned into a
// string.
const DecoSpec kDecor[5][18] = {
    {{"flower_red", Deco::Flower, 0xf05a5a},
     {"flower_yellow", Deco::Flower, 0xfff06a},
     {"flower_white", Deco::Flower, 0xffffff},
     {"flower_blue", Deco::Flower, 0x6aa8f0},
     {"flowers_pink", Deco::Flowers, 0xff9ac8},
     {"flowers_yellow", Deco::Flowers, 0xffe04a},
     {"stone", Deco::Stone, 0xb4b0a8},
     {"stone_small", Deco::Pebbles, 0xa8a49c},
     {"bush", Deco::Bush, 0x4fa846},
     {"bush_light", Deco::Bush, 0x6cc050},
     {"tuft", Deco::Tuft, 0x4f9a3a},
     {"tuft_light", Deco::Tuft, 0x7cc050},
     {"mushroom", Deco::Mushroom, 0xe8483e},
     {"stump", Deco::Stump, 0},
     {"log", Deco::Log, 0x9a6a3e},
     {"puddle", Deco::Puddle, 0x7ac0ec},
     {"flowers_white", Deco::Flowers, 0xffffff},
     {"pebbles", Deco::Pebbles, 0xc8b894}},
    {{"flower_red", Deco::Flower, 0xf05a5a},
     {"flower_yellow", Deco::Flower, 0xfff06a},
     {"flower_white", Deco::Flower, 0xffffff},
     {"flowers_pink", Deco::Flowers, 0xff9ac8},
     {"flowers_yellow", Deco::Flowers, 0xffe04a},
     {"flowers_violet", Deco::Flowers, 0xb07ae8},
     {"stone", Deco::Stone, 0xb4b0a8},
     {"stone_small", Deco::Pebbles, 0xa8a49c},
     {"pebbles", Deco::Pebbles, 0xc89a7a},
     {"bush", Deco::Bush, 0x3f9a3c},
     {"bush_light", Deco::Bush, 0x6cc050},
     {"bush_berry", Deco::Bush, 0x2f7a34},
     {"tuft", Deco::Tuft, 0x5f9a3a},
     {"tuft_light", Deco::Tuft, 0x8cc85a},
     {"mushroom_red", Deco::Mushroom, 0xe8483e},
     {"stump", Deco::Stump, 0},
     {"log", Deco::Log, 0x8a5a36},
     {"puddle", Deco::Puddle, 0x5aa8e0}},
    {{"hibiscus_red", Deco::Flower, 0xe83a4a},
     {"hibiscus_orange", Deco::Flower, 0xf8883a},
     {"orchids", Deco::Flowers, 0xd87ae8},
     {"starfish_orange", Deco::Starfish, 0xf89a3a},
     {"fern_jungle", Deco::Fern, 0x3a9a3a},
     {"fern_jungle_light", Deco::Fern, 0x6ac04a},
     {"stone", Deco::Stone, 0xd0c0a0},
     {"pebbles", Deco::Pebbles, 0xc0a888},
     {"pebbles_dark", Deco::Pebbles, 0x8a7a66},
     {"palm_sprout", Deco::Fern, 0x4fa846},
     {"jungle_grass", Deco::Tuft, 0x4a9a30},
     {"jungle_grass_light", Deco::Tuft, 0x8ac850},
     {"jungle_log", Deco::Log, 0x8a6a42},
     {"crate", Deco::Crate, 0xc8965a},
     {"barrel", Deco::Barrel, 0xb07a44},
     {"puddle", Deco::Puddle, 0x8ae0f0},
     {"bush", Deco::Bush, 0x6aa848},
     {"flower_pink", Deco::Flower, 0xff8ab0}},
    {{"stone", Deco::Stone, 0x9aa2ae},
     {"stone_small", Deco::Pebbles, 0x8a929e},
     {"pebbles", Deco::Pebbles, 0xa4acb8},
     {"bush", Deco::Bush, 0x3e6e5a},
     {"bush_light", Deco::Bush, 0x5a8a70},
     {"tuft", Deco::Tuft, 0x8a9a6a},
     {"tuft_light", Deco::Tuft, 0xb0b890},
     {"log", Deco::Log, 0x6a4a32},
     {"stump", Deco::Stump, 0},
     {"puddle", Deco::Puddle, 0xa8d4f4},
     {"flower_white", Deco::Flower, 0xffffff},
     {"flower_blue", Deco::Flower, 0x8ab8f0},
     {"mushroom", Deco::Mushroom, 0xc84a3e},
     {"barrel", Deco::Barrel, 0x8a5e3a},
     {"barrel_dark", Deco::Barrel, 0x5e422c},
     {"crate", Deco::Crate, 0xa67c4e},
     {"crate_dark", Deco::Crate, 0x7e5e3e},
     {"fern", Deco::Fern, 0x3e6a4a}},
    {{"lollipop_red", Deco::Lollipop, 0xf04a6a},
     {"lollipop_green", Deco::Lollipop, 0x6ad86a},
     {"lollipop_blue", Deco::Lollipop, 0x6aa8f8},
     {"gumdrop_red", Deco::Gumdrop, 0xf05a6a},
     {"gumdrop_green", Deco::Gumdrop, 0x7ae07a},
     {"gumdrop_yellow", Deco::Gumdrop, 0xffe04a},
     {"candy_cane", Deco::Cane, 0xf04a6a},
     {"candy_cane_green", Deco::Cane, 0x4ac86a},
     {"marshmallow", Deco::Stone, 0xfff8f4},
     {"cupcake", Deco::Cupcake, 0x8ad8e8},
     {"sprinkles", Deco::Pebbles, 0x9a7af0},
     {"jelly_bush", Deco::Bush, 0xf08ab8},
     {"mint_bush", Deco::Bush, 0x8ae0c8},
     {"candy_flower", Deco::Flower, 0xff7ab0},
     {"candy_flowers", Deco::Flowers, 0xfff07a},
     {"syrup_puddle", Deco::Puddle, 0xc07ad8},
     {"cookie_log", Deco::Log, 0xd8a060},
     {"sugar_tuft", Deco::Tuft, 0xffffff}},
};

// Each tile painter returns this after drawing, so a tile's picture, name and kind are decided in
// one place and cannot drift apart.
struct TileInfo {
    std::string name;
    Kind kind;
};

// A palm crown over 2 x 2 tiles, seen from above, on a clear background: the beach's
// overlay layer, drawn over whoever walks beneath. (qx, qy) is the quarter this tile shows.
void palmCrown(Canvas& c, int qx, int qy, int variant) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The whole crown, 80 units square with its centre at (40, 40), is drawn for each of its four
    // tiles and shifted so that the wanted quarter falls on the canvas; the rest is cut off. The
    // four quarters fit only because the drawing is the same each time, so nothing random may be
    // added here.
    cairo_translate(cr, -qx * T, -qy * T);
    const double cx = T, cy = T;
    const int fronds = variant ? 9 : 7;
    const double turn = variant ? 0.35 : 0.0;
    // Lighter and yellower than the thicket below, so a crown reads over the walls too.
    const uint32_t dark = variant ? 0x3a7a2a : 0x4a8a2a, light = variant ? 0x9ad45a : 0xb0dc62;
    // The first pass lays long dark fronds, the second shorter, narrower light ones on top, so a
    // dark margin stays visible around each.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < fronds; ++k) {
            // Every second frond is 4 shorter. The longest is 36, which keeps the crown inside its
            // 80-unit square, since anything beyond 40 could be cut off at the outer tile edges.
            double a = turn + k * 2 * kPi / fronds, len = (pass ? 30 : 36) - (k % 2) * 4;
            double ex = cx + std::cos(a) * len, ey = cy + std::sin(a) * len;
            // (nx, ny) is the direction across the frond. One curve runs out to the tip bulging to
            // one side and the other comes back mirrored, fullest nearer the stem and pointed at
            // the tip.
            double nx = -std::sin(a), ny = std::cos(a), w = pass ? 5 : 8;
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + (ex - cx) * 0.4 + nx * w, cy + (ey - cy) * 0.4 + ny * w,
                           cx + (ex - cx) * 0.8 + nx * w * 0.6, cy + (ey - cy) * 0.8 + ny * w * 0.6, ex, ey);
            cairo_curve_to(cr, cx + (ex - cx) * 0.8 - nx * w * 0.6, cy + (ey - cy) * 0.8 - ny * w * 0.6,
                           cx + (ex - cx) * 0.4 - nx * w, cy + (ey - cy) * 0.4 - ny * w, cx, cy);
            cairo_close_path(cr);
            fillStroke(cr, Rgba::hex(pass ? light : dark, 0.92), Rgba::hex(0x1e4a1e, 0.8), 1.0);
            c.line(cx, cy, cx + (ex - cx) * 0.9, cy + (ey - cy) * 0.9, Rgba::hex(0x8a6a3a, 0.8), 0.9);
        }
    c.fillEllipse(cx, cy, 5, 5, Rgba::hex(0x7a5a32));
    c.fillEllipse(cx - 3, cy + 2, 2.6, 2.6, Rgba::hex(0x5a3a22));
    c.fillEllipse(cx + 3, cy + 1, 2.6, 2.6, Rgba::hex(0x5a3a22));
    cairo_restore(cr);
}

// Lays the set out: each region's 3 x 3 edges in columns 0-2 with its four inner corners in
// columns 3-4 (placed so that together they frame a small island), ground variants and the
// alternative fills in column 5, decorations in columns 6-7.
std::vector<std::vector<std::function<TileInfo(Canvas&, art::Rng&)>>> layout(int stage) {
    // The cells hold functions, and nothing is drawn until the caller runs them. They therefore
    // capture loop variables by value, as the loops are over by then; `st` may be a reference
    // because kStages lasts as long as the program.
    const Stage& st = kStages[stage];
    // The cells start out empty, and calling an empty std::function throws. So each cell has to be
    // filled below, and a new row or column needs a painter in all of its places.
    std::vector<std::vector<std::function<TileInfo(Canvas&, art::Rng&)>>> grid(
        kRows, std::vector<std::function<TileInfo(Canvas&, art::Rng&)>>(kCols));
    const Part nine[3][3] = {
        {Part::NW, Part::N, Part::NE}, {Part::W, Part::Centre, Part::E}, {Part::SW, Part::S, Part::SE}};
    // Each inner corner has its ground pocket on the side facing the middle of this 2 x 2 block,
    // so the four pockets meet there.
    const Part inner[2][2] = {{Part::InSE, Part::InSW}, {Part::InNE, Part::InNW}};
    const Kind regions[3] = {Kind::Path, Kind::Water, Kind::Wall};
    for (int r = 0; r < 3; ++r) {
        // Paths take rows 0 to 2, water rows 3 to 5 and walls rows 6 to 8. The south-east corner
        // of the water is then row 5, column 2, which makes it tile 42.
        Kind k = regions[r];
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                Part p = nine[y][x];
                grid[r * 3 + y][x] = [&st, k, p](Canvas& c, art::Rng& rng) {
                    regionTile(c, st, k, p, rng, 0);
                    return TileInfo{std::string(kindName(k)) + partSuffix(p), k};
                };
            }
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                Part p = inner[y][x];
                grid[r * 3 + y][3 + x] = [&st, k, p](Canvas& c, art::Rng& rng) {
                    regionTile(c, st, k, p, rng, 0);
                    return TileInfo{std::string(kindName(k)) + partSuffix(p), k};
                };
            }
        // Centres with more detail, to break up large areas.
        for (int v = 0; v < 2; ++v)
            grid[r * 3 + 2][3 + v] = [&st, k, v](Canvas& c, art::Rng& rng) {
                // Variants 1 and 2 reach only the region's texture; regionTile keeps the ground
                // below at variant 0. They fill the two cells that the inner corners leave free in
                // the region's third row.
                regionTile(c, st, k, Part::Centre, rng, 1 + v);
                return TileInfo{std::string(kindName(k)) + (v ? "_alt2" : "_alt1"), k};
            };
    }
    // Ground and its variants.
    for (int v = 0; v < 4; ++v)
        grid[v][5] = [&st, v](Canvas& c, art::Rng& rng) {
            // The four ground tiles take rows 0 to 3 of column 5. Only the plain one has no number
            // in its name; the others are ground_alt1 to ground_alt3.
            texture(c, st, st.ground, rng, v);
            return TileInfo{v == 0 ? "ground" : "ground_alt" + std::to_string(v), Kind::Ground};
        };
    // Bridges over water, east-west and north-south.
    for (int v = 0; v < 2; ++v)
        grid[4 + v][5] = [&st, v](Canvas& c, art::Rng&) {
            c.setColor(Rgba::hex(st.waterCol));
            cairo_paint(c.cr());
            cairo_save(c.cr());
            if (v == 1) {
                // Shifting by T and then turning a quarter sends (x, y) to (40 - y, x), which maps
                // the tile onto itself. Without the shift the turned bridge would fall to the left
                // of the canvas. The rails at y = 5 and 33 end up at x = 35 and 7.
                cairo_translate(c.cr(), T, 0);
                cairo_rotate(c.cr(), kPi / 2);
            }
            c.fillRoundRect(0, 6, T, 28, 0, Rgba::hex(0x000000, 0.2));
            // Five planks of 8 units make exactly one tile, so bridge tiles laid end to end keep
            // an even spacing.
            for (int k = 0; k < 5; ++k) {
                c.fillRoundRect(k * 8 + 0.5, 4, 7, 30, 1, Rgba::hex(k % 2 ? 0xc08a52 : 0xb47c46));
                c.line(k * 8 + 0.5, 4, k * 8 + 0.5, 34, Rgba::hex(0x5a3a22), 1);
            }
            c.line(0, 5, T, 5, Rgba::hex(0x6a4628), 2.5);
            c.line(0, 33, T, 33, Rgba::hex(0x6a4628), 2.5);
            cairo_restore(c.cr());
            // A bridge counts as path although water is painted around it, so anything that reads
            // the kind property treats it like the other path tiles.
            return TileInfo{v == 0 ? "bridge_h" : "bridge_v", Kind::Path};
        };
    // Water with a rock, and a lily (or the stage's own touch) for ponds.
    grid[6][5] = [&st](Canvas& c, art::Rng& rng) {
        texture(c, st, Tex::Water, rng, 1);
        shadow(c, 21, 25, 12, 6, 0.3);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 9, 24);
        cairo_curve_to(c.cr(), 10, 10, 30, 10, 31, 24);
        cairo_close_path(c.cr());
        fillStroke(c.cr(), Rgba::hex(0x9a968e), Rgba::hex(0x5a5650), 1.5);
        // The pale ring goes on last, so it crosses the foot of the rock and makes it sit in the
        // water.
        c.strokeEllipse(20, 25, 14, 4, Rgba::hex(0xffffff, 0.7), 1.5);
        return TileInfo{"water_rock", Kind::Water};
    };
    grid[7][5] = [&st](Canvas& c, art::Rng& rng) {
        texture(c, st, Tex::Water, rng, 0);
        c.fillEllipse(18, 20, 11, 8, Rgba::hex(0x4fa846));
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 18, 20);
        // The notch in the leaf is a wedge painted over it in the water's base colour. It ends at
        // x = 30, just past the leaf's edge at 29, so no green sliver is left at the rim.
        cairo_line_to(c.cr(), 30, 16);
        cairo_line_to(c.cr(), 30, 22);
        cairo_close_path(c.cr());
        c.setColor(Rgba::hex(st.waterCol));
        cairo_fill(c.cr());
        flower(c, 14, 18, 2.5, 0xffb4d0);
        return TileInfo{"water_lily", Kind::Water};
    };
    grid[8][5] = [&st](Canvas& c, art::Rng& rng) {
        texture(c, st, st.ground, rng, 1);
        // A little signpost, handy beside jump areas and paths.
        c.fillRoundRect(18, 16, 4, 18, 1, Rgba::hex(0x7a5032));
        c.fillRoundRect(8, 8, 24, 11, 2, Rgba::hex(0xc8965a));
        c.strokeRoundRect(8, 8, 24, 11, 2, Rgba::hex(0x6a4628), 1.4);
        arrow(c, 12, 13.5, 28, 13.5, Rgba::hex(0x6a4628), 2);
        return TileInfo{"sign", Kind::Decor};
    };
    for (int i = 0; i < 18; ++i)
        grid[i % 9][6 + i / 9] = [&st, stage, i](Canvas& c, art::Rng& rng) {
            texture(c, st, st.ground, rng, 0);
            decoration(c, kDecor[stage][i], rng);
            return TileInfo{kDecor[stage][i].name, Kind::Decor};
        };
    // The jungle's palm crowns, a row of their own: two crowns of four quarters each.
    if (stage == 2) {
        // This tenth row exists for stage index 2 only and holds tiles 72 to 79.
        grid.emplace_back(kCols);
        static const char* const kQuarter[2][2] = {{"nw", "ne"}, {"sw", "se"}};
        for (int i = 0; i < kCols; ++i)
            grid.back()[size_t(i)] = [i](Canvas& c, art::Rng&) {
                // The quarters lie side by side as nw, ne, sw, se, first for one crown and then
                // for the other. Number 3 is crown_se and number 6 is crown2_sw. A map has to put
                // them back in two rows of two.
                int variant = i / 4, qx = i % 2, qy = (i / 2) % 2;
                palmCrown(c, qx, qy, variant);
                return TileInfo{std::string(variant ? "crown2_" : "crown_") + kQuarter[qy][qx],
                                Kind::Overlay};
            };
    }
    return grid;
}

// Meant for attribute values in double quotes, where these three characters are the ones that
// matter. Each input character is handled once, so the ampersand of a replacement is not escaped
// again.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '"')
            out += "&quot;";
        else
            out += ch;
    }
    return out;
}

void paintTileSet(art::Output& out, int stage) {
    auto grid = layout(stage);
    // Taken from the grid because the jungle stage has one row more than kRows. The sheet is 672 x
    // 756 pixels, or 672 x 840 for that stage.
    const int rows = static_cast<int>(grid.size());
    Canvas sheet(kCols * kPx, rows * kPx);
    std::vector<TileInfo> tiles;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < kCols; ++col) {
            // A fresh canvas for each tile cuts off anything that reaches past its sides and stops
            // line styles, paths or matrices from leaking into the next tile. It is also what
            // `masked` relies on, as its mask is placed at the canvas corner.
            Canvas tile(kPx, kPx);
            cairo_scale(tile.cr(), double(kPx) / T, double(kPx) / T);
            // The seed depends only on the stage and the cell, so repainting gives the same tile
            // whatever happens in other cells, while moving a painter to another cell changes its
            // random details. The largest cell term is 79 x 7919 = 625,601, less than the step
            // between stages, so no two tiles share a seed.
            art::Rng rng(static_cast<uint64_t>(stage) * 1000003 +
                         static_cast<uint64_t>(row * kCols + col) * 7919);
            // Tiles are added row by row, so the index in this list is the tile's id in the file
            // written below. Changing the loop order would attach names to the wrong pictures.
            tiles.push_back(grid[row][col](tile, rng));
            // The sheet is not scaled, so these offsets are in output pixels.
            cairo_set_source_surface(sheet.cr(), tile.surface(), col * kPx, row * kPx);
            cairo_paint(sheet.cr());
        }
    char base[64];
    std::snprintf(base, sizeof base, "stage%d_tiles", stage + 1);
    out.image(std::string("Tilemaps/tiles/") + base + ".png", sheet);

    std::string tsx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Tiled works out where a tile lies in the picture from its id and the column count, so tile
    // size, count and columns have to agree with the sheet painted above.
    tsx += "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"" + std::string(base) +
           "\" tilewidth=\"" + std::to_string(kPx) + "\" tileheight=\"" + std::to_string(kPx) +
           "\" tilecount=\"" + std::to_string(tiles.size()) + "\" columns=\"" + std::to_string(kCols) +
           "\">\n";
    // The picture is given by its bare file name, so the PNG and this file have to stay in the
    // same folder.
    tsx += " <image source=\"" + std::string(base) + ".png\" width=\"" + std::to_string(kCols * kPx) +
           "\" height=\"" + std::to_string(rows * kPx) + "\"/>\n";
    for (size_t i = 0; i < tiles.size(); ++i) {
        tsx += " <tile id=\"" + std::to_string(i) + "\">\n  <properties>\n";
        tsx += "   <property name=\"name\" value=\"" + xmlEscape(tiles[i].name) + "\"/>\n";
        tsx += "   <property name=\"kind\" value=\"" + std::string(kindName(tiles[i].kind)) + "\"/>\n";
        tsx += "  </properties>\n </tile>\n";
    }
    tsx += "</tileset>\n";
    // Output copies files, so the text goes through a scratch file first.
    std::filesystem::path scratch = out.root() / (std::string(".") + base + ".tsx.tmp");
    {
        // The inner block closes the stream before the file is copied, so that buffered text has
        // reached the disk. Binary mode keeps line ends the same on every platform. If writing
        // fails, the function returns before the copy, with the sheet already handed to the
        // output.
        std::ofstream f(scratch, std::ios::binary);
        f << tsx;
        if (!f) return out.fail("cannot write " + scratch.string());
    }
    out.file(std::string("Tilemaps/tiles/") + base + ".tsx", scratch);
    std::error_code ec;
    // With an error code passed in, a scratch file that cannot be deleted does not throw, and the
    // result is ignored. The scratch name contains the stage, so painters for different stages can
    // run at the same time without sharing it.
    std::filesystem::remove(scratch, ec);
}

}  // namespace

// One painter for each stage, so a single set can be produced without the others. The argument
// counts from 0, as kStages and kDecor do, while painter and file names count from 1.
ART_PAINTER(paintTilesStage1) { paintTileSet(out, 0); }
ART_PAINTER(paintTilesStage2) { paintTileSet(out, 1); }
ART_PAINTER(paintTilesStage3) { paintTileSet(out, 2); }
ART_PAINTER(paintTilesStage4) { paintTileSet(out, 3); }
ART_PAINTER(paintTilesStage5) { paintTileSet(out, 4); }
