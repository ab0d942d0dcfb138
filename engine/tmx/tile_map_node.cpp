/*
 * Builds a subtree of nodes from a parsed tile map and draws it. The map is moved into the
 * TileMapNode first, then build() turns each cell with an image into a ready quad, so that draw()
 * only has to queue stored corners and texture coordinates. Layer nodes keep pointers into the
 * map's layer vector, which therefore must not change once build() has run.
 */
#include "tmx/tile_map_node.h"

#include <algorithm>

#include "base/log.h"
#include "core/create.h"
#include "core/director.h"
#include "core/render_queue.h"
#include "tmx/tmx_loader.h"

#include <utility>

namespace wisp {

namespace {
// Texels the sampled region stays inside a tile's own rectangle.
constexpr float kInset = 0.5f;
}  // namespace

// Flips reorder the texture coordinates among the corners, so the region is found from their
// minimum and maximum rather than from fixed corners. An index out of range throws
// std::out_of_range.
Rect TileLayerNode::sampledRegion(std::size_t i) const {
    const Quad& q = quads_.at(i);
    Size tex = q.texture->getPixelSize();
    float x0 = q.uvs[0].x, x1 = q.uvs[0].x, y0 = q.uvs[0].y, y1 = q.uvs[0].y;
    for (const Vec2& uv : q.uvs) {
        x0 = std::min(x0, uv.x), x1 = std::max(x1, uv.x);
        y0 = std::min(y0, uv.y), y1 = std::max(y1, uv.y);
    }
    return Rect(x0 * tex.width, y0 * tex.height, (x1 - x0) * tex.width, (y1 - y0) * tex.height);
}

// The filter is set on the texture object itself, so other layers that hold the same object change
// with this one.
void TileLayerNode::setAntiAlias(bool linear) {
    for (const auto& t : textures_) t->setFilter(linear ? TextureFilter::Linear : TextureFilter::Nearest);
}

void TileLayerNode::draw(RenderQueue& queue) {
    Color3B c = getDisplayedColor();
    Color4B color{c.r, c.g, c.b, getDisplayedOpacity()};
    if (color.a == 0) return;
    for (const Quad& q : quads_) queue.addQuad(q.texture->handle(), q.corners, q.uvs, color);
}

TileMapNode* TileMapNode::create(const std::string& name) {
    std::string error;
    std::optional<tmx::TileMap> map = tmx::loadTmxAsset(name, &error);
    if (!map) return nullptr;  // the loader logged why
    return createWithData(std::move(*map));
}

TileMapNode* TileMapNode::createWithData(tmx::TileMap map) {
    auto* node = new TileMapNode();
    node->map_ = std::move(map);
    // build() runs only if init() succeeded, and it reads map_, which is why the move above comes
    // first.
    return finishCreate(node, node->init() && node->build());
}

// Searches direct children only and returns the first match; the cast skips children that are not
// tile layers.
TileLayerNode* TileMapNode::layerNamed(std::string_view name) const {
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TileLayerNode*>(child);
        if (layer && layer->layer().name == name) return layer;
    }
    return nullptr;
}

bool TileMapNode::build() {
    const float s = Director::shared().getContentScaleFactor();
    const float tw = float(map_.tileWidth), th = float(map_.tileHeight);
    setContentSize(map_.pixelSize() / s);
    for (size_t li = 0; li < map_.layers.size(); ++li) {
        const tmx::TileLayer& layer = map_.layers[li];
        auto* node = new TileLayerNode();
        node->autorelease();
        node->layer_ = &layer;
        node->setVisible(layer.visible);
        // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The opacity must lie in 0 to
        // 1, the range the loader clamps it to.
        node->setOpacity(static_cast<uint8_t>(layer.opacity * 255.0f + 0.5f));
        // File offsets grow downwards and node positions upwards, hence the minus sign.
        node->setPosition(layer.offset.x / s, -layer.offset.y / s);
        for (int y = 0; y < layer.height; ++y) {
            for (int x = 0; x < layer.width; ++x) {
                size_t index = size_t(y) * layer.width + x;
                uint32_t gid = layer.tiles[index];
                if (gid == 0) continue;
                std::optional<tmx::TileImageRect> img = map_.tileImage(gid);
                if (!img) continue;
                Texture* tex = TextureCache::shared().addImage(img->image);
                if (!tex) return false;  // the texture cache logged the image's name
                bool known = false;
                // Each texture is listed once per layer. These references keep alive the raw
                // pointers held in the quads.
                for (const auto& t : node->textures_) known = known || t.get() == tex;
                if (!known) node->textures_.emplace_back(tex);

                // The tile's lower-left corner sits on its cell's, so tall tiles reach upwards.
                Vec2 offset = img->tileset ? img->tileset->tileOffset : Vec2();
                // Row 0 is the top row: with 10 rows of 32 pixels it gets bottom = 9 * 32 = 288,
                // and row 9 gets 0. The tileset's y offset points down, so it is subtracted.
                float left = x * tw + offset.x, bottom = (map_.height - 1 - y) * th - offset.y;
                float w = img->rect.size.width, h = img->rect.size.height;
                TileLayerNode::Quad q{tex, {}, {}};
                q.corners[0] = Vec2(left, bottom) / s;
                q.corners[1] = Vec2(left + w, bottom) / s;
                q.corners[2] = Vec2(left, bottom + h) / s;
                q.corners[3] = Vec2(left + w, bottom + h) / s;
                // Flip bits map a displayed corner back to the source corner: vertical,
                // then horizontal, then the diagonal swap (the inverse of Tiled's order).
                uint8_t flips = layer.flips[index];
                // Entry i belongs to q.corners[i]; the lower-left corner has v = 1 because image
                // rows run downwards.
                const Vec2 local[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};  // displayed, y down
                Size texSize = tex->getPixelSize();
                for (int i = 0; i < 4; ++i) {
                    float u = local[i].x, v = local[i].y;
                    if (flips & tmx::FlipVertical) v = 1 - v;
                    // With only this flip set, the displayed lower-left corner (0, 1) becomes (1,
                    // 1) and samples the tile's lower-right.
                    if (flips & tmx::FlipHorizontal) u = 1 - u;
                    if (flips & tmx::FlipDiagonal) std::swap(u, v);
                    // Edges sample half a texel inside the tile, so linear filtering never
                    // blends in the neighbouring tile of the atlas (seams on a scaled map).
                    q.uvs[i] = Vec2((img->rect.origin.x + kInset + u * (w - 2 * kInset)) / texSize.width,
                                    (img->rect.origin.y + kInset + v * (h - 2 * kInset)) / texSize.height);
                }
                node->quads_.push_back(q);
            }
        }
        addChild(node, int(li));
    }
    return true;
}

}  // namespace wisp
