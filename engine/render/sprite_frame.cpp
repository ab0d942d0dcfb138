/*
 * Turns parsed sprite sheets into named frames cut from a texture. A sheet is parsed, the texture
 * area its frames reach is measured, the texture is requested at that size, and then each frame
 * and its aliases are entered by name. Prefetching takes the same steps up to the texture request,
 * so a later load finds the parsed sheet and a matching decode. Names map to frames in one table,
 * while a second lists the names each sheet brought, for removal; parsed sheets outlive both until
 * everything is cleared.
 */
#include "render/sprite_frame.h"

#include "base/log.h"
#include "core/create.h"
#include "io/asset_locator.h"

#include <algorithm>
#include <cmath>

namespace wisp {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect) {
    return create(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) {
        logLine("SpriteFrame: no texture");
        return nullptr;
    }
    auto* f = new SpriteFrame;
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // If either side is zero or negative, both come from the rect: 0x40 with a 32x32 rect gives
    // 32x32.
    f->originalSize_ = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    return finishCreate(f, true);
}

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

// Takes the furthest right and bottom edges over all frames. A rotated 30x50 frame at (10, 20)
// covers 50x30 in the texture, so it reaches 60 and 50 and gives 61x51. No frames give 1x1.
Size usedTextureSize(const SheetSpec& sheet) {
    float right = 0, bottom = 0;
    for (const FrameSpec& f : sheet.frames) {
        // A turned frame lies height by width in the texture.
        Size inTexture = f.rotated ? Size(f.rect.size.height, f.rect.size.width) : f.rect.size;
        right = std::max(right, f.rect.origin.x + inTexture.width);
        bottom = std::max(bottom, f.rect.origin.y + inTexture.height);
    }
    return Size(std::ceil(right) + 1, std::ceil(bottom) + 1);
}

namespace {

std::optional<SheetSpec> readSheet(const std::string& plistName, bool log) {
    // The quiet path keeps a missing or malformed sheet out of the log, because the later real
    // load reports it.
    std::optional<std::string> text = log ? readAsset(plistName) : std::nullopt;
    if (!log) {
        std::optional<std::string> path = AssetLocator::shared().find(plistName);
        if (path) text = readFile(*path);
    }
    if (!text) return std::nullopt;
    std::string error;
    std::optional<SheetSpec> sheet = parseSpriteSheet(*text, &error);
    if (!sheet && log) logLine("Sprite sheet %s cannot be read: %s", plistName.c_str(), error.c_str());
    return sheet;
}

}  // namespace

const SheetSpec* SpriteFrameCache::parsedSheet(const std::string& plistName, bool log) {
    if (auto it = parsed_.find(plistName); it != parsed_.end()) return &it->second;
    std::optional<SheetSpec> sheet = readSheet(plistName, log);
    if (!sheet) return nullptr;  // not kept: a later call reports it again
    // Map nodes do not move, so the returned pointer survives later insertions and stays valid
    // until removeAll clears the map.
    return &parsed_.emplace(plistName, std::move(*sheet)).first->second;
}

void SpriteFrameCache::prefetchSheet(const std::string& plistName) {
    if (isSheetLoaded(plistName)) return;
    const SheetSpec* sheet = parsedSheet(plistName, false);
    if (!sheet) return;
    Size used = usedTextureSize(*sheet);
    // Name and size must match those addSpriteFramesWithFile asks for: TextureCache uses a pending
    // decode only when it covers the requested size.
    TextureCache::shared().prefetch(siblingName(plistName, sheet->textureFile), static_cast<int>(used.width),
                                    static_cast<int>(used.height));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, LoadTime when) {
    if (isSheetLoaded(plistName)) return true;  // loading a sheet twice is harmless
    const SheetSpec* sheet = parsedSheet(plistName, true);
    if (!sheet) return false;
    Size used = usedTextureSize(*sheet);
    Texture* texture =
        TextureCache::shared().addImage(siblingName(plistName, sheet->textureFile),
                                        static_cast<int>(used.width), static_cast<int>(used.height), when);
    // The sheet is not marked as loaded here, so a later call tries the texture again, reusing the
    // parsed sheet.
    if (!texture) return false;
    addSpriteFrames(plistName, texture, sheet->frames);
    return true;
}

std::size_t SpriteFrameCache::addSpriteFrames(const std::string& sheetName, Texture* texture,
                                              const std::vector<FrameSpec>& specs) {
    if (!texture) {
        logLine("SpriteFrameCache: sheet '%s' has no texture", sheetName.c_str());
        return 0;
    }
    std::size_t added = 0;
    for (const FrameSpec& spec : specs) {
        SpriteFrame* f = SpriteFrame::create(texture, spec.rect, spec.rotated, spec.offset, spec.sourceSize);
        if (!f) continue;
        addSpriteFrame(f, spec.name, sheetName);
        for (const std::string& alias : spec.aliases) {
            addSpriteFrame(f, alias, sheetName);
            // Set after the call, since addSpriteFrame overwrites the whole entry and resets the
            // flag. Aliases are not counted: a frame with two aliases adds three names but one to
            // the result.
            frames_[alias].alias = true;
        }
        ++added;
    }
    sheets_[sheetName];  // an empty sheet still counts as loaded
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name,
                                      const std::string& sheetName) {
    if (!frame) return;
    // Replacing a name also changes its owning sheet; the former sheet's list still holds the
    // name, which removeSpriteFrames allows for.
    frames_[name] = {frame, sheetName};
    if (!sheetName.empty()) sheets_[sheetName].push_back(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        logLine("SpriteFrameCache: no frame named '%s'", name.c_str());
        return nullptr;
    }
    return it->second.frame;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

std::string SpriteFrameCache::nameOf(const SpriteFrame* frame) const {
    std::string aliasName;
    // The map runs in name order, so if another sheet has taken the frame's own name, the
    // alphabetically first alias is returned.
    for (const auto& [name, entry] : frames_) {
        if (!frame || entry.frame.get() != frame) continue;
        if (!entry.alias) return name;
        if (aliasName.empty()) aliasName = name;
    }
    return aliasName;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetName) const {
    return sheets_.count(sheetName) != 0;
}

void SpriteFrameCache::removeSpriteFrames(const std::string& sheetName) {
    auto sheet = sheets_.find(sheetName);
    if (sheet == sheets_.end()) return;
    for (const std::string& name : sheet->second) {
        auto it = frames_.find(name);
        // If sheets A and B both brought "hero" and B came last, removing A leaves B's frame. A
        // name listed twice is simply not found the second time.
        if (it != frames_.end() && it->second.sheet == sheetName) frames_.erase(it);
    }
    sheets_.erase(sheet);
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    sheets_.clear();
    // Ends the life of every pointer parsedSheet has returned; the next load reads its sheet file
    // again.
    parsed_.clear();
}

}  // namespace wisp
