// Drawing helpers shared by the menu, stage-map and extras painters.
#pragma once

#include "chars/hero.h"
#include "common/canvas.h"
#include "common/output.h"

#include <string>
#include <vector>

namespace screens {

using art::Canvas;
using art::Rgba;

/// Pixels per design point (content scale factor).
constexpr double kScale = 2.0;

/// File suffixes of the caption languages: English, traditional and simplified Chinese,
/// Korean, Japanese.
inline const std::vector<std::string>& languageSuffixes() {
    static const std::vector<std::string> list = {"", "_tc", "_sc", "_kr", "_jp"};
    return list;
}

/// Where each caption language's copy of a picture goes, in the order of languageSuffixes():
/// English under the picture's own name, the others in their language's folder of the same
/// layout, which the game tries first.
inline const std::vector<std::string>& languageFolders() {
    static const std::vector<std::string> list = {"", "lang/tc/", "lang/sc/", "lang/kr/", "lang/jp/"};
    return list;
}

/// Whether the text has a character past ASCII, which the CJK font draws.
bool needsCjkFont(const std::string& utf8);

/// Outlined caption centred on (cx, cy). Text with non-ASCII characters uses the CJK font, so
/// the same call serves every language.
void caption(Canvas& c, const std::string& utf8, double cx, double cy, double size, const Rgba& fill,
             const Rgba& outline, double outlineWidth);
/// Width of a caption in pixels at `size`.
double captionWidth(Canvas& c, const std::string& utf8, double size);
/// Largest size not above `size` at which the caption fits `maxWidth` pixels.
double fitSize(Canvas& c, const std::string& utf8, double size, double maxWidth);

/// Five-pointed star path centred on (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0);
/// Rounded rectangle path.
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

/// A soft drop shadow blob under a shape, for the top-down look (a warm brown one).
inline void softShadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha) {
    art::radialShadow(c, cx, cy, rx, ry, alpha, Rgba{0.15, 0.1, 0.05, 1});
}

/// A round glossy button face: body colour with a darker rim, a highlight on top.
void roundButton(Canvas& c, double cx, double cy, double r, const Rgba& body);
/// A pill-shaped glossy button face.
void pillButton(Canvas& c, double x, double y, double w, double h, const Rgba& body);

/// A smooth curve (Catmull-Rom) through `pts` (pixel coordinates), as the current path.
void smoothPath(cairo_t* cr, const std::vector<std::pair<double, double>>& pts);

/// Writes `c` (opaque) as a JPEG asset; reports a failure on `out` when it cannot.
void writeJpeg(art::Output& out, const std::string& assetName, Canvas& c, int quality);

/// The hero as the levels show him (brown hair, green outfit, red scarf), standing and facing
/// the viewer with his head centred on (cx, cy) and a head radius of r pixels; his body hangs
/// below, so a painter that shows only his head puts something in front of the rest. `blink`
/// 0..1 closes the eyes, `tilt` tilts the head (radians), `look` moves the pupils (-1..1, -1..1).
void drawHero(Canvas& c, double cx, double cy, double r, double blink, double tilt, double lookX,
              double lookY);
/// The same in any pose of the character sheets.
void drawHero(Canvas& c, double cx, double cy, double r, const chars::Pose& pose);

/// The cat enemy's head as the menus show it, centred on (cx, cy), radius r.
void drawCat(Canvas& c, double cx, double cy, double r, const Rgba& fur, double lookX);

/// The throwing ball (a red-and-cream ball with a shine), centred on (cx, cy), radius r.
void drawBall(Canvas& c, double cx, double cy, double r, const Rgba& colour, double spin);

/// A padlock centred on (cx, cy), `h` pixels tall.
void drawPadlock(Canvas& c, double cx, double cy, double h);

}  // namespace screens
