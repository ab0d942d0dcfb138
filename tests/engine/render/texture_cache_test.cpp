// The texture cache across scenes: what it keeps under its memory limit and
// what it drops, sheet textures cut to what their frames use, images decoded
// ahead on the worker threads, textures read only when first drawn, and the
// PNG decoder's cut and its refusals.
#include "backend/headless_runner.h"
#include "backend/sdl_device.h"
#include "base/log.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/asset_locator.h"
#include "io/sprite_sheet.h"
#include "render/png_decoder.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

namespace wisp {
namespace {

// Every pixel different, so that a cut or a shifted row shows.
Image gradient(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // The casts wrap at 256: in a sheet 64 pixels wide, x = 40 gives 280, stored as 24.
            // Alpha varies as well, so a decoder that loses or multiplies alpha is noticed.
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 11);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = static_cast<uint8_t>(255 - x);
        }
    return img;
}

// An 8 x 8 texture counts as 256 bytes: four for each decoded pixel, whatever the file's size on
// disk.
constexpr std::size_t kBytes8x8 = 8 * 8 * 4;

// A sheet's text: each frame as {name, rect, rotated} on `texture` of the given size.
struct SheetFrame {
    const char* name;
    // Width and height are those of the upright frame even when it lies turned: {{12,2},{4,9}}
    // with rotated set covers 9 x 4 pixels of the texture.
    const char* rect;  // "{{x,y},{w,h}}"
    bool rotated;
    const char* size;  // "{w,h}"
};
// Writes a format 3 property list with the frames first and the metadata after them. Names go in
// as they are, without XML escaping, so they must hold no markup characters. The sprite offset is
// zero for all frames.
std::string sheetText(std::initializer_list<SheetFrame> frames, const char* texture, const char* size) {
    std::string s = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
)";
    for (const SheetFrame& f : frames) {
        // The first piece is made a std::string so that + joins text; two plain character pointers
        // cannot be added.
        s += std::string("<key>") + f.name + "</key><dict><key>textureRect</key><string>" + f.rect +
             "</string>\n<key>textureRotated</key>" + (f.rotated ? "<true/>" : "<false/>") +
             "<key>spriteOffset</key><string>{0,0}</string>\n<key>spriteSourceSize</key><string>" + f.size +
             "</string></dict>\n";
    }
    s += std::string(
             "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>\n"
             "<key>textureFileName</key><string>") +
         texture + "</string><key>size</key><string>" + size + "</string></dict></dict></plist>\n";
    return s;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { start(true); }
    void start(bool render) {
        runner.reset();
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
            std::string error;
            ASSERT_TRUE(saveImagePng(gradient(8, 8), dir.file(name), &error)) << error;
        }
        HeadlessOptions options;
        options.quiet = true;
        options.assetRoot = dir.path();
        options.render = render;
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->hasDevice()) << runner->error();
    }
    void TearDown() override {
        cache().removeAll();
        cache().setMemoryLimit(TextureCache::kDefaultMemoryLimit);
        cache().setDecodeThreads(2);
        runner.reset();
    }
    static TextureCache& cache() { return TextureCache::shared(); }
    // Ends the frame, so that the textures' pending autoreleases no longer count as holders.
    void endFrame() { runner->runFrames(1); }

    // Declared before the runner and so destroyed after it: the directory outlasts whatever reads
    // from it.
    TempDir dir;
    std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(TextureCacheTest, OverTheLimitDropsTheTextureAskedForLongestAgoThatNothingHolds) {
    // Room for exactly three of the test pictures, 768 bytes.
    cache().setMemoryLimit(3 * kBytes8x8);
    ASSERT_NE(cache().addImage("a.png"), nullptr);
    // The reference held here is what protects b. The others have no holder once the frame has
    // ended.
    RefPtr<Texture> held(cache().addImage("b.png"));
    ASSERT_NE(cache().addImage("c.png"), nullptr);
    endFrame();
    // Exactly at the limit is still allowed; nothing has been dropped yet.
    EXPECT_EQ(cache().bytesHeld(), 3 * kBytes8x8);
    // Asked again, a is newer than c; b is oldest but held.
    EXPECT_NE(cache().addImage("a.png"), nullptr);
    // The fourth texture would make 1024 bytes, so one has to go. In order of last request they
    // stand b, c, a; b is held, and that leaves c.
    ASSERT_NE(cache().addImage("d.png"), nullptr);
    EXPECT_NE(cache().find("a.png"), nullptr);
    EXPECT_NE(cache().find("b.png"), nullptr);
    EXPECT_EQ(cache().find("c.png"), nullptr);
    EXPECT_NE(cache().find("d.png"), nullptr);
    EXPECT_EQ(cache().bytesHeld(), 3 * kBytes8x8);

    // No limit at all still keeps what is held, and only that.
    endFrame();
    // A lower limit takes effect at once, without waiting for the next load.
    cache().setMemoryLimit(0);
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(cache().find("b.png"), held.get());
    EXPECT_EQ(cache().bytesHeld(), kBytes8x8);
    // Removing by name works on a held texture too: the cache stops counting it, while the
    // reference here keeps the object itself.
    cache().removeTexture("b.png");
    EXPECT_EQ(cache().bytesHeld(), 0u);
}

