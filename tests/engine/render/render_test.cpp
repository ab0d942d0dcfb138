// Drawing through the headless runner: pixels are probed in the off-screen frame.
// The window is 960 x 640, so one design point is two window pixels and, at the
// content scale factor 2, one texture pixel is one window pixel.
#include "backend/headless_runner.h"
#include "backend/sdl_device.h"
#include "core/action.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/render_queue.h"
#include "core/scene.h"
#include "core/transition.h"
#include "io/asset_locator.h"
#include "render/animation.h"
#include "render/label.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace wisp::test {
namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kYellow{255, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// Rows are packed without padding, four bytes a pixel, so 16 x 16 takes 1024 bytes. The width is
// widened before multiplying, which keeps the product out of int.
Image solid(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

// Overwrites the pixel, alpha included, without blending. There is no bounds check, so x and y
// must lie inside the image. In a 16-wide image, (5, 3) starts at byte (3 * 16 + 5) * 4 = 212.
void put(Image& img, int x, int y, Color4B c) {
    uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Gives each test its own runner with an empty running scene, and checks afterwards that no
// reference-counted object was left behind. Objects a test holds in local variables are gone
// before that check, since TearDown runs after the body.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.quiet = true;
        runner_ = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
    }
    void TearDown() override {
        // The runner has to go first: what it still keeps alive would otherwise be counted as
        // leaked.
        runner_.reset();
        EXPECT_EQ(Ref::liveCount(), live_) << "objects leaked";
    }
    /// Window pixel probe (origin top left).
    Color4B px(int x, int y) { return runner_->capture().at(x, y); }

    // Initialised while the fixture is constructed, before SetUp creates the runner and the scene,
    // so the baseline contains neither.
    long live_ = Ref::liveCount();
    std::unique_ptr<HeadlessRunner> runner_;
    Scene* scene_ = nullptr;
};

TEST_F(RenderTest, ScreenshotShowsUntexturedSpritesWhereTheyArePlaced) {
    Sprite* left = Sprite::create(Rect(0, 0, 100, 100), {255, 0, 0});
    // The position is the sprite's centre. Design (100, 160) is window (200, 320), and 50 points
    // to each side are 100 pixels, so the square fills columns 100 to 299 and rows 220 to 419.
    left->setPosition(100, 160);
    Sprite* right = Sprite::create(Rect(0, 0, 100, 100), {0, 0, 255});
    right->setPosition(380, 160);
    scene_->addChild(left);
    scene_->addChild(right);
    runner_->runFrames(1);

    // The process id keeps test runs going on at the same time from writing the same file.
    auto path =
        std::filesystem::temp_directory_path() / ("wobbet_core_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(runner_->screenshot(path.string())) << runner_->error();
    Image shot;
    std::string error;
    // Reading the file back tests the saved image itself, its size and row order included, and not
    // just the frame in memory.
    ASSERT_TRUE(loadImageFile(path.string(), shot, &error)) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(shot.width, 960);
    EXPECT_EQ(shot.height, 640);
    EXPECT_EQ(shot.at(200, 320), kRed);    // left sprite's centre
    EXPECT_EQ(shot.at(760, 320), kBlue);   // right sprite's centre
    EXPECT_EQ(shot.at(480, 320), kBlack);  // between them
    EXPECT_EQ(shot.at(200, 215), kBlack);  // just above the left sprite (its top is at y = 220)
    EXPECT_EQ(shot.at(200, 225), kRed);
    // pixelAt takes design points with y upwards, unlike the window pixels above: (100, 160) is
    // the same spot as pixel (200, 320).
    EXPECT_EQ(runner_->pixelAt({100, 160}), kRed);
}

TEST_F(RenderTest, RotatedTrimmedFrameIsDrawnUprightAtItsUntrimmedPlace) {
    // The picture is 20 x 12 pixels; only an 8 x 4 block at (2, 1) is opaque, in four
    // coloured quadrants. The sheet stores that block turned clockwise at (2, 3).
    const Color4B quad[2][2] = {{kRed, kBlue}, {kGreen, kYellow}};  // [row][column]
    Image sheet = solid(16, 16, {0, 0, 0, 0});
    // Here (u, v) is a pixel of the upright block and the clockwise turn sends it to (5 - v, 3 +
    // u) in the sheet. The red corner (0, 0) lands on (5, 3), the blue corner (7, 0) on (5, 10)
    // and the green corner (0, 3) on (2, 3), so the stored block is 4 wide and 8 tall.
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 8; ++u) put(sheet, 2 + (4 - 1 - v), 3 + u, quad[v / 2][u / 4]);
    Texture* tex = TextureCache::shared().addImage("test/rotated.png", sheet);
    ASSERT_NE(tex, nullptr);
    // Each texel must reach the screen unmixed; smoothing would blend the colours where the
    // quadrants meet.
    tex->setFilter(TextureFilter::Nearest);
    // The rectangle has its origin in the sheet but its size upright, 8 x 4. The offset runs from
    // the picture's centre to the block's centre with y upwards: the block's centre is (6, 3) from
    // the top left and the picture's is (10, 6), which gives (-4, 3).
    FrameSpec spec{"block.png", Rect(2, 3, 8, 4), true, Vec2(-4, 3), Size(20, 12), {"alias.png"}};
    SpriteFrameCache::shared().addSpriteFrames("test/rotated.plist", tex, {spec});

    Sprite* s = Sprite::createWithSpriteFrameName("alias.png");
    ASSERT_NE(s, nullptr);
    // The untrimmed 20 x 12 pixels at two pixels a point, not the size of the 8 x 4 block.
    EXPECT_EQ(s->getContentSize(), Size(10, 6));
    s->setAnchorPoint({0, 0});
    // The picture is 6 points tall, so its top is at y = 106 and its window row is (320 - 106) * 2
    // = 428.
    s->setPosition(100, 100);  // picture's top-left pixel lands on window (200, 428)
    scene_->addChild(s);
    Sprite* flipped = Sprite::createWithSpriteFrameName("block.png");
    flipped->setAnchorPoint({0, 0});
    flipped->setPosition(200, 100);  // top-left at window (400, 428)
    flipped->setFlipX(true);
    scene_->addChild(flipped);
    runner_->runFrames(1);

    Image f = runner_->capture();
    // The block begins at pixel (2, 1) of the picture and so covers columns 202 to 209 and rows
    // 429 to 432. Red and blue meet between columns 205 and 206, the upper and lower colours
    // between rows 430 and 431.
    EXPECT_EQ(f.at(203, 429), kRed);
    EXPECT_EQ(f.at(208, 429), kBlue);
    EXPECT_EQ(f.at(203, 432), kGreen);
    EXPECT_EQ(f.at(208, 432), kYellow);
    EXPECT_EQ(f.at(212, 434), kBlack) << "trimmed-away area stays clear";
    EXPECT_EQ(f.at(201, 429), kBlack);
    // Mirrored inside the 20-pixel box: the block now spans x 10..17, red on the right.
    EXPECT_EQ(f.at(400 + 16, 429), kRed);
    EXPECT_EQ(f.at(400 + 12, 429), kBlue);
    EXPECT_EQ(f.at(400 + 16, 432), kGreen);
}

// A full-screen cover cut from a tiny texture: the region is in points and, being larger than
// the texture, stretches it instead of shrinking to half size or vanishing.
TEST_F(RenderTest, ATextureRegionLargerThanItsTextureCoversItsWholeSizeInPoints) {
    // White, so that the tint set below comes out as pure red. At two pixels a point the texture
    // itself measures only 4 x 4 points.
    Texture* tex = TextureCache::shared().addImage("test/blank8.png", solid(8, 8, {255, 255, 255, 255}));
    ASSERT_NE(tex, nullptr);
    // Shows blue wherever the cover fails to reach.
    Sprite* under = Sprite::create(Rect(0, 0, 480, 320), {0, 0, 255});
    under->setPosition(240, 160);
    scene_->addChild(under);
    Sprite* cover = Sprite::createWithTexture(tex);
    ASSERT_NE(cover, nullptr);
    cover->setPosition(240, 160);
    cover->setTextureRect(Rect(0, 0, 480, 320));
    cover->setColor({255, 0, 0});
    scene_->addChild(cover);
    EXPECT_EQ(cover->getContentSize(), Size(480, 320));
    runner_->runFrames(1);
    // Points close to the corners as well as the centre, because a cover of half the size would
    // still pass in the middle.
    for (Vec2 p : {Vec2(2, 2), Vec2(240, 160), Vec2(478, 318), Vec2(10, 300)})
        EXPECT_EQ(runner_->pixelAt(p), kRed) << p.x << ", " << p.y;
}

TEST_F(RenderTest, OpacityAndColourCascadeDownTheTree) {
    // The plain node draws nothing itself; it only hands its colour and opacity down.
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    Sprite* child = Sprite::create(Rect(0, 0, 50, 50), {255, 255, 255});
    child->setPosition(240, 160);
    parent->addChild(child);
    scene_->addChild(parent);
    runner_->runFrames(1);
    // White times the parent's red leaves only the red channel, and opacity 128 over black brings
    // that to about 128. The tolerance allows for rounding in the blend.
    Color4B c = runner_->pixelAt({240, 160});
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // The child's own value stays as it was set; only the displayed one takes in the parent's: 255
    // * 128 / 255 = 128.
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(RenderTest, TextureSwitchesCountRunsOfEqualTextureInDrawOrder) {
    Texture* a = TextureCache::shared().addImage("a", solid(4, 4, kRed));
    Texture* b = TextureCache::shared().addImage("b", solid(4, 4, kBlue));
    struct Case {
        const char* order;  // 'a', 'b' textures, '-' untextured
        int switches;
    };
    // A run without a texture counts like any other, so "aa-aa" makes three. Returning to a
    // texture used earlier is a new switch: "abab" gives four, although only two textures are
    // involved.
    const Case cases[] = {{"aaaa", 1}, {"abab", 4}, {"aabb", 2}, {"aa-aa", 3}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The frame statistics cover everything drawn, so the sprites of the case before have to
        // go.
        scene_->removeAllChildren();
        int z = 0;
        for (const char* p = c.order; *p; ++p) {
            Sprite* s = *p == '-' ? Sprite::create(Rect(0, 0, 4, 4), {255, 255, 255})
                                  : Sprite::createWithTexture(*p == 'a' ? a : b);
            s->setPosition(static_cast<float>(10 + 10 * z), 10);
            // The rising z fixes the drawing order to that of the string.
            scene_->addChild(s, z++);
        }
        runner_->runFrames(1);
        EXPECT_EQ(Director::shared().getFrameStats().textureSwitches, c.switches);
        // Each run goes out as one batch, so the number of draw calls equals the number of runs.
        EXPECT_EQ(Director::shared().getFrameStats().drawCalls, c.switches);
    }
}

// What lies under a plain opaque quad over the whole window is never seen: it is not drawn.
TEST_F(RenderTest, AnOpaqueCoverOverTheWholeWindowLeavesWhatIsUnderItUndrawn) {
    Texture* red = TextureCache::shared().addImage("red", solid(40, 40, kRed));
    struct Case {
        const char* what;
        Rect cover;
        uint8_t opacity;
        int triangles;  // two each: the red sprite under it, the cover, the green sprite over it
        Color4B centre;
    };
    // Leaving the red sprite out saves its two triangles, 6 to 4. That needs both full coverage
    // and full opacity: a cover 479 points wide leaves the last two pixel columns open, and
    // opacity 254 still lets a little through.
    const Case cases[] = {
        {"opaque, whole window", Rect(0, 0, 480, 320), 255, 4, kGreen},
        {"opaque, larger than the window", Rect(-10, -10, 500, 340), 255, 4, kGreen},
        {"opaque, a strip short", Rect(0, 0, 479, 320), 255, 6, kGreen},
        {"nearly opaque", Rect(0, 0, 480, 320), 254, 6, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_->removeAllChildren();
        Sprite* under = Sprite::createWithTexture(red);
        under->setPosition(240, 160);
        scene_->addChild(under, 0);
        // Only the size goes into the sprite's rectangle; the origin becomes the position, with
        // the anchor at the lower-left corner. The second case therefore spans -10 to 490 across
        // and -10 to 330 upwards, past every edge of the window.
        Sprite* cover = Sprite::create(Rect(0, 0, c.cover.size.width, c.cover.size.height), {0, 0, 0});
        cover->setAnchorPoint({0, 0});
        cover->setPosition(c.cover.origin);
        cover->setOpacity(c.opacity);
        scene_->addChild(cover, 1);
        Sprite* over = Sprite::create(Rect(0, 0, 4, 4), {0, 255, 0});
        over->setPosition(240, 160);
        scene_->addChild(over, 2);
        runner_->runFrames(1);
        EXPECT_EQ(Director::shared().getFrameStats().triangles, c.triangles);
        EXPECT_EQ(px(480, 320), c.centre);
        Color4B beside = px(480 + 30, 320);  // under the cover, beside the green sprite
        EXPECT_LE(beside.r, 1);
    }
}

// Plain quads of one batch keep their order when the opaque ones among them are filled.
TEST_F(RenderTest, OpaqueAndTranslucentPlainQuadsBlendInDrawingOrder) {
    // Places a plain quad by its lower-left corner, so the rectangles below read directly as areas
    // in design points. z sets the drawing order.
    auto add = [&](Rect r, Color3B c, uint8_t opacity, int z) {
        Sprite* s = Sprite::create(Rect(0, 0, r.size.width, r.size.height), c);
        s->setAnchorPoint({0, 0});
        s->setPosition(r.origin);
        s->setOpacity(opacity);
        scene_->addChild(s, z);
    };
    add(Rect(0, 0, 200, 200), {255, 0, 0}, 255, 0);    // opaque red
    add(Rect(50, 0, 150, 200), {0, 0, 255}, 128, 1);   // half blue over it
    add(Rect(100, 0, 100, 200), {0, 255, 0}, 255, 2);  // opaque green over both
    add(Rect(150, 0, 50, 200), {0, 0, 0}, 128, 3);     // half black over everything
    runner_->runFrames(1);
    // Leaves two steps a channel for rounding in the blend and does not compare alpha.
    auto near = [](Color4B a, Color4B b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    const int y = 640 - 100;  // window pixels, top-left origin
    EXPECT_EQ(px(50, y), kRed);
    // Window x = 150 is 75 points, where blue at 128 lies over red: red keeps 255 * 127 / 255 =
    // 127 and blue adds 128.
    EXPECT_TRUE(near(px(150, y), Color4B{127, 0, 128, 255}));
    // The probe that depends most on order. Were all opaque quads drawn before the translucent
    // ones, blue would end up over green here and give about (0, 127, 128).
    EXPECT_EQ(px(250, y), kGreen);
    // At 175 points the half black lies over the green and brings it down to 127.
    EXPECT_TRUE(near(px(350, y), Color4B{0, 127, 0, 255}));
}

TEST_F(RenderTest, TextureCacheLoadsFilesThroughTheLocatorAndLogsMissingOnes) {
    auto dir = std::filesystem::temp_directory_path() / ("wobbet_core_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Images");
    std::string error;
    ASSERT_TRUE(saveImagePng(solid(8, 6, kGreen), (dir / "Images/green.png").string(), &error)) << error;
    // The locator is shared by the whole process, so its root is remembered here and put back at
    // the end.
    std::string oldRoot = AssetLocator::shared().root();
    AssetLocator::shared().setRoot(dir.string());

    Texture* t = TextureCache::shared().addImage("Images/green.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelSize(), Size(8, 6));
    // Points, not pixels: 8 x 6 pixels at the content scale factor 2.
    EXPECT_EQ(t->getContentSize(), Size(4, 3));
    // The same pointer shows that the second request was answered from the cache.
    EXPECT_EQ(TextureCache::shared().addImage("Images/green.png"), t) << "loaded once";
    Sprite* s = Sprite::create("Images/green.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(4, 3));

    LogCapture log;
    EXPECT_EQ(TextureCache::shared().addImage("Images/missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("Images/missing.png"), nullptr);
    // One line for the direct request and one for the sprite's: a failed load is reported again
    // the next time it is asked for.
    EXPECT_EQ(log.count("Images/missing.png"), 2);
    AssetLocator::shared().setRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, SpriteFrameCacheFindsAliasesForgetsSheetsAndLogsUnknownNames) {
    Texture* t = TextureCache::shared().addImage("sheet", solid(32, 32, kRed));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    // Both sheets define shared.png at different places, x = 8 and x = 16, so the rectangle tells
    // which sheet a frame came from.
    cache.addSpriteFrames("one.plist", t,
                          {{"a.png", Rect(0, 0, 8, 8), false, {}, Size(8, 8), {"a_alias.png"}},
                           {"shared.png", Rect(8, 0, 8, 8), false, {}, Size(8, 8), {}}});
    cache.addSpriteFrames("two.plist", t, {{"shared.png", Rect(16, 0, 8, 8), false, {}, Size(8, 8), {}}});
    // An alias leads to the same frame object, not to a copy with equal values.
    EXPECT_EQ(cache.getSpriteFrame("a_alias.png"), cache.getSpriteFrame("a.png"));
    EXPECT_EQ(cache.getSpriteFrame("shared.png")->getRect().origin.x, 16) << "the later sheet wins";

    // Removing a sheet drops only the names that it still owns, aliases included. shared.png
    // passed to the second sheet when that was added, so it must survive.
    cache.removeSpriteFrames("one.plist");
    EXPECT_FALSE(cache.hasSpriteFrame("a.png"));
    EXPECT_FALSE(cache.hasSpriteFrame("a_alias.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("shared.png")) << "owned by the sheet that replaced it";
    EXPECT_FALSE(cache.isSheetLoaded("one.plist"));

    LogCapture log;
    EXPECT_EQ(cache.getSpriteFrame("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    // One line each for the direct lookup and for the sprite created by name.
    EXPECT_EQ(log.count("nope.png"), 2);
}

TEST_F(RenderTest, AnimationsStepFramesAndAZeroDelayPassShowsItsEndInOneFrame) {
    Texture* t = TextureCache::shared().addImage("frames", solid(30, 10, kRed));
    std::vector<SpriteFrame*> frames;
    RefVector<SpriteFrame> keep;  // the frames outlive the first animation
    for (int i = 0; i < 3; ++i) {
        frames.push_back(SpriteFrame::create(t, Rect(static_cast<float>(10 * i), 0, 10, 10)));
        keep.pushBack(frames.back());
    }

    Sprite* instant = Sprite::createWithSpriteFrame(frames[0]);
    scene_->addChild(instant);
    bool after = false;
    // With no delay, both loops last no time, so a single frame must take the animation to its
    // last picture and go on to the callback behind it.
    instant->runAction(Sequence::create(
        {Animate::create(Animation::create(frames, 0.0f, 2)), CallFunc::create([&] { after = true; })}));
    runner_->runFrames(1);
    EXPECT_EQ(instant->getSpriteFrame(), frames[2]);
    EXPECT_TRUE(after);

    Sprite* timed = Sprite::createWithSpriteFrame(frames[0]);
    scene_->addChild(timed);
    // A frame that is not in the animation's list, so restoring it can be told apart from simply
    // ending on frames[0] or frames[2].
    SpriteFrame* before = SpriteFrame::create(t, Rect(0, 0, 5, 5));
    timed->setSpriteFrame(before);
    Animation* anim = Animation::create(frames, 0.1f, 2);
    anim->setRestoreOriginalFrame(true);
    timed->runAction(Animate::create(anim));
    std::vector<SpriteFrame*> seen;
    // Three pictures x 0.1 s x 2 loops are 0.6 s, which is 36 frames at 60 a second. The last of
    // them must already show the restored picture.
    for (int i = 0; i < 36; ++i) {
        runner_->runFrames(1);
        // Notes a picture only when it differs from the one before, so the list holds the order of
        // changes and not how many frames each one stayed.
        if (seen.empty() || seen.back() != timed->getSpriteFrame()) seen.push_back(timed->getSpriteFrame());
    }
    EXPECT_EQ(seen, (std::vector<SpriteFrame*>{frames[0], frames[1], frames[2], frames[0], frames[1],
                                               frames[2], before}));
}

// Endless animations (the level buttons' spins) play UINT_MAX times: their counts pass 32 bits,
// which on a 32-bit target once wrapped and showed frames outside the list.
TEST(AnimationStep, CountsPast32BitsAndStaysInTheFrameList) {
    constexpr unsigned kEndless = UINT_MAX;
    // The step is progress x frames x loops, rounded down and held between 0 and the last step:
    // 0.99 x 4 gives 3, and so does 1.0 x 4. The large values carry float rounding: half of 2 x
    // (2^32 - 1) is 4294967295 exactly, but a float has 24 significant bits, so 2^32 - 1 becomes
    // 2^32 and the table expects 4294967296. With no frames there is no last step, so the answer
    // is 0.
    struct Case {
        std::size_t frames;
        unsigned loops;
        float progress;
        std::uint64_t step;
    } cases[] = {
        {4, 1, 0.0f, 0},
        {4, 1, 0.5f, 2},
        {4, 1, 0.99f, 3},
        {4, 1, 1.0f, 3},
        {4, 2, 0.5f, 4},
        {3, kEndless, 0.0f, 0},
        {3, kEndless, -0.5f, 0},                   // before its start: the first
        {2, kEndless, 0.5f, 4294967296u},          // 2^32 itself
        {1, kEndless, 0.99999994f, 4294967040u},   // just below the end of one frame's loops
        {3, kEndless, 0.8f, 10307921920u},         // far past 2^32
        {3, kEndless, 1.0f, 3ull * kEndless - 1},  // the last, 3 x (2^32 - 1) - 1
        {0, kEndless, 0.5f, 0},                    // no frames
    };
    for (const Case& c : cases)
        EXPECT_EQ(animationStep(c.progress, c.frames, c.loops), c.step)
            << c.frames << " frames x " << c.loops << " at " << c.progress;
}

TEST_F(RenderTest, AnEndlessAnimationRunFarShowsItsFramesInTurn) {
    Texture* t = TextureCache::shared().addImage("spin", solid(30, 10, kRed));
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::create(t, Rect(static_cast<float>(10 * i), 0, 10, 10)));
    Animation* spin = Animation::create(frames, 0.04f, UINT_MAX);
    // 3 frames x 0.04 s x (2^32 - 1) loops: 16 years and more.
    EXPECT_NEAR(spin->getDuration(), 0.12 * UINT_MAX, 0.12 * UINT_MAX * 1e-6);
    Sprite* sprite = Sprite::createWithSpriteFrame(frames[0]);
    scene_->addChild(sprite);
    Animate* animate = Animate::create(spin);
    // Driven by hand, since playing it through the runner would take years of frames. update takes
    // the fraction of the whole duration that has passed.
    animate->start(sprite);
    // The picture is the step's remainder by three. For 0.8 the step is 10307921920, which leaves
    // 1; at 1.0 the last step, 3 x (2^32 - 1) - 1, leaves 2.
    const struct {
        float progress;
        int frame;
    } steps[] = {{0.2f, 1}, {0.4f, 2}, {0.6f, 0}, {0.8f, 1}, {1.0f, 2}};
    for (const auto& s : steps) {
        animate->update(s.progress);
        EXPECT_EQ(sprite->getSpriteFrame(), frames[s.frame]) << s.progress;
    }
    animate->stop();
}

TEST(FrameName, FillsTheOneNumberAndKeepsEverythingElseAsText) {
    // The pattern is data and not a trusted printf format: the first whole-number conversion is
    // filled in, "%%" becomes one percent sign, and everything else is copied as it stands. The
    // width is a minimum and counts the sign, so -3 in "%05d" gives "-0003" while 123456 in "%04d"
    // keeps all its digits. "%u" reads -1 as unsigned, 2^32 - 1.
    struct Case {
        const char* pattern;
        int number;
        const char* name;
    } cases[] = {
        {"Ball_%05d.png", 7, "Ball_00007.png"},
        {"char_steady%04d.png", 12, "char_steady0012.png"},
        {"levelBtn%04d.png", 123456, "levelBtn123456.png"},  // wider than the width
        {"%05d", -3, "-0003"},
        {"%3d|", 5, "  5|"},
        {"%i and %u", -1, "-1 and %u"},  // one number only
        {"%u", -1, "4294967295"},
        {"100%%_%d", 2, "100%_2"},
        {"%s_%05d.png", 1, "%s_00001.png"},  // no text conversion reads past the number
        {"%999d", 1, "%999d"},               // nor a width from data that would fill memory
        {"no number", 9, "no number"},
        {"ends in %", 1, "ends in %"},
    };
    for (const Case& c : cases) EXPECT_EQ(frameName(c.pattern, c.number), c.name) << c.pattern;
}

TEST_F(RenderTest, PatternAnimationsCountEitherWayAndSkipUnknownFrames) {
    Texture* t = TextureCache::shared().addImage("numbered", solid(40, 10, kRed));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    std::vector<FrameSpec> specs;
    // Four frames numbered 0 to 3, ten points apart. Number 2 also has an alias, which the name
    // lookup further down must not return.
    for (int i = 0; i < 4; ++i)
        specs.push_back({frameName("walk_%05d.png", i),
                         Rect(static_cast<float>(10 * i), 0, 10, 10),
                         false,
                         {},
                         Size(10, 10),
                         i == 2 ? std::vector<std::string>{"walk_same.png"} : std::vector<std::string>{}});
    cache.addSpriteFrames("numbered.plist", t, specs);

    // Turns an animation's frames back into names through the cache, so the order can be compared
    // as text.
    auto namesIn = [&](const Animation* a) {
        std::vector<std::string> out;
        for (const SpriteFrame* f : a->getFrames()) out.push_back(cache.nameOf(f));
        return out;
    };
    LogCapture log;
    // Both ends of the range are included, so 1 to 5 asks for five names. The sheet has no 4 or 5,
    // and these are left out without ending the animation, which keeps three frames.
    Animation* up = Animation::createFromPattern("walk_%05d.png", 1, 5, 0.25f, 3);
    EXPECT_EQ(namesIn(up), (std::vector<std::string>{"walk_00001.png", "walk_00002.png", "walk_00003.png"}));
    EXPECT_EQ(log.count("walk_00004.png") + log.count("walk_00005.png"), 2) << "each unknown name said once";
    EXPECT_EQ(up->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(up->getLoops(), 3u);
    EXPECT_FALSE(up->getRestoreOriginalFrame());

    Animation* down = Animation::create();
    // A first number above the last counts downwards. The second call appends to what is there,
    // and a range from 3 to 3 adds exactly one frame.
    down->addFramesFromPattern("walk_%05d.png", 2, 0);
    down->addFramesFromPattern("walk_%05d.png", 3, 3);
    EXPECT_EQ(namesIn(down), (std::vector<std::string>{"walk_00002.png", "walk_00001.png", "walk_00000.png",
                                                       "walk_00003.png"}));

    EXPECT_EQ(cache.nameOf(cache.getSpriteFrame("walk_same.png")), "walk_00002.png")
        << "its own name, not the alias";
    // Made directly and never added to the cache, so it has no name; the answer is an empty
    // string, the same as for null.
    SpriteFrame* loose = SpriteFrame::create(t, Rect(0, 0, 1, 1));
    EXPECT_EQ(cache.nameOf(loose), "");
    EXPECT_EQ(cache.nameOf(nullptr), "");
    cache.removeSpriteFrames("numbered.plist");
}

// Draws through the layer's own hook. The end points and the width of 4 are in design points, not
// pixels.
struct LineLayer : Layer {
    void draw(RenderQueue& q) override { q.drawLine({100, 100}, {300, 100}, 4, {255, 255, 255, 255}); }
};

TEST_F(RenderTest, ALayerDrawHookDrawsLinesOfTheGivenWidth) {
    auto* layer = new LineLayer;
    layer->init();
    // Gives up the reference that came with new, so that the scene's is the one that keeps the
    // layer alive. Without it the teardown would count the layer as leaked.
    layer->autorelease();
    scene_->addChild(layer);
    runner_->runFrames(1);
    // y = 100 points is window row 440; 4 points wide is 8 pixels: rows 436..443.
    EXPECT_EQ(px(400, 440), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(px(400, 437), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(px(400, 446), kBlack);
    // Column 180 is x = 90, ten points before the line begins.
    EXPECT_EQ(px(180, 440), kBlack) << "the line starts at x = 100 points";
}

}  // namespace
}  // namespace wisp::test

namespace wisp::test {
namespace {

TEST_F(RenderTest, LabelsRasteriseTextAtTheContentScaleAndTintLikeSprites) {
    mapFont("TestFont", "fonts/DejaVuSans-Bold.ttf");
    // U+2588 is a solid block that fills its cell, so the label's centre is sure to hit ink rather
    // than a gap between strokes.
    Label* block = Label::create("\u2588\u2588", "TestFont", 40, TextAlign::Center);
    ASSERT_NE(block, nullptr);
    Size size = block->getContentSize();
    EXPECT_GT(size.width, 30);
    EXPECT_GT(size.height, 35);
    EXPECT_LT(size.height, 60);
    EXPECT_EQ(block->getTexture()->getPixelSize(), size * 2) << "rasterised at twice the point size";
    block->setPosition(240, 160);
    block->setColor({255, 0, 0});
    scene_->addChild(block);
    runner_->runFrames(1);
    // The text is rasterised white and tinted when drawn, which is why the colour comes out as
    // pure red.
    EXPECT_EQ(runner_->pixelAt({240, 160}), kRed);

    block->setString("");
    // An empty text has no size and draws nothing, so the black background shows again where the
    // block was.
    EXPECT_EQ(block->getContentSize(), Size(0, 0));
    runner_->runFrames(1);
    EXPECT_EQ(runner_->pixelAt({240, 160}), kBlack);

    LogCapture log;
    Label* fallback = Label::create("Level 1. Start", "NoSuchFontName", 22);
    EXPECT_GT(fallback->getContentSize().width, 50) << "unknown fonts fall back to the default";
    Label* twoLines = Label::create("one\ntwo", "TestFont", 22);
    // A line break in the text starts a new line without any wrapping width. Both labels are 22
    // points, so two lines must be clearly taller than one, even across different fonts.
    EXPECT_GT(twoLines->getContentSize().height, fallback->getContentSize().height * 1.5f);
    // Neither the unknown font name nor the line break may write to the log.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace wisp::test

namespace wisp::test {
namespace {

TEST_F(RenderTest, FadeTransitionCoversTheOldSceneThenUncoversTheNewOne) {
    Sprite* white = Sprite::create(Rect(0, 0, 480, 320), {255, 255, 255});
    white->setAnchorPoint({0, 0});
    scene_->addChild(white);
    runner_->runFrames(1);
    Scene* next = Scene::create();
    Sprite* blue = Sprite::create(Rect(0, 0, 480, 320), {0, 0, 255});
    blue->setAnchorPoint({0, 0});
    next->addChild(blue);
    // One second is 60 frames. The first half raises a black cover over the old scene and the
    // second half lowers it over the new one.
    Director::shared().replaceScene(TransitionFade::create(1.0f, next));
    // At frame 15 the cover is half way up, so white drops to about 128; at 30 it is complete and
    // hides the change of scenes; at 45 it is half gone, which leaves blue at about 128.
    struct Probe {
        int frame;
        Color4B expected;
    };
    // Frame f of the fade draws progress f/60: white under a rising cover, then blue under a fading one.
    const Probe probes[] = {{15, {128, 128, 128, 255}}, {30, {0, 0, 0, 255}}, {45, {0, 0, 128, 255}}};
    int done = 0;
    for (const Probe& p : probes) {
        // The probes hold frame numbers counted from the start of the fade, so only the difference
        // to the last one is run: 15 each time.
        runner_->runFrames(p.frame - done);
        done = p.frame;
        SCOPED_TRACE(p.frame);
        Color4B c = runner_->pixelAt({240, 160});
        EXPECT_NEAR(c.r, p.expected.r, 3);
        EXPECT_NEAR(c.g, p.expected.g, 3);
        EXPECT_NEAR(c.b, p.expected.b, 3);
    }
    // Brings the count to 65, five frames past the end, where the new scene must show without any
    // cover.
    runner_->runFrames(20);
    EXPECT_EQ(runner_->pixelAt({240, 160}), (Color4B{0, 0, 255, 255}));
}

}  // namespace
}  // namespace wisp::test
