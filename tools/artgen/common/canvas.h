// Drawing surface for the art generator: a cairo ARGB32 image plus the
// helpers every painter needs. Painters draw in pixels; the game shows
// images at content scale 2, so one design point is two pixels here.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace art {

/// An RGBA colour with components 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    /// From 0xRRGGBB and an alpha.
    static Rgba hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
    }
    Rgba lighter(double t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
    Rgba darker(double t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

class Canvas {
public:
    /// A transparent image of w x h pixels.
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }

    void setColor(const Rgba& c);
    /// Filled circle / ellipse / rounded rectangle in the current colour, with an optional outline.
    void fillEllipse(double cx, double cy, double rx, double ry, const Rgba& fill);
    void strokeEllipse(double cx, double cy, double rx, double ry, const Rgba& line, double width);
    void fillRoundRect(double x, double y, double w, double h, double radius, const Rgba& fill);
    void strokeRoundRect(double x, double y, double w, double h, double radius, const Rgba& line,
                         double width);
    void line(double x0, double y0, double x1, double y1, const Rgba& c, double width);
    /// Text centred on (cx, cy), in a bold sans font of `size` pixels.
    void text(const std::string& utf8, double cx, double cy, double size, const Rgba& c, bool bold = true);

    /// Pixel at (x, y), straight (not premultiplied) RGBA packed as 0xAARRGGBB.
    uint32_t pixel(int x, int y) const;

    /// Writes the image as PNG; false on failure.
    bool writePng(const std::filesystem::path& file) const;

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

/// Soft elliptical ground shadow centred on (cx, cy): darkest in the middle, gone at the rim.
void radialShadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha,
                  const Rgba& tint = Rgba{0.1, 0.08, 0.12, 1});

/// Small deterministic random source for painters (same seed, same art on every machine).
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint32_t next() {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    /// Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

private:
    uint64_t s_;
};

}  // namespace art
