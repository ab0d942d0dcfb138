// Tile maps as Tiled saves them (TMX), as plain data.
//
// A level is one orthogonal map: a grid of tiles in one or more tile layers,
// drawn from tilesets, plus object groups whose rectangles the game turns into
// characters and fixtures. This header holds only the parsed data; the node
// that draws a map is built on top of it.
//
// Conventions kept here so every reader agrees:
// - Tile layers store, per cell, the tile's global id (`tiles`, 0 = empty) and
//   its flip bits (`flips`) separately; `rawGid` puts them back together the
//   way the file wrote them. The hexagonal-rotation bit is always cleared.
// - Cells run row by row from the top-left corner of the map, as in the file.
// - Objects are string dictionaries holding "name", "type", "x", "y", "width",
//   "height" and every custom property as text. "x"/"y" are the lower-left
//   corner of the rectangle in map pixels with y growing upwards:
//   y = mapHeightInTiles * tileHeight - yInFile - height (tile objects, which
//   Tiled anchors at their bottom, use y = mapPixelHeight - yInFile).
// - Group layers are flattened into the map's lists in file order; their
//   offsets add up, their opacities multiply and a hidden group hides all it holds.
//
// Texture rect of a cell (for the map node): `TileMap::tileImage(gid)` gives the
// image path and the rect in that image, in image pixels with a top-left origin:
//   local = gid - firstGid; column = local % columns; row = local / columns;
//   x = margin + column * (tileWidth + spacing); y = margin + row * (tileHeight + spacing);
//   size = tileWidth x tileHeight (for an image-collection tile: the whole image).
// `columns` is taken from the file, or worked out from the image width when 0.
// A tile is drawn with the lower-left corner of its rect on the lower-left corner
// of its cell, shifted by the tileset's tile offset, so tiles taller than the grid
// reach upwards, as in Tiled.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wisp::tmx {

inline constexpr uint32_t kFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kFlipVertical = 0x40000000u;
inline constexpr uint32_t kFlipDiagonal = 0x20000000u;
inline constexpr uint32_t kRotateHexagonal120 = 0x10000000u;
inline constexpr uint32_t kGidMask = 0x0fffffffu;

/// Flip bits of one cell, as bits of kFlipHorizontal/kFlipVertical/kFlipDiagonal shifted down by 29.
enum Flip : uint8_t { FlipNone = 0, FlipDiagonal = 1, FlipVertical = 2, FlipHorizontal = 4 };

enum class PropertyType { String, Int, Float, Bool, Color, File, Object, Class };

struct Property {
    PropertyType type = PropertyType::String;
    /// The value as the file wrote it; a class property holds its class name here and its
    /// members as further entries named "<property>.<member>".
    std::string value;
};

using Properties = std::map<std::string, Property>;
/// An object as the game reads it: every value as text.
using ValueMap = std::map<std::string, std::string>;

struct TileLayer {
    std::string name;
    int width = 0, height = 0;
    /// Global tile id per cell without flip bits, row by row from the top-left; 0 = empty.
    std::vector<uint32_t> tiles;
    /// Flip bits per cell (see `Flip`).
    std::vector<uint8_t> flips;
    float opacity = 1;
    bool visible = true;
    /// In map pixels, y down as in the file (group offsets included).
    Vec2 offset;
    Properties properties;
    /// Position among all layers and object groups of the map, from the back.
    int order = 0;

    uint32_t gidAt(int x, int y) const { return tiles[static_cast<size_t>(y) * width + x]; }
    /// The id with its flip bits, as the file stored it (without the hexagonal bit).
    uint32_t rawGid(size_t index) const { return tiles[index] | (uint32_t(flips[index]) << 29); }
};

struct TmxObject {
    int id = 0;
    std::string name;
    /// Tiled's "class" attribute (older files: "type").
    std::string type;
    /// In the game's convention: lower-left corner, y up, map pixels.
    double x = 0, y = 0, width = 0, height = 0;
    double rotation = 0;
    uint32_t gid = 0;
    bool visible = true;
    Properties properties;
    /// "name", "type", "x", "y", "width", "height" and every custom property as text.
    ValueMap values;
};

struct ObjectGroup {
    std::string name;
    std::vector<TmxObject> objects;
    float opacity = 1;
    bool visible = true;
    Vec2 offset;
    Properties properties;
    int order = 0;

    /// The first object with this name, or null.
    const TmxObject* object(std::string_view objectName) const;
    /// The object's dictionary, or null.
    const ValueMap* objectValues(std::string_view objectName) const;
};

struct TileImage {
    /// Path of the image, relative to the same base as the map's own path.
    std::string source;
    int width = 0, height = 0;
};

struct Tileset {
    uint32_t firstGid = 1;
    std::string name;
    /// The external .tsx path (same base as the map's path), or empty when embedded.
    std::string source;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int tileCount = 0, columns = 0;
    /// The sheet image; empty `source` for an image-collection tileset.
    TileImage image;
    Vec2 tileOffset;
    Properties properties;
    /// Images of an image-collection tileset, by local tile id.
    std::map<int, TileImage> tileImages;
    /// Properties of single tiles, by local tile id.
    std::map<int, Properties> tileProperties;
};

/// Where a tile's pixels are.
struct TileImageRect {
    const Tileset* tileset = nullptr;
    std::string image;
    /// In image pixels, top-left origin.
    Rect rect;
};

struct TileMap {
    int width = 0, height = 0;
    int tileWidth = 0, tileHeight = 0;
    std::string orientation = "orthogonal";
    std::string backgroundColor;
    Properties properties;
    std::vector<Tileset> tilesets;
    std::vector<TileLayer> layers;
    std::vector<ObjectGroup> objectGroups;

    /// Map size in pixels.
    Size pixelSize() const { return Size(float(width) * tileWidth, float(height) * tileHeight); }
    const TileLayer* layer(std::string_view name) const;
    /// The object group with this name, or null.
    const ObjectGroup* objectGroup(std::string_view name) const;
    /// The tileset a global id (flip bits allowed) belongs to, or null.
    const Tileset* tilesetFor(uint32_t gid) const;
    /// Image and rect of a global id, or nothing for 0 and unknown ids.
    std::optional<TileImageRect> tileImage(uint32_t gid) const;
};

}  // namespace wisp::tmx
