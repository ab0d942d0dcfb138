// Plain images the level builds its sprites from.
#include "common/output.h"

ART_PAINTER(paintBlankImages) {
    // Tinted and stretched by the game (texture rectangles), so plain white.
    art::Canvas white(8, 8);
    white.setColor(art::Rgba::hex(0xffffff));
    cairo_paint(white.cr());
    out.image("Images/blank.png", white);
    art::Canvas clear(8, 8);
    out.image("Images/blank_transparent.png", clear);
}
