// Level 1's ground as a window draws it: through SDL's accelerated renderer
// (on a hidden window of SDL's off-screen video driver, so no display is
// needed), scaled to a window that is not a whole multiple of the map's
// pixels. Linear filtering that reaches past a tile's own rectangle of the
// atlas blends in its neighbour there, and every tile edge shows a thin line.
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "driver_allocations.h"
#include "io/settings_store.h"
#include "scenes/catalogue/level_s1_l01.h"
#include "temp_dir.h"
#include "tmx/tile_map_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Edge {
    bool vertical = true;
    float at = 0;          // window pixel of the edge line (x for a vertical edge, y otherwise)
    int from = 0, to = 0;  // the run along it, in window pixels
};

double luminance(wisp::Color4B c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// How much the pixels on the edge stand out, in the same direction, from the pixels a few
// steps away on both sides, averaged along the run first so the grass's own grain cancels.
// A seam gives a clearly positive value; a change of ground at the edge (a step) gives none.
double lineStrength(const wisp::Image& img, const Edge& e) {
    const int base = static_cast<int>(std::floor(e.at));
    auto profile = [&](int offset) {
        double sum = 0;
        int n = 0;
        for (int t = e.from; t < e.to; ++t) {
            int x = e.vertical ? base + offset : t, y = e.vertical ? t : base + offset;
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            sum += luminance(img.at(x, y));
            ++n;
        }
        return n ? sum / n : 0.0;
    };
    const double left = profile(-3), right = profile(2);
    double strongest = 0;
    for (int offset : {-1, 0}) {
        double p = profile(offset);
        strongest = std::max({strongest, p - std::max(left, right), std::min(left, right) - p});
    }
    return strongest;
}

TEST(TileSeams, LevelOneGroundHasNoLinesAlongTileEdgesInTheAcceleratedRenderer) {
    IgnoreDriverAllocations driver;
    TempDir dir;
    wisp::SettingsStore::shared().setPath(dir.file("settings.txt"));
    wisp::HeadlessOptions options;
    options.quiet = true;
    options.width = 1280;  // 8/3 window pixels a point: tiles land on fractional pixels
    options.height = 800;
    options.accelerated = true;
    wisp::HeadlessRunner runner(options);
    ASSERT_TRUE(runner.hasDevice()) << runner.error();
    // Where the system has no accelerated renderer, this is the window's software fallback.
    ::testing::Test::RecordProperty("renderer", runner.drawsAccelerated() ? "accelerated" : "software");

    wisp::Scene* scene = Level_s1_l01::scene();
    auto* level = dynamic_cast<Level_s1_l01*>(scene->getChildByTag(0));
    ASSERT_NE(level, nullptr);
    wisp::Director::shared().runWithScene(scene);
    ASSERT_TRUE(runner.runUntil([&] { return level->tiledMap != nullptr; }, 200));
    runner.runFrames(2);

    // Only the ground: every other child of the level and of the map is hidden.
    wisp::TileMapNode* map = level->tiledMap.get();
    for (wisp::Node* keep = map; keep->getParent() && keep != level; keep = keep->getParent())
        for (wisp::Node* sibling : keep->getParent()->getChildren())
            if (sibling != keep) sibling->setVisible(false);
    for (wisp::Node* child : map->getChildren())
        if (!dynamic_cast<wisp::TileLayerNode*>(child)) child->setVisible(false);
    runner.runFrames(1);
    const wisp::Image img = runner.capture();
    ASSERT_GT(img.width, 0);
    // The ground is there to judge: not one flat colour.
    double darkest = 255, lightest = 0;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            double l = luminance(img.at(x, y));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    ASSERT_GT(lightest - darkest, 20) << "the ground was not drawn";
    if (const char* shots = std::getenv("WOBBET_SHOTS")) runner.screenshot(std::string(shots) + "/seams.png");

    const float s = wisp::Director::shared().getContentScaleFactor();
    const float tw = map->getTileSize().width / s, th = map->getTileSize().height / s;
    const int cols = static_cast<int>(map->getMapSize().width),
              rows = static_cast<int>(map->getMapSize().height);
    auto window = [&](float x, float y) {
        return wisp::Director::shared().designToWindow(map->convertToWorldSpace(wisp::Vec2(x, y)));
    };
    std::vector<Edge> edges, middles;
    for (int i = 1; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            wisp::Vec2 a = window(i * tw, j * th), b = window(i * tw, (j + 1) * th);
            wisp::Vec2 m = window((i - 0.5f) * tw, j * th);
            int from = static_cast<int>(std::min(a.y, b.y)) + 4,
                to = static_cast<int>(std::max(a.y, b.y)) - 4;
            edges.push_back({true, a.x, from, to});
            middles.push_back({true, m.x, from, to});
        }
    for (int j = 1; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            wisp::Vec2 a = window(i * tw, j * th), b = window((i + 1) * tw, j * th);
            int from = static_cast<int>(std::min(a.x, b.x)) + 4,
                to = static_cast<int>(std::max(a.x, b.x)) - 4;
            edges.push_back({false, a.y, from, to});
        }

    // The ground's own grain, away from any edge, says what an unremarkable line measures.
    double grain = 0;
    for (const Edge& m : middles)
        if (m.at >= 4 && m.at < img.width - 4) grain = std::max(grain, lineStrength(img, m));
    int seams = 0, measured = 0;
    double worst = 0;
    std::string where;
    for (const Edge& e : edges) {
        const float limit = static_cast<float>(e.vertical ? img.width : img.height);
        if (e.at < 4 || e.at >= limit - 4 || e.to - e.from < 8) continue;  // off screen
        ++measured;
        double strength = lineStrength(img, e);
        if (strength > worst) {
            worst = strength;
            char text[96];
            std::snprintf(text, sizeof text, "%s edge at %.1f, %d to %d",
                          e.vertical ? "vertical" : "horizontal", e.at, e.from, e.to);
            where = text;
        }
        if (strength > 6.0) ++seams;
    }
    EXPECT_GT(measured, 40) << "too little of the map is on screen to judge";
    EXPECT_EQ(seams, 0) << "lines along tile edges; the strongest (" << worst << " levels) is the " << where
                        << "; the ground's own grain measures " << grain;
}

}  // namespace
