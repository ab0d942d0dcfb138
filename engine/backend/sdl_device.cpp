/*
 * Reads and writes picture files and draws vertex batches through SDL's 2D renderer, onto an
 * off-screen surface, a window or a hidden window. The three factories differ in what they attach,
 * and the flags they set steer the rest: software_ sends batches through reshaping paths before
 * SDL sees them, presents_ decides how a frame ends, and endsVideo_ tells the destructor to stop
 * SDL's video. Texture handles belong to the device, which keeps them in a set and looks them up
 * there before destroying or refiltering one.
 */
#include "backend/sdl_device.h"

#include "io/asset_locator.h"
#include "render/picture_header.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>

struct wisp::DeviceTexture {
    SDL_Texture* texture = nullptr;
};

namespace wisp {

// drawTriangles and drawPlain hand Vertex arrays to SDL by reinterpret_cast, without copying, so a
// changed size or field order must stop the build here rather than scramble the drawing.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex must match SDL_Vertex");

namespace {

void setError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
}

void initImageOnce() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}

// Gives tightly packed RGBA rows whatever format `src` has; `src` stays the caller's to free.
// After a failed conversion the Image comes back unfilled, which loadImageFile detects by its
// width of 0.
Image imageFromSurface(SDL_Surface* src) {
    Image img;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may exceed width * 4: at width 3 a packed row is
    // 12 bytes, while the surface's own row may be padded.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * s->w * 4],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace

bool loadImageFile(const std::string& path, Image& out, std::string* error) {
    initImageOnce();
    // Read through our own reader, which refuses FIFOs and devices, then decode from memory.
    std::string readError;
    std::optional<std::string> bytes = readFile(path, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return false;
    }
    // SDL_image believes any size a header states: only pictures within the cap reach it.
    int width = 0, height = 0;
    if (std::string why; !pictureFits(*bytes, &width, &height, &why)) {
        if (error) *error = "cannot read " + path + ": " + why;
        return false;
    }
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    // The stream reads `bytes` in place, so they must outlive the decode. The 1 passed to the
    // loader makes SDL_image close the stream, even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, ext.c_str()) : nullptr;
    if (!s) {
        if (error) *error = std::string("cannot read ") + path + ": " + IMG_GetError();
        return false;
    }
    out = imageFromSurface(s);
    SDL_FreeSurface(s);
    if (out.width == 0) {
        setError(error, "cannot convert " + path);
        return false;
    }
    return true;
}

bool saveImagePng(const Image& image, const std::string& path, std::string* error) {
    initImageOnce();
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = "empty image";
        return false;
    }
    // The surface borrows the image's pixels instead of copying them, so rgba must hold width *
    // height * 4 bytes; freeing the surface leaves them alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        setError(error, "cannot wrap pixels");
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

std::unique_ptr<SdlDevice> SdlDevice::createOffscreen(int width, int height, std::string* error) {
    std::unique_ptr<SdlDevice> d(new SdlDevice);
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d->surface_) {
        setError(error, "cannot create the off-screen surface");
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    if (!d->renderer_) {
        setError(error, "cannot create the software renderer");
        return nullptr;
    }
    d->software_ = true;
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    return d;
}

std::unique_ptr<SdlDevice> SdlDevice::createWindow(const std::string& title, int width, int height,
                                                   bool resizable, std::string* error) {
    std::unique_ptr<SdlDevice> d(new SdlDevice);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    d->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!d->window_) {
        setError(error, "cannot create the window");
        return nullptr;
    }
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) {
        setError(error, "cannot create a renderer");
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asks the renderer actually obtained, since drawTriangles reshapes batches only for the
    // software one; a failed query counts as not software.
    d->software_ = SDL_GetRendererInfo(d->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    return d;
}

std::unique_ptr<SdlDevice> SdlDevice::createHiddenWindow(int width, int height, std::string* error) {
    bool startedVideo = false;
    // The off-screen driver is chosen only when video is down. If video already runs, the window
    // is made on the driver in use and the destructor leaves video on.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Over whatever the environment asks for; reset after, so a later window gets the real driver.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (failed != 0) {
            setError(error, std::string("cannot start SDL's off-screen video: ") + SDL_GetError());
            return nullptr;
        }
        startedVideo = true;
    }
    std::unique_ptr<SdlDevice> d(new SdlDevice);
    // Set before the window is tried, so that a failure below also ends the video started here
    // when `d` goes.
    d->endsVideo_ = startedVideo;
    // After a present SDL no longer guarantees the back buffer's content, so endFrame only flushes
    // this unseen window and readPixels still finds the frame.
    d->presents_ = false;
    d->window_ = SDL_CreateWindow("wobbet", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!d->window_) {
        setError(error, std::string("cannot create the hidden window: ") + SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) {
        setError(error, std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    d->software_ = SDL_GetRendererInfo(d->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    return d;
}

// The order matters: destroying a renderer also frees its textures, so they go first; the renderer
// goes before the surface or window it draws to, and video ends last. A failed factory leaves some
// members null.
SdlDevice::~SdlDevice() {
    for (DeviceTexture* t : textures_) {
        SDL_DestroyTexture(t->texture);
        delete t;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (endsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size SdlDevice::outputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool SdlDevice::loadImage(const std::string& path, Image& out, std::string* error) {
    return loadImageFile(path, out, error);
}

// Null when SDL cannot make the texture, for example when a side is 0 or beyond the renderer's
// limit.
DeviceTexture* SdlDevice::createTexture(const Image& image) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         image.width, image.height);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto* t = new DeviceTexture{tex};
    textures_.insert(t);
    return t;
}

void SdlDevice::destroyTexture(DeviceTexture* texture) {
    // Erasing from the set first makes a null or unknown handle a no-op: the pointer is only
    // compared, and followed only once it was found.
    if (!texture || !textures_.erase(texture)) return;
    SDL_DestroyTexture(texture->texture);
    delete texture;
}

void SdlDevice::setTextureFilter(DeviceTexture* texture, TextureFilter filter) {
    if (!texture || !textures_.count(texture)) return;
    SDL_SetTextureScaleMode(texture->texture,
                            filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlDevice::beginFrame(Color4B c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    // Untextured geometry takes the renderer's blend mode, so without this the frame's translucent
    // plain triangles would overwrite what lies under them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// SDL's software renderer turns two triangles that form a rectangle into a plain copy, which
// loses a quarter turn between positions and texture coordinates (rotated sheet frames). Such
// quads are drawn as four triangles around their centre, which it rasterises as triangles.
void SdlDevice::splitTurnedQuads(const Vertex* v, int vertexCount, const int* indices, int indexCount) {
    // The original vertices keep their places in the copy, so indices passed through unchanged
    // stay valid; the added centres go after them.
    scratchVertices_.assign(v, v + vertexCount);
    scratchIndices_.clear();
    // Looks at six indices at a time. A group without the quad pattern b, b+1, b+2, b+2, b+1, b+3,
    // or a shorter tail, is copied as it is.
    for (int i = 0; i < indexCount; i += 6) {
        const int* q = indices + i;
        bool quad = i + 6 <= indexCount && q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[3] == q[0] + 2 &&
                    q[4] == q[0] + 1 && q[5] == q[0] + 3;
        if (quad) {
            int b = q[0];
            const Vertex &a = v[b], &c = v[b + 1];
            // Compares the first edge on screen and in the texture. If it runs from (0,0) to
            // (32,0) while u stays 0.5 and v goes from 0.25 to 0.5, alongX is true and alongU
            // false, so the quad is split.
            bool alongX = std::abs(c.x - a.x) > std::abs(c.y - a.y);
            bool alongU = std::abs(c.u - a.u) > std::abs(c.v - a.v);
            if (alongX != alongU) {
                Vertex centre = v[b];
                centre.x = (v[b].x + v[b + 1].x + v[b + 2].x + v[b + 3].x) * 0.25f;
                centre.y = (v[b].y + v[b + 1].y + v[b + 2].y + v[b + 3].y) * 0.25f;
                centre.u = (v[b].u + v[b + 1].u + v[b + 2].u + v[b + 3].u) * 0.25f;
                centre.v = (v[b].v + v[b + 1].v + v[b + 2].v + v[b + 3].v) * 0.25f;
                // For a lone quad with b = 0, m is 4 and the triangles are 0,1,4, then 1,3,4, then
                // 3,2,4, then 2,0,4: the outline edge by edge, closed at the centre.
                int m = static_cast<int>(scratchVertices_.size());
                scratchVertices_.push_back(centre);
                for (int k : {b, b + 1, m, b + 1, b + 3, m, b + 3, b + 2, m, b + 2, b, m})
                    scratchIndices_.push_back(k);
                continue;
            }
        }
        for (int k = i; k < std::min(i + 6, indexCount); ++k) scratchIndices_.push_back(indices[k]);
    }
}

// An opaque plain upright quad: the software renderer fills it as a rectangle many times faster
// than it blends it as two triangles (a black cover is one over the whole window).
static bool opaqueFill(const Vertex* v, const int* q, SDL_FRect* rect) {
    if (!(q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[3] == q[0] + 2 && q[4] == q[0] + 1 && q[5] == q[0] + 3))
        return false;
    const Vertex* c = v + q[0];
    for (int k = 0; k < 4; ++k)
        if (c[k].color.a != 255 || c[k].color.r != c[0].color.r || c[k].color.g != c[0].color.g ||
            c[k].color.b != c[0].color.b)
            return false;
    // Corners 0 and 1 must share one horizontal edge, 2 and 3 the other. A quarter turn fails
    // here; a mirrored quad passes, hence the min and max below.
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[2].x || c[1].x != c[3].x) return false;
    // The edges are rounded, not the width, so neighbours still meet: x from 10.4 to 20.6 becomes
    // 10 to 21, width 11, and a quad starting at 20.6 starts at 21.
    float x0 = std::round(std::min(c[0].x, c[1].x)), x1 = std::round(std::max(c[0].x, c[1].x));
    float y0 = std::round(std::min(c[0].y, c[2].y)), y1 = std::round(std::max(c[0].y, c[2].y));
    *rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Keeps the painting order by drawing the pending triangles before each fill. With 18 indices and
// only the middle quad opaque, indices 0 to 5 go as triangles, 6 to 11 as a fill and 12 to 17 as
// triangles.
void SdlDevice::drawPlain(const Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    int from = 0;  // the first index not yet drawn
    auto drawUpTo = [&](int end) {
        if (end > from)
            SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                               indices + from, end - from);
    };
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        SDL_FRect rect;
        if (!opaqueFill(vertices, indices + i, &rect)) continue;
        drawUpTo(i);
        const Color4B& c = vertices[indices[i]].color;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRectF(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        from = i + 6;
    }
    // Draws what follows the last fill, including a tail of fewer than six indices that the loop
    // does not visit, or the whole batch if nothing was filled.
    drawUpTo(indexCount);
}

void SdlDevice::drawTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
    if (software_ && !texture) {
        drawPlain(vertices, vertexCount, indices, indexCount);
        return;
    }
    if (software_ && texture) {
        splitTurnedQuads(vertices, vertexCount, indices, indexCount);
        // The pointers into the scratch vectors stay valid through the rounding below, which
        // changes vertices in place and adds none.
        vertices = scratchVertices_.data();
        vertexCount = static_cast<int>(scratchVertices_.size());
        indices = scratchIndices_.data();
        indexCount = static_cast<int>(scratchIndices_.size());
        // It also rounds each rectangle on its own, which opens one-pixel gaps between
        // neighbours at fractional sizes (tile layers); whole-pixel corners close them.
        for (Vertex& p : scratchVertices_) {
            p.x = std::round(p.x);
            p.y = std::round(p.y);
        }
    }
    SDL_RenderGeometry(renderer_, texture ? texture->texture : nullptr,
                       reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount);
}

void SdlDevice::setClipRect(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Rounded outwards so that partly covered pixels stay inside: minX 10.3 and maxX 20.2 give x
    // 10 and width 21 - 10 = 11. An inverted rectangle gets size 0, not a negative one.
    SDL_Rect c{static_cast<int>(std::floor(r->minX())), static_cast<int>(std::floor(r->minY())), 0, 0};
    c.w = std::max(0, static_cast<int>(std::ceil(r->maxX())) - c.x);
    c.h = std::max(0, static_cast<int>(std::ceil(r->maxY())) - c.y);
    SDL_RenderSetClipRect(renderer_, &c);
}

void SdlDevice::endFrame() {
    if (window_ && presents_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

Image SdlDevice::readPixels() {
    // Only a createOffscreen device has surface_. SDL queues drawing, so the flush must carry it
    // out before the surface is read directly.
    if (surface_) {
        SDL_RenderFlush(renderer_);
        return imageFromSurface(surface_);
    }
    Image img;
    Size s = outputSize();
    img.width = static_cast<int>(s.width);
    img.height = static_cast<int>(s.height);
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    // A failed read returns an empty image, so that the zero-filled buffer is not taken for a
    // black frame.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) !=
        0) {
        return {};
    }
    return img;
}

void SdlDevice::toggleFullscreen() {
    if (!window_) return;
    // The desktop flag includes SDL's plain full-screen bit, so a window in either full-screen
    // mode counts as full and goes back to windowed.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace wisp
