// Label: text drawn with a named font.
//
// A label is a sprite whose picture is its text, rasterised once per change
// of text or font by the text renderer the backend installs (SDL2_ttf on
// desktop and headless). Text is rasterised at the font size times the
// content scale factor, so it is as sharp as the rest of the art, and in
// white: the node's colour tints it and opacity fades it like any sprite.
// Lines are separated by "\n" and aligned left, centred or right within the
// widest line. With dimensions set, lines wrap at the given width and the
// label is exactly that wide (and that tall, when a height is given: text
// sits at the top, what does not fit is cut off), the text aligned inside.
// The texture is redrawn only when text, font, size, alignment or dimensions
// actually change, since rasterising is the expensive part.
//
// Font names are mapped to font files with `mapFont` (asset names or absolute
// paths). Phone system fonts asked for by name ("ArialRoundedMTBold") are
// mapped from the start to the bundled "fonts/DejaVuSans-Bold.ttf"; a name
// with no mapping is passed on as it is and the renderer falls back to its
// default font when it cannot open it. Empty text, a missing renderer or an
// unusable font leave an empty label (size 0 x 0) and, for the last two, one
// log line.
#pragma once

#include "core/graphics_device.h"
#include "render/sprite.h"

#include <string>

namespace wisp {

enum class TextAlign { Left, Center, Right };

/// Turns text into pixels; implemented by the backend.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    /// White text on transparent pixels at `pixelSize` in the font file `fontFile` (or a default
    /// font when that cannot be opened), lines broken at `wrapPixels` when above 0; false (and
    /// `error`) on failure.
    virtual bool render(const std::string& utf8, const std::string& fontFile, float pixelSize,
                        TextAlign align, float wrapPixels, Image& out, std::string* error) = 0;
};

/// Draws the font called `name` from `file` (an asset name or an absolute path).
void mapFont(const std::string& name, const std::string& file);
/// The file mapped to `name`, or `name` itself.
std::string fontFileFor(const std::string& name);

/// Installs the renderer labels use (null: none; labels stay empty). Not owned.
void setTextRenderer(TextRenderer* renderer);
/// The installed renderer, or null.
TextRenderer* textRenderer();

class Label : public Sprite {
public:
    /// A label showing `text` in `fontName` at `fontSize` points, anchored at its centre.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         TextAlign align = TextAlign::Left);

    /// Changes the text (re-rasterised only when it differs).
    void setString(const std::string& text);
    /// The text shown.
    const std::string& getString() const { return text_; }
    /// Changes the font and size (re-rasterised only when either differs).
    void setFont(const std::string& fontName, float fontSize);
    /// The font name asked for.
    const std::string& getFontName() const { return font_; }
    /// The size in points.
    float getFontSize() const { return size_; }
    /// Changes the alignment of lines.
    void setAlignment(TextAlign align);
    /// The alignment of lines.
    TextAlign getAlignment() const { return align_; }
    /// Wrapping width and box height in points (0: none; (0, 0): size follows the text).
    void setDimensions(Size dimensions);
    /// The dimensions set, (0, 0) by default.
    Size getDimensions() const { return dimensions_; }

private:
    Label() = default;
    void rebuild();

    std::string text_, font_;
    float size_ = 12;
    TextAlign align_ = TextAlign::Left;
    Size dimensions_;
};

}  // namespace wisp
