// SdlDevice: the GraphicsDevice on SDL_Renderer.
//
// Three ways to make one: on a window (accelerated when the system offers it,
// software otherwise); off-screen on an SDL surface with SDL's software
// renderer, which needs no display at all (headless runs, screenshots,
// tests); or on a hidden window of SDL's off-screen video driver, which gives
// the window's accelerated renderer (OpenGL through EGL) without a display,
// so tests can see what a real window shows. Triangles go to SDL_RenderGeometry unchanged; textures are SDL
// textures with straight-alpha blending and a per-texture scale mode.
// Destroying the device destroys every texture it still has.
#pragma once

#include "core/graphics_device.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace wisp {

class SdlDevice : public GraphicsDevice {
public:
    /// A device drawing into a `width` x `height` surface; null (and `error`) on failure.
    static std::unique_ptr<SdlDevice> createOffscreen(int width, int height, std::string* error);
    /// A device on a new window (SDL video must be initialised); null (and `error`) on failure.
    static std::unique_ptr<SdlDevice> createWindow(const std::string& title, int width, int height,
                                                   bool resizable, std::string* error);
    /// A device on a hidden `width` x `height` window of SDL's off-screen video driver, with the
    /// accelerated renderer when the system has one and SDL's software renderer on the window
    /// otherwise. Frames are kept in the back buffer, not presented, so `readPixels` reads the
    /// frame just drawn. Starts SDL video on that driver if nothing started it (and ends it
    /// again when destroyed). Null (and `error`) on failure.
    static std::unique_ptr<SdlDevice> createHiddenWindow(int width, int height, std::string* error);
    ~SdlDevice() override;

    /// Whether SDL's software renderer draws (false: the accelerated one).
    bool software() const { return software_; }

    Size outputSize() const override;
    bool loadImage(const std::string& path, Image& out, std::string* error) override;
    DeviceTexture* createTexture(const Image& image) override;
    void destroyTexture(DeviceTexture* texture) override;
    void setTextureFilter(DeviceTexture* texture, TextureFilter filter) override;
    void beginFrame(Color4B clear) override;
    void drawTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void setClipRect(const Rect* pixels) override;
    void endFrame() override;
    Image readPixels() override;

    /// The window (null when off-screen).
    SDL_Window* window() const { return window_; }
    /// Switches the window between desktop fullscreen and windowed.
    void toggleFullscreen();

private:
    SdlDevice() = default;
    void drawPlain(const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void splitTurnedQuads(const Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::set<DeviceTexture*> textures_;
    bool software_ = false;
    bool presents_ = true;    // hidden windows keep their frame for readPixels
    bool endsVideo_ = false;  // this device started SDL video
    std::vector<Vertex> scratchVertices_;
    std::vector<int> scratchIndices_;
};

/// Decodes a PNG or JPEG file to RGBA pixels (SDL2_image); false and `error` on failure.
bool loadImageFile(const std::string& path, Image& out, std::string* error);
/// Writes `image` as a PNG file; false and `error` on failure.
bool saveImagePng(const Image& image, const std::string& path, std::string* error);

}  // namespace wisp
