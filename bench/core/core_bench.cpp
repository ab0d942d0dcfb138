// Frame costs of the scene graph: stepping many actions, and drawing many
// sprites with one or several textures. Draw benchmarks run twice: on a
// device that only counts (what the engine itself costs) and on SDL's
// software renderer (what a headless frame costs, rasterising included).
#include "backend/headless_runner.h"
#include "core/action.h"
#include "core/director.h"
#include "core/scene.h"
#include "render/sprite.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace wisp;

// Accepts everything and draws nothing, so only the engine's own work is timed.
class CountingDevice : public GraphicsDevice {
public:
    Size outputSize() const override { return {960, 640}; }
    // No image is ever decoded in these runs: solid() builds the pixels in memory, so refusing to
    // load costs the benchmarks nothing.
    bool loadImage(const std::string&, Image&, std::string*) override { return false; }
    // The handle is a running number, 1 for the first texture, 2 for the next, so every texture is
    // non-null and differs from the others. Nothing lies behind it, so it must never be
    // dereferenced.
    DeviceTexture* createTexture(const Image&) override { return reinterpret_cast<DeviceTexture*>(++next_); }
    void destroyTexture(DeviceTexture*) override {}
    void setTextureFilter(DeviceTexture*, TextureFilter) override {}
    void beginFrame(Color4B) override {}
    void drawTriangles(DeviceTexture*, const Vertex* v, int n, const int*, int) override {
        benchmark::DoNotOptimize(v);
        vertices_ += n;
    }
    void setClipRect(const Rect*) override {}
    void endFrame() override {}
    Image readPixels() override { return {}; }

private:
    uintptr_t next_ = 0;
    long vertices_ = 0;
};

// Gives all four bytes of each pixel the same value, so alpha equals the shade and a shade of 60
// is mostly transparent. A 32 by 32 image takes 32 * 32 * 4 = 4096 bytes.
Image solid(int w, int h, uint8_t shade) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, shade);
    return img;
}

void BM_UpdateTenThousandSequences(benchmark::State& state) {
    Director& d = Director::shared();
    d.reset();
    d.setDevice(nullptr);
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    // The callbacks hold a reference to this local, so none of the actions may run after the
    // function returns.
    long calls = 0;
    for (int i = 0; i < 10000; ++i) {
        Node* n = Node::create();
        // Repeated so that the nodes stay busy however many frames the benchmark runs.
        n->runAction(RepeatForever::create(
            Sequence::create({Delay::create(0.2f), FadeTo::create(0.5f, 40), ScaleTo::create(0.5f, 1.5f),
                              CallFunc::create([&calls] { ++calls; })})));
        scene->addChild(n);
    }
    d.mainLoop(1.0f / 60);
    // Calls the scheduler directly instead of mainLoop, which leaves drawing out of the time. One
    // sequence lasts 0.2 + 0.5 + 0.5 = 1.2 s, about 72 steps, so each callback fires roughly once
    // in 72 iterations.
    for (auto _ : state) d.scheduler().update(1.0f / 60);
    benchmark::DoNotOptimize(calls);
    state.counters["nodes"] = 10000;
    d.reset();
}
BENCHMARK(BM_UpdateTenThousandSequences)->Unit(benchmark::kMillisecond);

// 2000 sprites; `textures` textures assigned round-robin in z-order (so 4 textures give 2000 runs).
void drawSprites(benchmark::State& state, int textures, bool software) {
    std::unique_ptr<HeadlessRunner> runner;
    CountingDevice counting;
    Director& d = Director::shared();
    if (software) {
        HeadlessOptions o;
        o.quiet = true;
        runner = std::make_unique<HeadlessRunner>(o);
    } else {
        d.reset();
        d.setDevice(&counting);
    }
    {
        Scene* scene = Scene::create();
        d.runWithScene(scene);
        std::vector<Texture*> tex;
        // The shade must fit a byte: texture 3 gets 60 + 120 = 180, but a sixth texture would
        // reach 260 and wrap to 4.
        for (int t = 0; t < textures; ++t)
            tex.push_back(TextureCache::shared().addImage("bench" + std::to_string(t),
                                                          solid(32, 32, static_cast<uint8_t>(60 + 40 * t))));
        for (int i = 0; i < 2000; ++i) {
            Sprite* s = Sprite::createWithTexture(tex[static_cast<std::size_t>(i % textures)]);
            // 37 shares no factor with 480, nor 53 with 320, so the sprites scatter over the whole
            // area. Sprite 13 lands at x = 481 % 480 = 1 and y = 689 % 320 = 49.
            s->setPosition(static_cast<float>((i * 37) % 480), static_cast<float>((i * 53) % 320));
            scene->addChild(s, i);
        }
        // The first frame runs untimed, so one-off work for the new scene stays out of the result.
        d.mainLoop(1.0f / 60);
    }
    for (auto _ : state) d.mainLoop(1.0f / 60);
    const FrameStats& stats = d.getFrameStats();
    // With two or more textures, i % textures differs between neighbours in z-order, so each of
    // the 2000 sprites starts a new run.
    int expectedRuns = textures == 1 ? 1 : 2000;
    if (stats.textureSwitches != expectedRuns)
        state.SkipWithError("texture switches differ from texture runs");
    state.counters["texture_switches"] = stats.textureSwitches;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["texture_runs"] = expectedRuns;
    if (software) {
        runner.reset();
    } else {
        // The device is detached last, so it is still set while the scene, the texture cache and
        // the pool let go of their objects. It must be detached before returning, because counting
        // is a local.
        d.reset();
        TextureCache::shared().removeAll();
        AutoreleasePool::current().drain();
        d.setDevice(nullptr);
    }
}

void BM_Draw2000OneTexture(benchmark::State& s) { drawSprites(s, 1, false); }
void BM_Draw2000FourTexturesInterleaved(benchmark::State& s) { drawSprites(s, 4, false); }
void BM_Draw2000OneTextureSoftware(benchmark::State& s) { drawSprites(s, 1, true); }
void BM_Draw2000FourTexturesInterleavedSoftware(benchmark::State& s) { drawSprites(s, 4, true); }
BENCHMARK(BM_Draw2000OneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2000FourTexturesInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2000OneTextureSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2000FourTexturesInterleavedSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