TEST_F(TextureCacheTest, ACutTextureServesOnlyRequestsInsideItsCut) {
    struct Step {
        int usedWidth, usedHeight;  // 0: the whole side
        int width, height;          // of the texture given
        bool sameAsLast;
    };
    // The steps build on each other: they all ask for the same file, and each meets the texture
    // that the previous step left in the cache.
    const Step steps[] = {
        {5, 3, 5, 3, false},    // cut
        {4, 2, 5, 3, true},     // inside the cut
        {6, 3, 6, 3, false},    // wider: loaded again
        {20, 20, 8, 8, false},  // more than the image: all of it
        {0, 0, 8, 8, true},     // the whole image, already there
        {2, 2, 8, 8, true},     // a whole image serves any cut
    };
    // Null at first, so the first step's texture counts as a new one.
    Texture* last = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.usedWidth) + "x" + std::to_string(s.usedHeight));
        Texture* t = cache().addImage("a.png", s.usedWidth, s.usedHeight);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelWidth(), s.width);
        EXPECT_EQ(t->getPixelHeight(), s.height);
        EXPECT_EQ(t == last, s.sameAsLast);
        // Only the present texture is counted. After the third step that is 6 * 3 * 4 = 72 bytes;
        // the 5 x 3 cut it replaced no longer adds its 60.
        EXPECT_EQ(cache().bytesHeld(), static_cast<std::size_t>(s.width) * s.height * 4);
        last = t;
    }
    // A request wider than the image cuts only the height, and serves itself again.
    Texture* tall = cache().addImage("c.png", 12, 3);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->getPixelSize(), Size(8, 3));
    EXPECT_EQ(cache().addImage("c.png", 12, 3), tall);
    // Widths 12 and 30 both mean the full 8 pixels of the image, and height 2 lies inside the 3
    // rows kept, so the cut still serves.
    EXPECT_EQ(cache().addImage("c.png", 30, 2), tall);
    // A cut one asked for whole is loaded whole.
    cache().removeAll();
    // Starts from a small cut; the request without a size that follows cannot be met from it.
    ASSERT_NE(cache().addImage("b.png", 3, 3), nullptr);
    Texture* whole = cache().addImage("b.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getPixelSize(), Size(8, 8));
}

