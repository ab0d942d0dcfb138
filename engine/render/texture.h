// Textures and the texture cache.
//
// A Texture is an image living in the graphics device, with its size in
// pixels and its filtering (linear by default; nearest for crisp pixel art).
// Its size in points is the pixel size divided by the director's content
// scale factor.
//
// The TextureCache loads each image once by its asset name and keeps it
// until removed. Every name goes through the asset locator, so a sheet or a
// map cannot make the game open a file outside the asset folder, nor one in
// the working directory. Loading needs the director's device; without one,
// or when the name is refused or the file missing or unreadable, the cache
// gives null with one log line. While the director does not draw, files are
// only measured, not decoded: such a texture has its size and no pixels (it
// draws as nothing), which is all a frame that is never drawn needs.
#pragma once

#include "base/ref.h"
#include "core/graphics_device.h"

#include <map>
#include <optional>
#include <string>

namespace wisp {

class Texture : public Ref {
public:
    /// A texture from pixels on the director's device; null (logged) without a device.
    static Texture* create(const Image& image, const std::string& name = "");
    /// A texture of this size with no pixels in any device (see above).
    static Texture* createSized(int width, int height, const std::string& name);
    ~Texture() override;

    /// Width in pixels.
    int getPixelWidth() const { return width_; }
    /// Height in pixels.
    int getPixelHeight() const { return height_; }
    /// Size in pixels.
    Size getPixelSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    /// Size in points (pixels / content scale factor).
    Size getContentSize() const;
    /// Linear (smooth) or nearest (crisp) sampling when scaled.
    void setFilter(TextureFilter filter);
    /// The filter set last (linear by default).
    TextureFilter getFilter() const { return filter_; }
    /// The asset name it was loaded or stored under.
    const std::string& getName() const { return name_; }
    /// The device's handle (only renderers need it).
    DeviceTexture* handle() const { return handle_; }

private:
    Texture() = default;
    DeviceTexture* handle_ = nullptr;
    uint64_t deviceId_ = 0;
    int width_ = 0, height_ = 0;
    TextureFilter filter_ = TextureFilter::Linear;
    std::string name_;
};

class TextureCache {
public:
    /// The one cache.
    static TextureCache& shared();

    /// The path of the image asset `name`; nothing (one log line from the locator) when refused or missing.
    static std::optional<std::string> resolve(const std::string& name);

    /// The texture for an image asset, loading it on first use; null (one log line) on failure.
    Texture* addImage(const std::string& name);
    /// Stores pixels under `name` (replacing what was there); null without a device.
    Texture* addImage(const std::string& name, const Image& image);
    /// The cached texture, or null, without loading.
    Texture* find(const std::string& name) const;
    /// Drops the texture stored under `name` (it dies when nothing else holds it).
    void removeTexture(const std::string& name);
    /// Drops every texture (they die when nothing else holds them).
    void removeAll();
    /// Number of textures held.
    std::size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace wisp
