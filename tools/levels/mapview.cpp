// mapview: draws a level map the way the engine does and saves it as a PNG,
// with object rectangles outlined, so authors can look at a level without
// starting the game.
//
//   mapview MAP_ASSET OUT.png      (MAP_ASSET as the game names it, e.g. Tilemaps/Scene_1_free/z1_01.tmx)
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/render_queue.h"
#include "core/scene.h"
#include "tmx/tile_map_node.h"

#include <cstdio>

namespace {

// Outlines every object of the map in its group's colour.
class ObjectOverlay : public wisp::Node {
public:
    static ObjectOverlay* create(const wisp::tmx::TileMap* map) {
        auto* o = new ObjectOverlay();
        o->map_ = map;
        o->autorelease();
        return o;
    }
    void draw(wisp::RenderQueue& q) override {
        const float s = wisp::Director::shared().getContentScaleFactor();
        int hue = 0;
        for (const auto& g : map_->objectGroups) {
            wisp::Color4B c{uint8_t(90 + (hue * 97) % 160), uint8_t(60 + (hue * 53) % 180),
                            uint8_t(200 - (hue * 41) % 150), 255};
            ++hue;
            for (const auto& o : g.objects) {
                float x0 = float(o.x) / s, y0 = float(o.y) / s, x1 = x0 + float(o.width) / s,
                      y1 = y0 + float(o.height) / s;
                q.drawLine({x0, y0}, {x1, y0}, 1, c);
                q.drawLine({x1, y0}, {x1, y1}, 1, c);
                q.drawLine({x1, y1}, {x0, y1}, 1, c);
                q.drawLine({x0, y1}, {x0, y0}, 1, c);
            }
        }
    }

private:
    const wisp::tmx::TileMap* map_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mapview MAP_ASSET OUT.png\n");
        return 2;
    }
    wisp::HeadlessOptions options;
    options.quiet = true;
    wisp::HeadlessRunner runner(options);
    auto* map = wisp::TileMapNode::create(argv[1]);
    if (!map) {
        std::fprintf(stderr, "mapview: cannot load %s\n", argv[1]);
        return 1;
    }
    wisp::Size size = map->getContentSize();
    float scale = std::min(480.0f / size.width, 320.0f / size.height);
    auto* scene = wisp::Scene::create();
    map->setScale(scale);
    map->setPosition((480 - size.width * scale) / 2, (320 - size.height * scale) / 2);
    map->addChild(ObjectOverlay::create(&map->data()), 1000);
    scene->addChild(map);
    wisp::Director::shared().runWithScene(scene);
    runner.runFrames(1);
    if (!runner.screenshot(argv[2])) {
        std::fprintf(stderr, "mapview: %s\n", runner.error().c_str());
        return 1;
    }
    std::printf("mapview: %s drawn to %s\n", argv[1], argv[2]);
    return 0;
}
