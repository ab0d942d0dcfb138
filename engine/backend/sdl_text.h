// SdlTextRenderer: label text through SDL2_ttf.
//
// Font files are asset names found through the asset locator (or, failing
// that, the texture cache's resolver, which honours a host's own asset root)
// unless they are absolute paths; a file that cannot be opened is replaced
// by the default font, the bundled "fonts/DejaVuSans-Bold.ttf". Text holding
// a character the chosen font has no glyph for (Chinese, Japanese or Korean
// titles in a Latin font) is drawn whole with the glyph fallback font,
// "fonts/wqy-microhei.ttc", so a line never mixes two faces or shows boxes;
// standing in for a bold face, the fallback is drawn emboldened.
// Opened fonts, and files that failed to open, are kept per file and pixel
// size for the renderer's lifetime.
#pragma once

#include "render/label.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace wisp {

class SdlTextRenderer : public TextRenderer {
public:
    /// Starts SDL2_ttf (once per process).
    SdlTextRenderer();
    ~SdlTextRenderer() override;
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    /// The font used when the asked-for one cannot be opened.
    void setFallbackFont(const std::string& file) { fallback_ = file; }
    /// The font for text the chosen font has no glyphs for (empty: none).
    void setGlyphFallbackFont(const std::string& file) { glyphFallback_ = file; }
    /// Whether `font` (as a file name) provides every character of `utf8` (line breaks aside).
    bool fontCovers(const std::string& fontFile, const std::string& utf8);

    bool render(const std::string& utf8, const std::string& fontFile, float pixelSize, TextAlign align,
                float wrapPixels, Image& out, std::string* error) override;

private:
    TTF_Font* open(const std::string& file, int pixelSize, std::string* error);

    std::string fallback_ = "fonts/DejaVuSans-Bold.ttf";
    std::string glyphFallback_ = "fonts/wqy-microhei.ttc";
    std::map<std::pair<std::string, int>, TTF_Font*> open_;  // null: that file failed to open
};

/// The code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(const std::string& utf8);

}  // namespace wisp
