// GraphicsDevice: what the engine needs from a drawing backend.
//
// The engine never talks to a graphics library directly. It hands a device
// textured triangles in window pixels (origin top left, y down) and asks for
// textures from pixels or image files. The SDL backend (engine/backend)
// implements this for a window and for an off-screen surface; tests can
// implement it to record what was drawn.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wisp {

/// A texture living in a device; only the device that made it knows what it is.
struct DeviceTexture;

/// One corner of a triangle: window pixels, colour (multiplies the texture), texture
/// coordinates 0..1. The layout matches what the SDL backend passes on unchanged.
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

/// RGBA pixels, 8 bits per channel, straight (not premultiplied) alpha, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at (x, y), top-left origin; transparent black outside the image.
    Color4B at(int x, int y) const;
};

enum class TextureFilter { Linear, Nearest };

class GraphicsDevice {
public:
    GraphicsDevice();
    virtual ~GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    /// A number no other device in this process has; textures remember it to know their maker.
    uint64_t id() const { return id_; }

    /// Size of what is drawn into, in pixels.
    virtual Size outputSize() const = 0;
    /// Decodes an image file (PNG or JPEG); false (and `error` set) when it cannot.
    virtual bool loadImage(const std::string& path, Image& out, std::string* error) = 0;
    /// A texture from `image`, or null on failure.
    virtual DeviceTexture* createTexture(const Image& image) = 0;
    /// Frees a texture this device made (others are ignored).
    virtual void destroyTexture(DeviceTexture* texture) = 0;
    /// How the texture is sampled when scaled.
    virtual void setTextureFilter(DeviceTexture* texture, TextureFilter filter) = 0;

    /// Starts a frame by clearing to `clear`.
    virtual void beginFrame(Color4B clear) = 0;
    /// Draws indexed triangles with `texture` (null: plain colour), blended over what is there.
    virtual void drawTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    /// Limits drawing to `pixels` (window pixels, top-left origin); null lifts the limit.
    virtual void setClipRect(const Rect* pixels) = 0;
    /// Ends the frame and shows it.
    virtual void endFrame() = 0;
    /// The last finished frame (or what is drawn so far), or an empty image when unsupported.
    virtual Image readPixels() = 0;

private:
    uint64_t id_;
};

}  // namespace wisp
