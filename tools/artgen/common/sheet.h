// Sprite-sheet builder: collects named frames, trims their transparent
// borders, stores identical frames once (as aliases), packs them into one
// texture of at most 2048 x 2048 and writes the texture and a property list
// in the format texture-packing tools use (format 3).
#pragma once

#include "common/canvas.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace art {

class Sheet {
public:
    /// `plistName` is the asset name, e.g. "SpriteSheet/ball_spritesheet.plist"; the
    /// texture is written beside it with the same stem and ".png".
    explicit Sheet(std::string plistName);

    /// Adds a frame drawn on `c` (its full size is the untrimmed size). A name added twice keeps
    /// the last drawing.
    void add(const std::string& frameName, const Canvas& c);

    /// Trims, packs and writes both files under `root`; false with `error` set on failure.
    bool write(const std::filesystem::path& root, std::string* error) const;

    const std::string& plistName() const { return plistName_; }
    std::vector<std::string> frameNames() const;
    /// Untrimmed size of a frame; (0, 0) when there is no such frame.
    std::pair<int, int> frameSize(const std::string& name) const;
    /// Paints a frame, untrimmed, with its top-left corner at (x, y) of `cr`.
    void drawFrame(const std::string& name, cairo_t* cr, double x, double y) const;

private:
    struct Frame {
        int srcW = 0, srcH = 0;        // untrimmed size
        int trimX = 0, trimY = 0;      // trimmed box inside the untrimmed image (y down)
        int w = 0, h = 0;              // trimmed size
        std::vector<uint32_t> pixels;  // trimmed, premultiplied ARGB32
    };
    std::string plistName_;
    std::map<std::string, Frame> frames_;
};

}  // namespace art
