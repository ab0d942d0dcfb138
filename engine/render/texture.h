// Textures and the texture cache.
//
// A Texture is an image living in the graphics device, with its size in
// pixels and its filtering (linear by default; nearest for crisp pixel art).
// Its size in points is the pixel size divided by the director's content
// scale factor.
//
// The TextureCache loads each image once by its asset name and keeps it
// across scenes, so that a level started again, or the next one, finds the
// pixels it shares with the last ready. Every name goes through the asset
// locator, so a sheet or a map cannot make the game open a file outside the
// asset folder, nor one in the working directory. Loading needs the
// director's device; without one, or when the name is refused or the file
// missing or unreadable, the cache gives null with one log line. While the
// director does not draw, files are only measured, not decoded: such a
// texture has its size and no pixels (it draws as nothing), which is all a
// frame that is never drawn needs.
//
// Memory: the cache counts 4 bytes a pixel for every texture it holds. When
// an addition takes the total past the memory limit, textures that nothing
// outside the cache holds are dropped, the one asked for longest ago first,
// until the total is back under the limit. Textures in use are never
// dropped, so the total passes the limit only by what the running scenes
// hold.
//
// Drawn first: a sheet that a level may never show (a gate sheet in a level
// without gates) is added with `LoadTime::WhenDrawn`. Its texture then has its
// size at once, but no pixels until the first time a renderer asks for its
// handle; only then is the file decoded and the memory counted. A texture that
// is cached, or being read ahead, is loaded as usual.
//
// A lost device: a phone may drop its GL context, and every device texture
// with it. `remakeDeviceTextures` then makes each one again in the new
// context. A texture the cache read from a file waits to be drawn, as above,
// and is read again, cut as before, the first time it is: what no screen
// shows any more is not read at all. One made from pixels in memory is made
// again at once by its owner's source (`setSource`: a label draws its text
// again), so no pixels are kept twice. Texture objects stay the same, and so
// do the sprites that hold them.
//
// Prefetching: `prefetch` decodes PNG files on a worker thread while the
// game goes on (a level does it under its black cover); the later
// `addImage` of the same name takes the decoded pixels, waiting only for
// what is not finished yet. Device textures are still made on the main
// thread. Where there are no threads (a web page that is not cross-origin
// isolated), `setDecodeThreads(0)` keeps the same calls: each
// `makePrefetchedTextures` decodes one queued file on the main thread first,
// and `addImage` decodes what it needs that is still queued.
#pragma once

#include "base/ref.h"
#include "core/graphics_device.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wisp {

/// When a texture's pixels are read: at once, or the first time it is drawn.
enum class LoadTime { Now, WhenDrawn };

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
    /// The device's handle (only renderers need it). A texture waiting to be drawn reads its
    /// pixels now; null when it has none (measured only, or its file failed).
    DeviceTexture* handle() const;
    /// Whether its pixels wait for the first draw.
    bool isWaitingToBeDrawn() const { return waiting_; }
    /// How the owner of a texture made from pixels in memory makes them again when the device
    /// loses them (see above); false from it leaves the texture empty.
    void setSource(std::function<bool(Image&)> source);

private:
    friend class TextureCache;
    Texture() = default;
    mutable bool waiting_ = false;  // pixels read at the first handle()
    DeviceTexture* handle_ = nullptr;
    uint64_t deviceId_ = 0;
    int width_ = 0, height_ = 0;
    TextureFilter filter_ = TextureFilter::Linear;
    std::string name_;
    std::function<bool(Image&)> source_;

    // Gives it a device texture of `image` on the director's device; false when the device refuses.
    bool attach(const Image& image);
    // Frees its device texture, if the device that made it is still there.
    void detach();
    // Its device texture made again from its source; false (and none) when that fails.
    bool remakeFromSource();
    // Frees its device texture and makes one from `image` instead; false, and none, when the
    // image is empty or not of its size, or the device refuses it.
    bool remake(const Image& image);
};

class TextureCache {
public:
    /// The memory limit a new cache starts with.
    static constexpr std::size_t kDefaultMemoryLimit = std::size_t{128} << 20;

    /// The one cache.
    static TextureCache& shared();
    ~TextureCache();

    /// The path of the image asset `name`; nothing (one log line from the locator) when refused or missing.
    static std::optional<std::string> resolve(const std::string& name);

