#include "render/texture.h"

#include "io/asset_locator.h"
#include "render/picture_header.h"
#include "render/png_decoder.h"

#include "base/log.h"
#include "core/director.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>

namespace wisp {

namespace {
// The live textures whose owners can make their pixels again. Never destroyed: textures
// held by other singletons die at exit, after any static set would be gone.
std::set<Texture*>& sourced() {
    static auto* textures = new std::set<Texture*>;
    return *textures;
}
}  // namespace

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
    auto* t = new Texture;
    t->width_ = image.width;
    t->height_ = image.height;
    t->name_ = name;
    if (!t->attach(image)) {
        logLine("Texture: device refused '%s'", name.c_str());
        t->release();
        return nullptr;
    }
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
    if (source_) sourced().erase(this);
    detach();
}

bool Texture::attach(const Image& image) {
    GraphicsDevice* device = Director::shared().device();
    DeviceTexture* handle = device ? device->createTexture(image) : nullptr;
    if (!handle) return false;
    handle_ = handle;
    deviceId_ = device->id();
    device->setTextureFilter(handle, filter_);
    return true;
}

void Texture::detach() {
    // A device that has gone away took its textures with it.
    GraphicsDevice* device = Director::shared().device();
    if (handle_ && device && device->id() == deviceId_) device->destroyTexture(handle_);
    handle_ = nullptr;
}

DeviceTexture* Texture::handle() const {
    if (waiting_) TextureCache::shared().loadWaiting(const_cast<Texture&>(*this));
    return handle_;
}

void Texture::setSource(std::function<bool(Image&)> source) {
    source_ = std::move(source);
    if (source_)
        sourced().insert(this);
    else
        sourced().erase(this);
}

bool Texture::remakeFromSource() {
    Image image;
    if (source_ && source_(image)) return remake(image);
    remake(Image{});  // frees the empty handle
    return false;
}

bool Texture::remake(const Image& image) {
    detach();  // the old handle has nothing in it any more; it is freed either way
    return image.width == width_ && image.height == height_ && attach(image);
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

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();  // their futures report a broken promise to nobody
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

std::optional<std::string> TextureCache::resolve(const std::string& name) {
    return AssetLocator::shared().resolve(name);
}

namespace {

std::size_t pixelBytes(const Texture* t) {
    // Asking a waiting texture for its handle would load it.
    return t && !t->isWaitingToBeDrawn() && t->handle()
               ? static_cast<std::size_t>(t->getPixelWidth()) * t->getPixelHeight() * 4
               : 0;
}

bool isPngName(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// Whether pixels cut to (haveW, haveH) serve a request for (wantW, wantH); 0 is a whole side.
bool covers(int haveW, int haveH, int wantW, int wantH) {
    auto side = [](int have, int want) { return have == 0 || (want != 0 && want <= have); };
    return side(haveW, wantW) && side(haveH, wantH);
}

}  // namespace

bool TextureCache::serves(const Entry& e, int usedWidth, int usedHeight) {
    // A side that was not cut serves any request; a cut one only requests inside the cut.
    const Texture* t = e.texture.get();
    return covers(e.cutWidth ? t->getPixelWidth() : 0, e.cutHeight ? t->getPixelHeight() : 0, usedWidth,
                  usedHeight);
}

Texture* TextureCache::addImage(const std::string& name) { return addImage(name, 0, 0); }

Texture* TextureCache::addImage(const std::string& name, int usedWidth, int usedHeight) {
    return addImage(name, usedWidth, usedHeight, LoadTime::Now);
}

Texture* TextureCache::addImage(const std::string& name, int usedWidth, int usedHeight, LoadTime when) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        Texture* t = it->second.texture.get();
        // A cut texture serves only requests inside its cut.
        if (serves(it->second, usedWidth, usedHeight)) {
            it->second.lastUse = ++clock_;
            if (t->waiting_ && when == LoadTime::Now) {
                RefPtr<Texture> keep(t);  // a failed load forgets the entry
                loadWaiting(*t);
                if (!t->handle_) return nullptr;
            }
            return t;
        }
        // Cut too small: load again, at least as large as the last request too.
        if (usedWidth > 0) usedWidth = std::max(usedWidth, t->getPixelWidth());
        if (usedHeight > 0) usedHeight = std::max(usedHeight, t->getPixelHeight());
    }
    // What is being read ahead is as good as loaded already.
    if (when == LoadTime::WhenDrawn) {
        auto pending = pending_.find(name);
        if (pending != pending_.end() &&
            covers(pending->second.width, pending->second.height, usedWidth, usedHeight))
            when = LoadTime::Now;
    }
    return load(name, usedWidth, usedHeight, when);
}

