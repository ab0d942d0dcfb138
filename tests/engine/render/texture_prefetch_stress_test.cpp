// The read-ahead under pressure: the main thread cancels, evicts, empties the
// cache, replaces the device and asks again while the workers are still
// decoding. Each image has its own size, so one handed to the wrong name, or
// lost on the way, shows; under the thread sanitizer a hand-over that is not
// guarded shows too.
#include "backend/headless_runner.h"
#include "backend/sdl_device.h"
#include "render/texture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wisp {
namespace {

constexpr int kImages = 12;
constexpr int kRounds = 6;

int widthOf(int i) { return 96 + 5 * i; }
int heightOf(int i) { return 64 + 3 * i; }
std::string nameOf(int i) { return "img" + std::to_string(i) + ".png"; }

Image plain(int w, int h, uint8_t shade) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, shade);
    return img;
}

enum class Meanwhile {
    Nothing,
    Cancel,         // dropPrefetched: a level left under its cover
    EmptyTheCache,  // removeAll
    EvictAll,       // a memory limit of nothing, then back
    MakeOne,        // a cover frame's share of device textures
    AskForMore,     // the same names again, wider than read ahead
    ReplaceTheDevice,
};

class TexturePrefetchStress : public ::testing::TestWithParam<Meanwhile> {
protected:
    void SetUp() override {
        for (int i = 0; i < kImages; ++i) {
            std::string error;
            ASSERT_TRUE(saveImagePng(plain(widthOf(i), heightOf(i), static_cast<uint8_t>(i * 20)),
                                     dir.file(nameOf(i)), &error))
                << error;
        }
        startRunner();
    }
    void TearDown() override {
        cache().removeAll();
        cache().setMemoryLimit(TextureCache::kDefaultMemoryLimit);
        runner.reset();
    }
    void startRunner() {
        runner.reset();
        HeadlessOptions options;
        options.quiet = true;
        options.assetRoot = dir.path();
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->hasDevice()) << runner->error();
    }
    static TextureCache& cache() { return TextureCache::shared(); }

    TempDir dir;
    std::unique_ptr<HeadlessRunner> runner;
};

TEST_P(TexturePrefetchStress, EveryImageArrivesWholeUnderItsOwnName) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Odd rounds read sheets cut to their used corner, even rounds whole images.
        const int cut = round % 2 ? 7 : 0;
        auto usedWidth = [&](int i) { return cut ? widthOf(i) - cut : 0; };
        auto usedHeight = [&](int i) { return cut ? heightOf(i) - cut : 0; };
        for (int i = 0; i < kImages; ++i) cache().prefetch(nameOf(i), usedWidth(i), usedHeight(i));

        switch (GetParam()) {
            case Meanwhile::Nothing:
                break;
            case Meanwhile::Cancel:
                cache().dropPrefetched();
                EXPECT_EQ(cache().prefetchedCount(), 0u);
                break;
            case Meanwhile::EmptyTheCache:
                cache().removeAll();
                EXPECT_EQ(cache().size(), 0u);
                break;
            case Meanwhile::EvictAll:
                runner->runFrames(1);  // last round's autoreleases no longer hold
                cache().setMemoryLimit(0);
                EXPECT_EQ(cache().bytesHeld(), 0u);
                cache().setMemoryLimit(TextureCache::kDefaultMemoryLimit);
                break;
            case Meanwhile::MakeOne:
                cache().makePrefetchedTextures(1);
                break;
            case Meanwhile::AskForMore:
                for (int i = 0; i < kImages; i += 2) cache().prefetch(nameOf(i));
                break;
            case Meanwhile::ReplaceTheDevice:
                // The old runner empties the caches as it goes (a host that lost its surface).
                startRunner();
                EXPECT_EQ(cache().size(), 0u);
                break;
        }
        // Read ahead again what the interruption cancelled, as the next level would.
        for (int i = 0; i < kImages; ++i) cache().prefetch(nameOf(i), usedWidth(i), usedHeight(i));

        std::size_t bytes = 0;
        for (int i = 0; i < kImages; ++i) {
            SCOPED_TRACE(nameOf(i));
            Texture* t = cache().addImage(nameOf(i), usedWidth(i), usedHeight(i));
            ASSERT_NE(t, nullptr);
            const int w = cut ? widthOf(i) - cut : widthOf(i), h = cut ? heightOf(i) - cut : heightOf(i);
            // A whole image already cached serves a cut request as it is.
            EXPECT_TRUE(t->getPixelSize() == Size(w, h) || t->getPixelSize() == Size(widthOf(i), heightOf(i)))
                << t->getPixelWidth() << "x" << t->getPixelHeight();
            EXPECT_EQ(t->getName(), nameOf(i));
            bytes += static_cast<std::size_t>(t->getPixelWidth()) * t->getPixelHeight() * 4;
        }
        EXPECT_EQ(cache().bytesHeld(), bytes);
        cache().dropPrefetched();  // what a wider request left behind
        EXPECT_EQ(cache().prefetchedCount(), 0u);
        runner->runFrames(1);
    }
}

std::string caseName(const ::testing::TestParamInfo<Meanwhile>& info) {
    static const char* const names[] = {"Nothing", "Cancel",     "EmptyTheCache",   "EvictAll",
                                        "MakeOne", "AskForMore", "ReplaceTheDevice"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, TexturePrefetchStress,
                         ::testing::Values(Meanwhile::Nothing, Meanwhile::Cancel, Meanwhile::EmptyTheCache,
                                           Meanwhile::EvictAll, Meanwhile::MakeOne, Meanwhile::AskForMore,
                                           Meanwhile::ReplaceTheDevice),
                         caseName);

}  // namespace
}  // namespace wisp
