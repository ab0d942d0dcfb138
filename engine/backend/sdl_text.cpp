#include "backend/sdl_text.h"

#include "backend/sdl_device.h"
#include "io/asset_locator.h"
#include "render/texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wisp {

namespace {

// Fonts are assets like any other file. A name that is no file at all (a phone font the
// game maps to nothing) quietly falls back; one that tries to leave the folder is refused aloud.
std::optional<std::string> fontPath(const std::string& file) {
    if (!AssetLocator::isSafeName(file)) return AssetLocator::shared().resolve(file);
    return AssetLocator::shared().find(file);
}

// The length of the sequence `lead` starts (0: not a lead byte) and the bits it carries.
int sequenceLength(unsigned char lead, char32_t& bits) {
    // The mask isolates the tag bits and the rest are payload: 0xe2 & 0xf0 is 0xe0, so the length
    // is 3 and the bits are 2. Continuation bytes, 0x80 to 0xbf, match no row and give 0.
    struct Kind {
        unsigned char mask, tag;
        int length;
    };
    static constexpr Kind kKinds[] = {{0x80, 0x00, 1}, {0xe0, 0xc0, 2}, {0xf0, 0xe0, 3}, {0xf8, 0xf0, 4}};
    for (const Kind& k : kKinds) {
        if ((lead & k.mask) == k.tag) {
            bits = lead & static_cast<unsigned char>(~k.mask);
            return k.length;
        }
    }
    return 0;
}

// Whether a face is a bold one, by its own style name ("Bold", "Bold Oblique").
bool isBold(TTF_Font* font) {
    const char* style = font ? TTF_FontFaceStyleName(font) : nullptr;
    return style && std::strstr(style, "Bold") != nullptr;
}

}  // namespace

// Each continuation byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
std::u32string decodeUtf8(const std::string& utf8) {
    // The smallest code point each length may carry: anything less is an overlong form.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        int n = sequenceLength(static_cast<unsigned char>(utf8[i]), cp);
        // A sequence cut off by the end of the text is malformed, and this test keeps the loop
        // below from reading past it.
        bool ok = n > 0 && i + n <= utf8.size();
        for (int k = 1; ok && k < n; ++k) {
            auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3f);
        }
        // Also rejects overlong forms, surrogates and values above the Unicode range.
        if (ok && (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (!ok) {
            out.push_back(0xfffd);
            // Only one byte is skipped, so decoding picks up at the next possible lead byte; the
            // overlong pair c0 80 yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

SdlTextRenderer::SdlTextRenderer() {
    if (!TTF_WasInit()) TTF_Init();
}

SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
}

// The map owns the returned font, so callers must not close it. A failure is stored as null and
// not retried, so a file that appears later goes unnoticed by this renderer.
TTF_Font* SdlTextRenderer::open(const std::string& file, int pixelSize, std::string* error) {
    auto key = std::make_pair(file, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) {
        if (!it->second && error) *error = "cannot open font " + file;
        return it->second;
    }
    std::optional<std::string> path = fontPath(file);
    TTF_Font* font = path ? TTF_OpenFont(path->c_str(), pixelSize) : nullptr;
    if (!font && error)
        *error = path ? "cannot open font " + *path + ": " + TTF_GetError() : "no font asset " + file;
    open_[key] = font;
    return font;
}

bool SdlTextRenderer::fontCovers(const std::string& fontFile, const std::string& utf8) {
    // Coverage does not depend on the size; any size opens the face.
    TTF_Font* font = open(fontFile, 16, nullptr);
    if (!font) return false;
    // Control characters, line breaks among them, need no glyph. Malformed bytes arrive as U+FFFD,
    // so the font must have that one. Empty text is covered by any font that opens.
    for (char32_t cp : decodeUtf8(utf8))
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return false;
    return true;
}

bool SdlTextRenderer::render(const std::string& utf8, const std::string& fontFile, float pixelSize,
                             TextAlign align, float wrapPixels, Image& out, std::string* error) {
    int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    std::string file = fontFile;
    if (file.empty() || !open(file, px, nullptr)) file = fallback_;
    bool embolden = false;
    if (!glyphFallback_.empty() && file != glyphFallback_ && !fontCovers(file, utf8) &&
        open(glyphFallback_, px, nullptr)) {
        // The fallback stands in for the asked-for face; in place of a bold one it is drawn
        // bold too, or those lines come out thin and pale beside their bold neighbours.
        embolden = isBold(open(file, px, nullptr));
        file = glyphFallback_;
    }
    TTF_Font* font = open(file, px, error);
    if (!font) return false;
    // Fonts are shared per file and size: each line sets the style it needs.
    TTF_SetFontStyle(font, embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    auto wrap = static_cast<Uint32>(std::max(0L, std::lround(wrapPixels)));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!s) {
        if (error) *error = TTF_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace wisp
