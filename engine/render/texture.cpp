#include "render/texture.h"

#include "io/asset_locator.h"

#include "base/log.h"
#include "core/director.h"

namespace wisp {

Texture* Texture::create(const Image& image, const std::string& name) {
    GraphicsDevice* device = Director::shared().device();
    if (!device) {
        logLine("Texture: no graphics device for '%s'", name.c_str());
        return nullptr;
    }
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        logLine("Texture: bad image for '%s'", name.c_str());
        return nullptr;
    }
    DeviceTexture* handle = device->createTexture(image);
    if (!handle) {
        logLine("Texture: device refused '%s'", name.c_str());
        return nullptr;
    }
    auto* t = new Texture;
    t->handle_ = handle;
    t->deviceId_ = device->id();
    t->width_ = image.width;
    t->height_ = image.height;
    t->name_ = name;
    device->setTextureFilter(handle, t->filter_);
    t->autorelease();
    return t;
}

Texture* Texture::createSized(int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* t = new Texture;
    t->width_ = width;
    t->height_ = height;
    t->name_ = name;
    t->autorelease();
    return t;
}

Texture::~Texture() {
    // A device that has gone away took its textures with it.
    GraphicsDevice* device = Director::shared().device();
    if (handle_ && device && device->id() == deviceId_) device->destroyTexture(handle_);
}

Size Texture::getContentSize() const { return getPixelSize() / Director::shared().getContentScaleFactor(); }

void Texture::setFilter(TextureFilter filter) {
    filter_ = filter;
    GraphicsDevice* device = Director::shared().device();
    if (device && device->id() == deviceId_) device->setTextureFilter(handle_, filter);
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

std::optional<std::string> TextureCache::resolve(const std::string& name) {
    return AssetLocator::shared().resolve(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* t = find(name)) return t;
    GraphicsDevice* device = Director::shared().device();
    if (!device) {
        logLine("TextureCache: no graphics device to load '%s'", name.c_str());
        return nullptr;
    }
    std::optional<std::string> path = resolve(name);
    if (!path) return nullptr;  // the locator said why
    std::string error;
    if (!Director::shared().isDrawing()) {
        int w = 0, h = 0;
        if (!device->readImageSize(*path, &w, &h, &error)) {
            logLine("TextureCache: cannot load '%s' (%s)", name.c_str(),
                    error.empty() ? "unreadable" : error.c_str());
            return nullptr;
        }
        Texture* t = Texture::createSized(w, h, name);
        if (t) textures_[name] = t;
        return t;
    }
    Image image;
    if (!device->loadImage(*path, image, &error)) {
        logLine("TextureCache: cannot load '%s' (%s)", name.c_str(),
                error.empty() ? "unreadable" : error.c_str());
        return nullptr;
    }
    Texture* t = Texture::create(image, name);
    if (t) textures_[name] = t;
    return t;
}

Texture* TextureCache::addImage(const std::string& name, const Image& image) {
    Texture* t = Texture::create(image, name);
    if (t) textures_[name] = t;
    return t;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(const std::string& name) { textures_.erase(name); }

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace wisp