    /// The texture for an image asset, loading it on first use; null (one log line) on failure.
    Texture* addImage(const std::string& name);
    /// The texture for an image of which only the top-left `usedWidth` x `usedHeight` pixels are
    /// ever sampled (a sprite sheet's frames): the rest is neither decoded nor kept, and the texture
    /// is that much smaller. A whole image already cached is given as it is. 0 means the whole side.
    Texture* addImage(const std::string& name, int usedWidth, int usedHeight);
    /// As addImage(name, usedWidth, usedHeight), but with `LoadTime::WhenDrawn` a texture neither
    /// cached nor read ahead only has its size (from the file's header) until it is first drawn.
    Texture* addImage(const std::string& name, int usedWidth, int usedHeight, LoadTime when);
    /// Stores pixels under `name` (replacing what was there); null without a device.
    Texture* addImage(const std::string& name, const Image& image);
    /// The cached texture, or null, without loading.
    Texture* find(const std::string& name) const;
    /// Drops the texture stored under `name` (it dies when nothing else holds it).
    void removeTexture(const std::string& name);
    /// Drops every texture (they die when nothing else holds them) and every prefetched image.
    void removeAll();
    /// Number of textures held.
    std::size_t size() const { return textures_.size(); }
    /// After the device lost its textures: every texture held waits to be read again from its
    /// file, and every live texture with a source is made again from it (see above). One that
    /// cannot be made again draws nothing, with one log line. Returns how many wait or were made.
    std::size_t remakeDeviceTextures();

    /// One texture held, for listings.
    struct Held {
        std::string name;
        int width = 0, height = 0;  // pixels kept
        std::size_t bytes = 0;      // as counted against the limit
        bool inUse = false;         // something outside the cache holds it
        bool waiting = false;       // its pixels wait for the first draw
    };
    /// Every texture held, largest first.
    std::vector<Held> held() const;

    /// Starts decoding the PNG asset `name` (the top-left `usedWidth` x `usedHeight` pixels, 0
    /// meaning the whole side) on a worker thread, unless the cache already has it. Does nothing
    /// without a device, while the director does not draw, or for a missing or non-PNG file (the
    /// later `addImage` then loads it, and logs, as usual).
    void prefetch(const std::string& name, int usedWidth = 0, int usedHeight = 0);
    /// Makes device textures, on this (the main) thread, of prefetched images whose decoding has
    /// finished, until about `byteBudget` bytes of pixels are made (at least one); they are then
    /// cached as addImage would cache them, except what would take the cache past its memory limit
    /// (that waits for addImage). Lets a level spread that work over its cover's frames.
    /// Returns how many were made; none without a device or while the director does not draw.
    std::size_t makePrefetchedTextures(std::size_t byteBudget);
    /// Forgets prefetched images that nobody asked for yet: those not started are not decoded and
    /// those being decoded stop between rows (it waits for them to stop).
    void dropPrefetched();
    /// Worker threads for prefetching (2 by default; 0: decoded on the main thread, see above).
    /// Takes effect before the first prefetch starts them.
    void setDecodeThreads(int count) { threads_ = count; }
    /// Number of prefetched images not yet taken by `addImage`.
    std::size_t prefetchedCount() const { return pending_.size(); }

    /// Bytes of pixels of the textures held (4 a pixel; measured-only textures and those waiting
    /// to be drawn count nothing).
    std::size_t bytesHeld() const { return bytes_; }
    /// The limit above which textures that nothing else holds are dropped (see above).
    std::size_t memoryLimit() const { return limit_; }
    /// Sets the limit and drops what it asks for at once.
    void setMemoryLimit(std::size_t bytes);

private:
    friend class Texture;
    struct Entry {
        RefPtr<Texture> texture;
        uint64_t lastUse = 0;
        bool cutWidth = false, cutHeight = false;  // cut to what a sheet's frames use
    };
    struct Decoded {
        Image image;
        int fullWidth = 0, fullHeight = 0;  // the file's own size
        std::string error;
        bool ok = false;
    };
    struct Pending {
        std::future<Decoded> result;
        int width = 0, height = 0;  // the limits it was decoded with (0: whole side)
    };

    TextureCache() = default;
    Texture* load(const std::string& name, int usedWidth, int usedHeight, LoadTime when);
    bool decode(const std::string& name, int usedWidth, int usedHeight, Image& image, int* fullWidth,
                int* fullHeight);
    void loadWaiting(Texture& texture);
    static bool fill(Texture& texture, const Image& image);
    // A held texture just got its pixels: used now, and they count from now on.
    void counted(Entry& entry);
    Texture* keep(const std::string& name, const Image& image, int fullWidth, int fullHeight);
    Texture* store(const std::string& name, Texture* texture, bool cutWidth, bool cutHeight);
    static bool serves(const Entry& entry, int usedWidth, int usedHeight);
    void forget(std::map<std::string, Entry>::iterator it);
    void evict();
    void startWorkers();
    // Without workers: runs the oldest queued decode here; false when none was queued.
    bool runQueuedJob();

    std::map<std::string, Entry> textures_;
    std::map<std::string, Pending> pending_;
    std::size_t bytes_ = 0;
    std::size_t limit_ = kDefaultMemoryLimit;
    uint64_t clock_ = 0;

    // The decoding workers and their queue.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Decoded()>> jobs_;
    std::vector<std::thread> workers_;
    int threads_ = 2;
    bool stopping_ = false;
    // Set when the read-ahead queued so far is dropped; each batch of jobs shares one.
    std::shared_ptr<std::atomic<bool>> dropped_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace wisp