TEST_F(TextureCacheTest, PrefetchedImagesAreTakenByTheNextLoad) {
    cache().prefetch("a.png");
    cache().prefetch("a.png");  // once is enough
    cache().prefetch("b.png", 4, 2);
    cache().prefetch("missing.png");  // left for addImage to report
    // The repeated request and the missing file add nothing: what remains is a whole and the 4 x 2
    // cut of b.
    EXPECT_EQ(cache().prefetchedCount(), 2u);

    Texture* a = cache().addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelSize(), Size(8, 8));
    // A request larger than what was read ahead loads on its own and leaves the prefetch alone.
    Texture* b = cache().addImage("b.png", 6, 6);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelSize(), Size(6, 6));
    // Loading a used up its prefetch. The one for b stays, as 4 x 2 was too small for the 6 x 6
    // request.
    EXPECT_EQ(cache().prefetchedCount(), 1u);
    cache().dropPrefetched();
    EXPECT_EQ(cache().prefetchedCount(), 0u);

    // The failed prefetch must not swallow the error: the load itself still reports the file,
    // once.
    LogCapture log;
    EXPECT_EQ(cache().addImage("missing.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);

    // What is cached already is not read again.
    cache().prefetch("a.png");
    EXPECT_EQ(cache().prefetchedCount(), 0u);
}

TEST_F(TextureCacheTest, FinishedPrefetchesBecomeTexturesAFewAtATime) {
    cache().prefetch("a.png");
    cache().prefetch("b.png", 4, 2);
    std::size_t made = 0;
    // Decoding runs on worker threads, so the test polls: up to 500 tries with 2 ms between them,
    // about a second, and it stops as soon as both are made.
    for (int i = 0; i < 500 && made < 2; ++i) {
        // Returns how many textures this call made, and zero while nothing has finished decoding.
        std::size_t now = cache().makePrefetchedTextures(0);
        EXPECT_LE(now, 1u) << "a budget of nothing still makes one, and only one";
        made += now;
        if (made < 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(made, 2u);
    EXPECT_EQ(cache().prefetchedCount(), 0u);
    Texture* b = cache().find("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelSize(), Size(4, 2));
    // Taken by the loads as if they had made them.
    EXPECT_EQ(cache().addImage("b.png", 4, 2), b);
    // A request of 3 x 1 fits inside the 4 x 2 cut that was read ahead.
    EXPECT_EQ(cache().addImage("b.png", 3, 1), b);
    EXPECT_NE(cache().find("a.png"), nullptr);
    EXPECT_EQ(cache().addImage("a.png"), cache().find("a.png"));
    // The whole of a is 256 bytes and the cut of b is 32, together 288.
    EXPECT_EQ(cache().bytesHeld(), kBytes8x8 + 4 * 2 * 4);
}

TEST_F(TextureCacheTest, WithoutDecodeThreadsEachFrameDecodesOneFileAndLoadsDecodeWhatTheyNeed) {
    // A page with no threads: the same calls, the decoding done on this thread.
    cache().setDecodeThreads(0);
    cache().prefetch("a.png");
    cache().prefetch("b.png", 4, 2);
    cache().prefetch("c.png");
    cache().prefetch("d.png");
    EXPECT_EQ(cache().makePrefetchedTextures(0), 1u) << "one file decoded and made in this frame";
    EXPECT_NE(cache().find("a.png"), nullptr);
    // A load of a queued file decodes the queue up to it, in order.
    Texture* c = cache().addImage("c.png");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getPixelSize(), Size(8, 8));
    EXPECT_EQ(cache().makePrefetchedTextures(0), 1u);
    Texture* b = cache().find("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelSize(), Size(4, 2));
    // What nobody asked for is dropped, still queued, without breaking its promise.
    EXPECT_EQ(cache().prefetchedCount(), 1u);
    cache().dropPrefetched();
    EXPECT_EQ(cache().prefetchedCount(), 0u);
    EXPECT_EQ(cache().find("d.png"), nullptr);
    // Read ahead again after the drop, it is decoded as before.
    cache().prefetch("d.png");
    EXPECT_EQ(cache().makePrefetchedTextures(0), 1u);
    ASSERT_NE(cache().find("d.png"), nullptr);
    EXPECT_EQ(cache().find("d.png")->getPixelSize(), Size(8, 8));
}

TEST_F(TextureCacheTest, NothingIsReadAheadWhileFramesAreNotDrawn) {
    // Starts over with a runner that draws no frames; prefetching would only decode pixels that
    // nobody shows.
    start(false);
    cache().prefetch("a.png");
    EXPECT_EQ(cache().prefetchedCount(), 0u);
    Texture* t = cache().addImage("a.png", 5, 3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelSize(), Size(5, 3));
    EXPECT_EQ(cache().bytesHeld(), 0u);  // measured, no pixels
}

TEST_F(TextureCacheTest, ASheetTextureKeepsWhatItsFramesUseAndOnePixelMore) {
    std::string error;
    ASSERT_TRUE(saveImagePng(gradient(64, 32), dir.file("sheet.png"), &error)) << error;
    dir.write("sheet.plist", sheetText({{"a.png", "{{0,0},{10,6}}", false, "{10,6}"},
                                        {"b.png", "{{12,2},{4,9}}", true, "{4,9}"}},
                                       "sheet.png", "{64,32}"));
    auto& frames = SpriteFrameCache::shared();
    // Reads the sheet's description and starts decoding the texture it names, without adding any
    // frames yet.
    frames.prefetchSheet("sheet.plist");
    EXPECT_EQ(cache().prefetchedCount(), 1u);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    // The count falling to zero shows that adding the sheet used the image read ahead, so both
    // must have asked for the same cut.
    EXPECT_EQ(cache().prefetchedCount(), 0u);
    SpriteFrame* b = frames.getSpriteFrame("b.png");
    ASSERT_NE(b, nullptr);
    // b lies turned, 9 wide and 4 high, from (12, 2): to x 21 and y 6; a reaches y 6 too.
    EXPECT_EQ(b->getTexture()->getPixelSize(), Size(22, 7));
    frames.removeSpriteFrames("sheet.plist");
}

TEST_F(TextureCacheTest, ATextureAskedForWhenDrawnReadsItsPixelsOnlyAtTheFirstDraw) {
    // The size is settled at once and the pixels are put off. Until then the texture stands in the
    // cache under its name but costs nothing.
    Texture* t = cache().addImage("a.png", 5, 3, LoadTime::WhenDrawn);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelSize(), Size(5, 3));  // measured at once, for its frames
    EXPECT_TRUE(t->isWaitingToBeDrawn());
    EXPECT_EQ(cache().bytesHeld(), 0u);
    // The rule about cuts holds for waiting textures as well: 4 x 2 lies inside 5 x 3, so the same
    // object is returned and asking does not start the load.
    EXPECT_EQ(cache().addImage("a.png", 4, 2, LoadTime::WhenDrawn), t) << "asked again, still waiting";
    EXPECT_TRUE(t->isWaitingToBeDrawn());

    // Drawn: the same texture gets its pixels, and they count from now on.
    RefPtr<Sprite> sprite(Sprite::createWithTexture(t));
    sprite->setPosition(240, 160);
    Scene* scene = Scene::create();
    scene->addChild(sprite.get());
    Director::shared().runWithScene(scene);
    // Drawing the sprite is what makes the texture load.
    runner->runFrames(1);
    EXPECT_FALSE(t->isWaitingToBeDrawn());
    EXPECT_NE(t->handle(), nullptr);
    // The 5 x 3 cut was kept for the late load: 60 bytes, not the 256 of the whole file.
    EXPECT_EQ(cache().bytesHeld(), 5u * 3 * 4);
    EXPECT_EQ(cache().find("a.png"), t);
    // An ordinary request now finds the loaded texture instead of making another.
    EXPECT_EQ(cache().addImage("a.png", 5, 3), t);
}

TEST_F(TextureCacheTest, WhatIsCachedOrReadAheadIsLoadedAtOnceEvenWhenDrawn) {
    Texture* cached = cache().addImage("a.png");
    ASSERT_NE(cached, nullptr);
    // Pixels that are there already are used; asking for a late load does not undo them.
    EXPECT_EQ(cache().addImage("a.png", 0, 0, LoadTime::WhenDrawn), cached);

    cache().prefetch("b.png");
    Texture* prefetched = cache().addImage("b.png", 0, 0, LoadTime::WhenDrawn);
    ASSERT_NE(prefetched, nullptr);
    // The decoded image is at hand, so putting it off would gain nothing; the prefetch is used up
    // right away.
    EXPECT_FALSE(prefetched->isWaitingToBeDrawn());
    EXPECT_EQ(cache().prefetchedCount(), 0u);

    // Without frames drawn there is nothing to wait for: measured, as any other.
    start(false);
    Texture* measured = cache().addImage("c.png", 0, 0, LoadTime::WhenDrawn);
    ASSERT_NE(measured, nullptr);
    EXPECT_FALSE(measured->isWaitingToBeDrawn());
}

TEST_F(TextureCacheTest, AWaitingTextureTakesTheLaterLoadsPixelsItself) {
    // Its frames hold it: a load by name, or one read ahead, must fill it rather than replace it.
    struct Case {
        const char* what;
        std::function<void()> load;
    };
    // Two ways in which pixels can arrive before the first draw. The second waits for the worker
    // by polling until one texture has been made.
    const Case cases[] = {
        {"asked for now", [] { cache().addImage("a.png", 5, 3); }},
        {"read ahead and made under a cover",
         [] {
             cache().prefetch("a.png", 5, 3);
             for (int i = 0; i < 500 && cache().makePrefetchedTextures(0) == 0; ++i)
                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache().removeAll();
        // The reference stands for the frames that would hold the texture. If a load put a new
        // object in the cache, they would go on pointing at one without pixels.
        RefPtr<Texture> waiting(cache().addImage("a.png", 5, 3, LoadTime::WhenDrawn));
        ASSERT_NE(waiting, nullptr);
        c.load();
        // Same object as before, now filled, with the 60 bytes of its cut counted once.
        EXPECT_EQ(cache().find("a.png"), waiting.get());
        EXPECT_FALSE(waiting->isWaitingToBeDrawn());
        EXPECT_EQ(cache().bytesHeld(), 5u * 3 * 4);
    }
}

TEST_F(TextureCacheTest, AWaitingTextureWhoseFileFailsDrawsAsNothingAndSaysSoOnce) {
    {
        LogCapture log;
        // A late load still has to measure the file at once, so a missing one fails here and not
        // at the first draw.
        EXPECT_EQ(cache().addImage("missing.png", 0, 0, LoadTime::WhenDrawn), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // Each case changes the file after it was measured. The damaged one keeps the PNG signature,
    // so it fails only on closer reading; the third is a valid picture, but 4 x 4 no longer
    // matches the 8 x 8 that was promised.
    const Case cases[] = {
        {"gone", [&] { std::filesystem::remove(dir.file("d.png")); }},
        {"damaged", [&] { dir.write("d.png", "\x89PNG\r\n\x1a\n not a png any more"); }},
        {"another size", [&] { ASSERT_TRUE(saveImagePng(gradient(4, 4), dir.file("d.png"), nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case spoiled the file, so a good one is written before the texture is
        // measured again.
        ASSERT_TRUE(saveImagePng(gradient(8, 8), dir.file("d.png"), nullptr));
        cache().removeAll();
        RefPtr<Texture> t(cache().addImage("d.png", 0, 0, LoadTime::WhenDrawn));
        ASSERT_NE(t, nullptr);
        c.spoil();
        LogCapture log;
        // Asking for the handle is what starts the late load. The second call must return null
        // without trying, and so without logging, again.
        EXPECT_EQ(t->handle(), nullptr);
        EXPECT_EQ(t->handle(), nullptr);
        EXPECT_GE(log.lines().size(), 1u);
        EXPECT_LE(log.lines().size(), 2u) << "tried once: the locator and the cache may each say why";
        EXPECT_EQ(cache().bytesHeld(), 0u);
        EXPECT_EQ(cache().find("d.png"), nullptr) << "forgotten, so that a later load tries again";
    }
}

TEST_F(TextureCacheTest, ASheetAddedWhenDrawnHasItsFramesAtOnceAndItsPixelsAtTheFirstDraw) {
    std::string error;
    ASSERT_TRUE(saveImagePng(gradient(64, 32), dir.file("sheet.png"), &error)) << error;
    dir.write("sheet.plist",
              sheetText({{"a.png", "{{0,0},{10,6}}", false, "{10,6}"}}, "sheet.png", "{64,32}"));
    auto& frames = SpriteFrameCache::shared();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist", LoadTime::WhenDrawn));
    SpriteFrame* a = frames.getSpriteFrame("a.png");
    ASSERT_NE(a, nullptr);
    // The frame reaches x 10 and y 6, and one pixel more on each side makes 11 x 7 of the 64 x 32
    // sheet.
    EXPECT_EQ(a->getTexture()->getPixelSize(), Size(11, 7));
    EXPECT_TRUE(a->getTexture()->isWaitingToBeDrawn());
    EXPECT_EQ(cache().bytesHeld(), 0u);

    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrame(a);
    sprite->setPosition(240, 160);
    scene->addChild(sprite);
    Director::shared().runWithScene(scene);
    // One drawn frame loads the cut through the sprite: 11 * 7 * 4 = 308 bytes.
    runner->runFrames(1);
    EXPECT_FALSE(a->getTexture()->isWaitingToBeDrawn());
    EXPECT_EQ(cache().bytesHeld(), 11u * 7 * 4);
    frames.removeSpriteFrames("sheet.plist");
}

// A level started again reads none of its sheets: they are parsed once per process, and only
// emptying the whole cache forgets them.
TEST_F(TextureCacheTest, ASheetIsReadOnceUntilTheCacheIsEmptied) {
    dir.write("once.plist", sheetText({{"one.png", "{{0,0},{4,4}}", false, "{4,4}"}}, "a.png", "{8,8}"));
    auto& frames = SpriteFrameCache::shared();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("once.plist"));
    // Takes the frames out of the cache but keeps the parsed sheet, which the second add below
    // depends on.
    frames.removeSpriteFrames("once.plist");
    EXPECT_FALSE(frames.hasSpriteFrame("one.png"));
    std::filesystem::remove(dir.file("once.plist"));

    EXPECT_TRUE(frames.addSpriteFramesWithFile("once.plist"));  // the file is gone: read before
    EXPECT_TRUE(frames.hasSpriteFrame("one.png"));

    // Forgets the parsed sheets as well, so the next add has to go to the file and fails because
    // it is gone.
    frames.removeAll();
    LogCapture log;
    EXPECT_FALSE(frames.addSpriteFramesWithFile("once.plist"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(UsedTextureSize, CoversEveryFrameAsItLiesInTheTexture) {
    struct Case {
        const char* what;
        std::vector<FrameSpec> frames;
        Size used;
    };
    // Only the rectangle and the turn matter for the size; the other fields keep their defaults.
    auto frame = [](Rect r, bool rotated) {
        FrameSpec f;
        f.rect = r;
        f.rotated = rotated;
        return f;
    };
    // The far edge is rounded up and one pixel is added, for each side on its own. The upright
    // frame gives 2 + 10 + 1 = 13 by 3 + 4 + 1 = 8; the fractional one ends at 3.7, rounded to 4,
    // plus 1 is 5. In the last case the width comes from one frame and the height from the other.
    // No frames at all still give 1 x 1, not an empty size.
    const Case cases[] = {
        {"no frames", {}, Size(1, 1)},
        {"one upright frame", {frame(Rect(2, 3, 10, 4), false)}, Size(13, 8)},
        {"a turned frame lies height by width", {frame(Rect(0, 0, 10, 4), true)}, Size(5, 11)},
        {"fractions round up", {frame(Rect(0.5f, 0, 3.2f, 2), false)}, Size(5, 3)},
        {"the farthest frame on each side",
         {frame(Rect(0, 20, 4, 4), false), frame(Rect(30, 0, 4, 4), false)},
         Size(35, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetSpec sheet;
        sheet.frames = c.frames;
        EXPECT_EQ(usedTextureSize(sheet), c.used);
    }
}

TEST(PngDecoder, GivesUpWhenAskedToStop) {
    // A level left (or the game quit) while its sheets are read ahead must not wait for them.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(saveImagePng(gradient(9, 7), dir.file("g.png"), &error)) << error;
    std::optional<std::string> bytes = readFile(dir.file("g.png"));
    ASSERT_TRUE(bytes);
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "going on");
        const std::atomic<bool> flag{stop};
        Image out;
        error.clear();
        EXPECT_EQ(decodePng(*bytes, out, &error, 0, 0, nullptr, nullptr, &flag), !stop);
        EXPECT_EQ(out.width, stop ? 0 : 9);
        EXPECT_EQ(error.empty(), !stop);
    }
}

TEST(PngDecoder, CutsTheTopLeftCornerAndRefusesWhatIsNotAWholePng) {
    TempDir dir;
    std::string error;
    // Odd sides that differ, so that swapped width and height would be noticed.
    const Image source = gradient(9, 7);
    ASSERT_TRUE(saveImagePng(source, dir.file("g.png"), &error)) << error;
    std::optional<std::string> bytes = readFile(dir.file("g.png"));
    ASSERT_TRUE(bytes);

    struct Cut {
        int maxWidth, maxHeight, width, height;
    };
    // Zero leaves a side whole, and a limit beyond the image changes nothing: 50 x 50 still gives
    // 9 x 7.
    for (Cut c : {Cut{0, 0, 9, 7}, Cut{4, 0, 4, 7}, Cut{0, 3, 9, 3}, Cut{2, 5, 2, 5}, Cut{50, 50, 9, 7}}) {
        SCOPED_TRACE(std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        Image out;
        int fullW = 0, fullH = 0;
        ASSERT_TRUE(decodePng(*bytes, out, &error, c.maxWidth, c.maxHeight, &fullW, &fullH)) << error;
        // The full size is reported whatever the cut, so a caller can tell a cut image from a
        // small one.
        EXPECT_EQ(fullW, 9);
        EXPECT_EQ(fullH, 7);
        // These must stop the test on failure, as the loop below reads the source at the same
        // coordinates.
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, c.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) ASSERT_EQ(out.at(x, y), source.at(x, y)) << x << "," << y;
    }

    struct Bad {
        const char* what;
        std::string bytes;
    };
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes hold a valid header and break
    // off in the next chunk. Half the file goes further and tests a break later on.
    const Bad bad[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a and more bytes than a header"},
        {"cut off after the header", bytes->substr(0, 40)},
        {"cut off in the pixels", bytes->substr(0, bytes->size() / 2)},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        Image out;
        // Cleared for each case, so that a message left from the previous one cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(decodePng(b.bytes, out, &error));
        EXPECT_FALSE(error.empty());
        // A failure must leave no partly decoded picture behind, even when the size was already
        // known.
        EXPECT_EQ(out.width, 0);
        EXPECT_TRUE(out.rgba.empty());
    }
    EXPECT_TRUE(isPng(*bytes));
    // Only the first three of the signature's eight bytes: too short to count as a PNG.
    EXPECT_FALSE(isPng("\x89PN"));
}

}  // namespace
}  // namespace wisp