void TextureCache::loadWaiting(Texture& t) {
    t.waiting_ = false;  // one try: a file that fails now draws as nothing, logged once
    auto forgetIfHeld = [&] {
        auto it = textures_.find(t.name_);
        if (it != textures_.end() && it->second.texture.get() == &t) forget(it);
    };
    if (!Director::shared().device()) {
        logLine("TextureCache: no graphics device to load '%s'", t.name_.c_str());
        forgetIfHeld();
        return;
    }
    Image image;
    int fullW = 0, fullH = 0;
    if (!decode(t.name_, t.width_, t.height_, image, &fullW, &fullH)) {
        forgetIfHeld();
        return;
    }
    // Its frames measured it already: pixels of another size would be drawn out of place.
    if (image.width != t.width_ || image.height != t.height_) {
        logLine("TextureCache: '%s' changed size since it was measured", t.name_.c_str());
        forgetIfHeld();
        return;
    }
    if (!fill(t, image)) {
        forgetIfHeld();
        return;
    }
    auto it = textures_.find(t.name_);
    if (it == textures_.end() || it->second.texture.get() != &t) {
        // Emptied or replaced meanwhile: counted again under its name.
        store(t.name_, &t, image.width < fullW, image.height < fullH);
        return;
    }
    counted(it->second);
}

void TextureCache::counted(Entry& e) {
    e.lastUse = ++clock_;
    bytes_ += pixelBytes(e.texture.get());
    evict();
}

bool TextureCache::fill(Texture& t, const Image& image) {
    if (t.attach(image)) return true;
    logLine("Texture: device refused '%s'", t.name_.c_str());
    return false;
}

Texture* TextureCache::keep(const std::string& name, const Image& image, int fullWidth, int fullHeight) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        Texture* t = it->second.texture.get();
        // A texture waiting to be drawn takes the pixels itself: its frames hold it.
        if (t->waiting_ && t->width_ == image.width && t->height_ == image.height) {
            if (!fill(*t, image)) return nullptr;
            t->waiting_ = false;
            counted(it->second);
            return t;
        }
    }
    return store(name, Texture::create(image, name), image.width < fullWidth, image.height < fullHeight);
}

Texture* TextureCache::load(const std::string& name, int usedWidth, int usedHeight, LoadTime when) {
    GraphicsDevice* device = Director::shared().device();
    if (!device) {
        logLine("TextureCache: no graphics device to load '%s'", name.c_str());
        return nullptr;
    }
    const bool drawing = Director::shared().isDrawing();
    if (drawing && when == LoadTime::Now) {
        Image image;
        int fullW = 0, fullH = 0;
        if (!decode(name, usedWidth, usedHeight, image, &fullW, &fullH)) return nullptr;
        return keep(name, image, fullW, fullH);
    }
    // Only the size, from the file's header: without drawing the pixels are never read,
    // while drawing they wait for the first draw.
    std::optional<std::string> path = resolve(name);
    if (!path) return nullptr;  // the locator said why
    std::string error;
    int w = 0, h = 0;
    if (!readPictureSize(*path, &w, &h, &error)) {
        logLine("TextureCache: cannot load '%s' (%s)", name.c_str(),
                error.empty() ? "unreadable" : error.c_str());
        return nullptr;
    }
    const bool cutW = usedWidth > 0 && usedWidth < w;
    const bool cutH = usedHeight > 0 && usedHeight < h;
    Texture* t =
        store(name, Texture::createSized(cutW ? usedWidth : w, cutH ? usedHeight : h, name), cutW, cutH);
    if (t && drawing) t->waiting_ = true;
    return t;
}

