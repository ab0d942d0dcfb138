#include "backend/sdl_text.h"

#include "backend/sdl_device.h"
#include "render/texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

namespace wisp {

SdlTextRenderer::SdlTextRenderer() {
    if (!TTF_WasInit()) TTF_Init();
}

SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* SdlTextRenderer::open(const std::string& file, int pixelSize, std::string* error) {
    auto key = std::make_pair(file, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    std::string path = !file.empty() && file[0] == '/' ? file : TextureCache::shared().resolve(file);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (error) *error = "cannot open font " + path + ": " + TTF_GetError();
        return nullptr;
    }
    open_[key] = font;
    return font;
}

bool SdlTextRenderer::render(const std::string& utf8, const std::string& fontFile, float pixelSize,
                             TextAlign align, Image& out, std::string* error) {
    int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    TTF_Font* font = fontFile.empty() ? nullptr : open(fontFile, px, nullptr);
    if (!font) font = open(fallback_, px, error);
    if (!font) return false;
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}, 0);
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
