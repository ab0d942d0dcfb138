// Laying and blocking a level's navigation grids over 200 bodies: flat grids
// blocked by the cells under each body's bounding box (New) against node
// objects linked one by one with every cell tested against every body (Old),
// on the same world. Read the ratio off pairs of names. GridBlocking times the
// whole build (laying, linking and blocking) as a level does it once;
// GridBlockOnly times the blocking alone on grids laid outside the timed part;
// the NoBodies runs time laying and linking the grids alone. The grids a run
// leaves behind are freed outside the timed part too: a level builds its grids
// once, on nothing.
#include "backend/headless_runner.h"
#include "core/create.h"
#include "objects/game_misc.h"
#include "scenes/level/game_area_2d.h"
#include "tmx/tile_map_node.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>

namespace {

constexpr int kBodies = 200;

// A map of the given size with 200 walls of one to four cells, some turned.
class BlockedLevel : public GameArea2D {
public:
    static BlockedLevel* create(int w, int h, int bodies) {
        auto* level = new BlockedLevel();
        level = wisp::finishCreate(level, level->init());
        wisp::tmx::TileMap map;
        map.width = w;
        map.height = h;
        map.tileWidth = map.tileHeight = 40;
        level->tiledMap = wisp::TileMapNode::createWithData(map);
        level->setGameAreaSize();
        level->world = new b2World(b2Vec2(0, 0));
        std::mt19937 random(static_cast<unsigned>(w * 1000 + h));
        const wisp::Vec2 cell = level->navigation.gridCellSize();
        for (int i = 0; i < bodies; ++i) {
            GameMisc* o = GameMisc::create();
            o->gameArea = level;
            const float x = cell.x * static_cast<float>(random() % unsigned(w));
            const float y = cell.y * static_cast<float>(random() % unsigned(h));
            o->bodyDef.position.Set(x / kPointsPerMetre, y / kPointsPerMetre);
            o->bodyDef.angle = (random() % 4 == 0) ? 0.5f : 0.0f;
            o->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(o);
            o->body = level->world->CreateBody(&o->bodyDef);
            o->polygonShape = new b2PolygonShape();
            const float hw = cell.x * static_cast<float>(1 + random() % 4) / 2 / kPointsPerMetre;
            const float hh = cell.y * static_cast<float>(1 + random() % 4) / 2 / kPointsPerMetre;
            o->polygonShape->SetAsBox(hw, hh);
            o->fixtureDef.shape = o->polygonShape;
            o->body->CreateFixture(&o->fixtureDef);
            level->walls.pushBack(o);
        }
        return level;
    }

private:
    BlockedLevel() { levelNumber = 12; }
};

wisp::HeadlessRunner& runner() {
    static std::unique_ptr<wisp::HeadlessRunner> r = [] {
        wisp::HeadlessOptions options;
        options.quiet = true;
        return std::make_unique<wisp::HeadlessRunner>(options);
    }();
    return *r;
}

enum class Build { Old, New };

// Old: node objects linked one by one, every cell against every body. New: flat grids, each body
// against the cells under its bounding box.
template <Build kBuild, bool kBlockOnly = false>
void runBuild(benchmark::State& state, int w, int h, int bodies = kBodies) {
    runner();
    wisp::RefPtr<BlockedLevel> level(BlockedLevel::create(w, h, bodies));
    LevelNavigation& nav = level->navigation;
    LevelNavigation::NodeGrids nodes;
    for (auto _ : state) {
        state.PauseTiming();
        nav.clear();
        nodes = {};
        wisp::AutoreleasePool::current().drain();
        if (kBlockOnly) {
            if (kBuild == Build::Old)
                nav.layNodeGrids(nodes);
            else
                nav.layGrids();
        }
        state.ResumeTiming();
        if (kBuild == Build::Old) {
            if (kBlockOnly)
                nav.blockNodeGrids(nodes);
            else
                nodes = nav.buildNodeGrids();
            benchmark::DoNotOptimize(nodes.walkGrid.data());
        } else {
            if (kBlockOnly)
                nav.blockGrids();
            else
                nav.build();
            benchmark::DoNotOptimize(&nav.walkGrid);
        }
    }
    int blocked = 0;
    if (kBuild == Build::Old) {
        for (const auto& column : nodes.walkGrid)
            for (const AStarNode* n : column) blocked += n->active ? 0 : 1;
    } else {
        for (int c = 0; c < nav.walkGrid.size(); ++c) blocked += nav.walkGrid.isActive(c) ? 0 : 1;
    }
    nodes = {};
    wisp::AutoreleasePool::current().drain();
    state.counters["blocked"] = blocked;
}

constexpr auto kOld = Build::Old;
constexpr auto kNew = Build::New;
void BM_GridBlockingOld_21x13(benchmark::State& s) { runBuild<kOld>(s, 21, 13); }
void BM_GridBlockingNew_21x13(benchmark::State& s) { runBuild<kNew>(s, 21, 13); }
void BM_GridBlockingOld_64x64(benchmark::State& s) { runBuild<kOld>(s, 64, 64); }
void BM_GridBlockingNew_64x64(benchmark::State& s) { runBuild<kNew>(s, 64, 64); }
void BM_GridBlockingOld_128x128(benchmark::State& s) { runBuild<kOld>(s, 128, 128); }
void BM_GridBlockingNew_128x128(benchmark::State& s) { runBuild<kNew>(s, 128, 128); }
void BM_GridBlockOnlyOld_21x13(benchmark::State& s) { runBuild<kOld, true>(s, 21, 13); }
void BM_GridBlockOnlyNew_21x13(benchmark::State& s) { runBuild<kNew, true>(s, 21, 13); }
void BM_GridBlockOnlyOld_64x64(benchmark::State& s) { runBuild<kOld, true>(s, 64, 64); }
void BM_GridBlockOnlyNew_64x64(benchmark::State& s) { runBuild<kNew, true>(s, 64, 64); }
void BM_GridBlockOnlyOld_128x128(benchmark::State& s) { runBuild<kOld, true>(s, 128, 128); }
void BM_GridBlockOnlyNew_128x128(benchmark::State& s) { runBuild<kNew, true>(s, 128, 128); }
void BM_GridLayingNoBodiesOld_21x13(benchmark::State& s) { runBuild<kOld>(s, 21, 13, 0); }
void BM_GridLayingNoBodiesNew_21x13(benchmark::State& s) { runBuild<kNew>(s, 21, 13, 0); }
void BM_GridLayingNoBodiesOld_64x64(benchmark::State& s) { runBuild<kOld>(s, 64, 64, 0); }
void BM_GridLayingNoBodiesNew_64x64(benchmark::State& s) { runBuild<kNew>(s, 64, 64, 0); }
void BM_GridLayingNoBodiesOld_128x128(benchmark::State& s) { runBuild<kOld>(s, 128, 128, 0); }
void BM_GridLayingNoBodiesNew_128x128(benchmark::State& s) { runBuild<kNew>(s, 128, 128, 0); }
BENCHMARK(BM_GridLayingNoBodiesOld_21x13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLayingNoBodiesNew_21x13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLayingNoBodiesOld_64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLayingNoBodiesNew_64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLayingNoBodiesOld_128x128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLayingNoBodiesNew_128x128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockingOld_21x13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockingNew_21x13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockingOld_64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockingNew_64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockingOld_128x128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockingNew_128x128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockOnlyOld_21x13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockOnlyNew_21x13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockOnlyOld_64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockOnlyNew_64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockOnlyOld_128x128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBlockOnlyNew_128x128)->Unit(benchmark::kMillisecond);

}  // namespace
