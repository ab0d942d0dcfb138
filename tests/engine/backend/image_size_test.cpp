// Frames that are not drawn measure images instead of decoding them: the sizes
// must be the decoded ones, and a file whose header does not hold together is
// left to the decoder to judge.
#include "backend/headless_runner.h"
#include "backend/sdl_device.h"
#include "core/director.h"
#include "render/texture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace wisp;

namespace {

// Opened as binary so that no byte is translated; the cases below cut the data at exact offsets.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Real files of both kinds, from the built assets.
const char* const kImages[] = {
    "SpriteSheet/char_set1_spritesheet.png",
    "Images/blank_transparent.png",
    "Images/MenuScene/game_about_mm_order_img_01.jpg",
};

}  // namespace

// Decodes each image in full and compares that size with the one read from the header alone.
// WOBBET_ASSETS must be set to the folder of built assets, since a std::string cannot be made from
// a null pointer.
TEST(ImageSize, TheHeaderGivesTheDecodedSize) {
    std::string error;
    auto device = SdlDevice::createOffscreen(64, 64, &error);
    ASSERT_TRUE(device) << error;
    for (const char* name : kImages) {
        std::string path = std::string(std::getenv("WOBBET_ASSETS")) + "/" + name;
        Image decoded;
        ASSERT_TRUE(device->loadImage(path, decoded, &error)) << name << ": " << error;
        int w = 0, h = 0;
        ASSERT_TRUE(device->readImageSize(path, &w, &h, &error)) << name << ": " << error;
        EXPECT_EQ(w, decoded.width) << name;
        EXPECT_EQ(h, decoded.height) << name;
    }
}

TEST(ImageSize, ADamagedHeaderIsLeftToTheDecoder) {
    std::string error;
    auto device = SdlDevice::createOffscreen(64, 64, &error);
    ASSERT_TRUE(device) << error;
    std::string png = bytesOf(std::string(std::getenv("WOBBET_ASSETS")) + "/" + kImages[1]);
    TempDir dir;
    // A PNG has an 8-byte signature, then a 4-byte chunk length and a 4-byte type, so its width
    // lies in bytes 16 to 19 and its height in 20 to 23. Keeping 20 bytes cuts off the height, and
    // four zero bytes at 16 make the width 0. The last JPEG segment claims 0x7fff (32767) bytes
    // with none behind them.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the header", png.substr(0, 20)},
        {"zero width", png.substr(0, 16) + std::string(4, '\0') + png.substr(20)},
        {"a JPEG with no frame header", std::string("\xff\xd8\xff\xd9", 4)},
        {"a JPEG segment running off the end", std::string("\xff\xd8\xff\xe0\x7f\xff", 6)},
    };
    for (const Case& c : cases) {
        std::string path = dir.write("bad.png", c.bytes);
        // These starting values only serve the failure message; the test expects the call to
        // return false.
        int w = -1, h = -1;
        EXPECT_FALSE(device->readImageSize(path, &w, &h, &error)) << c.what << ": " << w << "x" << h;
    }
}

TEST(ImageSize, TexturesLoadedWhileNotDrawingHaveTheirSizeAndNoPixels) {
    HeadlessOptions options;
    options.quiet = true;
    // With rendering off, the texture gets its size but no device handle.
    options.render = false;
    HeadlessRunner runner(options);
    Texture* t = TextureCache::shared().addImage(kImages[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->handle(), nullptr);
    // Copied out now because removeAll() below empties the cache; `t` is not used after that.
    const int width = t->getPixelWidth(), height = t->getPixelHeight();
    Director::shared().setDrawing(true);
    // Without this, the second addImage could return the entry made while drawing was off, which
    // has no pixels.
    TextureCache::shared().removeAll();
    Texture* drawn = TextureCache::shared().addImage(kImages[0]);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn->handle(), nullptr);
    EXPECT_EQ(drawn->getPixelWidth(), width);
    EXPECT_EQ(drawn->getPixelHeight(), height);
}
