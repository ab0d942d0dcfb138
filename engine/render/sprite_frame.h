// Sprite frames and the sprite-frame cache.
//
// A SpriteFrame is one picture cut from a texture, in texture pixels:
//   - rect: where the pixels are (top-left origin). For a rotated frame the
//     rect has the picture's own (upright) size, while its pixels lie in the
//     texture turned 90 degrees clockwise, taking rect.height x rect.width;
//   - offset: from the centre of the untrimmed picture to the centre of the
//     trimmed pixels, y up;
//   - original size: the untrimmed picture. A sprite showing the frame is this
//     size (in points: divided by the content scale factor) and draws the
//     trimmed pixels at their untrimmed place.
//
// The SpriteFrameCache holds frames by name, grouped by the sheet that
// brought them, so a screen can drop its sheets when it goes. Aliases are
// extra names for the same frame. Asking for an unknown name logs one line
// and gives null. A sheet's texture keeps only the part its frames use (see
// `usedTextureSize`); sheets often leave the bottom of their texture empty.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "io/sprite_sheet.h"
#include "render/texture.h"

#include <map>
#include <string>
#include <vector>

namespace wisp {

class SpriteFrame : public Ref {
public:
    /// The whole of `rect` (texture pixels), untrimmed and upright; null without a texture.
    static SpriteFrame* create(Texture* texture, Rect rect);
    /// A frame as a sheet describes it (all values in texture pixels); null without a texture.
    static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);

    /// The texture the frame is cut from.
    Texture* getTexture() const { return texture_; }
    /// The frame's pixels in the texture (upright size; see above).
    Rect getRect() const { return rect_; }
    /// Whether the pixels are stored turned clockwise.
    bool isRotated() const { return rotated_; }
    /// Trimmed centre minus untrimmed centre, pixels, y up.
    Vec2 getOffset() const { return offset_; }
    /// The untrimmed picture size, pixels.
    Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    /// The one cache.
    static SpriteFrameCache& shared();

    /// Adds every frame of `specs` (and their aliases) cut from `texture`, under `sheetName`.
    /// A name already present is replaced. Returns the number of frames added.
    std::size_t addSpriteFrames(const std::string& sheetName, Texture* texture,
                                const std::vector<FrameSpec>& specs);
    /// Loads the sprite sheet asset `plistName` (its texture from the sheet's folder) unless it is
    /// already loaded; false, with one log line, when the sheet or its texture cannot be read.
    /// With `LoadTime::WhenDrawn` the texture's pixels are read when a frame is first drawn (see
    /// TextureCache), unless they are cached or being read ahead.
    bool addSpriteFramesWithFile(const std::string& plistName, LoadTime when = LoadTime::Now);
    /// Reads the sheet now and has its texture decoded on a worker thread (TextureCache::prefetch),
    /// so that a later `addSpriteFramesWithFile` finds both ready. A sheet that cannot be read is
    /// left for that call to report.
    void prefetchSheet(const std::string& plistName);
    /// Adds one frame under `name` (in no sheet unless `sheetName` is given).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name, const std::string& sheetName = "");
    /// The frame called `name` (or an alias of it); null and one log line when there is none.
    SpriteFrame* getSpriteFrame(const std::string& name) const;
    /// Whether `name` is known, without logging.
    bool hasSpriteFrame(const std::string& name) const;
    /// The frame named `name`, or null without logging (one lookup where has-then-get takes two).
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    /// The name `frame` is cached under (its sheet's own name rather than an alias); empty when
    /// the cache does not hold it. Looks through the whole cache: for tests and tools.
    std::string nameOf(const SpriteFrame* frame) const;
    /// Whether frames were added under `sheetName` and not removed.
    bool isSheetLoaded(const std::string& sheetName) const;
    /// Removes the frames (and aliases) that `sheetName` brought and that no later sheet replaced.
    void removeSpriteFrames(const std::string& sheetName);
    /// Empties the cache (the sheets read so far too).
    void removeAll();
    /// Number of names (aliases included).
    std::size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;
        bool alias = false;
    };
    std::map<std::string, Entry> frames_;  // names and aliases alike
    std::map<std::string, std::vector<std::string>> sheets_;
    /// The parsed sheet, read once per process: a level started again (or the next one) finds
    /// its sheets without reading them. Null when the sheet cannot be read.
    const SheetSpec* parsedSheet(const std::string& plistName, bool log);

    // Every sheet read so far, kept when its frames are removed: it is small beside its texture.
    std::map<std::string, SheetSpec> parsed_;
};

/// The top-left part of a sheet's texture its frames use, in whole pixels, with one pixel more to
/// the right and below so that smooth sampling at a frame's edge reads the same neighbours.
Size usedTextureSize(const SheetSpec& sheet);

}  // namespace wisp
