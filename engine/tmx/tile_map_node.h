// A tile map in the scene graph.
//
// TileMapNode loads a TMX asset and adds one TileLayerNode child per tile
// layer, in file order (z-order = layer index), each drawn as one batch of
// quads. Its content size is the map's pixel size divided by the content
// scale factor, so a map authored at 2x fits the design area like every
// image. Object groups stay plain data (see tmx_map.h): the game reads them
// as lists of string dictionaries.
#pragma once

#include "core/node.h"
#include "render/texture.h"
#include "tmx/tmx_map.h"

#include <string>
#include <vector>

namespace wisp {

class TileLayerNode : public Node {
public:
    /// Switches this layer's textures between linear (smooth) and nearest filtering.
    void setAntiAlias(bool linear);
    const tmx::TileLayer& layer() const { return *layer_; }
    /// Quads drawn per frame (cells with a tile).
    std::size_t quadCount() const { return quads_.size(); }
    /// The part of its texture quad `i` samples, in texture pixels (y down).
    Rect sampledRegion(std::size_t i) const;

    void draw(RenderQueue& queue) override;

private:
    friend class TileMapNode;
    struct Quad {
        Texture* texture;
        Vec2 corners[4];
        Vec2 uvs[4];
    };
    TileLayerNode() = default;
    const tmx::TileLayer* layer_ = nullptr;
    std::vector<Quad> quads_;
    std::vector<RefPtr<Texture>> textures_;
};

class TileMapNode : public Node {
public:
    /// Loads the TMX asset `name`; null (logged) when it cannot be read or a tile image is missing.
    static TileMapNode* create(const std::string& name);
    /// Builds from map data already loaded; image names are asset names.
    static TileMapNode* createWithData(tmx::TileMap map);

    const tmx::TileMap& data() const { return map_; }
    /// Map size in tiles.
    Size getMapSize() const { return Size(float(map_.width), float(map_.height)); }
    /// Tile size in map pixels, as the map file gives it.
    Size getTileSize() const { return Size(float(map_.tileWidth), float(map_.tileHeight)); }
    /// The object group with this name, or null.
    const tmx::ObjectGroup* objectGroupNamed(std::string_view name) const { return map_.objectGroup(name); }
    /// The tile layer node with this layer name, or null.
    TileLayerNode* layerNamed(std::string_view name) const;

private:
    TileMapNode() = default;
    bool build();
    tmx::TileMap map_;
};

}  // namespace wisp
