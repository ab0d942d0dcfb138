// Property-list sprite sheets, as texture-packing tools write them.
//
// A sheet names one texture file and a set of frames cut from it. Parsing
// gives plain data; the sprite-frame cache turns it into drawable frames.
// All numbers here are texture pixels.
#pragma once

#include "base/geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace wisp {

struct FrameSpec {
    std::string name;
    /// Where the frame's pixels are in the texture (top-left origin, y down). For a
    /// rotated frame this is the frame's unrotated size: the pixels occupy
    /// rect.size.height x rect.size.width in the texture, turned 90 degrees clockwise.
    Rect rect;
    bool rotated = false;
    /// From the centre of the untrimmed image to the centre of the trimmed pixels,
    /// y growing upwards.
    Vec2 offset;
    /// The untrimmed image size.
    Size sourceSize;
    /// Other names for the same frame.
    std::vector<std::string> aliases;
};

struct SheetSpec {
    /// Texture file as written in the sheet (relative to the sheet's folder).
    std::string textureFile;
    Size textureSize;
    std::vector<FrameSpec> frames;
};

/// Parses a sheet's text; on failure returns nothing and sets `error` to one line.
std::optional<SheetSpec> parseSpriteSheet(std::string_view plistText, std::string* error);

/// Reads and parses a sheet by asset name; `textureFile` then holds the texture's asset name
/// (beside the sheet; the sheet's own name with ".png" when the sheet names none). Failures are
/// logged as one line naming the sheet.
std::optional<SheetSpec> loadSpriteSheetAsset(std::string_view name);

}  // namespace wisp
