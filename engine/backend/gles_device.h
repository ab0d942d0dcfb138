// GlesDevice: the GraphicsDevice on OpenGL ES 2.
//
// It draws into whatever GL surface is current on the calling thread when it
// is made and used: the phone's surface, which the host creates and swaps, or
// an off-screen surface (offscreen_gl.h) in tests and benchmarks. The device
// neither creates nor swaps a surface; the host tells it the surface's size.
//
// Triangles arrive in window pixels (top left, y down) and go to the GPU in
// one draw per call, through two small programs (textured and plain colour),
// from a vertex and an index buffer (never from client memory, which WebGL refuses).
// Blending is straight alpha like the SDL device's, so both draw the same
// pictures. Images are decoded by the same decoder as the SDL device's.
// Destroying the device frees its textures; it must happen while its GL
// context is still current.
//
// A phone may drop the GL context under the game. The device then forgets
// its GL objects (abandonContext) and makes no GL call until remakeContext
// builds its programs and buffers in the new context. Its texture handles
// survive both as empty ones that draw nothing, so that their owners can
// free them as usual or give them pixels again (see TextureCache).
#pragma once

#include "core/graphics_device.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wisp {

class GlesDevice : public GraphicsDevice {
public:
    /// A device on the GL context current on this thread, drawing a `width` x `height`
    /// surface; null (and `error`) when there is no usable context or the programs fail.
    static std::unique_ptr<GlesDevice> create(int width, int height, std::string* error);
    ~GlesDevice() override;

    /// The surface changed size (the host's resize).
    void setOutputSize(int width, int height);
    /// Whether the GL context current now is the one the device was made on (its textures and
    /// programs live there). A host that lets its context go gets a new one without them.
    bool ownsCurrentContext() const;
    /// Forgets every GL object without deleting it: they went with their context, and deleting
    /// their names in another context would delete that context's objects.
    /// From then on the device makes no GL call: textures made meanwhile are empty handles.
    void abandonContext();
    /// Builds the programs and the buffers again in the context current now (after
    /// abandonContext, or when the old context is found gone); false (and `error`) when the
    /// context cannot run them. The textures stay empty handles until made again.
    bool remakeContext(std::string* error);
    /// Whether the device has no GL objects (abandoned, and not yet remade).
    bool contextLost() const { return lost_; }

    Size outputSize() const override;
    bool loadImage(const std::string& path, Image& out, std::string* error) override;
    DeviceTexture* createTexture(const Image& image) override;
    void destroyTexture(DeviceTexture* texture) override;
    void setTextureFilter(DeviceTexture* texture, TextureFilter filter) override;
    void beginFrame(Color4B clear) override;
    void drawTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void setClipRect(const Rect* pixels) override;
    /// Finishes the frame's drawing; the host swaps the surface.
    void endFrame() override;
    Image readPixels() override;

private:
    struct Program {
        unsigned id = 0;
        int position = -1, color = -1, texCoord = -1, viewport = -1, sampler = -1;
    };

    GlesDevice() = default;
    bool build(std::string* error);
    // Deletes the programs and the buffers (not the textures) in the context current now.
    void deleteObjects();
    void use(const Program& p);

    int width_ = 0, height_ = 0;
    Program textured_, plain_;
    const Program* current_ = nullptr;
    unsigned buffer_ = 0;       // the batch's vertices
    unsigned indexBuffer_ = 0;  // its 16-bit indices
    int largestTexture_ = 0;
    bool lost_ = false;
    std::set<DeviceTexture*> textures_;
    std::vector<uint16_t> shortIndices_;
    std::vector<Vertex> expanded_;
};

}  // namespace wisp
