// SdlTextRenderer: label text through SDL2_ttf.
//
// Font files are asset names resolved like images (the texture cache's
// resolver) unless they are absolute paths; a file that cannot be opened is
// replaced by the fallback font. Opened fonts are kept per file and pixel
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

    /// The font for unmapped names (default: the system's DejaVu Sans Bold).
    void setFallbackFont(const std::string& file) { fallback_ = file; }

    bool render(const std::string& utf8, const std::string& fontFile, float pixelSize, TextAlign align,
                Image& out, std::string* error) override;

private:
    TTF_Font* open(const std::string& file, int pixelSize, std::string* error);

    std::string fallback_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

}  // namespace wisp