bool TextureCache::decode(const std::string& name, int usedWidth, int usedHeight, Image& image,
                          int* fullWidth, int* fullHeight) {
    GraphicsDevice* device = Director::shared().device();
    std::string error;
    auto logFailure = [&](const std::string& why) {
        logLine("TextureCache: cannot load '%s' (%s)", name.c_str(),
                why.empty() ? "unreadable" : why.c_str());
    };
    int fullW = 0, fullH = 0;
    bool decoded = false;
    auto pending = pending_.find(name);
    if (pending != pending_.end() &&
        covers(pending->second.width, pending->second.height, usedWidth, usedHeight)) {
        // Without workers the queue is worked through here, in order, up to this file.
        if (threads_ == 0)
            while (pending->second.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
                   runQueuedJob()) {
            }
        Decoded result = pending->second.result.get();  // moved out, not copied
        pending_.erase(pending);
        if (result.ok) {
            image = std::move(result.image);
            fullW = result.fullWidth;
            fullH = result.fullHeight;
            decoded = true;
        }
        // A failed decode falls through to the ordinary path, which decides and logs.
    }
    if (!decoded) {
        std::optional<std::string> path = resolve(name);
        if (!path) return false;  // the locator said why
        if (isPngName(name)) {
            std::optional<std::string> bytes = readFile(*path, &error);
            decoded = bytes && decodePng(*bytes, image, &error, usedWidth, usedHeight, &fullW, &fullH);
        }
        // Other formats, and PNG files our decoder refuses, go to the device's own decoder.
        if (!decoded && !device->loadImage(*path, image, &error)) {
            logFailure(error);
            return false;
        }
        if (fullW == 0) {
            fullW = image.width;
            fullH = image.height;
        }
    }
    if ((usedWidth > 0 && usedWidth < image.width) || (usedHeight > 0 && usedHeight < image.height)) {
        // The device decoded all of it: keep the corner that is used.
        Image corner;
        corner.width = usedWidth > 0 ? std::min(usedWidth, image.width) : image.width;
        corner.height = usedHeight > 0 ? std::min(usedHeight, image.height) : image.height;
        corner.rgba.resize(static_cast<std::size_t>(corner.width) * corner.height * 4);
        for (int y = 0; y < corner.height; ++y)
            std::memcpy(&corner.rgba[static_cast<std::size_t>(y) * corner.width * 4],
                        &image.rgba[static_cast<std::size_t>(y) * image.width * 4],
                        static_cast<std::size_t>(corner.width) * 4);
        image = std::move(corner);
    }
    *fullWidth = fullW;
    *fullHeight = fullH;
    return true;
}

Texture* TextureCache::store(const std::string& name, Texture* texture, bool cutWidth, bool cutHeight) {
    if (!texture) return nullptr;
    auto it = textures_.find(name);
    if (it != textures_.end()) forget(it);
    Entry& e = textures_[name];
    e.texture = texture;
    e.lastUse = ++clock_;
    e.cutWidth = cutWidth;
    e.cutHeight = cutHeight;
    bytes_ += pixelBytes(texture);
    evict();
    return texture;
}

void TextureCache::forget(std::map<std::string, Entry>::iterator it) {
    bytes_ -= pixelBytes(it->second.texture.get());
    textures_.erase(it);
}

void TextureCache::evict() {
    while (bytes_ > limit_) {
        auto oldest = textures_.end();
        for (auto it = textures_.begin(); it != textures_.end(); ++it) {
            // Only the cache's own reference left: nothing draws it or can reach it but by name.
            if (it->second.texture->referenceCount() != 1 || pixelBytes(it->second.texture.get()) == 0)
                continue;
            if (oldest == textures_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == textures_.end()) return;
        forget(oldest);
    }
}

void TextureCache::setMemoryLimit(std::size_t bytes) {
    limit_ = bytes;
    evict();
}

Texture* TextureCache::addImage(const std::string& name, const Image& image) {
    Texture* t = store(name, Texture::create(image, name), false, false);
    // Pixels from memory have no file to be read again from: kept for a lost device.
    if (t)
        t->setSource([image](Image& out) {
            out = image;
            return true;
        });
    return t;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

std::vector<TextureCache::Held> TextureCache::held() const {
    std::vector<Held> list;
    for (const auto& [name, e] : textures_)
        list.push_back({name, e.texture->getPixelWidth(), e.texture->getPixelHeight(),
                        pixelBytes(e.texture.get()), e.texture->referenceCount() > 1, e.texture->waiting_});
    std::stable_sort(list.begin(), list.end(),
                     [](const Held& a, const Held& b) { return a.bytes > b.bytes; });
    return list;
}

std::size_t TextureCache::remakeDeviceTextures() {
    if (!Director::shared().device()) return 0;
    std::size_t made = 0;
    for (auto& [name, e] : textures_) {
        Texture* t = e.texture.get();
        if (t->source_) continue;  // made below
        // Read again, cut to its own size, the first time it is drawn (measured-only ones too).
        t->remake(Image{});  // frees the empty handle
        t->waiting_ = true;
        ++made;
    }
    for (Texture* t : sourced()) {
        if (t->remakeFromSource())
            ++made;
        else
            logLine("TextureCache: '%s' could not be made again; it draws nothing", t->getName().c_str());
    }
    bytes_ = 0;
    for (const auto& [name, e] : textures_) bytes_ += pixelBytes(e.texture.get());
    evict();
    return made;
}

void TextureCache::removeTexture(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) forget(it);
}

void TextureCache::removeAll() {
    textures_.clear();
    bytes_ = 0;
    dropPrefetched();
}

void TextureCache::prefetch(const std::string& name, int usedWidth, int usedHeight) {
    if (!Director::shared().device() || !Director::shared().isDrawing() || !isPngName(name)) return;
    auto cached = textures_.find(name);
    if (cached != textures_.end()) {
        // One waiting to be drawn is read ahead like any other: it is about to be wanted.
        if (serves(cached->second, usedWidth, usedHeight) && !cached->second.texture->waiting_) return;
    }
    auto pending = pending_.find(name);
    if (pending != pending_.end() &&
        covers(pending->second.width, pending->second.height, usedWidth, usedHeight))
        return;
    // Looked up here, on the main thread; a missing file is left for addImage to report.
    std::optional<std::string> path = AssetLocator::shared().find(name);
    if (!path) return;
    std::packaged_task<Decoded()> job([file = *path, usedWidth, usedHeight, dropped = dropped_] {
        Decoded d;
        // Dropped before its turn: the failure sends any later request to the ordinary path.
        if (dropped->load(std::memory_order_relaxed)) return d;
        std::optional<std::string> bytes = readFile(file, &d.error);
        d.ok = bytes && decodePng(*bytes, d.image, &d.error, usedWidth, usedHeight, &d.fullWidth,
                                  &d.fullHeight, dropped.get());
        return d;
    });
    Pending p;
    p.result = job.get_future();
    p.width = usedWidth;
    p.height = usedHeight;
    pending_[name] = std::move(p);
    startWorkers();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t TextureCache::makePrefetchedTextures(std::size_t byteBudget) {
    if (!Director::shared().device() || !Director::shared().isDrawing()) return 0;
    if (threads_ == 0) runQueuedJob();  // this frame's decoding
    std::size_t made = 0, bytes = 0;
    for (auto it = pending_.begin(); it != pending_.end() && (made == 0 || bytes < byteBudget);) {
        if (it->second.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Decoded d = it->second.result.get();
        if (d.ok && bytes_ + d.image.rgba.size() > limit_) {
            // Made now, it would be the first thing dropped again: leave it to addImage.
            std::promise<Decoded> kept;
            kept.set_value(std::move(d));
            it->second.result = kept.get_future();
            ++it;
            continue;
        }
        const std::string name = it->first;
        it = pending_.erase(it);
        // A failed decode is left to addImage, which tries the device's decoder and logs.
        if (!d.ok) continue;
        Texture* t = keep(name, d.image, d.fullWidth, d.fullHeight);
        if (!t) continue;
        ++made;
        bytes += pixelBytes(t);
    }
    return made;
}

void TextureCache::dropPrefetched() {
    // Without workers the queue is run out here: a job dropped unrun would break its promise,
    // which a build without exceptions cannot report.
    // Queued and running decodes give up at once: quitting or leaving a level does not wait for
    // sheets nobody will see.
    dropped_->store(true, std::memory_order_relaxed);
    if (threads_ == 0)
        while (runQueuedJob()) {
        }
    for (auto& [name, p] : pending_) p.result.wait();
    pending_.clear();
    dropped_ = std::make_shared<std::atomic<bool>>(false);
}

bool TextureCache::runQueuedJob() {
    std::packaged_task<Decoded()> job;
    {
        // Workers started before the count was set to 0 may still be taking jobs.
        std::lock_guard<std::mutex> lock(mutex_);
        if (jobs_.empty()) return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    job();
    return true;
}

void TextureCache::startWorkers() {
    if (!workers_.empty()) return;
    // Two are enough to finish a level's sheets under its cover and leave the main thread a core.
    for (int i = 0; i < threads_; ++i) {
        workers_.emplace_back([this] {
            for (;;) {
                std::packaged_task<Decoded()> job;
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                    if (stopping_) return;
                    job = std::move(jobs_.front());
                    jobs_.pop_front();
                }
                job();
            }
        });
    }
}

}  // namespace wisp
